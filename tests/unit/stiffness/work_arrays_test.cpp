// The element work arrays: the leading block cleared, the rest kept.
#include "stiffness/work_arrays.h"

#include <gtest/gtest.h>

#include "setup/element_records.h"
#include "setup/node_records.h"
#include "solid_model.h"

namespace tavro {
namespace {

TEST(WorkArrays, ClearBlockClearsTheLeadingBlockOnly) {
  for (int n : {0, 1, 2, 3}) {
    SCOPED_TRACE(n);
    Array2<double> M{"M"};
    M.allocate(3, 4);
    for (int j = 1; j <= 4; ++j)
      for (int i = 1; i <= 3; ++i) M(i, j) = 10.0 * i + j;
    clear_block(M, n);
    for (int j = 1; j <= 4; ++j)
      for (int i = 1; i <= 3; ++i) EXPECT_EQ(M(i, j), i <= n && j <= n ? 0.0 : 10.0 * i + j) << i << j;
  }
}

TEST(WorkArrays, ClearBlockBeyondTheArrayIsAFault) {
  Array2<double> M{"M"};
  M.allocate(3, 4);
  EXPECT_ANY_THROW(clear_block(M, 4));
}

// The nodes of an element in its work arrays: node p's reference
// coordinates from COORD by its input number (here 9 - p, or 5 - p in 2D),
// the totals of its freedoms (positions n (p - 1) + k, n of them per node:
// 0.01 times the position) and, under finite strain, the current position
// (the last freedom's total for the scalar field); the frontal
// mark (a negative node) does not count. The 3D coordinates are held by
// direction, the 2D ones by node.
TEST(WorkArrays, GatherNodesTakesCoordinatesAndTotals) {
  for (const Family f : {Family::Solid3D, Family::Solid2D}) {
    for (const int large : {0, 1}) {
      SCOPED_TRACE(testing::Message() << (f == Family::Solid3D ? "3D " : "2D ") << large);
      const bool solid = f == Family::Solid3D;
      const int nn = solid ? 8 : 4, dims = solid ? 3 : 2;
      test::SolidModel m(f, nn, 1);
      for (int p = 1; p <= nn; ++p) {
        if (solid) {
          m.coord(p, {1.0 * p, 10.0 * p, 100.0 * p});
        } else {
          m.coord(p, {1.0 * p, 10.0 * p});
        }
      }
      std::vector<int> nodes;
      for (int p = 1; p <= nn; ++p) nodes.push_back(p == 2 ? -p : p);
      m.element(1, solid ? 6 : 1, 2, {});
      m.finish(test::isotropic(1.0, 0.2, solid ? 6 : 4));
      Analysis& A = m.A;
      for (int p = 1; p <= nn; ++p) A.M.LPNINV(p) = nn + 1 - p;
      for (int d = 1; d <= A.C.NTOTV; ++d) A.G.TDISP(d, 1) = 0.01 * d;
      A.C.NNODE = nn, A.C.NDOFN = dims, A.C.LARGE = large;
      for (int n = 1; n <= nn; ++n) A.E.LNODS(n) = nodes[static_cast<std::size_t>(n - 1)];
      Array3<double>& ELDIS = nodal_values(A, dims, nn);
      Array1<double> TEMNOD("TEMNOD");
      TEMNOD.allocate(nn);
      gather_nodes(A, solid ? BASE6O_V3D : BASE6O_V2D, dims, ELDIS, solid ? nullptr : &TEMNOD);
      for (int n = 1; n <= nn; ++n) {
        const int p = n, input = nn + 1 - p;
        const double x[3] = {1.0 * input, 10.0 * input, 100.0 * input};
        for (int d = 1; d <= dims; ++d) EXPECT_EQ(A.E.ELCOD(d, n), x[d - 1]) << n << " " << d;
        for (int k = 1; k <= dims; ++k) {
          const double total = 0.01 * (dims * (p - 1) + k);
          EXPECT_EQ(ELDIS(k, n, 1), large && k <= dims ? x[k - 1] + total : total) << n << " " << k;
          EXPECT_EQ(ELDIS(k, n, 2), 0.0);
        }
        if (!solid) {
          EXPECT_EQ(TEMNOD(n), 0.01 * (dims * p));
        }
      }
    }
  }
}

}  // namespace
}  // namespace tavro
