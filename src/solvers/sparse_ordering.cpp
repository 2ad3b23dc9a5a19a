/*
 * Turns the patches of nodes into a graph of equation blocks, and that graph into an elimination
 * order. The first function builds the compressed lists; the second hands them to METIS with block
 * sizes as weights, then numbers the equations block by block in the order returned. A malformed
 * block list or a METIS failure stops the run.
 */
#include "solvers/sparse_ordering.h"

#include <metis.h>

#include <algorithm>
#include <string>

#include "core/fpmode.h"
#include "core/stop.h"

namespace tavro {

static_assert(sizeof(idx_t) == sizeof(int), "the ordering hands the block graph over in place");

EquationBlocks node_equation_blocks(int NPOIN, const NodeDofs& dofs, const Array2<int>& NEIG_NODES,
                                    const Array1<int>& IPERM) {
  EquationBlocks g;
  std::vector<int> block(NPOIN + 1,
                         -1);  // block of every node, -1 without free equations
  for (int n = 1; n <= NPOIN; ++n) {
    const auto [first, count] = dofs(n);
    for (int d = 0; d < count; ++d)
      if (const int r = IPERM(first + d); r != 0) g.eqs.push_back(r);
    // The node added no equation, so it gets no block and eq_first gains no empty range.
    if (static_cast<int>(g.eqs.size()) == g.eq_first.back()) continue;
    block[n] = g.blocks();
    g.eq_first.push_back(static_cast<int>(g.eqs.size()));
  }
  // A second pass, because a patch can name later nodes whose blocks the first pass had not
  // numbered yet.
  for (int n = 1; n <= NPOIN; ++n) {
    if (block[n] < 0) continue;
    for (int i = 1; i <= NEIG_NODES(1, n); ++i)
      if (const int b = block[NEIG_NODES(i + 1, n)]; b >= 0 && b != block[n]) g.adj.push_back(b);
    g.adj_first.push_back(static_cast<int>(g.adj.size()));
  }
  return g;
}

std::vector<int> nested_dissection_order(int n, const EquationBlocks& g, NodeNDCall nd) {
  std::vector<int> position(n, 0);
  int next = 0;
  auto place = [&](int b) {
    for (int k = g.eq_first[b]; k < g.eq_first[b + 1]; ++k) {
      const int r = g.eqs[k];
      // A non-zero position means already placed, which catches an equation listed twice.
      if (r < 1 || r > n || position[r - 1] != 0)
        fatal("EQUATION " + std::to_string(r) + " IS NOT ONCE IN THE BLOCKS OF THE SPARSE SYSTEM");
      position[r - 1] = ++next;
    }
  };
  idx_t nv = g.blocks();
  if (nv > 0) {
    std::vector<idx_t> weight(nv), perm(nv), iperm(nv);
    for (int b = 0; b < nv; ++b) weight[b] = g.eq_first[b + 1] - g.eq_first[b];
    idx_t options[METIS_NOPTIONS];
    METIS_SetDefaultOptions(options);
    options[METIS_OPTION_NUMBERING] = 0;
    options[METIS_OPTION_SEED] = 1;  // the same graph, the same order
    TrapsMasked masked;
    const int status =
        (nd != nullptr ? nd : &METIS_NodeND)(&nv, const_cast<idx_t*>(g.adj_first.data()), const_cast<idx_t*>(g.adj.data()),
                     weight.data(), options, perm.data(), iperm.data());
    if (status != METIS_OK)
      fatal("NESTED DISSECTION OF THE SPARSE SYSTEM FAILED: " + std::to_string(status));
    // With blocks {1, 2} and {3} and perm = {1, 0}, equation 3 gets position 1 and equations 1 and
    // 2 get 2 and 3.
    for (int i = 0; i < nv; ++i) place(perm[i]);  // perm[i]: the block eliminated i-th
  }
  for (int r = 1; r <= n; ++r)
    if (position[r - 1] == 0) position[r - 1] = ++next;
  return position;
}

}  // namespace tavro
