// Cauchy stress and Almansi strain of a point under finite strain, against
// the closed forms of a uniform stretch and a rigid rotation.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "output/output_measures.h"
#include "output_fixture.h"

namespace tavro {
namespace {

using test::OutputModel;

// A unit cube (3D, type 6) or a unit square (2D, `ntype`) whose nodes moved
// to x = F X.
struct Cell : OutputModel {
  Cell(Family f, int ntype, const std::array<std::array<double, 3>, 3>& F)
      : OutputModel(f, f == Family::Solid3D ? "MEC3D" : "MEC2D", f == Family::Solid3D ? 8 : 4, 1) {
    const auto& x = test::kUnitCube;
    const int n = A.C.NPOIN;
    for (int k = 1; k <= n; ++k) coord(k, x[k - 1]);
    if (n == 8)
      element(1, ntype, 2, {1, 2, 3, 4, 5, 6, 7, 8});
    else
      element(1, ntype, 2, {1, 2, 3, 4});
    finish();
    A.C.LARGE = 1;
    for (int k = 1; k <= n; ++k)
      for (int i = 0; i < nd; ++i) {
        double xi = 0;
        for (int j = 0; j < nd; ++j) xi += F[i][j] * x[k - 1][j];
        A.G.TDISP((k - 1) * nd + i + 1, 1) = xi - x[k - 1][i];
      }
  }
};

constexpr double lam = 1.25;
constexpr std::array<std::array<double, 3>, 3> kStretch{{{lam, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
constexpr std::array<std::array<double, 3>, 3> kIdentity{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

TEST(OutputMeasures, StretchIn3D) {
  Cell m(Family::Solid3D, 6, kStretch);
  std::array<double, 6> S{10, 20, 4, 30, 6, 8};  // 11 22 12 33 13 23
  CAUCHY_V3D(m.A, Vec(S), 2, 1, 2);
  // sigma = F S F^T / det F with det F = lam.
  const std::array<double, 6> sigma{lam * 10, 20 / lam, 4, 30 / lam, 6, 8 / lam};
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(S[static_cast<std::size_t>(k)], sigma[static_cast<std::size_t>(k)], 1e-12) << k;

  std::array<double, 6> E{(lam * lam - 1) / 2, 0, 0.1, 0, 0.2, 0.3};  // engineering shears
  ALMANS_V3D(m.A, Vec(E), 1, 1, 1);
  // e = F^-T E F^-1: e11 = E11 / lam^2, shears with x scaled by 1 / lam.
  const std::array<double, 6> e{(lam * lam - 1) / (2 * lam * lam), 0, 0.1 / lam, 0, 0.2 / lam, 0.3};
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(E[static_cast<std::size_t>(k)], e[static_cast<std::size_t>(k)], 1e-12) << k;
}

// A quarter turn about z: the Cauchy stress is the stored stress turned with
// the body.
TEST(OutputMeasures, RigidRotationIn3D) {
  const std::array<std::array<double, 3>, 3> R{{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}};
  Cell m(Family::Solid3D, 6, R);
  std::array<double, 6> S{1, 2, 0.5, 3, 0.25, 0.75};
  CAUCHY_V3D(m.A, Vec(S), 1, 2, 1);
  // R S R^T: xx = Syy, yy = Sxx, xy = -Sxy, xz = -Syz, yz = Sxz.
  const std::array<double, 6> want{2, 1, -0.5, 3, -0.75, 0.25};
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(S[static_cast<std::size_t>(k)], want[static_cast<std::size_t>(k)], 1e-12) << k;
}

TEST(OutputMeasures, StretchIn2DAndUnconvertedTypes) {
  for (int ntype : {3, 4, 5}) {
    Cell m(Family::Solid2D, ntype, kStretch);
    std::array<double, 4> S{10, 20, 4, 30};
    CAUCHY(m.A, Vec(S), 2, 2);
    // Plane stress and strain: F33 = 1 and det F = lam; axisymmetric: the
    // radial displacement (lam - 1) r gives the hoop stretch F33 = lam, so
    // det F = lam^2.
    const double hoop = ntype == 5 ? lam : 1.0;
    const double det = lam * hoop;
    EXPECT_NEAR(S[0], lam * lam * 10 / det, 1e-12) << ntype;
    EXPECT_NEAR(S[1], 20 / det, 1e-12);
    EXPECT_NEAR(S[2], lam * 4 / det, 1e-12);
    EXPECT_NEAR(S[3], hoop * hoop * 30 / det, 1e-12);
    std::array<double, 4> E{(lam * lam - 1) / 2, 0, 0.1, 0};
    ALMANS(m.A, Vec(E), 1, 1);
    EXPECT_NEAR(E[0], (lam * lam - 1) / (2 * lam * lam), 1e-12);
    EXPECT_NEAR(E[2], 0.1 / lam, 1e-12);
  }
  // Other element types come back unchanged: 2D type 30, 3D stress of a type
  // other than 6.
  Cell m2(Family::Solid2D, 4, kStretch);
  m2.A.C.NTYPE = 30;
  std::array<double, 4> v{1, 2, 3, 4};
  CAUCHY(m2.A, Vec(v), 1, 1);
  ALMANS(m2.A, Vec(v), 1, 1);
  EXPECT_EQ(v, (std::array<double, 4>{1, 2, 3, 4}));
  Cell m3(Family::Solid3D, 6, kStretch);
  m3.A.C.NTYPE = 5;
  std::array<double, 6> w{1, 2, 3, 4, 5, 6};
  CAUCHY_V3D(m3.A, Vec(w), 1, 1, 1);
  EXPECT_EQ(w, (std::array<double, 6>{1, 2, 3, 4, 5, 6}));
}

TEST(OutputMeasures, ZeroDisplacementKeepsValues) {
  Cell m(Family::Solid3D, 6, kIdentity);
  std::array<double, 6> S{1, 2, 3, 4, 5, 6}, E = S;
  CAUCHY_V3D(m.A, Vec(S), 1, 1, 1);
  ALMANS_V3D(m.A, Vec(E), 2, 2, 2);
  for (int k = 0; k < 6; ++k) {
    EXPECT_NEAR(S[static_cast<std::size_t>(k)], k + 1.0, 1e-14);
    EXPECT_NEAR(E[static_cast<std::size_t>(k)], k + 1.0, 1e-14);
  }
}

TEST(OutputMeasures, NormalRescalesFlowVector) {
  Control C;
  C.NSTR1 = 4;
  std::array<double, 4> v{3, 4, 0, 0};
  double a = 25;
  NORMAL(C, Vec(v), a);
  EXPECT_EQ(a, 5.0);
  EXPECT_EQ(v, (std::array<double, 4>{3, 4, 0, 0}));
  a = 100;
  NORMAL(C, Vec(v), a);
  EXPECT_EQ(a, 10.0);
  EXPECT_EQ(v, (std::array<double, 4>{6, 8, 0, 0}));
  std::array<double, 4> zero{};
  a = 4;
  NORMAL(C, Vec(zero), a);
  EXPECT_EQ(a, 2.0);
  EXPECT_EQ(zero, (std::array<double, 4>{}));
}

}  // namespace
}  // namespace tavro
