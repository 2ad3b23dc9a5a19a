#include "solvers/sparse_pattern.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/stop.h"

namespace tavro {

namespace {
template <typename T>
void ensure_extent(Array1<T>& a, long n) {
  if (!a.allocated() || a.extent() != std::max(0L, n)) a.allocate(std::max(0L, n));
}
}  // namespace

void PARD_NEIGHBORNODES(int NPOIN, int NELEM, int MNODE, const ElementNodes& node,
                        Array2<int>& NEIG_NODES) {
  // Elements of every node, as a compressed list (a node listed twice by one
  // element enters twice; the patch below takes each node once).
  Array1<int> AUXPOINTER1_PARD("AUXPOINTER1_PARD");
  AUXPOINTER1_PARD.allocate(NPOIN);
  auto slot = [&](int e, int k) { return std::abs(node(e, k)); };
  for (int e = 1; e <= NELEM; ++e)
    for (int k = 1; k <= MNODE; ++k)
      if (const int n = slot(e, k)) ++AUXPOINTER1_PARD(n);
  std::vector<int> first(NPOIN + 2, 0);
  for (int n = 1; n <= NPOIN; ++n) first[n + 1] = first[n] + AUXPOINTER1_PARD(n);
  std::vector<int> elems(first[NPOIN + 1]);
  std::vector<int> fill(first.begin(), first.end() - 1);
  for (int e = 1; e <= NELEM; ++e)
    for (int k = 1; k <= MNODE; ++k)
      if (const int n = slot(e, k)) elems[fill[n]++] = e;

  // Patch of every node: the sorted distinct nodes of its elements.
  std::vector<int> patch_first(NPOIN + 2, 0);
  std::vector<int> patches;
  std::vector<int> work;
  int P = 0;
  for (int n = 1; n <= NPOIN; ++n) {
    work.clear();
    for (int i = first[n]; i < first[n + 1]; ++i)
      for (int k = 1; k <= MNODE; ++k)
        if (const int v = slot(elems[i], k)) work.push_back(v);
    std::sort(work.begin(), work.end());
    work.erase(std::unique(work.begin(), work.end()), work.end());
    patches.insert(patches.end(), work.begin(), work.end());
    patch_first[n + 1] = static_cast<int>(patches.size());
    P = std::max(P, static_cast<int>(work.size()));
  }

  if (!NEIG_NODES.allocated() || NEIG_NODES.extent(1) != P + 1 ||
      NEIG_NODES.extent(2) != NPOIN)
    NEIG_NODES.allocate(P + 1, NPOIN);
  for (int n = 1; n <= NPOIN; ++n) {
    const int b0 = patch_first[n];
    const int m = patch_first[n + 1] - b0;
    NEIG_NODES(1, n) = m;
    for (int b = 1; b <= m; ++b) NEIG_NODES(b + 1, n) = patches[b0 + b - 1];
  }
}

void PARD_POSVECTORS(int N_PARD, int NPOIN, const NodeDofs& dofs, const Array2<int>& NEIG_NODES,
                     const Array1<int>& IPERM, SparsePattern P) {
  std::vector<std::pair<int, int>> node_dofs(NPOIN + 1);
  for (int n = 1; n <= NPOIN; ++n) node_dofs[n] = dofs(n);
  // Both passes visit the rows in ascending order; `put` counts, then fills.
  auto sweep = [&](auto&& put) {
    P.NNZ_PARD = 0;
    for (int n = 1; n <= NPOIN; ++n) {
      const auto [first, count] = node_dofs[n];
      for (int d = 0; d < count; ++d) {
        const int r = IPERM(first + d);
        if (r == 0) continue;
        const int m = NEIG_NODES(1, n);
        for (int i = 1; i <= m; ++i) {
          const auto [wfirst, wcount] = node_dofs[NEIG_NODES(i + 1, n)];
          for (int l = 0; l < wcount; ++l)
            if (const int c = IPERM(wfirst + l); c != 0 && (!P.lower || c <= r)) put(r, c);
        }
        P.IA_PARD(r + 1) = P.NNZ_PARD + 1;
      }
    }
  };
  ensure_extent(P.IA_PARD, N_PARD + 1);
  P.IA_PARD.fill(0);
  P.IA_PARD(1) = 1;
  sweep([&](int, int) { ++P.NNZ_PARD; });
  ensure_extent(P.JA_PARD, P.NNZ_PARD);
  P.JA_PARD.fill(0);
  sweep([&](int, int c) { P.JA_PARD(++P.NNZ_PARD) = c; });
  ensure_extent(P.X_PARD, N_PARD);
  ensure_extent(P.B_PARD, N_PARD);
  ensure_extent(P.A_PARD, P.NNZ_PARD);
}

int pattern_position(const Array1<int>& IA_PARD, const Array1<int>& JA_PARD, int r, int c) {
  const int lo = IA_PARD(r), hi = IA_PARD(r + 1);
  if (hi > lo) {
    (void)JA_PARD(lo);
    (void)JA_PARD(hi - 1);
    const int* ja = JA_PARD.data();
    const int* p = std::lower_bound(ja + lo - 1, ja + hi - 1, c);
    if (p != ja + hi - 1 && *p == c) return static_cast<int>(p - ja) + 1;
  }
  fatal("COLUMN " + std::to_string(c) + " OF ROW " + std::to_string(r) +
        " IS NOT IN THE SPARSE PATTERN JA_PARD");
}

}  // namespace tavro
