// Sides and faces of a loaded element (NODEG1_V2D, NODEG1_SH, NODEG1_V3D):
// each loads the element's record and gives the node count of a side or
// face, the point count of its rule, and NNODB, the perimeter nodes the side
// positions run over.
#pragma once

#include "base/analysis.h"
#include "setup/side_data.h"

namespace tavro {

// Plane elements and shells: NODEG1_V2D, NODEG1_SH (setup/side_data.h).
// 3D solids: NNODB := NNODE, NGAUF := NGAUL; a face of an element of type 6
// has 3 nodes on the 4-node tetrahedron and 4 on the 8-node hexahedron;
// other elements leave NNODF as the caller had it.
void NODEG1_V3D(Analysis& A, int IEL, int& NNODF, int& NGAUF);

}  // namespace tavro
