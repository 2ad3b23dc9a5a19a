// Changes of axes between layer and fibre axes, and the small products.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "driver_fixture.h"
#include "material/driver/layer_rotations.h"

namespace tavro::test {
namespace {

// The rotation of a 2D orientation angle theta (degrees) about the 3-axis.
std::array<double, 9> rotation(double theta) {
  const double c = std::cos(theta * std::numbers::pi / 180.0);
  const double s = std::sin(theta * std::numbers::pi / 180.0);
  return {c, s, 0, -s, c, 0, 0, 0, 1};  // by columns
}

TEST(DriverRotations, VectorsBetweenLayerAndFibreAxes) {
  struct Case {
    double theta;
    int kind;
    std::array<double, 4> in, out;
  };
  const Case cases[] = {
      {90.0, 2, {1, 2, 3, 4}, {2, 1, -3, 4}},
      {90.0, 1, {1, 2, 3, 4}, {2, 1, -3, 4}},
      {45.0, 1, {1, 0, 0, 0}, {0.5, 0.5, -1, 0}},
      {45.0, 2, {1, 0, 0, 0}, {0.5, 0.5, -0.5, 0}},
      {45.0, 1, {0, 0, 1, 0}, {0.5, -0.5, 0, 0}},
      {45.0, 2, {0, 0, 1, 0}, {1, -1, 0, 0}},
      {0.0, 1, {1, 2, 3, 4}, {1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    const auto R = rotation(c.theta);
    std::array<double, 4> v = c.in;
    ROTV_SP(Vec(v), CMat(R, 3, 3, "R"), 4, 1, c.kind);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(v[i], c.out[i], 1e-15) << c.theta << " " << c.kind;
    ROTV_SP(Vec(v), CMat(R, 3, 3, "R"), 4, 2, c.kind);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(v[i], c.in[i], 1e-15);
  }
}

// The rotated matrix applied to the rotated strain gives the rotated
// stress; direction 1 then 2 gives the matrix back; other orders give zero.
TEST(DriverRotations, MatricesAgreeWithVectors) {
  const std::array<double, 9> R = {0.36, 0.48, -0.8, -0.8, 0.6, 0.0, 0.48, 0.64, 0.6};
  const M6 D = orthotropic6();
  const V6 e{1e-3, -2e-4, 5e-4, 3e-4, -1e-4, 2e-4};
  for (int dir : {1, 2}) {
    M6 Dr = D;
    ROTM_SP(Mat(Dr.data(), 6, 6, "D"), CMat(R, 3, 3, "R"), 6, dir);
    V6 er = e, s = product(D, e);
    ROTV_SP(Vec(er), CMat(R, 3, 3, "R"), 6, dir, 1);
    ROTV_SP(Vec(s), CMat(R, 3, 3, "R"), 6, dir, 2);
    const V6 sr = product(Dr, er);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(sr[i], s[i], 1e-13) << dir;
    ROTM_SP(Mat(Dr.data(), 6, 6, "D"), CMat(R, 3, 3, "R"), 6, 3 - dir);
    for (int k = 0; k < 36; ++k) EXPECT_NEAR(Dr[k], D[k], 1e-12);
  }
  std::array<double, 9> d3{1, 2, 3, 4, 5, 6, 7, 8, 9};
  ROTM_SP(Mat(d3.data(), 3, 3, "D"), CMat(R, 3, 3, "R"), 3, 1);
  for (double x : d3) EXPECT_EQ(x, 0.0);
}

TEST(DriverRotations, SmallProducts) {
  const std::array<double, 4> a{1, 3, 2, 4};  // rows (1, 2) and (3, 4)
  const std::array<double, 2> v{1, 1};
  std::array<double, 2> c{};
  MVPROD(CMat(a, 2, 2, "A"), CVec(v), 2, Vec(c));
  EXPECT_EQ(c, (std::array<double, 2>{3, 7}));
  VMPROD(CVec(v), CMat(a, 2, 2, "B"), 2, Vec(c));
  EXPECT_EQ(c, (std::array<double, 2>{4, 6}));
  c = {9, 9};
  MVPROD(CMat(a, 2, 2, "A"), CVec(v), 0, Vec(c));
  EXPECT_EQ(c, (std::array<double, 2>{9, 9}));
}

}  // namespace
}  // namespace tavro::test
