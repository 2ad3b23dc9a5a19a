#include "input/model/side_nodes.h"

#include "setup/element_records.h"

namespace tavro {

void NODEG1_V3D(Analysis& A, int IEL, int& NNODF, int& NGAUF) {
  BASE5O_V3D(A, IEL);
  Control& C = A.C;
  C.NNODB = C.NNODE;
  NGAUF = C.NGAUL;
  if (C.NTYPE == 6) NNODF = C.NNODE == 8 ? 4 : 3;
}

}  // namespace tavro
