#include "solvers/sparse_pattern.h"

#include <algorithm>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "core/stop.h"
#include "solvers/bounded_read.h"

namespace tavro {

namespace {
template <typename T>
void ensure_extent(Array1<T>& a, long n) {
  if (!a.allocated() || a.extent() != std::max(0L, n)) a.allocate(std::max(0L, n));
}
}  // namespace

void PARD_NEIGHBORNODES(int NPOIN, int NELEM, int MNODE, const ElementNodes& node,
                        Array2<int>& NEIG_NODES) {
  // The slots of every element read once (absolute node numbers, 0 unused).
  const std::size_t width = static_cast<std::size_t>(std::max(MNODE, 0));
  std::vector<int> slots(static_cast<std::size_t>(std::max(NELEM, 0)) * width);
  for (int e = 1; e <= NELEM; ++e)
    for (int k = 1; k <= MNODE; ++k)
      slots[static_cast<std::size_t>(e - 1) * width + static_cast<std::size_t>(k - 1)] =
          std::abs(node(e, k));
  auto element_slots = [&](int e) {
    return std::span<const int>(slots.data() + static_cast<std::size_t>(e - 1) * width, width);
  };
  // Elements of every node, as a compressed list (a node listed twice by one
  // element enters twice; the patch below takes each node once).
  Array1<int> AUXPOINTER1_PARD("AUXPOINTER1_PARD");
  AUXPOINTER1_PARD.allocate(NPOIN);
  for (int e = 1; e <= NELEM; ++e)
    for (const int v : element_slots(e))
      if (v) ++AUXPOINTER1_PARD(v);
  std::vector<int> first(NPOIN + 2, 0);
  for (int n = 1; n <= NPOIN; ++n) first[n + 1] = first[n] + AUXPOINTER1_PARD(n);
  std::vector<int> elems(first[NPOIN + 1]);
  std::vector<int> fill(first.begin(), first.end() - 1);
  for (int e = 1; e <= NELEM; ++e)
    for (const int v : element_slots(e))
      if (v) elems[fill[v]++] = e;

  // Patch of every node: the distinct nodes of its elements (each taken at
  // its first sight), sorted.
  std::vector<int> patch_first(NPOIN + 2, 0);
  std::vector<int> patches;
  std::vector<int> work;
  std::vector<int> seen(NPOIN + 1, 0);  // the node whose patch took it last
  int P = 0;
  for (int n = 1; n <= NPOIN; ++n) {
    work.clear();
    for (int i = first[n]; i < first[n + 1]; ++i)
      for (const int v : element_slots(elems[i]))
        if (v && seen[v] != n) {
          seen[v] = n;
          work.push_back(v);
        }
    std::sort(work.begin(), work.end());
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
  const Bounded equation(IPERM);
  // The rows of one node share its patch's equations (in patch order): they
  // are listed once per node, then each row takes them (a lower row those
  // up to its own). Both passes visit the rows in ascending order; `row`
  // counts, then fills, the columns of row r. The equations follow the
  // degrees of freedom, so a patch's list ascends and a lower row takes a
  // leading run of it; a list that does not ascend is taken entry by entry.
  std::vector<int> cols;
  bool ascending = true;
  auto sweep = [&](auto&& row) {
    P.NNZ_PARD = 0;
    for (int n = 1; n <= NPOIN; ++n) {
      const auto [first, count] = node_dofs[n];
      bool rows = false;
      for (int d = 0; d < count; ++d) rows = rows || equation(first + d) != 0;
      if (!rows) continue;
      cols.clear();
      // The patch is column n of NEIG_NODES, read through its storage once
      // its last entry is known to be inside.
      const int m = NEIG_NODES(1, n);
      if (m > 0) (void)NEIG_NODES(m + 1, n);
      const int* const patch = &NEIG_NODES(1, n) + 1;
      for (int i = 0; i < m; ++i) {
        const auto [wfirst, wcount] = node_dofs[static_cast<std::size_t>(patch[i])];
        for (int l = 0; l < wcount; ++l)
          if (const int c = equation(wfirst + l); c != 0) cols.push_back(c);
      }
      ascending = std::is_sorted(cols.begin(), cols.end());
      for (int d = 0; d < count; ++d) {
        const int r = equation(first + d);
        if (r == 0) continue;
        row(r);
        P.IA_PARD(r + 1) = P.NNZ_PARD + 1;
      }
    }
  };
  // Columns row r takes.
  auto taken = [&](int r) -> int {
    if (!P.lower) return static_cast<int>(cols.size());
    if (ascending) return static_cast<int>(std::upper_bound(cols.begin(), cols.end(), r) - cols.begin());
    int k = 0;
    for (const int c : cols) k += c <= r;
    return k;
  };
  ensure_extent(P.IA_PARD, N_PARD + 1);
  P.IA_PARD.fill(0);
  P.IA_PARD(1) = 1;
  sweep([&](int r) { P.NNZ_PARD += taken(r); });
  // Every entry of JA_PARD is written by the second pass, each row's run
  // checked at its last entry.
  ensure_extent(P.JA_PARD, P.NNZ_PARD);
  sweep([&](int r) {
    const int k = taken(r);
    if (k == 0) return;
    int* ja = &P.JA_PARD(P.NNZ_PARD + 1);
    (void)P.JA_PARD(P.NNZ_PARD + k);
    if (ascending || !P.lower) {
      std::copy(cols.begin(), cols.begin() + k, ja);
    } else {
      for (const int c : cols)
        if (c <= r) *ja++ = c;
    }
    P.NNZ_PARD += k;
  });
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
