// Kinematics of the flat layered-shell triangle: its shape functions (three
// linear corner functions and the three quadratic mid-side functions) and
// the 6 x 18 strain-displacement matrix of membrane strains and plate
// curvatures (linear over the triangle) in the element's own plane.
//
// Freedoms of node i, columns 6(i-1)+1..6(i-1)+6: u_x, u_y, w, then the
// right-hand rotations theta_x, theta_y about the local x and y axes and the
// drilling rotation theta_z (no strain). The slopes of the deflection are
// beta_x = dw/dx = -theta_y and beta_y = dw/dy = theta_x, so that a moment
// about y bends a strip along x and a rigid rotation of the element (in any
// frame) gives no strain.
#pragma once

#include "base/analysis.h"
#include "numeric/dense_ref.h"

namespace tavro {

// SHAPEN(1..3) = 1 - xi - eta, xi, eta; SHAPEN(4..6) the mid-side functions
// 4 xi eta, 4 eta (1 - xi - eta), 4 xi (1 - xi - eta) of the sides 2-3, 3-1,
// 1-2, and DERIV rows 1-2 (d/dxi, d/deta) of all six, at the point. The
// second natural coordinate eta comes first. Clears both arrays whole first.
void SFR2D_SH(Analysis& A, double ETA, double XI);

// BMATX (6 x 18) of the current point from ELCODLO (rows 1-2 of nodes 1..3)
// and CARTD (2 x 6, after JACOB2D_SH): rows eps_xx, eps_yy, gamma_xy,
// kappa_xx = d beta_x/dx, kappa_yy = d beta_y/dy, kappa_xy = d beta_x/dy +
// d beta_y/dx. Discrete-Kirchhoff sides 4 (2-3), 5 (1-3), 6 (1-2): the side
// component of beta at the middle of each side is the slope there of the
// cubic deflection along the side.
void BMATDKT(Analysis& A, Mat BMATX);

// In-plane displacement gradient of state ISTATE (no analysis path uses it):
// FGRAD(i, j) = sum over n of ELDIS(i, n, ISTATE) CARTD(j, n), i, j = 1, 2;
// FGRAD(3, 3) = 1 under finite strain (LARGE not 0), else 0; DETF := 1.
void GRADEF_SH(Analysis& A, Mat FGRAD, const Array3<double>& ELDIS, int ISTATE);

}  // namespace tavro
