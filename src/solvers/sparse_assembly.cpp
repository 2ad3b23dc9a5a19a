#include "solvers/sparse_assembly.h"

#include "core/stop.h"
#include "solvers/sparse_pattern.h"

namespace tavro {

void assemble_sparse_element(int NNODE, int NDOFN, std::span<const int> EDOF,
                             const Array2<double>& ESTIF, const Array2<double>& load,
                             const Array1<double>& prescribed, SparseTarget T) {
  if (static_cast<long>(EDOF.size()) < static_cast<long>(NNODE) * NDOFN)
    fatal("SPARSE ASSEMBLY: ELEMENT DEGREES OF FREEDOM MISSING");
  auto global = [&](int i, int k) { return EDOF[(i - 1) * NDOFN + k - 1]; };
  for (int i = 1; i <= NNODE; ++i) {
    for (int k = 1; k <= NDOFN; ++k) {
      const int f = (i - 1) * NDOFN + k;
      const int r = T.IPERM(global(i, k));
      if (r <= 0) continue;
      T.B_PARD(r) = T.B_PARD(r) + load(f, 1);
      for (int j = 1; j <= NNODE; ++j)
        for (int l = 1; l <= NDOFN; ++l) {
          const int h = global(j, l);
          if (T.IPERM(h) == 0)
            T.B_PARD(r) = T.B_PARD(r) - ESTIF(f, (j - 1) * NDOFN + l) * prescribed(h);
        }
    }
  }
  for (int i = 1; i <= NNODE; ++i)
    for (int j = 1; j <= NNODE; ++j)
      for (int k = 1; k <= NDOFN; ++k)
        for (int l = 1; l <= NDOFN; ++l) {
          const int r = T.IPERM(global(i, k));
          const int c = T.IPERM(global(j, l));
          if (r == 0 || c == 0 || (T.lower && c > r)) continue;
          const int p = pattern_position(T.IA_PARD, T.JA_PARD, r, c);
          T.A_PARD(p) = T.A_PARD(p) + ESTIF((i - 1) * NDOFN + k, (j - 1) * NDOFN + l);
        }
}

}  // namespace tavro
