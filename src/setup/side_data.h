// Side data of an element for the side loads: nodes per side, integration
// points along a side and nodes on the element boundary.
#pragma once

#include "base/analysis.h"
#include "setup/beam_database.h"
#include "setup/element_records.h"

namespace tavro {

// Counts for an element of type NTYPE with NNODE nodes and NGAUL points per
// direction. NNODS and NGAUS are in/out: a row that leaves NNODS unchanged
// keeps the caller's value. `beam_rows` adds the beam family's own row for
// element type 6 (3 nodes per side whatever the node count).
void side_counts(int NTYPE, int NNODE, int NGAUL, bool beam_rows, int& NNODS, int& NGAUS,
                 int& NNODB);

// Loads element IELEM with `load` (its family's element loader) and sets
// NNODS and NGAUS of its sides and NNODB, from the element's NTYPE, NNODE
// and NGAUL; `beam_rows` as above.
void NODEG1(Analysis& A, ElementLoad load, bool beam_rows, int IELEM, int& NNODS, int& NGAUS);

inline void NODEG1_V2D(Analysis& A, int IELEM, int& NNODS, int& NGAUS) {
  NODEG1(A, BASE5O_V2D, false, IELEM, NNODS, NGAUS);
}
inline void NODEG1_SH(Analysis& A, int IELEM, int& NNODS, int& NGAUS) {
  NODEG1(A, BASE5O_SH, false, IELEM, NNODS, NGAUS);
}
// Beams: the element's own node and point counts for types 1 and 2.
inline void NODEG1_B3D(Analysis& A, int IELEM, int& NNODS, int& NGAUS) {
  NODEG1(A, BASE5O_B3D, true, IELEM, NNODS, NGAUS);
}

}  // namespace tavro
