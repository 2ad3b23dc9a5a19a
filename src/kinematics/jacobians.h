// Jacobians of the isoparametric map at the current point: Cartesian
// derivatives, point coordinates and the measure of the map, plus the small
// determinant and inverse they rely on.
//
// XJACM(i, j) = dx_j / d(natural coordinate i). CARTD(i, k) = dN_k / dx_i.
// GPCOD is the caller's table of point coordinates; column IGAUS is the
// current point. No routine here applies integration weights, thicknesses or
// the axisymmetric factor. A zero or negative measure writes its message to
// the listing (unit 2) and ends the run at once, without the run summary.
#pragma once

#include "base/analysis.h"
#include "core/array.h"

namespace tavro {

// Plane element (2D family, points of shell loads). Clears the whole 2 x 36
// GPCOD, fills column IGAUS and CARTD rows 1-2, columns 1..NNODE.
void JACOB2D(Analysis& A, Array2<double>& XJACM, double& DJACM, Array2<double>& GPCOD,
             const Array2<double>& ELCOD, const Array1<double>& SHAPEN,
             const Array2<double>& DERIV, Array2<double>& CARTD);

// Flat shell triangle in its own plane: ELCODLO rows 1-2; the point and the
// Jacobian come from the three corners, CARTD columns 1..6 always (columns
// 4-6 carry the mid-side entries of the shell triangle's functions).
void JACOB2D_SH(Analysis& A, Array2<double>& XJACM, double& DJACM, Array2<double>& GPCOD,
                const Array2<double>& ELCODLO, const Array1<double>& SHAPEN,
                const Array2<double>& DERIV, Array2<double>& CARTD);

// Face of a 3D solid (or a plane element) lying anywhere in space, from the
// three coordinates of its NNODE nodes. DJACM = |dx/dxi x dx/deta|, the area
// factor. XJACM and CARTD rows 1-2 refer to an orthonormal frame (e1, e2) of
// the tangent plane: e1 is the global x axis projected on the plane (the y
// axis when x is nearly normal to it), e2 = n x e1 with n the unit normal
// along dx/dxi x dx/deta, so a counter-clockwise face in the x-y plane gets
// its plain x and y derivatives. GPCOD (3 x 36) gets column IGAUS only.
void JACOB2D_V3D(Analysis& A, Array2<double>& XJACM, double& DJACM, Array2<double>& GPCOD,
                 const Array2<double>& ELCOD, const Array1<double>& SHAPEN,
                 const Array2<double>& DERIV, Array2<double>& CARTD);

// Line element: nd = 3 coordinates in the 3D solid and beam families, 2 in
// the 2D and shell families. DJACM = |dx/dxi|, CARTD row 1 the derivatives by
// arc length, TRANF the unit tangent (TRANF(3) = 1 for nd = 2). A zero length
// writes its message, closes the run's files and stops.
void JACOB1D(Analysis& A, Family f, double& DJACM, Array2<double>& GPCOD, Array1<double>& TRANF,
             const Array2<double>& ELCOD, const Array1<double>& SHAPEN,
             const Array2<double>& DERIV, Array2<double>& CARTD);

// 3D solid: GPCOD (3 x 36) column IGAUS, XJACM (3 x 3), its determinant (the
// volume factor) and CARTD (cleared whole, then rows 1-3, columns 1..NNODE).
void JACOB3D(Analysis& A, Array2<double>& XJACM, double& DJACB, Array2<double>& GPCOD,
             const Array2<double>& ELCOD, const Array1<double>& SHAPEN,
             const Array2<double>& DERIV, Array2<double>& CARTD);

// Determinant of a 3 x 3 matrix; for any other N det is left as it was.
void DETERM3D(const Array2<double>& Amat, int N, double& det);

// Inverse of the N x N matrix Amat into AINV; Amat is unchanged. Orders 2 and
// 3 by cofactors and one reciprocal of the determinant; an exactly singular
// matrix stops the run with the inversion diagnostic. Other orders by
// Gauss-Jordan elimination without pivot search (WORK keeps the copy of Amat).
void INVERT3D(Analysis& A, int N, Array2<double>& Amat, Array2<double>& AINV,
              Array2<double>& WORK);

// 3 x 3 cofactor inverse on plain matrices (row i, column j as [i][j]);
// returns the determinant and leaves ainv untouched when it is exactly 0.
double invert3_cofactors(const double a[3][3], double ainv[3][3]);

// The inversion diagnostic of singular small matrices, through the stop
// routine of family f with the determinant (or pivot) and 1.0E-30.
[[noreturn]] void inversion_stop(Analysis& A, Family f, double value);

}  // namespace tavro
