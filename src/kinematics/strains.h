// Deformation gradient and strain vectors of plane, axisymmetric and 3D
// solid elements at the current point.
//
// Finite strain (LARGE not 0) is total Lagrangian: FGRAD(i, j) = dx_i/dX_j
// from the current nodal positions and the Cartesian derivatives of the
// reference configuration, and the strain is the Green-Lagrange strain.
// Under small strain the same routines give the displacement gradient and
// the linear strain. Strain vectors: Voigt order 11, 22, 12, 33, 13, 23 with
// engineering shears; in 2D entry 4 is the hoop or thickness strain.
#pragma once

#include "base/analysis.h"
#include "core/array.h"
#include "numeric/dense_ref.h"

namespace tavro {

// ELDIS(c, k, s): component c of element node k in state s (1 the total
// displacement, or the current position under finite strain; 2 the
// velocity). The gradient routines read SHAPEN and CARTD (derivatives by the
// reference coordinates) of the element work area; r = GPCOD(1, IGAUS) is
// the radius of an axisymmetric point.

// Plane and axisymmetric elements (types 3, 4, 5): F from the in-plane sums,
// F_33 by element type; sets DETF.
void GRADEF(Analysis& A, Mat FGRAD, CMat GPCOD, const Array3<double>& ELDIS, int s);

// 3D solid (type 6, all nine sums; DETF = det F under finite strain) and the
// plane types 3-5 asked for by 3D-family routines. Any other type writes a
// console line and stops.
void GRADEF_V3D(Analysis& A, Mat FGRAD, CMat GPCOD, const Array3<double>& ELDIS, int s);

// Strain of a 2D point (NSTR1 components): STRAN the change since the stored
// total STRAT, which is brought up to date (STRAT and STRFAS are vectors of
// the point record). Entry 4 of a plane-stress
// element is -(c1 e1 + c2 e2), c1 and c2 the Poisson ratios of the x-z and
// y-z planes. While the element's construction step is inactive
// (ACTIV(FELEM(IELEM)) = 0) the strain is recorded in STRFAS and nothing is
// carried; once active STRFAS offsets every later strain. Serves the shell
// family's copy as well.
void DEFO2D(Analysis& A, double c1, double c2, CMat FGRAD, Vec STRAN, Vec STRAT, Vec STRFAS);

// Strain of a 3D point (NTENS components), as DEFO2D.
void DEFO3D(Analysis& A, CMat FGRAD, Vec STRAN, Vec STRAT, Vec STRFAS);

// Rotation matrices of in-plane stress and strain vectors (xx, yy, xy) for
// the angle theta in radians, written into the leading 3 x 3 blocks of 4 x 4
// arrays.
void TRANSF_V2D(double theta, Mat T1, Mat T2, Mat T3);

// Angle of the axis of a 2- or 3-node line element at each of its nodes,
// from 0 to 2 pi, into ANGUI(1..NNODE), from ELCOD; the line functions are
// evaluated into SHAPEN and DERIV at each node.
void ANGUINI_V2D(Analysis& A, Vec ANGUI);

}  // namespace tavro
