#include "kinematics/shell_frames.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "core/stop.h"
#include "kin_fixture.h"

namespace tavro {
namespace {

using test::KinFixture;

// Nodes and triangles straight into COORD and the frame routine's tables.
struct Frames : KinFixture {
  Array2<double> nodes{"BAS5_NODES"}, angles{"BAS5_EANGLES"};
  Frames(const std::vector<std::array<double, 3>>& xyz, const std::vector<std::array<int, 3>>& tri,
         std::array<double, 3> a = {1, 0, 0})
      : KinFixture(2, 6, Family::Shell) {
    Control& C = A.C;
    C.NPOIN = static_cast<int>(xyz.size());
    C.NELEM = static_cast<int>(tri.size());
    C.NNODE = 3;
    A.M.COORD.allocate(C.NPOIN + 1, 3);
    for (int n = 1; n <= C.NPOIN; ++n)
      for (int d = 1; d <= 3; ++d) A.M.COORD(n, d) = xyz[n - 1][d - 1];
    A.DB.VBAS3_SH.allocate(9L * C.NELEM + C.NPOIN);
    A.DB.VB3_SH.allocate(12);
    nodes.allocate(3, C.NELEM);
    angles.allocate(3, C.NELEM);
    for (int e = 1; e <= C.NELEM; ++e)
      for (int k = 1; k <= 3; ++k) {
        nodes(k, e) = tri[e - 1][k - 1];
        angles(k, e) = a[k - 1];
      }
  }
  void run() { COOPNODES(A, nodes, angles); }
  double flag(int p) const { return A.DB.VBAS3_SH(9L * A.C.NELEM + p); }
  double R(int e, int i, int j) const { return A.DB.VBAS3_SH(9L * (e - 1) + 3 * (i - 1) + j); }
};

TEST(ShellFrames, GeometricFrameIsOrthonormalWithTheNormalLast) {
  Frames f({{0, 0, 0}, {1, 0, 0.5}, {0.2, 1, 1}}, {{1, 2, 3}});
  f.run();
  // Rows orthonormal, row 3 along (P2 - P1) x (P3 - P1), row 1 in the XZ plane.
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) {
      double dot = 0.0;
      for (int k = 1; k <= 3; ++k) dot += f.R(1, i, k) * f.R(1, j, k);
      EXPECT_NEAR(dot, i == j ? 1.0 : 0.0, 1e-15);
    }
  const double n[3] = {0 * 1 - 0.5 * 1, 0.5 * 0.2 - 1 * 1, 1 * 1 - 0 * 0.2};
  const double l = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  for (int k = 1; k <= 3; ++k) EXPECT_NEAR(f.R(1, 3, k), n[k - 1] / l, 1e-15);
  EXPECT_EQ(f.R(1, 1, 2), 0.0);
}

TEST(ShellFrames, ClockwiseTriangleInTheXYPlaneHasItsAxesFlipped) {
  Frames f({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {{1, 2, 3}});
  f.run();
  const double expected[3][3] = {{1, 0, 0}, {0, -1, 0}, {0, 0, -1}};
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) EXPECT_NEAR(f.R(1, i, j), expected[i - 1][j - 1], 1e-15);
}

TEST(ShellFrames, ZeroAnglesGiveTheGlobalFrameToAFlatElement) {
  Frames f({{0, 0, 5}, {1, 0, 5}, {0, 1, 5}}, {{1, 2, 3}}, {0, 0, 0});
  f.run();
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(f.R(1, i, j), i == j ? 1.0 : 0.0);
}

// The drilling weight of a node whose normals make at most the angle of
// sine s, written out: 1e-4 + (1e-2 - 1e-4) / (1 + (s / 1e-2)^2).
double weight_of(double s) { return 1e-4 + (1e-2 - 1e-4) / (1.0 + (s / 1e-2) * (s / 1e-2)); }

TEST(ShellFrames, DrillingWeightsOfAFoldedPlateAtAnyNodeValence) {
  // A fan of 24 triangles around node 1 in the XY plane (more than the 19
  // the fixed table held), then one element folded up along the x axis.
  std::vector<std::array<double, 3>> xyz{{0, 0, 0}};
  std::vector<std::array<int, 3>> tri;
  const int n = 24;
  for (int k = 0; k < n; ++k) xyz.push_back({std::cos(2 * M_PI * k / n), std::sin(2 * M_PI * k / n), 0});
  for (int k = 0; k < n; ++k) tri.push_back({1, 2 + k, 2 + (k + 1) % n});
  Frames flat(xyz, tri);
  flat.run();
  for (int p = 1; p <= n + 1; ++p) EXPECT_EQ(flat.flag(p), 0.01) << p;

  // Two triangles sharing the side 1-2, one in XY and one in XZ, and a
  // third in XY with the opposite node order; node 5 is used by no element.
  Frames fold({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {3, 3, 3}, {1, 1, 0}},
              {{1, 2, 3}, {2, 1, 4}, {3, 2, 6}});
  fold.run();
  EXPECT_NEAR(fold.flag(1), weight_of(1.0), 1e-15);
  EXPECT_NEAR(fold.flag(2), weight_of(1.0), 1e-15);
  EXPECT_EQ(fold.flag(3), 0.01);  // opposite normals count as parallel
  EXPECT_EQ(fold.flag(4), 0.01);
  EXPECT_EQ(fold.flag(5), 0.01);
  EXPECT_EQ(fold.flag(6), 0.01);
}

// The weight follows the fold angle smoothly: two triangles folded along
// their common side by the angle a take the weight of sin a at the side's
// nodes, on either side of the old coplanarity tolerance 1e-5 alike.
TEST(ShellFrames, DrillingWeightIsSmoothInTheFoldAngle) {
  for (double a : {1e-6, 2e-5, 1e-3, 0.02, 0.3}) {
    Frames f({{0, 0, 0}, {1, 0, 0}, {0.5, 1, 0}, {0.5, -std::cos(a), std::sin(a)}}, {{1, 2, 3}, {2, 1, 4}});
    f.run();
    for (int p : {1, 2}) EXPECT_NEAR(f.flag(p), weight_of(std::sin(a)), 1e-12 * weight_of(0)) << a;
    EXPECT_EQ(f.flag(3), 0.01);
  }
  EXPECT_NEAR(drilling_weight(0.01), 0.5 * (1e-2 + 1e-4), 1e-18);
}

TEST(ShellFrames, DegenerateOrProjectedElementsAreRefused) {
  struct Case {
    std::vector<std::array<double, 3>> xyz;
    std::array<double, 3> angles;
    const char* text;
  };
  const Case cases[] = {
      {{{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}, {1, 0, 0}, "DEGENERATE SHELL ELEMENT"},
      {{{0, 0, 0}, {1, 0, 0}, {0, 1, 1}}, {0, 0, 0}, "ZERO ANGLES ON A SHELL ELEMENT NOT PARALLEL"},
  };
  for (const Case& c : cases) {
    Frames f(c.xyz, {{1, 2, 3}}, c.angles);
    EXPECT_THROW(f.run(), RunStop);
    EXPECT_NE(f.listing().find(c.text), std::string::npos) << f.listing();
  }
}

TEST(ShellFrames, CoordinatesAndDisplacementsTurnIntoThePlane) {
  Frames f({{1, 2, 3}, {2, 2, 4}, {1, 3, 3}}, {{1, 2, 3}});
  f.run();
  f.ELCOD.deallocate();
  f.ELCOD.allocate(3, 6);
  for (int n = 1; n <= 3; ++n)
    for (int d = 1; d <= 3; ++d) f.A.E.ELCOD(d, n) = f.A.M.COORD(n, d);
  SWCOORD(f.A, 1);
  const Array2<double>& L = f.A.E.ELCODLO;
  for (int d = 1; d <= 3; ++d) EXPECT_EQ(L(d, 1), 0.0);
  EXPECT_NEAR(L(3, 2), 0.0, 1e-15);
  EXPECT_NEAR(L(3, 3), 0.0, 1e-15);
  // Side lengths are kept.
  EXPECT_NEAR(std::hypot(L(1, 2), L(2, 2)), std::sqrt(2.0), 1e-15);
  EXPECT_NEAR(std::hypot(L(1, 3), L(2, 3)), 1.0, 1e-15);

  // A global rotation about the normal becomes a local theta_z alone.
  std::array<double, 18> g{};
  std::array<double, 36> l{};
  const double nrm[3] = {-1 / std::sqrt(2.0), 0, 1 / std::sqrt(2.0)};
  for (int k = 0; k < 3; ++k) g[3 + k] = 0.5 * nrm[k];
  SWDISPL(f.A, 1, CMat(g.data(), 6, 3, "ELDVEC"), Mat(l.data(), 6, 6, "ELDVECLO"));
  EXPECT_NEAR(std::abs(l[5]), 0.5, 1e-15);
  EXPECT_NEAR(l[3], 0.0, 1e-15);
  EXPECT_NEAR(l[4], 0.0, 1e-15);
}

}  // namespace
}  // namespace tavro
