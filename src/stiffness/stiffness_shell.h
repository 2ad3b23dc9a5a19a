// Element stiffness of the flat layered-shell triangle (RIGI_SH, KMATRI_SH):
// constant-strain membrane plus discrete-Kirchhoff plate, formed in the
// element's plane with the section matrices of its composite (membrane A,
// bending D, coupling B of the elastic set-up), turned to global axes, plus
// a drilling spring k n n^T on the rotations of every node (the flat element
// has no stiffness of its own about its normal n).
#pragma once

#include <array>

#include "base/analysis.h"
#include "numeric/dense_ref.h"
#include "stiffness/element_services.h"

namespace tavro {

// Element IELEM: loads its record, turns its coordinates into its plane,
// integrates its points (measure weight x Jacobian), adds the drilling
// springs and stores the record back with CLENG, the element area,
// re-measured in the first iteration of the first increment of a load
// interval (IFIRST = 1). EDAMP is cleared. In a dynamic interval the
// element's mass, Rayleigh damping and (KMODE 1) Newmark terms follow
// through S (element_dynamics).
void RIGI_SH(Analysis& A, int IELEM, int KMODE, const ElementServices& S = {});

// Weight of point (I, J) of the current element's rule (the triangle
// rules' weights sum to 1/2, so weight x Jacobian sums to the area).
double shell_point_weight(const Analysis& A, int I, int J);

// D (6 x 6) := the section matrix [A C; C D] of composite MATNE from its
// record (membrane A, bending D, coupling C, each 9 values by rows; C
// placed unchanged in both off-diagonal blocks).
void shell_section_matrix(Analysis& A, int MATNE, Mat D);

// ESTIF += the element matrix of the point in global axes,
// R^T (DVOLU B^T D B) R with the 6 x 6 section matrix [A B; B D].
void KMATRI_SH(Analysis& A, int IELEM, double DVOLU, CMat BMATX);

// Drilling springs of element IELEM: about its unit normal n, at node l the
// stiffness k(l) = w_p (D11 + D22) / 2, the node's drilling weight w_p
// (COOPNODES) times the section's bending stiffness. The element's record
// must be loaded; loads its frame into VB3_SH.
struct DrillingSprings {
  std::array<double, 3> k{};
  std::array<double, 3> n{};
};
DrillingSprings drilling_springs(Analysis& A, int IELEM);

// The springs' forces f(3 (l-1) + i) = k(l) (theta_l . n) n_i from the
// global rotations ROT(1..3, l) of the element's nodes: the same expression
// as their stiffness, so a strained spring is in equilibrium.
void drilling_forces(const DrillingSprings& s, CMat ROT, std::array<double, 9>& f);

// Every element through RIGI_SH in mode 1, its record stored again after
// it; KGAUS and KGAUT start from 0.
void RIGI1_SH(Analysis& A, const ElementServices& S = {});

// Section tangent routines that nothing on the analysis road calls.
// A layer counts as damaged when internal variable 10 (truncated) of the
// converged record of any of its components at any point is 0.
// IDAMA := 1 when any layer of element IELEM's composite is damaged, else 0.
void CHECKDAMAGEDELEMENT(Analysis& A, int IELEM, int& IDAMA);

// SECT (6 x 6) := the membrane (1..3) and bending (4..6) blocks of element
// IELEM's section, layer by layer: an undamaged layer from its elastic
// section matrices ("P" or "SP"), a damaged one from the plane block (rows
// and columns 1..3, the 6 x 6 stored by columns) of its stored layer tensor
// (VBAS7 column POINTVBAS7 + layer) times t and t z^2 + t^3/12. The
// coupling blocks stay zero.
void ELEMTANGENTTENSOR(Analysis& A, int IELEM, Mat SECT);

}  // namespace tavro
