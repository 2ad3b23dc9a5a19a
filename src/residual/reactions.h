// Reactions of the restrained degrees of freedom (REACT_V2D, REACT_V3D,
// REACT_SH, REACT_B3D), run first by the convergence test of each family:
//
// 1. FIXED := 0 over NTOTV.
// 2. For every element and node n with node record |LNODS(n)| and every
//    degree of freedom d of the node (1..NDOFN; 1..6 in shells) with global
//    row p = IPOSN - NGLIB + d and element row e = (n - 1) NDOFN + d:
//    FIXED(p) += ELOAD(e, 1) - TLOAD(e) when IFFIX(p, 1) > 0.
// 3. The reaction table of the load interval: row i belongs to the i-th node
//    of the fixity list NOFIX (its record LPNTN(NOFIX(i))), as the listing
//    labels the rows and the curves look them up; row i, column d += FIXED
//    of the node's degree of freedom d, d = 1..NGLIB. The table is TREACM,
//    in the 3D family TREACT for element types from 20 on, chosen by the
//    type of the element loaded last; 2D types above 5 and shell types other
//    than 7 have no reaction rows.
// 4. `transfer`: the reaction mode of the family's update routine without
//    its table, which adds FIXED of every restrained degree of freedom to
//    TLOAD of the first element holding it and stores that element.
// The element records are only read here. An element without a restrained
// degree of freedom adds nothing: with the list of the others current
// (solution/reaction_elements.h) only those and the last element are read,
// else every element, and the sweep makes the list (families with element
// records here, their own loaders).
#pragma once

#include <functional>

#include "base/analysis.h"
#include "setup/element_records.h"
#include "setup/node_records.h"

namespace tavro {

using ReactionTransfer = std::function<void(Analysis&)>;

// `load` and `node` are the element and node loaders of the family.
void REACT(Analysis& A, Family f, ElementLoad load, NodeOp node, const ReactionTransfer& transfer);

inline void REACT_V2D(Analysis& A, const ReactionTransfer& transfer) {
  REACT(A, Family::Solid2D, BASE5O_V2D, BASE6O_V2D, transfer);
}
inline void REACT_V3D(Analysis& A, const ReactionTransfer& transfer) {
  REACT(A, Family::Solid3D, BASE5O_V3D, BASE6O_V3D, transfer);
}
inline void REACT_SH(Analysis& A, const ReactionTransfer& transfer) {
  REACT(A, Family::Shell, BASE5O_SH, BASE6O_SH, transfer);
}
// The beam family's records are handed in with its loaders.
inline void REACT_B3D(Analysis& A, ElementLoad BASE5O_B3D, NodeOp BASE6O_B3D,
                      const ReactionTransfer& transfer) {
  REACT(A, Family::Beam3D, BASE5O_B3D, BASE6O_B3D, transfer);
}

// The row of the reaction table that belongs to data-file node `node`: its
// first place in the fixity list NOFIX, 0 when it is not there.
int reaction_row(const Analysis& A, int node);

}  // namespace tavro
