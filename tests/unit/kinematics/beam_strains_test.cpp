// Beam section strains and strain-displacement matrices, small and large
// rotations: hand-computed strain fields, rigid-body motions, releases,
// element types, and the large-rotation matrix against finite differences
// of the large-rotation strains.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "beam_point.h"
#include "core/stop.h"
#include "stop_of.h"
#include "kinematics/beam_bmatrix.h"
#include "kinematics/beam_strains.h"

namespace tavro {
namespace {

using test::BeamPoint;
using test::column;
using Strains = std::array<double, 6>;

Vec3 add(const Vec3& a, const Vec3& b, double f = 1.0) {
  return {a[0] + f * b[0], a[1] + f * b[1], a[2] + f * b[2]};
}
Vec3 times(const Vec3& a, double f) { return {f * a[0], f * a[1], f * a[2]}; }

void expect_mat(const Mat3& a, const Mat3& b, double tol) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(a[i][j], b[i][j], tol) << "entry " << i + 1 << j + 1;
}

// Skewed element of length 3 along t1 of the skewed triad, point at xi = 0.3
// (N = 0.35, 0.65; the point lies at arc length s = 0.65 L).
struct Skewed : BeamPoint {
  Mat3 T = test::skew_triad();
  Vec3 X1{1.0, -2.0, 0.5}, X2;
  Skewed() {
    X2 = add(X1, column(T, 1), 3.0);
    element(X1, X2, 0.3);
    triad(T);
  }
  // Nodal displacements and rotations into ELDIS slot `slot`.
  void nodal(int slot, const std::array<Vec3, 2>& u, const std::array<Vec3, 2>& th) {
    for (int n = 1; n <= 2; ++n)
      for (int i = 1; i <= 3; ++i) {
        ELDIS(i, n, slot) = u[n - 1][i - 1];
        ELDIS(3 + i, n, slot) = th[n - 1][i - 1];
      }
  }
};

// Small rotations: strains of simple nodal fields, worked from the strain
// definitions (axial t1.u', curvatures t2.th', -t3.th', twist t1.th',
// shears t2.u' - t3.th, t3.u' + t2.th).
TEST(BeamStrains, SmallRotationStrainsOfSimpleFields) {
  Skewed p;
  const Vec3 t1 = column(p.T, 1), t2 = column(p.T, 2), t3 = column(p.T, 3);
  const Vec3 o{}, w{0.02, -0.01, 0.03}, u0{0.1, 0.2, -0.3};
  const double L = 3.0, s = 0.65 * L;
  struct Case {
    const char* what;
    std::array<Vec3, 2> u, th;
    Strains eps;
  };
  const std::vector<Case> cases = {
      {"rigid motion", {add(u0, m3::cross(w, p.X1)), add(u0, m3::cross(w, p.X2))}, {w, w}, {}},
      {"stretch", {o, times(t1, 0.01 * L)}, {o, o}, {0.01, 0, 0, 0, 0, 0}},
      {"shear along t2", {o, times(t2, 0.004 * L)}, {o, o}, {0, 0, 0, 0, 0.004, 0}},
      {"bending about t2", {o, o}, {o, times(t2, 0.2 * L)}, {0, 0.2, 0, 0, 0, 0.2 * s}},
      {"bending about t3", {o, o}, {o, times(t3, 0.2 * L)}, {0, 0, -0.2, 0, -0.2 * s, 0}},
      {"twist", {o, o}, {o, times(t1, 0.05 * L)}, {0, 0, 0, 0.05, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    p.nodal(1, c.u, c.th);
    BMAT1DS_B3D(p.A, p.BMATX, 1);
    p.STRAT.fill(0.0);
    DEFO1DS_B3D(p.A, p.ELDIS, p.STRAN, p.STRAT, p.BMATX, 1);
    for (int i = 1; i <= 6; ++i) {
      EXPECT_NEAR(p.STRAT(i), c.eps[i - 1], 1e-15) << "strain " << i;
      EXPECT_EQ(p.STRAN(i), p.STRAT(i));
    }
  }
}

// The change since the totals: a second call with the same values changes
// nothing; the slot picks the plane of ELDIS; rows beyond NSTRE are neither
// read nor written.
TEST(BeamStrains, SmallRotationChangesAndTotals) {
  Skewed p;
  const Vec3 t1 = column(p.T, 1);
  p.nodal(1, {Vec3{}, times(t1, 0.03)}, {Vec3{}, Vec3{}});
  p.nodal(2, {Vec3{}, times(t1, 0.06)}, {Vec3{}, Vec3{}});
  BMAT1DS_B3D(p.A, p.BMATX, 1);
  p.STRAT.fill(0.0);
  p.STRAT(1) = 0.004;
  DEFO1DS_B3D(p.A, p.ELDIS, p.STRAN, p.STRAT, p.BMATX, 1);
  EXPECT_NEAR(p.STRAT(1), 0.01, 1e-15);
  EXPECT_NEAR(p.STRAN(1), 0.006, 1e-15);
  DEFO1DS_B3D(p.A, p.ELDIS, p.STRAN, p.STRAT, p.BMATX, 1);
  EXPECT_EQ(p.STRAN(1), 0.0);
  EXPECT_NEAR(p.STRAT(1), 0.01, 1e-15);
  // Rates from slot 2 into their own pair of vectors.
  Array1<double> VSTRAN{"VSTRAN"}, VSTRAT{"VSTRAT"};
  VSTRAN.allocate(6), VSTRAT.allocate(6);
  DEFO1DS_B3D(p.A, p.ELDIS, VSTRAN, VSTRAT, p.BMATX, 2);
  EXPECT_NEAR(VSTRAT(1), 0.02, 1e-15);
  // An axial member: one strain; rows 2 to 6 keep what they held.
  p.A.C.NSTRE = 1;
  p.STRAT.fill(7.0), p.STRAN.fill(7.0);
  p.STRAT(1) = 0.0;
  DEFO1DS_B3D(p.A, p.ELDIS, p.STRAN, p.STRAT, p.BMATX, 1);
  EXPECT_NEAR(p.STRAT(1), 0.01, 1e-15);
  for (int i = 2; i <= 6; ++i) {
    EXPECT_EQ(p.STRAT(i), 7.0);
    EXPECT_EQ(p.STRAN(i), 7.0);
  }
}

// An element of length 2 along x, point at the middle: the entries worked
// by hand, and the same matrix under large rotations in the undeformed
// state but for the sign of the third curvature; stretched to twice its
// length the large-rotation shear entries of the rotation columns double.
TEST(BeamStrains, MatricesOfAnElementAlongX) {
  BeamPoint p;
  p.element({0, 0, 0}, {2, 0, 0}, 0.0);
  p.triad(m3::identity());
  BMAT1DS_B3D(p.A, p.BMATX, 1);
  struct Entry {
    int row, col;
    double v;
  };
  // Nonzero entries: N = 1/2, N' = -1/2, 1/2.
  const std::vector<Entry> small = {
      {1, 1, -0.5}, {5, 2, -0.5}, {6, 3, -0.5}, {4, 4, -0.5}, {2, 5, -0.5}, {6, 5, 0.5},
      {3, 6, 0.5},  {5, 6, -0.5}, {1, 7, 0.5},  {5, 8, 0.5},  {6, 9, 0.5},  {4, 10, 0.5},
      {2, 11, 0.5}, {6, 11, 0.5}, {3, 12, -0.5}, {5, 12, -0.5}};
  Array2<double> want{"want"};
  want.allocate(6, 18);
  for (const Entry& e : small) want(e.row, e.col) = e.v;
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 18; ++j) EXPECT_EQ(p.BMATX(i, j), want(i, j)) << i << "," << j;

  // The same matrix under large rotations, the third curvature included.
  BMAT1DL_B3D(p.A, p.BMATX, p.ELDIS, 1);
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 18; ++j) EXPECT_EQ(p.BMATX(i, j), want(i, j)) << i << "," << j;

  p.position(2, {4, 0, 0});  // x' = (2, 0, 0)
  BMAT1DL_B3D(p.A, p.BMATX, p.ELDIS, 1);
  want(5, 6) = want(5, 12) = -1.0;
  want(6, 5) = want(6, 11) = 1.0;
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 18; ++j) EXPECT_EQ(p.BMATX(i, j), want(i, j)) << i << "," << j;
}

// Released freedoms are the element's own (condensed out of it, not
// dropped from B): every column is formed, whatever the release flags say.
TEST(BeamStrains, ReleasedFreedomsKeepTheirColumns) {
  for (int flags : {0, 1}) {
    BeamPoint p;
    p.element({0, 0, 0}, {2, 0, 0}, 0.3);
    p.triad(test::skew_triad());
    p.A.C.MATNO2 = flags;
    p.A.B.IFLIB(5) = flags;
    p.A.B.LIBEL(1) = flags;
    for (bool large : {false, true}) {
      if (large)
        BMAT1DL_B3D(p.A, p.BMATX, p.ELDIS, 1);
      else
        BMAT1DS_B3D(p.A, p.BMATX, 1);
      double col5 = 0.0;
      for (int i = 1; i <= 6; ++i) col5 += std::abs(p.BMATX(i, 5));
      EXPECT_GT(col5, 0.0) << flags << (large ? " large" : " small");
    }
  }
}

// Axial members carry row 1 of the displacement columns only (under large
// rotations too, with the current triad); a type the beam matrices do not
// know stops with the BAD NTYPE block on the console and in the listing.
TEST(BeamStrains, ElementTypes) {
  for (int type : {2, 30}) {
    for (bool large : {false, true}) {
      BeamPoint p;
      p.A.C.NTYPE = type;
      p.element({0, 0, 0}, {2, 0, 0}, 0.0);
      p.triad(m3::identity(), 1, 1, 1);
      p.triad(test::skew_triad(), 1, 2, 2);
      if (large)
        BMAT1DL_B3D(p.A, p.BMATX, p.ELDIS, 1);
      else
        BMAT1DS_B3D(p.A, p.BMATX, 1);
      const Vec3 t1 = column(large ? test::skew_triad() : m3::identity(), 1);
      for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 18; ++j) {
          double want = 0.0;
          if (i == 1 && j <= 3) want = -0.5 * t1[static_cast<std::size_t>(j - 1)];
          if (i == 1 && j >= 7 && j <= 9) want = 0.5 * t1[static_cast<std::size_t>(j - 7)];
          EXPECT_EQ(p.BMATX(i, j), want) << "type " << type << " row " << i << " col " << j;
        }
    }
  }
  BeamPoint p;
  p.A.C.NTYPE = 10;
  p.element({0, 0, 0}, {2, 0, 0}, 0.0);
  EXPECT_TRUE(test::stop_of([&] { BMAT1DS_B3D(p.A, p.BMATX, 1); }).reported);
  const std::string rule(32, '-');
  const std::string block = "\n" + rule + "\n          BAD NTYPE --> :    10 \n" + rule + "\n";
  // The listing's record, then the beam family's stop with the element named.
  EXPECT_EQ(p.console_text(), "tavro: BAD NTYPE --> : 10 -- ELEMENTO 1: NODOS 1 2\n");
  EXPECT_NE(p.listing().find(block + " --> ELEMENTO 1: NODOS 1 2\n"), std::string::npos) << p.listing();
  EXPECT_NE(p.listing().find(" -->      BAD NTYPE --> : 10  "), std::string::npos) << p.listing();
}

// Large rotations, a straight unstrained element along x: nothing moves.
// A uniform stretch gives the axial strain lambda - 1, once.
TEST(BeamStrains, LargeRotationStraightAndStretched) {
  BeamPoint p;
  p.element({0, 0, 0}, {2, 0, 0}, 0.0);
  p.triad(m3::identity());
  Mat3 triad;
  DEFO1DL_B3D(p.A, p.ELDIS, p.STRAN, p.STRAT, 1, 1, p.DEINC, triad, 1);
  for (int i = 1; i <= 6; ++i) {
    EXPECT_EQ(p.STRAN(i), 0.0);
    EXPECT_EQ(p.STRAT(i), 0.0);
  }
  expect_mat(triad, m3::identity(), 0.0);
  expect_mat(p.curvature_of(1), Mat3{}, 0.0);

  p.position(2, {2.5, 0, 0});
  DEFO1DL_B3D(p.A, p.ELDIS, p.STRAN, p.STRAT, 1, 1, p.DEINC, triad, 1);
  EXPECT_NEAR(p.STRAT(1), 0.25, 1e-15);
  EXPECT_NEAR(p.STRAN(1), 0.25, 1e-15);
  EXPECT_EQ(p.STRAT(5), 0.0);
  EXPECT_EQ(p.STRAT(6), 0.0);
  DEFO1DL_B3D(p.A, p.ELDIS, p.STRAN, p.STRAT, 1, 1, p.DEINC, triad, 1);
  EXPECT_EQ(p.STRAN(1), 0.0);
  EXPECT_NEAR(p.STRAT(1), 0.25, 1e-15);
}

// A rigid rotation of a strained, curved element: the same correction at
// both nodes with the turned positions turns the triad and the curvature and
// leaves every strain at its total. Two calls turn the stored triad twice.
TEST(BeamStrains, LargeRotationRigidTurnKeepsTheStrains) {
  Skewed p;
  const Vec3 k0{0.1, -0.3, 0.2};  // spatial curvature held by the point
  p.curvature(m3::skew(k0));
  // Strained positions: stretch and shear of the axis.
  p.position(2, add(p.X2, add(times(column(p.T, 1), 0.06), times(column(p.T, 2), 0.03))));
  Mat3 triad;
  DEFO1DL_B3D(p.A, p.ELDIS, p.STRAN, p.STRAT, 1, 1, p.DEINC, triad, 1);
  const Array1<double> before = p.STRAT;
  EXPECT_NEAR(before(1), 0.02, 1e-15);
  EXPECT_NEAR(before(5), 0.01, 1e-15);
  const Vec3 w0 = m3::t_mul(p.T, k0);
  EXPECT_NEAR(before(2), w0[1], 1e-15);
  EXPECT_NEAR(before(3), -w0[2], 1e-15);
  EXPECT_NEAR(before(4), w0[0], 1e-15);

  const Vec3 theta{0.4, -0.7, 1.1};
  Mat3 R;
  TENSROT(theta, R);
  for (int n = 1; n <= 2; ++n) {
    p.position(n, m3::mul(R, p.position(n)));
    p.correction(n, theta);
  }
  DEFO1DL_B3D(p.A, p.ELDIS, p.STRAN, p.STRAT, 1, 1, p.DEINC, triad, 1);
  for (int i = 1; i <= 6; ++i) {
    EXPECT_NEAR(p.STRAN(i), 0.0, 1e-15) << i;
    EXPECT_NEAR(p.STRAT(i), before(i), 1e-15) << i;
  }
  expect_mat(triad, m3::mul(R, p.T), 1e-15);
  expect_mat(p.triad_of(1, 2), triad, 0.0);
  expect_mat(p.triad_of(1, 1), p.T, 0.0);  // the reference triad is not touched
  expect_mat(p.curvature_of(1), m3::mul_t(m3::mul(R, m3::skew(k0)), R), 1e-15);

  // A slot other than 1 turns the returned triad only.
  DEFO1DL_B3D(p.A, p.ELDIS, p.STRAN, p.STRAT, 2, 1, p.DEINC, triad, 1);
  expect_mat(triad, m3::mul(R, m3::mul(R, p.T)), 1e-15);
  expect_mat(p.triad_of(1, 2), m3::mul(R, p.T), 1e-15);
  DEFO1DL_B3D(p.A, p.ELDIS, p.STRAN, p.STRAT, 1, 1, p.DEINC, triad, 1);
  expect_mat(p.triad_of(1, 2), m3::mul(R, m3::mul(R, p.T)), 1e-15);
  for (int i = 2; i <= 4; ++i) EXPECT_EQ(p.STRAN(i), 0.0);
}

// The large-rotation matrix is the derivative of the large-rotation strains:
// for nodal displacement variations du and spatial rotation variations dth,
// (strains(+h) - strains(-h)) / 2h = B (du, dth), from a state with a turned
// triad, a stretched and sheared axis and a held curvature.
TEST(BeamStrains, LargeRotationMatrixIsTheDerivativeOfTheStrains) {
  Skewed p;
  Mat3 R;
  TENSROT({0.3, 0.5, -0.2}, R);
  const Mat3 T = m3::mul(R, p.T);  // current triad, not along the axis any more
  p.triad(T);
  p.curvature(m3::skew({0.1, -0.3, 0.2}));
  p.position(2, add(p.X2, {0.05, -0.08, 0.11}));
  const std::array<Vec3, 2> du = {Vec3{0.3, -0.1, 0.7}, Vec3{-0.4, 0.9, 0.2}};
  const std::array<Vec3, 2> dth = {Vec3{0.5, 0.2, -0.6}, Vec3{-0.3, 0.8, 0.4}};

  BMAT1DL_B3D(p.A, p.BMATX, p.ELDIS, 1);
  Strains Bd{};
  for (int i = 1; i <= 6; ++i)
    for (int n = 1; n <= 2; ++n)
      for (int k = 1; k <= 3; ++k)
        Bd[i - 1] += p.BMATX(i, 6 * (n - 1) + k) * du[n - 1][k - 1] +
                     p.BMATX(i, 6 * (n - 1) + 3 + k) * dth[n - 1][k - 1];

  const auto LOCGLOB = p.A.BM.LOCGLOB;
  const auto CURVAT = p.A.BM.CURVAT;
  const std::array<Vec3, 2> x = {p.position(1), p.position(2)};
  auto strains = [&](double h) {
    p.A.BM.LOCGLOB = LOCGLOB;
    p.A.BM.CURVAT = CURVAT;
    for (int n = 1; n <= 2; ++n) {
      p.position(n, add(x[n - 1], du[n - 1], h));
      p.correction(n, times(dth[n - 1], h));
    }
    p.STRAT.fill(0.0);
    Mat3 triad;
    DEFO1DL_B3D(p.A, p.ELDIS, p.STRAN, p.STRAT, 1, 1, p.DEINC, triad, 1);
    Strains s;
    for (int i = 1; i <= 6; ++i) s[i - 1] = p.STRAT(i);
    return s;
  };
  const double h = 1e-5;
  const Strains plus = strains(h), minus = strains(-h);
  for (int i = 0; i < 6; ++i)
    EXPECT_NEAR((plus[i] - minus[i]) / (2 * h), Bd[i], 1e-9) << "strain " << i + 1;
}

// The additive material curvature (second mode): the curvature of the
// correction in the triad before the turn adds to CSELE.
TEST(BeamStrains, LargeRotationMaterialCurvatureMode) {
  Skewed p;
  p.A.BM.CSELE(1, 1, 1) = 0.5;
  p.correction(2, times(column(p.T, 2), 0.3));  // theta' = 0.1 t2, theta = 0.195 t2
  Mat3 triad;
  DEFO1DL_B3D(p.A, p.ELDIS, p.STRAN, p.STRAT, 1, 1, p.DEINC, triad, 2);
  // T(theta)^T theta' = theta' when theta' is along theta.
  EXPECT_NEAR(p.STRAN(2), 0.1, 1e-15);
  EXPECT_NEAR(p.STRAT(2), 0.6, 1e-15);
  EXPECT_NEAR(p.A.BM.CSELE(1, 1, 1), 0.6, 1e-15);
  EXPECT_NEAR(p.STRAT(3), 0.0, 1e-15);
  EXPECT_NEAR(p.STRAT(4), 0.0, 1e-15);
  Mat3 R;
  TENSROT(times(column(p.T, 2), 0.195), R);
  expect_mat(triad, m3::mul(R, p.T), 1e-15);
  EXPECT_THROW(DEFO1DL_B3D(p.A, p.ELDIS, p.STRAN, p.STRAT, 1, 1, p.DEINC, triad, 3), RunStop);
}

}  // namespace
}  // namespace tavro
