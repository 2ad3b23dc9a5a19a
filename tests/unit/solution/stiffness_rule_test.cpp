// The stiffness-update rule over increments and iterations, the clearing of
// the prescribed values, the stop on an undefined rule in every family, and
// the re-formation owed after a restart.
#include <gtest/gtest.h>

#include "core/stop.h"
#include "mini_mesh.h"
#include "solution/stiffness_rule.h"
#include "../base/text_lines.h"
#include "stop_of.h"

namespace tavro {
namespace {

using test::MiniMesh;

struct RuleCase {
  int KRESL, INCR, ITER, KSTIF;
};

class StiffnessRule : public ::testing::TestWithParam<RuleCase> {};

TEST_P(StiffnessRule, FormsTheMatrixWhenTheRuleSays) {
  const RuleCase c = GetParam();
  for (Family f : {Family::Solid2D, Family::Solid3D, Family::Shell, Family::Beam3D}) {
    MiniMesh m(f, {1, 1, 1}, {test::element({1, 2}), test::element({2, 3})});
    Control& C = m.A.C;
    C.KRESL = c.KRESL;
    C.INCR = c.INCR;
    C.ITER = c.ITER;
    C.KSTIF = -1;
    ALGOR(m.A, f);
    EXPECT_EQ(C.KSTIF, c.KSTIF) << "family " << static_cast<int>(f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, StiffnessRule,
    ::testing::Values(
        // 1: only the first iteration of the first increment, never again in
        // the interval (also not at the first iteration of increment 2).
        RuleCase{1, 1, 1, 1}, RuleCase{1, 1, 2, 2}, RuleCase{1, 2, 1, 2}, RuleCase{1, 2, 3, 2},
        // 2: every iteration.
        RuleCase{2, 1, 1, 1}, RuleCase{2, 4, 7, 1},
        // 3: the first iteration of every increment.
        RuleCase{3, 1, 1, 1}, RuleCase{3, 2, 1, 1}, RuleCase{3, 2, 2, 2}, RuleCase{3, 5, 9, 2},
        // 4: the first iteration of the first increment, then the second
        // iteration of every increment.
        RuleCase{4, 1, 1, 1}, RuleCase{4, 1, 2, 1}, RuleCase{4, 1, 3, 2}, RuleCase{4, 2, 1, 2},
        RuleCase{4, 2, 2, 1}, RuleCase{4, 2, 3, 2},
        // A restart resuming at increment 3 never meets INCR = 1.
        RuleCase{1, 3, 1, 2}, RuleCase{4, 3, 1, 2}, RuleCase{4, 3, 2, 1}));

TEST(StiffnessRule, ClearsPrescribedValuesFromTheSecondIterationOnly) {
  MiniMesh m(Family::Solid3D, {2, 2}, {test::element({1, 2}, 2)});
  Control& C = m.A.C;
  C.KRESL = 3;
  C.INCR = 1;
  for (int d = 1; d <= 4; ++d) m.A.G.FIXED(d) = 0.5 * d;
  C.ITER = 1;
  ALGOR(m.A, Family::Solid3D);
  for (int d = 1; d <= 4; ++d) EXPECT_EQ(m.A.G.FIXED(d), 0.5 * d);
  C.ITER = 2;
  ALGOR(m.A, Family::Solid3D);
  for (int d = 1; d <= 4; ++d) EXPECT_EQ(m.A.G.FIXED(d), 0.0);
}

struct UndefinedCase {
  Family f;
  int KRESL;
  const char* routine;
};

class UndefinedRule : public ::testing::TestWithParam<UndefinedCase> {};

// Every family refuses a rule code outside 1..4 before any solve, with the
// two lines on the listing, then the family's stop routine with the text in
// the error block and the code, the same on one console line, and exit
// status 1; the 2D and shell families no longer run on with a matrix that is
// never formed.
TEST_P(UndefinedRule, StopsWithTheDiagnostic) {
  const UndefinedCase c = GetParam();
  MiniMesh m(c.f, {1, 1}, {test::element({1, 2})});
  Control& C = m.A.C;
  C.KRESL = c.KRESL;
  C.INCR = 1;
  C.ITER = 2;
  m.A.G.FIXED(1) = 3.0;
  try {
    ALGOR(m.A, c.f);
    FAIL() << "no stop";
  } catch (const RunStop& s) {
    EXPECT_EQ(s.status, 1);
    EXPECT_TRUE(s.reported);
  }
  EXPECT_EQ(C.KSTIF, 2);
  EXPECT_EQ(m.A.G.FIXED(1), 3.0);
  const auto l = test::lines_of(m.unit_text(2));
  ASSERT_GE(l.size(), 11u);
  const std::string where = std::string(" STOP IN SUBROUTINE :------ ") + c.routine;
  EXPECT_EQ(l[0], " VARIABLE KRESL IS NOT WELL DEFINED.");
  EXPECT_EQ(l[1], where);
  EXPECT_EQ(l[2], " --> KRESL " + std::to_string(c.KRESL) + " FUERA DE 1..4");
  EXPECT_EQ(l[7], "                         AN ERROR HAS BEEN DETECTED :");
  EXPECT_EQ(l[9], " -->      " + pad("VARIABLE KRESL IS NOT WELL DEFINED.", 64));
  EXPECT_EQ(l[10], std::string(13, ' ') + test::error_numbers(c.KRESL, 0.0));
  EXPECT_EQ(m.console_text(), "tavro: VARIABLE KRESL IS NOT WELL DEFINED. -- KRESL " + std::to_string(c.KRESL) +
                                  " FUERA DE 1..4 -- " + where.substr(1) + "\n");
}

INSTANTIATE_TEST_SUITE_P(Families, UndefinedRule,
                         ::testing::Values(UndefinedCase{Family::Solid2D, 0, "ALGOR_V2D"},
                                           UndefinedCase{Family::Solid3D, 5, "ALGORV3D"},
                                           UndefinedCase{Family::Shell, -1, "ALGOR_SH"},
                                           UndefinedCase{Family::Beam3D, 5, "ALGOR_B3D"}));

}  // namespace
}  // namespace tavro
