#include "numeric/index_functions.h"

#include <gtest/gtest.h>

#include <array>

namespace tavro {
namespace {

TEST(VoigtIndices, OrderElevenTwentyTwoTwelveThirtyThreeThirteenTwentyThree) {
  const int components[6] = {11, 22, 12, 33, 13, 23};
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(10 * KF(i) + LF(i), components[i - 1]) << i;
  EXPECT_EQ(KF(0), 0);
  EXPECT_EQ(KF(7), 0);
  // Outside 1..6 the second index is I below 3 and 3 above.
  EXPECT_EQ(LF(0), 0);
  EXPECT_EQ(LF(-2), -2);
  EXPECT_EQ(LF(7), 3);
}

TEST(GaussTableEntries, SecondCoordinateOfEachRule) {
  struct Case {
    int NGAUE, NTYPE, NINTE, NNODE, I, J, expect;
  };
  const Case cases[] = {
      {2, 3, 1, 4, 3, 2, 2},  // product rule: the second index
      {1, 1, 4, 2, 3, 1, 1},  // line element
      {1, 2, 5, 2, 1, 1, 1},  //
      {1, 3, 4, 3, 3, 1, 2},  // interior triangle rule
      {1, 3, 4, 3, 2, 1, 1},  //
      {1, 3, 5, 6, 1, 1, 3},  // six-node triangle
      {1, 3, 5, 3, 1, 1, 1},  // three-node triangle
      {1, 3, 5, 6, 2, 1, 2},  //
      {1, 3, 5, 6, 3, 1, 1},  //
  };
  for (const Case& c : cases) {
    Control C;
    C.NGAUE = c.NGAUE;
    C.NTYPE = c.NTYPE;
    C.NINTE = c.NINTE;
    C.NNODE = c.NNODE;
    EXPECT_EQ(IEQFU(C, c.I, c.J), c.expect) << c.NGAUE << c.NTYPE << c.NINTE << c.NNODE << c.I;
  }
}

// The triangle rules store one coordinate list; the index functions pair the
// entries into points: the interior rule gives three points whose mean is the
// centroid, the six-node rule gives the three side midpoints.
TEST(GaussTableEntries, TrianglePointsFromTheOneDimensionalTable) {
  Control C;
  C.NGAUE = 1;
  C.NTYPE = 3;
  C.NINTE = 4;
  C.NNODE = 3;
  const std::array<double, 3> interior = {1.0 / 6.0, 2.0 / 3.0, 1.0 / 6.0};
  double sx = 0, sy = 0;
  for (int i = 1; i <= 3; ++i) {
    sx += interior[i - 1];
    sy += interior[IEQFU(C, i, 1) - 1];
  }
  EXPECT_NEAR(sx / 3, 1.0 / 3.0, 1e-15);
  EXPECT_NEAR(sy / 3, 1.0 / 3.0, 1e-15);
  EXPECT_EQ(interior[IEQFU(C, 3, 1) - 1], 2.0 / 3.0);  // third point (1/6, 2/3)

  C.NINTE = 5;
  C.NNODE = 6;
  const std::array<double, 3> midside = {0.5, 0.5, 0.0};
  const std::array<std::array<double, 2>, 3> expect = {{{0.5, 0.0}, {0.5, 0.5}, {0.0, 0.5}}};
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(midside[i - 1], expect[i - 1][0]);
    EXPECT_EQ(midside[IEQFU(C, i, 1) - 1], expect[i - 1][1]);
  }
}

TEST(GaussTableEntries, ThirdCoordinate) {
  Control C;
  C.NGAU3 = 1;
  EXPECT_EQ(JEQFU(C, 2, 2, 2), 1);
  C.NGAU3 = 2;
  EXPECT_EQ(JEQFU(C, 2, 2, 2), 2);
  EXPECT_EQ(JEQFU(C, 1, 1, 3), 3);
}

}  // namespace
}  // namespace tavro
