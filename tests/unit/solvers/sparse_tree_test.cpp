#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/sanitizers.h"
#include "solver_run.h"
#include "solvers/sparse_direct.h"
#include "solvers/sparse_engine.h"
#include "solvers/sparse_ordering.h"

namespace tavro {
namespace {

using test::SolverRun;

// The library copies the tree's parts need are not loaded under a
// sanitizer's allocator: there the system keeps the one engine.
constexpr bool kTreeAvailable = !kSanitizerAllocator;

// A block of m x m x m bricks' nodes with three unknowns each, coupled
// like brick stiffness: node i with every node of the bricks around it
// (the 26 neighbours), block -(I + 0.2 J) / 4 (J all ones); the diagonal
// block makes every row dominant by `margin` (positive definite for margin
// > 0), minus `shift` on equation `shifted` (1-based). Held as its
// lower triangle in compressed rows, with the node blocks.
struct BrickSystem {
  int n = 0;
  Array1<int> IA{"IA"}, JA{"JA"};
  Array1<double> AV{"AV"}, B{"B"}, X{"X"};
  EquationBlocks blocks;
  BrickSystem(int m, double margin, double shift, int shifted = 1) {
    const int nodes = m * m * m;
    n = 3 * nodes;
    auto node = [m](int i, int j, int k) { return (i * m + j) * m + k; };
    std::vector<std::vector<int>> near(nodes);
    for (int i = 0; i < m; ++i)
      for (int j = 0; j < m; ++j)
        for (int k = 0; k < m; ++k)
          for (int di = -1; di <= 1; ++di)
            for (int dj = -1; dj <= 1; ++dj)
              for (int dk = -1; dk <= 1; ++dk) {
                const int a = i + di, b = j + dj, c = k + dk;
                if (a < 0 || b < 0 || c < 0 || a >= m || b >= m || c >= m) continue;
                if (di != 0 || dj != 0 || dk != 0) near[node(i, j, k)].push_back(node(a, b, c));
              }
    std::vector<int> ia{1}, ja;
    std::vector<double> av;
    for (int p = 0; p < nodes; ++p)
      for (int d = 0; d < 3; ++d) {
        const int row = 3 * p + d + 1;
        double off = 0.0;  // the row's off-diagonal sum of magnitudes
        for (int e = 0; e < 3; ++e) off += static_cast<double>(near[p].size()) * (d == e ? 1.2 : 0.2) / 4.0;
        off += 2 * 0.2;  // the diagonal block's own couplings
        for (int q : near[p])
          if (q < p)
            for (int e = 0; e < 3; ++e) {
              ja.push_back(3 * q + e + 1);
              av.push_back(-(d == e ? 1.2 : 0.2) / 4.0);
            }
        for (int e = 0; e <= d; ++e) {
          ja.push_back(3 * p + e + 1);
          av.push_back(e == d ? off + margin - (row == shifted ? shift : 0.0) : 0.2);
        }
        ia.push_back(static_cast<int>(ja.size()) + 1);
      }
    IA.allocate(n + 1);
    JA.allocate(static_cast<int>(ja.size()));
    AV.allocate(static_cast<int>(ja.size()));
    B.allocate(n);
    X.allocate(n);
    for (int r = 1; r <= n + 1; ++r) IA(r) = ia[r - 1];
    for (int k = 1; k <= JA.extent(); ++k) {
      JA(k) = ja[k - 1];
      AV(k) = av[k - 1];
    }
    for (int r = 1; r <= n; ++r) B(r) = std::sin(0.37 * r) + 0.01 * r;
    for (int p = 0; p < nodes; ++p) {
      for (int d = 0; d < 3; ++d) blocks.eqs.push_back(3 * p + d + 1);
      blocks.eq_first.push_back(static_cast<int>(blocks.eqs.size()));
      for (int q : near[p]) blocks.adj.push_back(q);
      blocks.adj_first.push_back(static_cast<int>(blocks.adj.size()));
    }
  }
  // |b - A x| / |b| of the symmetric matrix read from its lower triangle.
  double residual() const {
    std::vector<double> r(static_cast<std::size_t>(n));
    for (int i = 1; i <= n; ++i) r[i - 1] = B(i);
    for (int row = 1; row <= n; ++row)
      for (int k = IA(row); k < IA(row + 1); ++k) {
        const int col = JA(k);
        r[row - 1] -= AV(k) * X(col);
        if (col != row) r[col - 1] -= AV(k) * X(row);
      }
    double rr = 0.0, bb = 0.0;
    for (int i = 1; i <= n; ++i) {
      rr += r[i - 1] * r[i - 1];
      bb += B(i) * B(i);
    }
    return std::sqrt(rr / bb);
  }
  // The solution through the engine: `parts` forced (0: the one engine),
  // two solves; the state after them.
  SparseEngineState solve(int parts, std::vector<double>& x) {
    SolverRun run;
    run.A.C.ISIME = 0;
    SparseEngineState st;
    for (int solve = 0; solve < 2; ++solve) {
      sparse_engine_blocks(run.A.SV.PARD.PT, blocks);
      if (parts > 0) sparse_engine_tree(run.A.SV.PARD.PT, parts, 100);
      sparse_solve(run.A, n, 1, IA, JA, AV, B, X);
      st = sparse_engine_state(run.A.SV.PARD.PT);
      if (solve == 1) {
        EXPECT_EQ(X.storage(), x) << "a second solve, other bits, parts " << parts;
      }
      x = X.storage();
      release_engine(run.A);
    }
    EXPECT_EQ(run.console_text(), "");
    return st;
  }
};

// A brick block of 7 x 7 x 7 nodes (1,029 equations) solved by trees of 2,
// 4 and 8 parts: each solution that of the one engine within 1e-12
// relative, its residual round-off, the same bits when solved again.
TEST(SparseTree, PartsSolveAsTheOneEngine) {
  if (!kTreeAvailable) GTEST_SKIP() << "no library copies under the address sanitizer";
  BrickSystem s(7, 0.05, 0.0);
  std::vector<double> one;
  EXPECT_EQ(s.solve(0, one).tree_parts, 0);
  EXPECT_LT(s.residual(), 1e-13);
  double size = 0.0;
  for (double v : one) size = std::max(size, std::abs(v));
  for (const int parts : {2, 4, 8}) {
    std::vector<double> x;
    const SparseEngineState st = s.solve(parts, x);
    EXPECT_EQ(st.tree_parts, parts);
    EXPECT_FALSE(st.general_symmetric);
    EXPECT_LT(s.residual(), 1e-13) << parts;
    double diff = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i) diff = std::max(diff, std::abs(x[i] - one[i]));
    EXPECT_LT(diff, 1e-12 * size) << parts;
  }
}

// A block made indefinite (its first diagonal entry negative) fails in a
// part and is solved by the one engine in its general symmetric mode, as
// without the tree; a system below the tree's size keeps the one engine.
TEST(SparseTree, IndefiniteOrSmallSystemsKeepTheOneEngine) {
  BrickSystem s(5, 0.05, 30.0);
  std::vector<double> x;
  SparseEngineState st = s.solve(4, x);
  EXPECT_EQ(st.tree_parts, 0);
  EXPECT_TRUE(st.general_symmetric);
  EXPECT_LT(s.residual(), 1e-12);

  // The centre node of a 7 x 7 x 7 block lies in the top separator: every
  // part is positive definite and the separators' dense factorisation
  // meets the negative pivot.
  for (const int parts : {2, 8}) {
    BrickSystem c(7, 0.05, 30.0, 3 * ((3 * 7 + 3) * 7 + 3) + 1);
    st = c.solve(parts, x);
    EXPECT_EQ(st.tree_parts, 0) << parts;
    EXPECT_TRUE(st.general_symmetric) << parts;
    EXPECT_LT(c.residual(), 1e-12) << parts;
  }

  SolverRun run;
  run.A.C.ISIME = 0;
  BrickSystem small(5, 0.05, 0.0);
  sparse_engine_blocks(run.A.SV.PARD.PT, small.blocks);
  sparse_engine_tree(run.A.SV.PARD.PT, 4, small.n + 1);
  sparse_solve(run.A, small.n, 1, small.IA, small.JA, small.AV, small.B, small.X);
  EXPECT_EQ(sparse_engine_state(run.A.SV.PARD.PT).tree_parts, 0);
  EXPECT_LT(small.residual(), 1e-13);
  release_engine(run.A);
}

}  // namespace
}  // namespace tavro
