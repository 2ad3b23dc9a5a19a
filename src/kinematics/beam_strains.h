// Generalized section strains of a 3D beam element at one integration point.
//
// Strain order (both formulations): 1 axial strain, 2 curvature about the
// second section axis, 3 curvature about the third, 4 torsion (curvature
// about the first axis), 5 and 6 shear strains along the second and third
// section axes. STRAT holds the totals from call to call; STRAN receives
// the change made by the call. Both are 1-based vectors of at least NTENS
// (6 in the beam family) entries.
//
// ELDIS(l, k, slot): degree of freedom l (1..6: three translations, three
// rotations, global axes) of element node k (1..NNODE) in slot 1 (totals),
// 2 (velocities) or 3 (accelerations).
#pragma once

#include "base/analysis.h"
#include "core/array.h"
#include "kinematics/beam_rotations.h"
#include "numeric/dense_ref.h"

namespace tavro {

// Small rotations (LARGE = 0): STRAT := BMATX ELDIS(., ., slot) over rows
// 1..NSTRE (nodes outer, degrees of freedom inner, sums from 0), STRAN the
// change from the totals held before. BMATX is the point's matrix of
// BMAT1DS_B3D (NTENS rows, column 6(k-1)+l for freedom l of node k). The
// caller passes slot 1 for strains and, in dynamic intervals, slot 2 with
// another pair of vectors for strain rates.
void DEFO1DS_B3D(Analysis& A, const Array3<double>& ELDIS, Vec STRAN, Vec STRAT, CMat BMATX,
                 int slot);

// Large rotations (LARGE not 0), at point IGAUS of element IELEM. ELDIS
// rows 1..3 of `slot` hold the current nodal positions (coordinates plus
// total displacements); DEINC(1..3, k) is the rotation correction of node k
// in this iteration (the rotational part of ASDIS at the node, global
// components). SHAPEN and CARTD(1, .) (derivatives by arc length) of the
// point must be current.
//
// MODE 1 (every analysis): the correction interpolated to the point turns
// the current triad LOCGLOB(IELEM, IGAUS, ., ., 2) from the left; with
// slot 1 the spatial curvature CURVAT(IELEM, IGAUS, ., .) is turned by the
// same rotation and increased by the curvature of the correction, the new
// triad is stored back, and STRAT(2..4) := the curvature in the new triad,
// components 2, -3 and 1 (the sign of the third as under small rotations;
// STRAN(2..4) stay 0: the section law reads the totals). MODE 2: the
// additive material curvature CSELE (no analysis selects it). Both modes:
// STRAN(1), (5), (6) the change of Gamma = Lambda^T x' - (1, 0, 0) from
// the totals STRAT(1), (5), (6), which are brought up to date.
//
// TRIAD (out): the turned triad, column m the section axis t_m.
// Runs exactly once per point and iteration: the stored triad and
// curvature advance at every call with slot 1. Any other MODE stops.
void DEFO1DL_B3D(Analysis& A, const Array3<double>& ELDIS, Vec STRAN, Vec STRAT, int slot,
                 int IGAUS, CMat DEINC, Mat3& TRIAD, int MODE);

// The triad LOCGLOB(IELEM, IGAUS, ., ., copy) as a matrix (column m = axis m)
// and back.
Mat3 beam_triad(const Analysis& A, int IELEM, int IGAUS, int copy);
void store_beam_triad(Analysis& A, int IELEM, int IGAUS, int copy, const Mat3& T);

}  // namespace tavro
