#include "input/interval/problem_type.h"

#include "setup/element_records.h"
#include "setup/node_records.h"

namespace tavro {

namespace {
constexpr int kFieldType = 6;
}

void PROBLEM(Analysis& A, Family f) {
  Control& C = A.C;
  // The type is the second word of the record's VAREL part.
  const int type_word = A.L.LERLOAD + 2;
  for (C.IELEM = 1; C.IELEM <= C.NELEM; ++C.IELEM) {
    BASE5O(A, f, C.IELEM);
    if (C.IFIELD == 1) {
      A.H.IPRTYP(C.IELEM) = C.NTYPE;
      C.NTYPE = kFieldType;
    } else {
      C.NTYPE = static_cast<int>(A.H.IPRTYP(C.IELEM));
    }
    A.DB.VBAS5.set(C.IELEM, type_word, C.NTYPE);
  }
  // The node-by-node freedom count of every node, in one sweep.
  store_node_records(A, element_loader(f), BASE6I);
  C.IELEM = C.NELEM + 1;
}

}  // namespace tavro
