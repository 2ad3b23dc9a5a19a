// Arc-length control with a hand-made reference solve: the factor
// correction of every constraint type, checked against the hand-computed
// value and against the constraint it must satisfy, the scaling of loads
// and prescribed values, and the two stops.
#include <gtest/gtest.h>

#include <cmath>

#include "core/stop.h"
#include "mini_mesh.h"
#include "solution/arc_length.h"

namespace tavro {
namespace {

using test::element;
using test::MiniMesh;

// Four nodes with one degree of freedom on a chain of three elements;
// degree 1 is restrained with FIXEM = 0.5. Input nodes 1, 2, 3, 4 are the
// internal nodes 1, 3, 4, 2. The reference solve returns t (t1 = FIXEM(1)).
//   du = DDISP(., 1) = 0.1  1.0  2.0  3.0
//   r  = ASDIS       = 0.0  0.5 -0.5  1.0
//   t  = DISPM(., 1) = 0.5  2.0  1.0  4.0
struct Arc : MiniMesh {
  std::vector<double> t{0.5, 2.0, 1.0, 4.0};
  int solves = 0;
  SolveDispatch solve = [this](Analysis& B, int mode) {
    EXPECT_EQ(mode, 2);
    for (int d = 1; d <= 4; ++d) {
      EXPECT_EQ(B.G.FIXWO(d), B.G.FIXEM(d));
      B.G.DISPM(d, 1) = t[d - 1];
    }
    ++solves;
  };

  Arc(int karcl, double arcln) : MiniMesh(Family::Solid3D, {1, 1, 1, 1},
                                          {element({1, 2}), element({2, 3}), element({3, 4})}) {
    const int internal[] = {1, 3, 4, 2};
    for (int m = 1; m <= 4; ++m) A.M.LPNTN(m) = internal[m - 1];
    fix({1, 0, 0, 0});
    A.G.FIXEM(1) = 0.5;
    A.G.FIXED(1) = 0.25;
    const double du[] = {0.1, 1.0, 2.0, 3.0}, r[] = {0.0, 0.5, -0.5, 1.0};
    for (int d = 1; d <= 4; ++d) {
      A.G.DDISP(d, 1) = du[d - 1];
      A.G.ASDIS(d) = r[d - 1];
    }
    for (int e = 0; e < 3; ++e) {
      elements[e].tload = {10.0, 10.0};
      elements[e].rload = {2.0 * e + 1.0, 2.0 * e + 2.0};
    }
    Control& C = A.C;
    C.KARCL = karcl;
    C.ARCLN = arcln;
    C.IDOFA = 1;
    C.DFACT = 0.2;
    C.FACTO = 1.2;
  }
  double du(int d) const { return A.G.DDISP(d, 1); }
  // The increment after the iteration, du + r + dl t, from ASDIS on exit.
  double inc(int d) const { return A.G.DDISP(d, 1) + A.G.ASDIS(d); }
  double correction() const { return A.C.DFACT - 0.2; }
  void pairs(std::initializer_list<std::pair<double, double>> p) {
    int k = 0;
    for (auto [a, b] : p) {
      ++k;
      A.C.NPM(k, 1) = a;
      A.C.NPM(k, 2) = b;
    }
    A.C.NPAIR = k;
  }
};

TEST(ArcLength, ProjectionOnTheCurrentIncrement) {
  Arc m(1, 2.0);
  ARCLE(m.A, m.R, m.solve);
  // (ARCLN^2 - sum du^2 - sum r du) / sum t du = (4 - 14.01 - 2.5) / 16.05
  EXPECT_NEAR(m.correction(), -12.51 / 16.05, 1e-14);
  double s = 0.0;
  for (int d = 1; d <= 4; ++d) s += m.inc(d) * m.du(d);
  EXPECT_NEAR(s, 4.0, 1e-12);
  EXPECT_EQ(m.solves, 1);
}

TEST(ArcLength, SumOfComponents) {
  Arc m(2, 2.0);
  ARCLE(m.A, m.R, m.solve);
  EXPECT_NEAR(m.correction(), (2.0 - 6.1 - 1.0) / 7.5, 1e-14);
  EXPECT_NEAR(m.inc(1) + m.inc(2) + m.inc(3) + m.inc(4), 2.0, 1e-13);
}

// Input node 3 is internal node 4: (2 - 3 - 1) / 4.
TEST(ArcLength, ControlledDegreeOfFreedom) {
  Arc m(4, 2.0);
  m.A.C.NODAR = 3;
  ARCLE(m.A, m.R, m.solve);
  EXPECT_DOUBLE_EQ(m.correction(), -0.5);
  EXPECT_DOUBLE_EQ(m.inc(4), 2.0);
}

// Every node here has one freedom: a second one would be the next node's.
TEST(ArcLength, AFreedomBeyondTheNodesOwnStops) {
  for (int idofa : {0, 2}) {
    Arc m(4, 2.0);
    m.A.C.NODAR = 3;
    m.A.C.IDOFA = idofa;
    try {
      ARCLE(m.A, m.R, m.solve);
      ADD_FAILURE() << "no stop for IDOFA " << idofa;
    } catch (const RunStop& s) {
      EXPECT_EQ(s.message, "*** ERROR DE LECTURA: INCREMENT CARD");
      EXPECT_EQ(s.detail, "GRADO DE LIBERTAD " + std::to_string(idofa) + " FUERA DE 1..1");
    }
  }
}

// Pairs (input 1, 2.7 -> 2) and (3, 4) are the degrees (1, 3) and (4, 2):
// N = (2 - 0.1 - 0.5) + (1 - 3 + 0.5 - 1) = -1.1, M = 0.5 - 2 = -1.5.
TEST(ArcLength, RelativeDisplacementOfPairs) {
  Arc m(5, 2.0);
  m.pairs({{1.0, 2.7}, {3.0, 4.0}});
  ARCLE(m.A, m.R, m.solve);
  EXPECT_NEAR(m.correction(), (2.0 + 1.1) / -1.5, 1e-14);
  EXPECT_NEAR((m.inc(3) - m.inc(1)) + (m.inc(2) - m.inc(4)), 2.0, 1e-13);
}

// sum (du + r + dl t)^2 = ARCLN^2: a = 21.25, b = 41.1, c = 20.51 - 4; the
// larger root.
TEST(ArcLength, SphericalTakesTheLargerRoot) {
  Arc m(3, 2.0);
  ARCLE(m.A, m.R, m.solve);
  const double a = 21.25, b = 41.1, c = 16.51;
  EXPECT_NEAR(m.correction(), (-b + std::sqrt(b * b - 4 * a * c)) / (2 * a), 1e-12);
  double s = 0.0;
  for (int d = 1; d <= 4; ++d) s += m.inc(d) * m.inc(d);
  EXPECT_NEAR(s, 4.0, 1e-12);
}

// Only the first NPAIR / 2 pairs enter: the second half points at degrees
// that would change the answer.
TEST(ArcLength, SphericalOnPairsUsesHalfThePairs) {
  Arc m(6, 2.0);
  m.pairs({{1.0, 2.0}, {3.0, 4.0}, {1.0, 4.0}, {2.0, 3.0}});
  ARCLE(m.A, m.R, m.solve);
  const double dl = m.correction();
  // Degrees of pairs 1 and 2: (1, 3) and (4, 2).
  auto w = [&](int i, int j) { return m.t[j - 1] - m.t[i - 1]; };
  auto v = [&](int i, int j) { return (m.inc(j) - dl * m.t[j - 1]) - (m.inc(i) - dl * m.t[i - 1]); };
  const double a = w(1, 3) * w(1, 3) + w(4, 2) * w(4, 2);
  const double b = 2.0 * (w(1, 3) * v(1, 3) + w(4, 2) * v(4, 2));
  const double c = v(1, 3) * v(1, 3) + v(4, 2) * v(4, 2) - 4.0;
  EXPECT_NEAR(dl, (-b + std::sqrt(b * b - 4 * a * c)) / (2 * a), 1e-12);
  const double d1 = m.inc(3) - m.inc(1), d2 = m.inc(2) - m.inc(4);
  EXPECT_NEAR(d1 * d1 + d2 * d2, 4.0, 1e-12);
}

struct NoCorrection {
  int karcl, npairs, iter1;
  const char* why;
};

class ArcNoCorrection : public ::testing::TestWithParam<NoCorrection> {};

// A vanishing denominator (or no constraint) keeps the factor of the card,
// but the reference solve still runs.
TEST_P(ArcNoCorrection, KeepsTheFactor) {
  const NoCorrection c = GetParam();
  Arc m(c.karcl, 2.0);
  if (c.iter1)
    for (int d = 1; d <= 4; ++d) m.A.G.DDISP(d, 1) = 0.0;
  if (c.karcl >= 5) m.pairs({{1.0, 2.0}, {3.0, 4.0}});
  m.A.C.NPAIR = c.npairs;
  if (c.karcl == 4) {
    m.A.C.NODAR = 1;  // the restrained degree, whose FIXEM is made 0
    m.A.G.FIXEM(1) = 0.0;
    m.t[0] = 0.0;
  }
  ARCLE(m.A, m.R, m.solve);
  EXPECT_EQ(m.solves, 1) << c.why;
  EXPECT_EQ(m.A.C.DFACT, 0.2) << c.why;
  EXPECT_EQ(m.A.C.FACTO, 1.2) << c.why;
  EXPECT_EQ(m.A.G.ASDIS(2), 0.5) << c.why;
  EXPECT_EQ(m.elements[1].tload, (std::vector<double>{10.0, 10.0})) << c.why;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ArcNoCorrection,
    ::testing::Values(NoCorrection{1, 0, 1, "type 1 at the first iteration"},
                      NoCorrection{4, 0, 0, "type 4 on a restrained degree with FIXEM 0"},
                      NoCorrection{5, 0, 0, "type 5 without pairs"},
                      NoCorrection{6, 1, 0, "type 6 with one pair"},
                      NoCorrection{7, 0, 0, "undefined type"}));

// dl goes into the factors, into TLOAD at every degree (dl RLOAD; on the
// restrained degree 1 too, where it is part of the reaction), into FIXED at
// restrained ones (dl FIXEM), and into the correction (dl t).
TEST(ArcLength, ScalesLoadsPrescribedValuesAndCorrection) {
  Arc m(2, 2.0);
  ARCLE(m.A, m.R, m.solve);
  const double dl = (2.0 - 6.1 - 1.0) / 7.5;
  EXPECT_NEAR(m.A.C.FACTO, 1.2 + dl, 1e-14);
  EXPECT_EQ(m.elements[0].tload[0], 10.0 + dl * 1.0);
  EXPECT_EQ(m.elements[0].tload[1], 10.0 + dl * 2.0);
  EXPECT_EQ(m.elements[2].tload[1], 10.0 + dl * 6.0);
  EXPECT_EQ(m.A.G.FIXED(1), 0.25 + dl * 0.5);
  EXPECT_EQ(m.A.G.FIXED(2), 0.0);
  EXPECT_EQ(m.A.G.ASDIS(4), 1.0 + dl * 4.0);
}

// At the first iteration (du = 0) the spherical constraint has s1 = s2 = 0
// and no stop: dl is the larger root of sum (r + dl t)^2 = ARCLN^2.
TEST(ArcLength, SphericalAtTheFirstIteration) {
  Arc m(3, 2.0);
  for (int d = 1; d <= 4; ++d) m.A.G.DDISP(d, 1) = 0.0;
  ARCLE(m.A, m.R, m.solve);
  double s = 0.0;
  for (int d = 1; d <= 4; ++d) s += m.A.G.ASDIS(d) * m.A.G.ASDIS(d);
  EXPECT_NEAR(s, 4.0, 1e-12);
  // a = 21.25, b = 2 (1 - 0.5 + 4) = 9, c = 1.5 - 4: roots 0.19 and -0.61.
  EXPECT_NEAR(m.correction(), (-9.0 + std::sqrt(81.0 + 4.0 * 21.25 * 2.5)) / 42.5, 1e-14);
}

TEST(ArcLength, NegativeDiscriminantStops) {
  Arc m(3, 0.1);  // disc = 41.1^2 - 4 * 21.25 * 20.5 = -53.29
  m.A.C.family = Family::Solid3D;
  try {
    ARCLE(m.A, m.R, m.solve);
    FAIL() << "no stop";
  } catch (const RunStop& s) {
    EXPECT_EQ(s.status, 1);
  }
  const std::string listing = m.unit_text(2);
  EXPECT_NE(listing.find(" -->      ARC_LENGTH: SPHERICAL; RADICANDO < 0 "), std::string::npos);
  EXPECT_NE(listing.find(" -0.5329E+02     0.0000E+00"), std::string::npos) << listing;
}

// Both roots turn the increment back: du = (0, 1, 0, 0), r = -3 du, t
// orthogonal to du, so s1 = s2 = 1 (1 - 3) = -2.
TEST(ArcLength, BothRootsBackwardsStop) {
  Arc m(3, 3.0);
  m.A.C.family = Family::Beam3D;
  const double du[] = {0.0, 1.0, 0.0, 0.0};
  for (int d = 1; d <= 4; ++d) {
    m.A.G.DDISP(d, 1) = du[d - 1];
    m.A.G.ASDIS(d) = -3.0 * du[d - 1];
  }
  m.t = {0.5, 0.0, 1.0, 0.0};
  EXPECT_THROW(ARCLE(m.A, m.R, m.solve), RunStop);
  const std::string listing = m.unit_text(2);
  EXPECT_NE(listing.find(" -->      FACTOR INICIAL MUY ALTO EN: SPHERICAL PATH"), std::string::npos);
  EXPECT_NE(listing.find(" -0.2000E+01    -0.2000E+01"), std::string::npos) << listing;
}

}  // namespace
}  // namespace tavro
