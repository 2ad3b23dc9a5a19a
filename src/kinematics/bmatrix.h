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
// Released degrees of freedom: the column of a degree of freedom whose flag
// IFLIB is 1 stays zero when the element's MATNO2 is not 0 (the scalar-field
// matrix applies the flag of the node's first degree of freedom always).
#pragma once

#include "base/analysis.h"
#include "core/array.h"

namespace tavro {

// The family's node-record loader (BASE6O_V2D, BASE6O_V3D or BASE6O_SH): it
// loads node |n| and sets NGLIB and IPOSN, so that the node's d-th degree of
// freedom is IPOSN - NGLIB + d.
using NodeLoader = void (*)(Analysis& A, int node);

// What the B matrices read of the current element and point besides the
// control area (NNODE, NTYPE, LARGE, IGAUS, NTENS, MDOFN, MNODE, MATNO2).
struct ElementView {
  const Array1<double>& SHAPEN;
  const Array2<double>& CARTD;  // derivatives by the reference coordinates
  const Array1<int>& LNODS;     // node numbers, negative ones taken by absolute value
  const Array1<int>& IFLIB;     // free flags of the load interval
  NodeLoader load_node;
};

// 2D family entry: clears the 4 x 18 block, then the finite-strain matrix
// when LARGE is not 0, else the small-strain one.
void BMAT2D(Analysis& A, Array2<double>& BMATX, const Array2<double>& GPCOD,
            const Array2<double>& FGRAD, const ElementView& e);

// 3D family entry: clears NTENS x MDOFN*MNODE, then by LARGE and NTYPE:
// plane types 3-5 get BMATRIS or BMATRIL (in the same rows and columns of
// the 3D array), the solid gets BMAT3D or BMATRIL3D; finite strain with any
// other type stops the run.
void BMATSOL_V3D(Analysis& A, Array2<double>& BMATX, const Array2<double>& GPCOD,
                 const Array2<double>& FGRAD, const ElementView& e);

// The matrices themselves write only their nonzero entries into a cleared
// array. BMATRIS, BMATRIL: plane stress (3), plane strain (4), axisymmetric
// (5; hoop row from SHAPEN / GPCOD(1, IGAUS)). BMAT3D, BMATRIL3D: 3D solid.
void BMATRIS(Analysis& A, Array2<double>& BMATX, const Array2<double>& GPCOD,
             const ElementView& e);
void BMATRIL(Analysis& A, Array2<double>& BMATX, const Array2<double>& GPCOD,
             const Array2<double>& FGRAD, const ElementView& e);
void BMAT3D(Analysis& A, Array2<double>& BMATX, const ElementView& e);
void BMATRIL3D(Analysis& A, Array2<double>& BMATX, const Array2<double>& FGRAD,
               const ElementView& e);

// Gradient matrix of a scalar nodal field (types 30 and above); clears its
// 4 x 18 block itself.
void BMATT(Analysis& A, Array2<double>& BMATX, const ElementView& e);

}  // namespace tavro
