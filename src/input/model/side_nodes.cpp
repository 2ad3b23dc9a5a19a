/*
 * Loads an element's record, then derives from its type and node count the size of one side or
 * face; the record stays in the work area for the caller.
 */
#include "input/model/side_nodes.h"

#include "setup/element_records.h"

namespace tavro {

void NODEG1(Analysis& A, Family f, int IEL, int& NNODL, int& NGAUSL) {
  BASE5O(A, f, IEL);
  Control& C = A.C;
  C.NNODB = C.NNODE;
  NGAUSL = C.NGAUL;
  if (C.NTYPE == 1 || C.NTYPE == 2) {
    if (C.NNODE == 2 || C.NNODE == 3) NNODL = C.NNODE;
    return;
  }
  switch (C.NNODE) {
    case 3: NNODL = 2, NGAUSL = 2; break;
    case 4: NNODL = 2; break;
    case 6: NNODL = 3, NGAUSL = 2; break;
    case 8:
    // The ninth node lies inside the element, so it is left out of the perimeter count.
    case 9: NNODL = 3, C.NNODB = 8; break;
    default: break;
  }
}

void NODEG1_V3D(Analysis& A, int IEL, int& NNODF, int& NGAUF) {
  BASE5O_V3D(A, IEL);
  Control& C = A.C;
  C.NNODB = C.NNODE;
  NGAUF = C.NGAUL;
  if (C.NTYPE == 6) NNODF = C.NNODE == 8 ? 4 : 3;
}

}  // namespace tavro
