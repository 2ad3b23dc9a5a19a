// Compressed-row pattern of the free equations for the sparse direct solver.
//
// Patch of a node: the nodes that share an element with it, itself
// included, ascending. Row r (equation of a free degree of freedom of node
// n) holds the equations of every free degree of freedom of every patch
// node, ascending: the full, structurally symmetric pattern, 1-based. A
// symmetric system keeps only its lower triangle (columns <= row).
#pragma once

#include <functional>
#include <utility>

#include "core/array.h"

namespace tavro {

// Node in slot k (1..MNODE) of element e; 0 for a slot the element does not use.
using ElementNodes = std::function<int(int e, int k)>;

// Node adjacency: column n of NEIG_NODES holds the patch size of node n in
// row 1 and the patch in rows 2.. (0 beyond). Every element, active or not,
// contributes its non-zero slots among 1..MNODE (the absolute value of a
// node number is taken). A node in no element has an empty patch.
// NEIG_NODES is (re)allocated to (largest patch + 1, NPOIN) unless it has
// that shape already.
void PARD_NEIGHBORNODES(int NPOIN, int NELEM, int MNODE, const ElementNodes& node,
                        Array2<int>& NEIG_NODES);

// First global degree of freedom and number of degrees of freedom of node n.
using NodeDofs = std::function<std::pair<int, int>(int n)>;

// Pattern of the N_PARD equations numbered by IPERM over the degrees of
// freedom of the nodes (`dofs`): IA_PARD (N_PARD + 1),
// JA_PARD (NNZ_PARD), and the value, right-hand-side and solution vectors
// A_PARD (NNZ_PARD), B_PARD and X_PARD (N_PARD), allocated to those sizes
// where they differ. `lower`: each row keeps only its columns <= row.
struct SparsePattern {
  int& NNZ_PARD;
  Array1<int>& IA_PARD;
  Array1<int>& JA_PARD;
  Array1<double>& A_PARD;
  Array1<double>& B_PARD;
  Array1<double>& X_PARD;
  bool lower;
};
void PARD_POSVECTORS(int N_PARD, int NPOIN, const NodeDofs& dofs, const Array2<int>& NEIG_NODES,
                     const Array1<int>& IPERM, SparsePattern P);

// Position of column c in row r of the pattern; a column missing from the
// row stops the run with a message naming JA_PARD.
int pattern_position(const Array1<int>& IA_PARD, const Array1<int>& JA_PARD, int r, int c);

}  // namespace tavro
