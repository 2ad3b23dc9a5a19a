// The degrees of freedom of the loaded element, node by node: element row
// e = (n - 1) * NDOFN + d and global row k = IPOSN - NGLIB + d of node
// |LNODS(n)| (its node record, of the family's store, is loaded on the way).
#pragma once

#include <cstdlib>

#include "base/analysis.h"
#include "setup/node_records.h"

namespace tavro {

template <typename F>
void for_element_dofs(Analysis& A, Family f, F each) {
  Control& C = A.C;
  const NodeOp load_node = node_loader(f);
  int e = 0;
  for (int n = 1; n <= C.NNODE; ++n) {
    load_node(A, std::abs(A.E.LNODS(n)));
    for (int d = 1; d <= C.NDOFN; ++d) each(++e, C.IPOSN - C.NGLIB + d);
  }
}

}  // namespace tavro
