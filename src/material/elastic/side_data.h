// Side data of an element for the side loads: nodes per side, integration
// points along a side and nodes on the element boundary.
#pragma once

namespace tavro {

// Counts for an element of type NTYPE with NNODE nodes and NGAUL points per
// direction. NNODS and NGAUS are in/out: a row that leaves NNODS unchanged
// keeps the caller's value. `beam_rows` adds the beam family's own row for
// element type 6 (3 nodes per side whatever the node count).
void side_counts(int NTYPE, int NNODE, int NGAUL, bool beam_rows, int& NNODS, int& NGAUS,
                 int& NNODB);

}  // namespace tavro
