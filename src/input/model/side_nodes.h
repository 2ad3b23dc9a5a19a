// Sides and faces of a loaded element (NODEG1_V2D, NODEG1_SH, NODEG1_V3D):
// each loads the element's record and gives the node count of a side or
// face, the point count of its rule, and NNODB, the perimeter nodes the side
// positions run over.
#pragma once

#include "base/analysis.h"

namespace tavro {

// Plane elements: line elements (types 1, 2) of 2 or 3 nodes are their own
// side (NNODL = NNODE); 3- and 6-node triangles have sides of 2 and 3 nodes
// with 2 points; 4-, 8- and 9-node quadrilaterals sides of 2, 3 and 3 nodes
// with NGAUL points; NNODB := the corner and mid-side nodes (8 for the
// 9-node element). Another node count leaves NNODL as the caller had it.
void NODEG1(Analysis& A, Family f, int IEL, int& NNODL, int& NGAUSL);
inline void NODEG1_V2D(Analysis& A, int IEL, int& NNODL, int& NGAUSL) {
  NODEG1(A, Family::Solid2D, IEL, NNODL, NGAUSL);
}
inline void NODEG1_SH(Analysis& A, int IEL, int& NNODL, int& NGAUSL) {
  NODEG1(A, Family::Shell, IEL, NNODL, NGAUSL);
}
// 3D solids: NNODB := NNODE, NGAUF := NGAUL; a face of an element of type 6
// has 3 nodes on the 4-node tetrahedron and 4 on the 8-node hexahedron;
// other elements leave NNODF as the caller had it.
void NODEG1_V3D(Analysis& A, int IEL, int& NNODF, int& NGAUF);

}  // namespace tavro
