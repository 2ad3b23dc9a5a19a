// Point records and their work copies move as runs of words.
#include "residual/element_pass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/stop.h"

namespace tavro {
namespace {

TEST(ElementPass, CopyRecordMovesTheLeadingWords) {
  for (int n : {0, 1, 4}) {
    SCOPED_TRACE(n);
    Array1<double> from{"FROM"}, to{"TO"};
    from.allocate(5);
    to.allocate(4);
    for (int k = 1; k <= 5; ++k) from(k) = 1.5 * k;
    to.fill(-1.0);
    copy_record(from, to, n);
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(to(k), k <= n ? 1.5 * k : -1.0) << k;
  }
  Array1<double> a{"A"}, b{"B"};
  a.allocate(5);
  b.allocate(4);
  EXPECT_ANY_THROW(copy_record(a, b, 5));  // past the end of the copy
}

// ELOAD(e, c) += sum_s B(s, e) S(s) DVOLU, by hand for two stresses and
// three freedoms with the columns holding earlier sums: each named column
// takes the same terms onto its own start, the others stay; a column named
// twice stops.
TEST(ElementPass, ElementForcesAddIntoTheNamedColumns) {
  Analysis A;
  A.C.NEVAB = 3;
  A.C.NSTRE = 2;
  A.E.ELOAD.allocate(4, 3);
  Array2<double> B{"BMATX"};
  B.allocate(2, 3);
  const double b[2][3] = {{1.0, -2.0, 0.5}, {4.0, 0.25, -1.0}};
  for (int s = 1; s <= 2; ++s)
    for (int e = 1; e <= 3; ++e) B(s, e) = b[s - 1][e - 1];
  Array1<double> S{"S"};
  S.allocate(2);
  S(1) = 3.0;
  S(2) = -0.5;
  const double dvolu = 0.5;
  const auto start = [&] {
    for (int c = 1; c <= 3; ++c)
      for (int e = 1; e <= 4; ++e) A.E.ELOAD(e, c) = 10.0 * c + e;
  };
  // sum_s B(s, e) S(s) DVOLU: (1.5 - 1.0, -3.0 - 0.0625, 0.75 + 0.25)
  const double add[3] = {0.5, -3.0625, 1.0};
  for (const std::vector<int>& named : {std::vector<int>{1, 2}, std::vector<int>{3}}) {
    start();
    if (named.size() == 2)
      add_element_forces(A, {1, 2}, dvolu, B, S);
    else
      add_element_forces(A, {3}, dvolu, B, S);
    for (int c = 1; c <= 3; ++c) {
      const bool in = std::find(named.begin(), named.end(), c) != named.end();
      for (int e = 1; e <= 4; ++e)
        EXPECT_EQ(A.E.ELOAD(e, c), 10.0 * c + e + (in && e <= 3 ? add[e - 1] : 0.0)) << c << " " << e;
    }
  }
  EXPECT_THROW(add_element_forces(A, {2, 2}, dvolu, B, S), RunStop);
}

}  // namespace
}  // namespace tavro
