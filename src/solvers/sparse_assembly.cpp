#include "solvers/sparse_assembly.h"

#include <algorithm>
#include <vector>

#include "core/stop.h"
#include "solvers/sparse_pattern.h"

namespace tavro {

void assemble_sparse_element(int NNODE, int NDOFN, std::span<const int> EDOF,
                             const Array2<double>& ESTIF, const Array2<double>& load,
                             const Array1<double>& prescribed, SparseTarget T) {
  if (static_cast<long>(EDOF.size()) < static_cast<long>(NNODE) * NDOFN)
    fatal("SPARSE ASSEMBLY: ELEMENT DEGREES OF FREEDOM MISSING");
  // Equation of every element degree of freedom (0 when prescribed).
  const int nevab = NNODE * NDOFN;
  // Element degrees of freedom held on the stack: every element of the
  // program (up to 96, as the stiffness products); more only on the heap.
  constexpr int kHeld = 96;
  int eq_held[kHeld], by_eq_held[kHeld], pos_held[kHeld * kHeld];
  std::vector<int> spill;
  int *eq = eq_held, *by_eq = by_eq_held, *pos = pos_held;
  if (nevab > kHeld) {
    spill.resize(static_cast<std::size_t>(nevab) * (nevab + 2));
    eq = spill.data();
    by_eq = eq + nevab;
    pos = by_eq + nevab;
  }
  for (int f = 0; f < nevab; ++f) {
    eq[f] = T.IPERM(EDOF[f]);
    by_eq[f] = f;
  }

  for (int f = 0; f < nevab; ++f) {
    const int r = eq[f];
    if (r <= 0) continue;
    T.B_PARD(r) = T.B_PARD(r) + load(f + 1, 1);
    for (int g = 0; g < nevab; ++g)
      if (eq[g] == 0) T.B_PARD(r) = T.B_PARD(r) - ESTIF(f + 1, g + 1) * prescribed(EDOF[g]);
  }

  // The element's degrees of freedom by ascending equation, and the pattern
  // position of every coupling between free ones: one walk along each
  // element row's pattern row instead of a search per coupling.
  std::sort(by_eq, by_eq + nevab, [eq](int a, int b) { return eq[a] < eq[b]; });
  const int* ja = T.JA_PARD.data();
  for (int f = 0; f < nevab; ++f) {
    const int r = eq[f];
    if (r == 0) continue;
    int p = T.IA_PARD(r);
    const int end = T.IA_PARD(r + 1);
    if (end > p) {
      (void)T.JA_PARD(p);
      (void)T.JA_PARD(end - 1);
    }
    for (int s = 0; s < nevab; ++s) {
      const int g = by_eq[s];
      const int c = eq[g];
      if (c == 0) continue;
      if (T.lower && c > r) break;
      while (p < end && ja[p - 1] < c) ++p;
      if (p == end || ja[p - 1] != c) pattern_position(T.IA_PARD, T.JA_PARD, r, c);  // stops
      pos[f * nevab + g] = p;
    }
  }
  for (int i = 1; i <= NNODE; ++i)
    for (int j = 1; j <= NNODE; ++j)
      for (int k = 1; k <= NDOFN; ++k)
        for (int l = 1; l <= NDOFN; ++l) {
          const int f = (i - 1) * NDOFN + k - 1, g = (j - 1) * NDOFN + l - 1;
          const int r = eq[f], c = eq[g];
          if (r == 0 || c == 0 || (T.lower && c > r)) continue;
          const int p = pos[f * nevab + g];
          T.A_PARD(p) = T.A_PARD(p) + ESTIF(f + 1, g + 1);
        }
}

}  // namespace tavro
