// Element and node records written straight into the database of a solid
// or shell family, with the fields that set-up and the element routines read.
#pragma once

#include <vector>

#include "base/analysis.h"

namespace tavro::test {

// Element e: its nodes, composite (MATNO(1)), element type, node count and
// Gauss order.
inline void put_element(Analysis& A, int e, int composite, int ntype, int ngaus,
                        const std::vector<int>& nodes) {
  const RecordLayout& L = A.L;
  CompactStore& V = A.DB.VBAS5;
  int k = 0;
  for (int n : nodes) V.set(e, L.LENFISU + ++k, n);
  V.set(e, L.LELNODS + 1, composite);
  V.set(e, L.LERLOAD + 2, ntype);
  V.set(e, L.LERLOAD + 3, k);
  V.set(e, L.LERLOAD + 4, ngaus);
}

// Node records with `dofs` degrees of freedom each, positions running.
inline void put_nodes(Analysis& A, int dofs) {
  for (int n = 1; n <= A.C.NPOIN; ++n) {
    A.DB.VBAS6(1, n) = dofs;
    A.DB.VBAS6(A.L.LENGLIB + 1, n) = n * dofs;
  }
  A.C.NTOTV = A.C.NPOIN * dofs;
}

}  // namespace tavro::test
