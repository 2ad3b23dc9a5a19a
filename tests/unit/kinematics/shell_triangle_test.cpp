#include "kinematics/shell_triangle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "kin_fixture.h"
#include "kinematics/jacobians.h"

namespace tavro {
namespace {

using test::KinFixture;

// The shell work arrays: SHAPEN and CARTD of six entries, DERIV 2 x 6.
struct ShellPoint : KinFixture {
  std::array<double, 4> xj{};
  std::array<double, 6 * 18> b{};
  Mat BMATX{b, 6, 18, "BMATX"};
  ShellPoint() : KinFixture(2, 6, Family::Shell) { A.C.NNODE = 3; }
  // Corners in the element's plane, then the centroid's B matrix.
  void at(const std::array<std::array<double, 2>, 3>& xy) {
    for (int n = 1; n <= 3; ++n) {
      A.E.ELCODLO(1, n) = xy[n - 1][0];
      A.E.ELCODLO(2, n) = xy[n - 1][1];
    }
    SFR2D_SH(A, 1.0 / 3.0, 1.0 / 3.0);
    double det = 0.0;
    JACOB2D_SH(A, Mat(xj, 2, 2, "XJACM"), det, GPCOD);
    BMATDKT(A, BMATX);
  }
  // Strains of the nodal values u (18).
  std::array<double, 6> strains(const std::array<double, 18>& u) {
    std::array<double, 6> e{};
    for (int i = 1; i <= 6; ++i)
      for (int j = 1; j <= 18; ++j) e[i - 1] += BMATX(i, j) * u[j - 1];
    return e;
  }
};

// The mid-side functions 4 xi eta, 4 eta (1 - xi - eta), 4 xi (1 - xi - eta)
// and their derivatives at the point itself (checked against central
// differences of the functions).
TEST(ShellShapeFunctions, CornersAreLinearAndMidSidesQuadratic) {
  ShellPoint p;
  SFR2D_SH(p.A, 0.25, 0.5);
  const double expected[6] = {0.25, 0.5, 0.25, 0.5, 0.25, 0.5};
  for (int k = 1; k <= 6; ++k) EXPECT_NEAR(p.SHAPEN(k), expected[k - 1], 1e-16);
  auto f = [](int k, double xi, double eta) {
    const double l = 1 - xi - eta;
    const double v[6] = {l, xi, eta, 4 * xi * eta, 4 * eta * l, 4 * xi * l};
    return v[k - 1];
  };
  const double h = 1e-6;
  for (auto [eta, xi] : {std::pair{0.0, 0.0}, std::pair{1.0, 0.0}, std::pair{0.2, 0.7}, std::pair{1.0 / 6, 2.0 / 3}}) {
    SFR2D_SH(p.A, eta, xi);
    for (int k = 1; k <= 6; ++k) {
      EXPECT_NEAR(p.SHAPEN(k), f(k, xi, eta), 1e-15) << k;
      EXPECT_NEAR(p.DERIV(1, k), (f(k, xi + h, eta) - f(k, xi - h, eta)) / (2 * h), 1e-9) << k;
      EXPECT_NEAR(p.DERIV(2, k), (f(k, xi, eta + h) - f(k, xi, eta - h)) / (2 * h), 1e-9) << k;
    }
    EXPECT_NEAR(p.SHAPEN(1) + p.SHAPEN(2) + p.SHAPEN(3), 1.0, 1e-16);
  }
}

// A distorted triangle of the patch tests.
const std::array<std::array<double, 2>, 3> kTriangle{{{0.3, -0.2}, {2.1, 0.4}, {0.7, 1.6}}};

TEST(ShellBMatrix, RigidMotionsAndUniformSlopesStrainNothing) {
  ShellPoint p;
  p.at(kTriangle);
  const double a = 0.7, b = -0.4, w0 = 0.3, th = 0.05;
  std::array<double, 18> slope{}, rigid{}, spin{};
  for (int n = 0; n < 3; ++n) {
    const double x = kTriangle[n][0], y = kTriangle[n][1];
    // w = w0 + a x + b y with right-hand rotations theta_x = b, theta_y = -a.
    slope[6 * n + 2] = w0 + a * x + b * y;
    slope[6 * n + 3] = b;
    slope[6 * n + 4] = -a;
    // In-plane rigid translation and rotation, and a drilling rotation.
    rigid[6 * n] = 1.0 - th * y;
    rigid[6 * n + 1] = 2.0 + th * x;
    spin[6 * n + 5] = 1.0;
  }
  for (const auto& u : {slope, rigid, spin})
    for (double e : p.strains(u)) EXPECT_NEAR(e, 0.0, 1e-13);
  for (int i = 1; i <= 6; ++i)
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(p.BMATX(i, 6 * n), 0.0);
}

TEST(ShellBMatrix, ConstantStrainAndCurvatureFieldsAreExact) {
  ShellPoint p;
  p.at(kTriangle);
  // u = e1 x + g/2 y, v = g/2 x + e2 y; w = (kx x^2 + ky y^2 + kxy x y) / 2
  // with slopes dw/dx = -theta_y and dw/dy = theta_x.
  const double e1 = 0.01, e2 = -0.02, g = 0.03, kx = 0.5, ky = -0.3, kxy = 0.2;
  std::array<double, 18> u{};
  for (int n = 0; n < 3; ++n) {
    const double x = kTriangle[n][0], y = kTriangle[n][1];
    u[6 * n] = e1 * x + g / 2 * y;
    u[6 * n + 1] = g / 2 * x + e2 * y;
    u[6 * n + 2] = (kx * x * x + ky * y * y + kxy * x * y) / 2;
    u[6 * n + 3] = ky * y + kxy * x / 2;
    u[6 * n + 4] = -(kx * x + kxy * y / 2);
  }
  const std::array<double, 6> e = p.strains(u);
  const double expected[6] = {e1, e2, g, kx, ky, kxy};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(e[i], expected[i], 1e-13);
}

TEST(ShellBMatrix, OwnTermsOfTheUnitTriangle) {
  ShellPoint p;
  p.at({{{0, 0}, {1, 0}, {0, 1}}});
  // Membrane rows: the linear derivatives (-1, 1, 0) and (-1, 0, 1).
  EXPECT_DOUBLE_EQ(p.BMATX(1, 1), -1.0);
  EXPECT_DOUBLE_EQ(p.BMATX(1, 7), 1.0);
  EXPECT_DOUBLE_EQ(p.BMATX(2, 14), 1.0);
  EXPECT_DOUBLE_EQ(p.BMATX(3, 2), -1.0);
  // No curvature from membrane freedoms, no membrane strain from bending.
  for (int n = 0; n < 3; ++n)
    for (int r = 4; r <= 6; ++r) {
      EXPECT_EQ(p.BMATX(r, 6 * n + 1), 0.0);
      EXPECT_EQ(p.BMATX(r, 6 * n + 2), 0.0);
      EXPECT_EQ(p.BMATX(r - 3, 6 * n + 3), 0.0);
      EXPECT_EQ(p.BMATX(r - 3, 6 * n + 4), 0.0);
    }
}

// The discrete-Kirchhoff curvature is linear over the triangle: its matrix
// at the centroid is the mean of those at the three interior points of the
// three-point rule, while it differs from corner to corner.
TEST(ShellBMatrix, CurvatureIsLinearOverTheTriangle) {
  ShellPoint p;
  for (int n = 1; n <= 3; ++n) {
    p.A.E.ELCODLO(1, n) = kTriangle[n - 1][0];
    p.A.E.ELCODLO(2, n) = kTriangle[n - 1][1];
  }
  auto bmat = [&](double xi, double eta) {
    SFR2D_SH(p.A, eta, xi);
    double det = 0.0;
    JACOB2D_SH(p.A, Mat(p.xj, 2, 2, "XJACM"), det, p.GPCOD);
    BMATDKT(p.A, p.BMATX);
    return p.b;
  };
  const auto c = bmat(1.0 / 3, 1.0 / 3);
  const auto b1 = bmat(1.0 / 6, 1.0 / 6), b2 = bmat(2.0 / 3, 1.0 / 6), b3 = bmat(1.0 / 6, 2.0 / 3);
  for (std::size_t k = 0; k < c.size(); ++k) EXPECT_NEAR((b1[k] + b2[k] + b3[k]) / 3, c[k], 1e-12) << k;
  const auto corner1 = bmat(0, 0), corner2 = bmat(1, 0);
  double diff = 0.0;
  for (std::size_t k = 0; k < c.size(); ++k) diff = std::max(diff, std::abs(corner1[k] - corner2[k]));
  EXPECT_GT(diff, 0.1);
}

TEST(ShellGradient, InPlaneGradientOfTheNodalValues) {
  ShellPoint p;
  p.at(kTriangle);
  Array3<double> ELDIS("ELDIS");
  ELDIS.allocate(6, 9, 2);
  for (int n = 1; n <= 3; ++n) {
    ELDIS(1, n, 2) = 0.1 * kTriangle[n - 1][0];
    ELDIS(2, n, 2) = 0.2 * kTriangle[n - 1][1];
  }
  std::array<double, 9> f{};
  const Mat F(f, 3, 3, "FGRAD");
  p.A.C.LARGE = 1;
  GRADEF_SH(p.A, F, ELDIS, 2);
  EXPECT_NEAR(F(1, 1), 0.1, 1e-15);
  EXPECT_NEAR(F(2, 2), 0.2, 1e-15);
  EXPECT_NEAR(F(1, 2), 0.0, 1e-15);
  EXPECT_EQ(F(3, 3), 1.0);
  EXPECT_EQ(p.A.C.DETF, 1.0);
  p.A.C.LARGE = 0;
  GRADEF_SH(p.A, F, ELDIS, 1);
  EXPECT_EQ(F(1, 1), 0.0);
  EXPECT_EQ(F(3, 3), 0.0);
}

}  // namespace
}  // namespace tavro
