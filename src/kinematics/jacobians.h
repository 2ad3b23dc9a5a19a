// Jacobians of the isoparametric map at the current point: Cartesian
// derivatives, point coordinates and the measure of the map, plus the small
// determinant and inverse of the 3D family.
//
// They read SHAPEN, DERIV and the node coordinates ELCOD (ELCODLO for the
// shell triangle) of the element work area, and NNODE, IGAUS and IELEM of
// the control area; they write CARTD(i, k) = dN_k/dx_i there.
// XJACM(i, j) = dx_j / d(natural coordinate i). GPCOD is the caller's table
// of point coordinates; column IGAUS is the current point. No routine here
// applies integration weights, thicknesses or the axisymmetric factor. A
// zero or negative measure writes its message to the listing (unit 2) and
// stops through the stop routine of the family now running, naming the
// element, its nodes (repeated ones again) and what the nodes say of the
// measure (on one line, clockwise, a flat or inverted element).
#pragma once

#include "base/analysis.h"
#include "numeric/dense_ref.h"
#include "numeric/products_inversion.h"

namespace tavro {

// Plane element (2D family, points of shell loads). Clears the whole 2 x 36
// GPCOD, fills column IGAUS and CARTD rows 1-2, columns 1..NNODE.
void JACOB2D(Analysis& A, Mat XJACM, double& DJACM, Mat GPCOD);

// Flat shell triangle in its own plane (ELCODLO rows 1-2): the point and the
// Jacobian come from the three corners, CARTD columns 1..6 always (columns
// 4-6 carry the mid-side entries of the shell triangle's functions).
void JACOB2D_SH(Analysis& A, Mat XJACM, double& DJACM, Mat GPCOD);

// Face of a 3D solid (or a plane element) lying anywhere in space, from the
// three coordinates of its NNODE nodes. DJACM = |dx/dxi x dx/deta|, the area
// factor. XJACM and CARTD rows 1-2 refer to an orthonormal frame (e1, e2) of
// the tangent plane: e1 is the global x axis projected on the plane (the y
// axis when x is nearly normal to it), e2 = n x e1 with n the unit normal
// along dx/dxi x dx/deta, so a counter-clockwise face in the x-y plane gets
// its plain x and y derivatives. GPCOD (3 x 36) gets column IGAUS only.
void JACOB2D_V3D(Analysis& A, Mat XJACM, double& DJACM, Mat GPCOD);

// Line element: 3 coordinates in the 3D solid and beam families, 2 in the
// 2D and shell families. DJACM = |dx/dxi|, CARTD row 1 the derivatives by
// arc length, TRANF the unit tangent (TRANF(3) = 1 with 2 coordinates). A
// zero length writes its message and stops as the other measures do.
void JACOB1D(Analysis& A, Family f, double& DJACM, Mat GPCOD, Vec TRANF);

// 3D solid: GPCOD (3 x 36) column IGAUS, XJACM (3 x 3), its determinant (the
// volume factor) and CARTD (rows 1-3, columns 1..NNODE; every other entry
// cleared).
void JACOB3D(Analysis& A, Mat XJACM, double& DJACB, Mat GPCOD);

// Determinant of a 3 x 3 matrix; for any other N det is left as it was.
void DETERM3D(CMat M, int N, double& det);

// Inverse of the N x N matrix AMAT into AINV, AMAT unchanged: orders 2 and 3
// by cofactors, others by Gauss-Jordan elimination. A singular matrix stops
// the run through the 3D family's stop routine with the inversion diagnostic.
inline void INVERT3D(Analysis& A, int N, Mat AMAT, Mat AINV) {
  small_inverse(A, N, AMAT, AINV, inversion_stop_V3D);
}

}  // namespace tavro
