// Strain-displacement matrices of solid elements at the current point.
//
// Layouts of BMATX (strain rows, nodal degrees of freedom in columns, node
// after node):
//   2D: 4 x 18, rows xx, yy, xy (engineering), hoop; columns 2(k-1)+1 and
//       2(k-1)+2 for the first and second displacement of node k.
//   3D: NTENS x MDOFN*MNODE, Voigt rows 11, 22, 12, 33, 13, 23; column
//       3(k-1)+d for direction d of node k.
//   scalar field: rows 1-2 (d/dx, d/dy) of the 4 x 18 array, column k.
// Under finite strain (total Lagrangian) the matrices are the variation of
// the Green-Lagrange strain, weighted by the deformation gradient FGRAD.
//
// They read SHAPEN, CARTD (derivatives by the reference coordinates) and
// LNODS of the element work area, the node record of each node |LNODS(k)|
// (loaded with BASE6O, so NGLIB and IPOSN are left at the last node's) and
// NNODE, NTYPE, LARGE, IGAUS, NTENS, MDOFN, MNODE, MATNO2.
//
// Released degrees of freedom: the column of a degree of freedom whose flag
// IFLIB (the free flags of the load interval) is 1 stays zero when the
// element's MATNO2 is not 0 (the scalar-field matrix applies the flag of the
// node's first degree of freedom always).
#pragma once

#include "base/analysis.h"
#include "core/array.h"
#include "numeric/dense_ref.h"

namespace tavro {

// 2D family entry: clears the 4 x 18 block, then the finite-strain matrix
// when LARGE is not 0, else the small-strain one.
void BMAT2D(Analysis& A, Mat BMATX, CMat GPCOD, CMat FGRAD, const Array1<int>& IFLIB);

// 3D family entry: clears NTENS x MDOFN*MNODE, then by LARGE and NTYPE:
// plane types 3-5 get BMATRIS or BMATRIL (in the same rows and columns of
// the 3D array), the solid gets BMAT3D or BMATRIL3D; finite strain with any
// other type stops the run.
void BMATSOL_V3D(Analysis& A, Mat BMATX, CMat GPCOD, CMat FGRAD, const Array1<int>& IFLIB);

// The matrices themselves write only their nonzero entries into a cleared
// array. BMATRIS, BMATRIL: plane stress (3), plane strain (4), axisymmetric
// (5; hoop row from SHAPEN / GPCOD(1, IGAUS)). BMAT3D, BMATRIL3D: 3D solid.
void BMATRIS(Analysis& A, Mat BMATX, CMat GPCOD, const Array1<int>& IFLIB);
void BMATRIL(Analysis& A, Mat BMATX, CMat GPCOD, CMat FGRAD, const Array1<int>& IFLIB);
void BMAT3D(Analysis& A, Mat BMATX, const Array1<int>& IFLIB);
void BMATRIL3D(Analysis& A, Mat BMATX, CMat FGRAD, const Array1<int>& IFLIB);

// Gradient matrix of a scalar nodal field (types 30 and above); clears its
// 4 x 18 block itself.
void BMATT(Analysis& A, Mat BMATX, const Array1<int>& IFLIB);

}  // namespace tavro
