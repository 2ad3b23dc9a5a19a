/*
 * Numbers the unrestrained freedoms in index order: IFFIX 0, 1, 0 gives IPERM 1, 0, 2 and NEQ = 2.
 */
#include "solution/equation_numbering.h"

namespace tavro {

void PERMUT(Analysis& A) {
  Control& C = A.C;
  DofArrays& G = A.G;
  C.NEQ = 0;
  for (int d = 1; d <= C.NTOTV; ++d) G.IPERM(d) = 0;
  for (int d = 1; d <= C.NTOTV; ++d)
    if (G.IFFIX(d, 1) == 0) G.IPERM(d) = ++C.NEQ;
}

}  // namespace tavro
