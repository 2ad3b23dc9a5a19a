// Condensation of released beam freedoms: the transfer T = -K_cc^-1 K_cr,
// the condensed matrix [I; T]^T K [I; T] and the values of the released
// freedoms, on small matrices worked by hand.
#include <gtest/gtest.h>

#include <array>

#include "stiffness/beam_hinges.h"

namespace tavro {
namespace {

// Three springs in a row, freedoms 1-2-3 (stiffness 2 between 1 and 2, 3
// between 2 and 3), freedom 2 released: it sits where the two springs
// balance, u2 = (2 u1 + 3 u3) / 5, and what is left is the series spring
// 2 * 3 / 5 = 1.2 between freedoms 1 and 3.
TEST(BeamHinges, SeriesSpringsByHand) {
  std::array<double, 9> k{2, -2, 0, -2, 5, -3, 0, -3, 3};  // by columns, symmetric
  BeamHinges H;
  H.released = {2};
  H.kept = {1, 3};
  hinge_transfer(H, CMat(k, 3, 3));
  EXPECT_NEAR(H.t(0, 0), 0.4, 1e-15);
  EXPECT_NEAR(H.t(0, 1), 0.6, 1e-15);
  const Mat K(k, 3, 3);
  condense_hinges(H, K);
  const double want[3][3] = {{1.2, 0, -1.2}, {0, 0, 0}, {-1.2, 0, 1.2}};
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) EXPECT_NEAR(K(i, j), want[i - 1][j - 1], 1e-14) << i << j;

  // The released value of a node-ordered array of six freedoms per node:
  // freedom 2 of node 1 from freedoms 1 and 3 of node 1.
  Array3<double> eldis{"ELDIS"};
  eldis.allocate(6, 2, 3);
  eldis(1, 1, 2) = 1.0, eldis(3, 1, 2) = 2.0;
  hinge_values(H, eldis, 2);
  EXPECT_NEAR(eldis(2, 1, 2), 0.4 * 1.0 + 0.6 * 2.0, 1e-15);
  EXPECT_EQ(eldis(2, 1, 1), 0.0);
}

// Two released freedoms the element ties only to each other (a twist free
// at both ends): their stiffness has no inverse; the part without stiffness
// takes 0 and the condensed matrix keeps the rest.
TEST(BeamHinges, ReleasedPairWithoutStiffness) {
  // Freedoms 1, 2 released and joined by a spring of 4; freedom 3 kept with
  // a spring of 5 to ground.
  std::array<double, 9> k{4, -4, 0, -4, 4, 0, 0, 0, 5};
  BeamHinges H;
  H.released = {1, 2};
  H.kept = {3};
  hinge_transfer(H, CMat(k, 3, 3));
  EXPECT_EQ(H.t(0, 0), 0.0);
  EXPECT_EQ(H.t(1, 0), 0.0);
  const Mat K(k, 3, 3);
  condense_hinges(H, K);
  EXPECT_EQ(K(3, 3), 5.0);
  EXPECT_EQ(K(1, 1), 0.0);
  EXPECT_EQ(K(1, 2), 0.0);
}

}  // namespace
}  // namespace tavro
