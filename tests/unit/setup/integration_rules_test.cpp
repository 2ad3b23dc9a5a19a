#include "setup/integration_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "setup_fixture.h"

namespace tavro {
namespace {

struct RuleFixture {
  Analysis A;
  explicit RuleFixture(const test::TypeWord& t) { test::lay_out(A, t, 3, 1); }
  void rule(Family f, int kind, int n) {
    A.C.NINTE = kind;
    integration_rule(A, f, n);
  }
  std::vector<double> pos(int m) const {
    std::vector<double> v;
    for (int i = 1; i <= m; ++i) v.push_back(A.E.POSGP(i));
    return v;
  }
  std::vector<double> weight(int m) const {
    std::vector<double> v;
    for (int i = 1; i <= m; ++i) v.push_back(A.E.WEIGP(i));
    return v;
  }
};

// Every one-dimensional rule integrates over [-1, 1] (weights sum to 2) and
// is exact for polynomials of its degree; every triangle list sums to the
// area 1/2 of the unit triangle over the points its loop visits.
TEST(IntegrationRules, GaussAndClosedRulesIntegrateExactly) {
  RuleFixture r(test::kMEC2D);
  for (int kind : {1, 2, 3}) {
    for (int n = 1; n <= 3; ++n) {
      SCOPED_TRACE("kind " + std::to_string(kind) + " n " + std::to_string(n));
      r.rule(Family::Solid2D, kind, n);
      double w = 0, x2 = 0, x4 = 0;
      for (int i = 1; i <= n; ++i) {
        const double x = r.A.E.POSGP(i), wi = r.A.E.WEIGP(i);
        w += wi;
        x2 += wi * x * x;
        x4 += wi * x * x * x * x;
      }
      EXPECT_NEAR(w, 2.0, 1e-15);
      // Gauss with n points is exact to degree 2n-1; the closed rule of
      // 3 points (Simpson) to degree 3, of 2 points (trapezoid) to degree 1.
      if (n == 3 || (kind == 1 && n == 2)) {
        EXPECT_NEAR(x2, 2.0 / 3.0, 1e-15);
      }
      if (kind == 1 && n == 3) {
        EXPECT_NEAR(x4, 2.0 / 5.0, 1e-15);
      }
      if (kind != 1 && n == 2) {
        EXPECT_EQ(x2, 2.0);  // the trapezoid rule
      }
    }
  }
}

TEST(IntegrationRules, ListsAsStored) {
  RuleFixture r(test::kMEC2D);
  r.rule(Family::Solid2D, 1, 1);
  EXPECT_EQ(r.pos(1), std::vector<double>{0.0});
  EXPECT_EQ(r.weight(1), std::vector<double>{2.0});
  r.rule(Family::Solid2D, 1, 2);
  EXPECT_EQ(r.pos(2), (std::vector<double>{-0.5773502691896258, 0.5773502691896258}));
  r.rule(Family::Solid2D, 1, 3);
  EXPECT_EQ(r.pos(3), (std::vector<double>{-0.7745966692414834, 0.0, 0.7745966692414834}));
  EXPECT_EQ(r.weight(3), (std::vector<double>{0.5555555555555556, 0.8888888888888888, 0.5555555555555556}));
  r.rule(Family::Solid2D, 2, 3);
  EXPECT_EQ(r.pos(3), (std::vector<double>{-1.0, 0.0, 1.0}));
  EXPECT_EQ(r.weight(3), (std::vector<double>{0.3333333333333333, 1.3333333333333333, 0.3333333333333333}));
  r.rule(Family::Solid2D, 4, 2);
  EXPECT_EQ(r.pos(3), (std::vector<double>{0.16666666666666666, 0.6666666666666666, 0.16666666666666666}));
  r.rule(Family::Solid2D, 5, 3);
  EXPECT_EQ(r.pos(3), (std::vector<double>{0.5, 0.5, 0.0}));
  EXPECT_EQ(r.weight(3), (std::vector<double>{1.0 / 6, 1.0 / 6, 1.0 / 6}));
}

TEST(IntegrationRules, ClosedKindsTwoAndThreeAgree) {
  RuleFixture r(test::kSHELL);
  for (int n = 1; n <= 3; ++n) {
    r.rule(Family::Shell, 2, n);
    const auto p2 = r.pos(n), w2 = r.weight(n);
    r.rule(Family::Shell, 3, n);
    EXPECT_EQ(r.pos(n), p2);
    EXPECT_EQ(r.weight(n), w2);
  }
}

// Triangle kind 4 with three points: the element loops visit (1/6,1/6),
// (2/3,1/6), (1/6,2/3), i.e. (P(i), P(i-1 wrapped)); over the unit triangle
// the weights sum to its area and x + y integrates to 1/3.
TEST(IntegrationRules, TriangleRuleIntegratesLinearFunctions) {
  RuleFixture r(test::kMEC2D);
  r.rule(Family::Solid2D, 4, 3);
  const double p[3][2] = {{r.A.E.POSGP(1), r.A.E.POSGP(3)},
                          {r.A.E.POSGP(2), r.A.E.POSGP(1)},
                          {r.A.E.POSGP(3), r.A.E.POSGP(2)}};
  double area = 0, integral = 0;
  for (int i = 0; i < 3; ++i) {
    area += r.A.E.WEIGP(i + 1);
    integral += r.A.E.WEIGP(i + 1) * (p[i][0] + p[i][1]);
  }
  EXPECT_NEAR(area, 0.5, 1e-16);
  EXPECT_NEAR(integral, 1.0 / 3.0, 1e-16);
}

TEST(IntegrationRules, SolidFamilyOnePointRules) {
  RuleFixture r(test::kMEC3D);
  r.rule(Family::Solid3D, 1, 1);
  EXPECT_EQ(r.A.E.POSGP(1), 0.25);
  EXPECT_EQ(r.A.E.WEIGP(1), 0.16666666666666666);
  r.rule(Family::Solid3D, 4, 1);
  EXPECT_EQ(r.A.E.POSGP(1), 0.3333333432674408);
  EXPECT_EQ(r.A.E.WEIGP(1), 0.5);
  r.rule(Family::Solid3D, 1, 2);  // two points as in 2D
  EXPECT_EQ(r.pos(2), (std::vector<double>{-0.5773502691896258, 0.5773502691896258}));
}

TEST(IntegrationRules, UnknownKindOrCountLeavesTheLists) {
  RuleFixture r(test::kMEC2D);
  r.rule(Family::Solid2D, 1, 3);
  const auto p = r.pos(3), w = r.weight(3);
  r.rule(Family::Solid2D, 0, 2);
  r.rule(Family::Solid2D, 6, 2);
  r.rule(Family::Solid2D, 1, 4);
  r.rule(Family::Solid2D, 1, 0);
  EXPECT_EQ(r.pos(3), p);
  EXPECT_EQ(r.weight(3), w);
  // A shorter rule overwrites its own entries only.
  r.rule(Family::Solid2D, 1, 2);
  EXPECT_EQ(r.A.E.POSGP(3), 0.7745966692414834);
  EXPECT_EQ(r.A.E.WEIGP(3), 0.5555555555555556);
}

}  // namespace
}  // namespace tavro
