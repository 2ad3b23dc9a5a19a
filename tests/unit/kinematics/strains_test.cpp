/*
 * Checks deformation gradients, strains, rotation matrices and line angles against closed-form
 * values on distorted elements. In most tests a map of the reference positions is turned into
 * nodal values in ELDIS, then shape functions, gradient and strain are evaluated in that order,
 * each step reading what the one before left in the fixture. The nodes must be set before the map
 * is applied, since the map is evaluated at them. STRAT and STRFAS live on in the element between
 * evaluations, so a second evaluation continues from the first instead of starting afresh.
 */
#include "kinematics/strains.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "core/stop.h"
#include "stop_of.h"
#include "solid_point.h"

namespace tavro {
namespace {

using test::KinFixture;
using Map = std::function<std::array<double, 3>(const std::array<double, 3>&)>;

// One element with nodal values ELDIS from a map of the reference positions.
struct Element : test::SolidPoint {
  using SolidPoint::SolidPoint;
  // Total displacement u = map(X) - X, or the current position under finite strain.
  void deform(const Map& m) {
    for (int k = 1; k <= A.C.NNODE; ++k) {
      std::array<double, 3> X = {ELCOD(1, k), ELCOD(2, k), solid ? ELCOD(3, k) : 0.0};
      const auto x = m(X);
      // With LARGE set, the gradient of these values is F itself, otherwise it is the displacement
      // gradient. An undeformed finite-strain element therefore needs the identity map, because
      // zero values would give F = 0.
      for (int c = 1; c <= nd(); ++c) ELDIS(c, k, 1) = A.C.LARGE ? x[c - 1] : x[c - 1] - X[c - 1];
    }
  }
  // Gradient and strain at natural point (a, b, c).
  void evaluate(double a, double b, double c = 0.0) {
    // The gradient needs the Cartesian derivatives of the current point, and the strain needs
    // FGRAD. The strain step also moves STRAT to the new total, so repeating the call with
    // unchanged ELDIS yields a zero increment in STRAN.
    point(a, b, c);
    gradient();
    // The two ratios are unequal so that exchanging them would change the plane-stress thickness
    // strain.
    defo(0.25, 0.35);
  }
};

// Opposite sides are not parallel, so the Jacobian varies over the element and a linear field is a
// real test of the mapping.
const std::vector<std::vector<double>> kQuad = {{0.2, 0.1}, {2, 0.3}, {2.5, 2}, {-0.2, 1.4}};
const std::vector<std::vector<double>> kHex = {
    {0, 0, 0},      {2, 0.2, 0.1},   {2.3, 1.8, -0.1}, {-0.1, 1.5, 0.2},
    {0.1, -0.2, 1.2}, {2.1, 0.1, 1.5}, {2.2, 2.0, 1.4},  {0.2, 1.7, 1.1}};

// Row i is the displacement component and column j the direction. The matrix is not symmetric, so
// a transposed gradient shows up wherever FGRAD entries are compared directly.
const double kGrad[3][3] = {{0.011, -0.004, 0.007}, {0.003, -0.009, 0.002}, {-0.006, 0.005, 0.013}};
// Returns the deformed position X + G X, not the displacement; deform subtracts X when LARGE is 0.
std::array<double, 3> linear(const std::array<double, 3>& X) {
  std::array<double, 3> x = X;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) x[i] += kGrad[i][j] * X[j];
  return x;
}

TEST(Strains, LinearFieldGivesItsSmallStrainOnDistortedElements) {
  Element h(true, 6, 0);
  h.set_nodes(kHex);
  h.deform(linear);
  h.evaluate(0.3, -0.5, 0.6);
  // Entry 3 is the xy shear and entry 4 the zz strain, followed by xz and yz. Shears are
  // engineering values, the sum of both gradient entries: xy is -0.004 + 0.003 = -0.001.
  const double want[6] = {kGrad[0][0], kGrad[1][1], kGrad[0][1] + kGrad[1][0], kGrad[2][2],
                          kGrad[0][2] + kGrad[2][0], kGrad[1][2] + kGrad[2][1]};
  for (int i = 1; i <= 6; ++i) EXPECT_NEAR(h.STRAN(i), want[i - 1], 1e-15) << i;
  EXPECT_EQ(h.A.C.DETF, 1.0);

  for (int ntype : {3, 4}) {
    Element q(false, ntype, 0);
    q.set_nodes(kQuad);
    q.deform(linear);
    q.evaluate(-0.4, 0.7);
    EXPECT_NEAR(q.STRAN(1), want[0], 1e-15);
    EXPECT_NEAR(q.STRAN(2), want[1], 1e-15);
    EXPECT_NEAR(q.STRAN(3), want[2], 1e-15);
    // For type 3 this is -(0.25 * 0.011 - 0.35 * 0.009) = 0.0004; type 4 has no strain across the
    // plane. The exact comparison below works because the expected value is formed from the
    // computed STRAN entries.
    const double e4 = ntype == 3 ? -(0.25 * q.STRAN(1) + 0.35 * q.STRAN(2)) : 0.0;
    EXPECT_EQ(q.STRAN(4), e4);
    EXPECT_EQ(q.A.C.DETF, 1.0);
  }
}

// A brick's gradient entry (i, j) is the sum over the nodes, in node order
// from zero, of u_i(k) dN_k/dx_j, to the last bit, whatever FGRAD held
// before; a stretch along x and shears give values of no pattern.
TEST(Strains, BrickGradientIsTheNodeOrderSum) {
  Element h(true, 6, 0);
  h.set_nodes(kHex);
  h.deform([](const std::array<double, 3>& X) {
    return std::array<double, 3>{X[0] + 0.013 * X[0] * X[1] - 0.002 * X[2], X[1] + 0.007 * X[2] * X[2],
                                 X[2] - 0.011 * X[0] + 0.003 * X[1] * X[2]};
  });
  h.point(0.3, -0.5, 0.6);
  // Any leftover of this size would swamp the true entries, so the routine must overwrite FGRAD
  // and not add to it.
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) h.FGRAD(i, j) = 1.0e30;
  h.gradient();
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) {
      // Floating-point addition depends on order, so changing the order of summation here or in
      // GRADEF_V3D can alter the last bit and fail the exact comparison.
      double t = 0.0;
      for (int k = 1; k <= 8; ++k) t = t + h.ELDIS(i, k, 1) * h.CARTD(j, k);
      EXPECT_EQ(h.FGRAD(i, j), t) << i << " " << j;
    }
}

// A rigid rotation has no Green-Lagrange strain and det F = 1.
TEST(Strains, RigidRotationHasNoGreenLagrangeStrain) {
  const double a = 0.8, b = -0.5;
  // R is a turn by b about x followed by one by a about z. The angles are large on purpose of the
  // check: a small-strain measure would report cos(0.8) - 1, about -0.3, in the xx entry.
  const double R[3][3] = {{std::cos(a), -std::sin(a) * std::cos(b), std::sin(a) * std::sin(b)},
                          {std::sin(a), std::cos(a) * std::cos(b), -std::cos(a) * std::sin(b)},
                          {0, std::sin(b), std::cos(b)}};
  auto rotate = [&](const std::array<double, 3>& X) {
    std::array<double, 3> x = {1.5, -0.7, 0.3};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) x[i] += R[i][j] * X[j];
    return x;
  };
  Element h(true, 6, 1);
  h.set_nodes(kHex);
  h.deform(rotate);
  h.evaluate(-0.2, 0.4, 0.9);
  for (int i = 1; i <= 6; ++i) EXPECT_NEAR(h.STRAN(i), 0.0, 1e-14) << i;
  EXPECT_NEAR(h.A.C.DETF, 1.0, 1e-14);

  auto turn = [&](const std::array<double, 3>& X) {
    return std::array<double, 3>{2.0 + std::cos(a) * X[0] - std::sin(a) * X[1],
                                 std::sin(a) * X[0] + std::cos(a) * X[1], 0.0};
  };
  for (int ntype : {3, 4}) {
    Element q(false, ntype, 1);
    q.set_nodes(kQuad);
    q.deform(turn);
    q.evaluate(0.5, -0.3);
    for (int i = 1; i <= 4; ++i) EXPECT_NEAR(q.STRAN(i), 0.0, 1e-14) << i;
    EXPECT_NEAR(q.A.C.DETF, 1.0, 1e-14);
  }
}

TEST(Strains, StretchAndShearGiveGreenLagrangeValues) {
  Element h(true, 6, 1);
  h.set_nodes(kHex);
  h.deform([](const std::array<double, 3>& X) {
    return std::array<double, 3>{2 * X[0], 2 * X[1], 2 * X[2]};
  });
  h.evaluate(0.1, 0.2, 0.3);
  // E = (F^T F - I) / 2, so a stretch of 2 gives (4 - 1) / 2 = 1.5, and the volume ratio is 2^3 =
  // 8.
  EXPECT_NEAR(h.STRAN(1), 1.5, 1e-14);
  EXPECT_NEAR(h.A.C.DETF, 8.0, 1e-13);
  Element s(true, 6, 1);
  s.set_nodes(kHex);
  s.deform([](const std::array<double, 3>& X) {
    return std::array<double, 3>{X[0] + 0.3 * X[1], X[1], X[2]};
  });
  s.evaluate(0.1, 0.2, 0.3);
  EXPECT_NEAR(s.STRAN(3), 0.3, 1e-14);  // engineering shear
  // The shear's quadratic term 0.3^2 / 2 = 0.045 belongs to yy. Using F F^T in place of F^T F
  // would put it in xx, which must stay zero.
  EXPECT_NEAR(s.STRAN(2), 0.045, 1e-14);
  EXPECT_NEAR(s.STRAN(1), 0.0, 1e-14);
}

// Uniform radial expansion of an axisymmetric ring: hoop strain a, hoop
// stretch 1 + a.
TEST(Strains, AxisymmetricHoopEntry) {
  const double a = 0.02;
  auto expand = [&](const std::array<double, 3>& X) {
    return std::array<double, 3>{(1 + a) * X[0], X[1], 0.0};
  };
  // All radii are positive, as the hoop entry is a ratio to the radius: u_r / r = a for small
  // strain, x_r / X_r = 1 + a for finite strain.
  const std::vector<std::vector<double>> ring = {{1, 0}, {2, 0.1}, {2.2, 1}, {0.9, 1.1}};
  Element small(false, 5, 0);
  small.set_nodes(ring);
  small.deform(expand);
  small.evaluate(0.3, 0.3);
  EXPECT_NEAR(small.FGRAD(3, 3), a, 1e-16);
  EXPECT_NEAR(small.STRAN(4), a, 1e-16);
  Element finite(false, 5, 1);
  finite.set_nodes(ring);
  finite.deform(expand);
  finite.evaluate(0.3, 0.3);
  EXPECT_NEAR(finite.FGRAD(3, 3), 1 + a, 1e-15);
  EXPECT_NEAR(finite.STRAN(4), ((1 + a) * (1 + a) - 1) / 2, 1e-15);
  // Radial and hoop stretch are both 1.02 and the axial one is 1, so det F = 1.0404.
  EXPECT_NEAR(finite.A.C.DETF, (1 + a) * (1 + a), 1e-14);
  // No displacement: F is the identity, F_33 included.
  Element rest(false, 5, 1);
  rest.set_nodes(ring);
  rest.deform([](const std::array<double, 3>& X) { return X; });
  rest.evaluate(0.3, 0.3);
  EXPECT_NEAR(rest.FGRAD(3, 3), 1.0, 1e-15);
  for (int i = 1; i <= 4; ++i) EXPECT_NEAR(rest.STRAN(i), 0.0, 1e-15);
}

TEST(Strains, IncrementOverTheStoredTotal) {
  Element h(true, 6, 0);
  h.set_nodes(kHex);
  for (int i = 1; i <= 6; ++i) h.STRAT(i) = 0.001 * i;
  h.deform(linear);
  h.evaluate(0.0, 0.0, 0.0);
  const double e1 = kGrad[0][0];
  // STRAN is the new total less the stored one, 0.011 - 0.001 = 0.010, while STRAT becomes the
  // full 0.011.
  EXPECT_NEAR(h.STRAN(1), e1 - 0.001, 1e-16);
  EXPECT_NEAR(h.STRAT(1), e1, 1e-16);
}

// An inactive element records the strain of the displacement field in STRFAS
// and carries none; activated with the same displacements it starts from 0.
TEST(Strains, ConstructionStepsOffsetTheStrain) {
  Element h(true, 6, 0);
  h.set_nodes(kHex);
  h.deform(linear);
  h.A.M.ACTIV(1) = 0;
  h.evaluate(0.2, 0.2, 0.2);
  for (int i = 1; i <= 6; ++i) {
    EXPECT_EQ(h.STRAN(i), 0.0);
    EXPECT_EQ(h.STRAT(i), 0.0);
  }
  // The offset is stored with a minus sign and added to later totals: on activation 0.011 - 0.011
  // = 0.
  EXPECT_NEAR(h.STRFAS(1), -kGrad[0][0], 1e-16);
  h.A.M.ACTIV(1) = 1;
  h.evaluate(0.2, 0.2, 0.2);
  for (int i = 1; i <= 6; ++i) {
    EXPECT_NEAR(h.STRAN(i), 0.0, 1e-17);
    EXPECT_NEAR(h.STRAT(i), 0.0, 1e-17);
  }
  // Twice the displacement afterwards: the strain since activation.
  h.deform([](const std::array<double, 3>& X) {
    auto x = linear(X);
    // 2x - X equals X + 2u, which doubles the displacement. The total is then 0.022 - 0.011 =
    // 0.011, and the increment is the same because STRAT was zero.
    for (int i = 0; i < 3; ++i) x[i] = 2 * x[i] - X[i];
    return x;
  });
  h.evaluate(0.2, 0.2, 0.2);
  EXPECT_NEAR(h.STRAT(1), kGrad[0][0], 1e-16);
  EXPECT_NEAR(h.STRAN(1), kGrad[0][0], 1e-16);
}

TEST(Strains, SolidGradientRejectsOtherElementTypes) {
  Element h(true, 7, 1);
  h.set_nodes(kHex);
  // Shape functions and Jacobian are prepared outside stop_of, so the stop it captures can only
  // come from the gradient routine.
  SFR3D(h.A, 0, 0, 0);
  JACOB3D(h.A, h.XJACM, h.DJACM, h.GPCOD);
  EXPECT_TRUE(test::stop_of([&] { GRADEF_V3D(h.A, h.FGRAD, h.GPCOD, h.ELDIS, 1); }).reported);
  EXPECT_EQ(h.console_text(), "tavro: STOP IN SUBROUTINE : ------> GRADEF_V3D -- ELEMENTO 1: NODOS 1 2 3 4 5 6 7 8; TIPO 7\n");
}

// A plane element asked for by the 3D family: the in-plane part as in 2D.
TEST(Strains, SolidGradientOfAPlaneType) {
  Element h(true, 4, 1);
  h.set_nodes(kHex);
  h.deform(linear);
  SFR3D(h.A, 0.1, 0.2, 0.3);
  JACOB3D(h.A, h.XJACM, h.DJACM, h.GPCOD);
  GRADEF_V3D(h.A, h.FGRAD, h.GPCOD, h.ELDIS, 1);
  // The map stretches z by 1.013, yet a plane type gets exactly 1 here, and the determinant is
  // that of the 2 x 2 in-plane block.
  EXPECT_EQ(h.FGRAD(3, 3), 1.0);
  EXPECT_NEAR(h.FGRAD(1, 2), kGrad[0][1], 1e-15);
  EXPECT_DOUBLE_EQ(h.A.C.DETF, h.FGRAD(1, 1) * h.FGRAD(2, 2) - h.FGRAD(1, 2) * h.FGRAD(2, 1));
}

TEST(Strains, InPlaneRotationMatrices) {
  const double th = 0.37, c = std::cos(th), s = std::sin(th);
  Array2<double> T1("T1"), T2("T2"), T3("T3");
  T1.allocate(4, 4), T2.allocate(4, 4), T3.allocate(4, 4);
  // The value -9 marks untouched entries: the routine fills the leading 3 x 3 block, and the last
  // checks find the marker still in T1's fourth column.
  T1.fill(-9), T2.fill(-9), T3.fill(-9);
  TRANSF_V2D(th, T1, T2, T3);
  // M T M^T with M = [[c, -s], [s, c]], for tensor shears (T1) and
  // engineering shears (T2); T3 undoes T2.
  const double xx = 0.3, yy = -0.2, xy = 0.15;
  const double rxx = c * c * xx - 2 * c * s * xy + s * s * yy;
  const double ryy = s * s * xx + 2 * c * s * xy + c * c * yy;
  const double rxy = c * s * xx + (c * c - s * s) * xy - c * s * yy;
  const double v[3] = {xx, yy, xy}, ve[3] = {xx, yy, 2 * xy};
  const double want[3] = {rxx, ryy, rxy}, want_e[3] = {rxx, ryy, 2 * rxy};
  for (int i = 1; i <= 3; ++i) {
    double a = 0, b = 0;
    for (int j = 1; j <= 3; ++j) a += T1(i, j) * v[j - 1], b += T2(i, j) * ve[j - 1];
    EXPECT_NEAR(a, want[i - 1], 1e-15);
    EXPECT_NEAR(b, want_e[i - 1], 1e-15);
    for (int j = 1; j <= 3; ++j) {
      double p = 0;
      for (int k = 1; k <= 3; ++k) p += T3(i, k) * T2(k, j);
      EXPECT_NEAR(p, i == j ? 1.0 : 0.0, 1e-15);
    }
  }
  EXPECT_EQ(T1(4, 4), -9);
  EXPECT_EQ(T1(1, 4), -9);
}

TEST(Strains, LineAxisAnglesInEveryQuadrant) {
  const double pi = std::acos(-1.0);
  struct Case {
    std::vector<std::vector<double>> xy;
    double angle;
  };
  // Angles run from 0 up to 2 pi, so the direction (-1, -1) must give 5 pi / 4 and not the -3 pi /
  // 4 that atan2 returns. The last case adds a middle node, and each node must carry the same
  // angle.
  const std::vector<Case> cases = {
      {{{0, 0}, {2, 0}}, 0.0},
      {{{0, 0}, {1, std::sqrt(3.0)}}, pi / 3},
      {{{0, 0}, {0, 3}}, pi / 2},
      {{{0, 0}, {-1, 1}}, 3 * pi / 4},
      {{{0, 0}, {-1, -1}}, 5 * pi / 4},
      {{{0, 0}, {0, -2}}, 3 * pi / 2},
      {{{0, 0}, {1, -1}}, 7 * pi / 4},
      {{{0, 0}, {-0.5, 0.5}, {-1, 1}}, 3 * pi / 4},
  };
  for (const Case& c : cases) {
    KinFixture f(2, 3);
    f.set_nodes(c.xy);
    Array1<double> ang("ANGUI");
    ang.allocate(3);
    ANGUINI_V2D(f.A, ang);
    for (int k = 1; k <= f.A.C.NNODE; ++k) EXPECT_NEAR(ang(k), c.angle, 1e-15) << c.angle;
  }
}

}  // namespace
}  // namespace tavro
