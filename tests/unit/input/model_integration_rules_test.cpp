/*
 * Checks the routines that fill the integration tables POSGP and WEIGP, the entry count given by
 * rule_entries, and CHECK_RULE, which refuses element and rule pairings that do not fit. The list
 * kind is taken from NINTE in the control data and the count is an argument, so NINTE has to be
 * set before each call. The tables are shared and not cleared between rules, which is why
 * rule_entries is needed to know how many entries belong to the current one.
 */
#include "input/model/integration_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "model_fixture.h"

namespace tavro {
namespace {

using test::ModelFile;

// One expected rule. n is the count passed to the routine, while the length of pos and wt is the
// number of entries it writes; these can differ, as for list 4 with n = 2, which writes three.
struct RuleCase {
  bool solid3d;
  int ninte, n;
  std::vector<double> pos, wt;
};

// Copies the first m entries of the 1-based array into a vector, so that a whole rule is compared
// at once.
std::vector<double> head(const Array1<double>& a, std::size_t m) {
  std::vector<double> v;
  for (std::size_t i = 1; i <= m; ++i) v.push_back(a(static_cast<long>(i)));
  return v;
}

TEST(IntegrationRules, ListsByKindAndCount) {
  // The vectors are compared exactly, without a tolerance, so the form of these expressions
  // matters: an equal formula that rounds differently in the last bit would fail.
  const double r3 = 1.0 / std::sqrt(3.0), r6 = std::sqrt(0.6);
  const std::vector<RuleCase> cases = {
      {false, 1, 1, {0.0}, {2.0}},
      {false, 1, 2, {-r3, r3}, {1.0, 1.0}},
      {false, 1, 3, {-r6, 0.0, r6}, {5.0 / 9, 8.0 / 9, 5.0 / 9}},
      {false, 2, 2, {-1, 1}, {1, 1}},
      {false, 3, 3, {-1, 0, 1}, {1.0 / 3, 4.0 / 3, 1.0 / 3}},
      {false, 4, 1, {1.0 / 3}, {0.5}},
      {false, 4, 2, {1.0 / 6, 2.0 / 3, 1.0 / 6}, {1.0 / 6, 1.0 / 6, 1.0 / 6}},
      {false, 5, 3, {0.5, 0.5, 0.0}, {1.0 / 6, 1.0 / 6, 1.0 / 6}},
      {true, 1, 1, {0.25}, {1.0 / 6}},  // the tetrahedron centroid
      {true, 3, 1, {0.25}, {1.0 / 6}},
      {true, 1, 2, {-r3, r3}, {1.0, 1.0}},
      {true, 4, 1, {0.3333333432674408}, {0.5}},  // one third in single precision
  };
  for (const RuleCase& c : cases) {
    // The deck is empty because no card is read: the rule routines need only the allocated tables
    // and NINTE.
    ModelFile f(c.solid3d ? "MEC3D" : "MEC2D", "");
    f.allocate();
    f.A.C.NINTE = c.ninte;
    c.solid3d ? INTEGR3D(f.A, c.n) : INTEV2D(f.A, c.n);
    EXPECT_EQ(head(f.A.E.POSGP, c.pos.size()), c.pos) << c.ninte << " " << c.n;
    EXPECT_EQ(head(f.A.E.WEIGP, c.wt.size()), c.wt) << c.ninte << " " << c.n;
    EXPECT_EQ(rule_entries(c.ninte, c.n), static_cast<int>(c.pos.size()));
  }
}

TEST(IntegrationRules, WeightsSumToTheLengthOrTheTriangleArea) {
  ModelFile f("MEC2D", "");
  f.allocate();
  for (int kind = 1; kind <= 5; ++kind)
    for (int n = 1; n <= 3; ++n) {
      f.A.C.NINTE = kind;
      INTEV2D(f.A, n);
      double s = 0.0;
      // The tables still hold entries of earlier, longer rules, so the sum must end at
      // rule_entries.
      for (int i = 1; i <= rule_entries(kind, n); ++i) s += f.A.E.WEIGP(i);
      // Lists 1 to 3 cover the line from -1 to 1, of length 2, for example 1/3 + 4/3 + 1/3. Lists
      // 4 and 5 cover the unit triangle, of area 1/2, for example 3 x 1/6.
      EXPECT_NEAR(s, kind <= 3 ? 2.0 : 0.5, 1e-15) << kind << " " << n;
    }
}

TEST(IntegrationRules, UnknownKindOrCountAndShorterRulesKeepOldEntries) {
  ModelFile f("MEC2D", "");
  f.allocate();
  f.A.C.NINTE = 1;
  INTEV2D(f.A, 3);
  f.A.C.NINTE = 1;
  INTEV2D(f.A, 2);  // entries 1 and 2 rewritten, entry 3 kept
  EXPECT_EQ(f.A.E.POSGP(3), std::sqrt(0.6));
  EXPECT_EQ(f.A.E.WEIGP(3), 5.0 / 9.0);
  const std::vector<double> before = head(f.A.E.POSGP, 3);
  // Two unknown kinds, then two unknown counts of a known kind. The routine leaves the tables
  // alone and does not stop, so the 0 from rule_entries is what tells a caller that no rule was
  // set.
  for (auto [kind, n] : {std::pair{0, 2}, {6, 2}, {1, 4}, {1, 0}}) {
    f.A.C.NINTE = kind;
    INTEV2D(f.A, n);
    EXPECT_EQ(head(f.A.E.POSGP, 3), before);
    EXPECT_EQ(rule_entries(kind, n), 0);
  }
}

// An element and rule combination as an element card would give it, and whether CHECK_RULE must
// stop on it.
struct Pairing {
  const char* word;
  int ntype, nnode, ngaus, ninte;
  bool refused;
};

TEST(IntegrationRules, PairingsTheListsCannotIntegrateAreRefused) {
  const Pairing cases[] = {
      {"MEC3D", 6, 8, 1, 1, true},   // a hexahedron would take the tetrahedron's point
      {"MEC3D", 6, 8, 2, 1, false},
      {"MEC3D", 6, 4, 1, 1, false},
      {"MEC3D", 6, 4, 2, 1, true},   // the tetrahedron has a one-point rule only
      {"MEC3D", 6, 8, 2, 4, true},   // triangle lists on a solid
      {"MEC2D", 3, 6, 1, 5, true},   // completed with an entry the rule does not write
      {"MEC2D", 4, 3, 3, 5, true},   // one point repeated, one missing
      {"MEC2D", 3, 3, 2, 4, true},   // two of the three points of the list
      {"MEC2D", 3, 3, 1, 5, false},
      {"MEC2D", 3, 6, 3, 5, false},
      {"MEC2D", 5, 6, 3, 4, false},
      {"MEC2D", 3, 4, 2, 1, false},
      {"MEC2D", 3, 4, 2, 4, true},   // triangle lists on a quadrilateral
      {"MEC2D", 1, 3, 2, 1, false},  // a frame line with three nodes
      {"SHELL", 7, 3, 3, 5, true},
      {"SHELL", 7, 3, 1, 4, false},
  };
  for (const Pairing& p : cases) {
    ModelFile f(p.word, "");
    f.allocate();
    Control& C = f.A.C;
    C.NTYPE = p.ntype, C.NNODE = p.nnode, C.NGAUS = p.ngaus, C.NINTE = p.ninte;
    // An element number chosen to be recognised in the diagnostic, where it appears as the first
    // value of the last line checked below.
    f.A.W.KELEM = 7;
    if (!p.refused) {
      EXPECT_NO_THROW(CHECK_RULE(f.A, C.family)) << p.word << " " << p.nnode << " " << p.ngaus;
      continue;
    }
    const RunStop s = test::stop_of([&] { CHECK_RULE(f.A, C.family); });
    EXPECT_EQ(s.status, 1);
    const auto l = f.listing_lines();
    ASSERT_GE(l.size(), 9u) << p.word << " " << p.nnode << " " << p.ngaus;
    EXPECT_EQ(l[0], " -->      *** DIAG. DE CHECK1, REGLA DE INTEGRACION NO VALIDA" +
                        std::string(13, ' '));
    EXPECT_EQ(rtrim(l[7]), " -->        >>>> DETENIDO EN LA RUTINA CHECK1");
    // The element number and the point count are both integers but are printed as reals in E12.4
    // fields.
    EXPECT_EQ(l[8], fx::X(10) + fx::X(3) + fx::E(12, 4, 7.0) + fx::X(3) +
                        fx::E(12, 4, p.ngaus));
  }
}

}  // namespace
}  // namespace tavro
