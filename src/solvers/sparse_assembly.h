// Assembly of one element into the compressed rows of the sparse solver.
#pragma once

#include <span>

#include "core/array.h"

namespace tavro {

// The system the element is added to: equation numbers by global degree of
// freedom, the pattern, its values and the right-hand side.
struct SparseTarget {
  const Array1<int>& IPERM;
  const Array1<int>& IA_PARD;
  const Array1<int>& JA_PARD;
  Array1<double>& A_PARD;
  Array1<double>& B_PARD;
  bool lower;  // the pattern holds only the lower triangle (symmetric system)
};

// Adds element right-hand side column 1 of `load` at its free rows, moves
// the coupling with prescribed columns (times their `prescribed` values) to
// the right-hand side, and adds the coupling between free degrees of
// freedom to the matrix. The element matrix is used whole (no symmetry),
// except that a lower pattern takes only its entries of column <= row; the
// moves to the right-hand side always use every column.
// EDOF[(i - 1) NDOFN + k - 1] is the global degree of freedom of degree k
// of the element's node i.
void assemble_sparse_element(int NNODE, int NDOFN, std::span<const int> EDOF,
                             const Array2<double>& ESTIF, const Array2<double>& load,
                             const Array1<double>& prescribed, SparseTarget T);

}  // namespace tavro
