// Construction steps seen from whole runs: an element switched on in a later
// load interval, switched off and on again, and loads taken off, in the 3D
// and 2D solid families, against hand calculations.
//
// The model: two unit squares or cubes side by side along x, element 1 on
// x in [0, 1], element 2 on [1, 2], E = 2000, nu = 0 (plane stress,
// thickness 1, in 2D), on rollers at the bottom (the lateral motions held
// at the nodes of element 1 alone), pulled up by tractions on their top
// faces or sides. With nu = 0 a uniform traction q on an element gives it
// the uniform stress q and the strain q / E along the pull, and the nodal
// forces of its face: q / 4 at each corner of a square face of area 1
// (hexahedron), q / 6, 2 q / 3, q / 6 along a side of length 1 (8-node
// quadrilateral).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "case_models.h"
#include "case_results.h"
#include "test_support.h"

namespace tavro::cases {
namespace {

constexpr double kE = 2000.0;

// The two elements. `steps`: the construction step of each.
Model pair_model(bool three_d, std::vector<int> steps, double E = kE, int large = 0) {
  Model m = three_d ? hexahedral_block(2, 1, 1, 2, 1, 1) : quadrilateral_strip(0, 2, 1, 2, 1, 3);
  m.E = E, m.nu = 0.0;
  m.steps = std::move(steps);
  m.large = large;
  return m;
}

// The top face (3D) or side (2D) of element e (1 or 2) pulled by q.
SideLoad top(bool three_d, int e, double q) {
  if (three_d) {
    const int i = e - 1;
    auto n = [&](int di, int dj) { return block_node(2, 1, i + di, dj, 1); };
    return {e, {n(0, 0), n(1, 0), n(1, 1), n(0, 1)}, {0, 0, q, 0, 0, q, 0, 0, q, 0, 0, q}};
  }
  // From the node where the side begins, anticlockwise round the element;
  // a negative normal pressure pulls.
  const int i = 2 * (e - 1);
  return {e, {strip_node(2, i + 2, 2), strip_node(2, i + 1, 2), strip_node(2, i, 2)}, {-q, 0, -q, 0, -q, 0}};
}

// Rollers at the bottom; x (and y in 3D) held at element 1's nodes only.
std::vector<Fixity> supports(bool three_d) {
  if (three_d)
    return {{block_node(2, 1, 0, 0, 0), 111, {0, 0, 0}}, {block_node(2, 1, 1, 0, 0), 11, {0, 0, 0}},
            {block_node(2, 1, 2, 0, 0), 1, {0, 0, 0}},   {block_node(2, 1, 0, 1, 0), 101, {0, 0, 0}},
            {block_node(2, 1, 1, 1, 0), 1, {0, 0, 0}},   {block_node(2, 1, 2, 1, 0), 1, {0, 0, 0}}};
  std::vector<Fixity> f;
  for (int i = 0; i <= 4; ++i) f.push_back({strip_node(2, i, 0), i == 0 ? 11 : 1, {0, 0}});
  return f;
}

Interval interval(bool three_d, std::vector<int> active, int kbcon, std::vector<SideLoad> loads,
                  double factor, int kresl = 1) {
  Interval v;
  v.active = std::move(active);
  v.kbcon = kbcon;
  v.sides = std::move(loads);
  v.fixities = supports(three_d);
  IncrementCard c;
  c.factor = factor;
  c.kresl = kresl;
  c.miter = 10;
  v.increments = {c};
  return v;
}

// The nodes of the top of element 1 and those of element 2 alone; the
// bottom nodes from x = 0 to x = 2 (3D: the row y = 0, whose reactions
// equal those of the row y = 1).
std::vector<int> top_of_first(bool three_d) {
  if (three_d)
    return {block_node(2, 1, 0, 0, 1), block_node(2, 1, 1, 0, 1), block_node(2, 1, 0, 1, 1),
            block_node(2, 1, 1, 1, 1)};
  return {strip_node(2, 0, 2), strip_node(2, 1, 2), strip_node(2, 2, 2)};
}
std::vector<int> top_of_second(bool three_d) {
  if (three_d) return {block_node(2, 1, 2, 0, 1), block_node(2, 1, 2, 1, 1)};
  return {strip_node(2, 3, 2), strip_node(2, 4, 2)};
}
std::vector<int> bottom(bool three_d) {
  std::vector<int> b;
  for (int i = 0; i <= (three_d ? 2 : 4); ++i) b.push_back(three_d ? block_node(2, 1, i, 0, 0) : strip_node(2, i, 0));
  return b;
}

// After a further traction q2 on both elements on top of q1 on element 1,
// element 2 switched on at zero strain when q2 comes: element 1 carries
// q1 + q2, element 2 q2; element 1's top rises by (q1 + q2) / E; the
// bottom reactions (hexahedron: q / 4 per corner of each element over the
// row y = 0; quadrilateral: q / 6, 2 q / 3, q / 6 per element) add up to
// -(q1 + 2 q2).
void expect_shares(const CaseRun& r, bool three_d, double q1, double q2, double E, double tol) {
  const double s1 = q1 + q2, s2 = q2;
  // The listing writes six digits; the results file every digit.
  const double six = std::max(tol, 2e-6);
  const int pull = three_d ? 3 : 1;  // the zz (3D) or yy (2D) column of the tables
  const auto stresses = listing_point_table(r.listing, "XX-STRESS");
  ASSERT_EQ(stresses.size(), 2u);
  for (const auto& [element, points] : stresses)
    for (const std::vector<double>& p : points)
      EXPECT_NEAR(p.at(pull), element == 1 ? s1 : s2, six * s1) << "element " << element;
  const GidBlock& u = last_block(r.gid, "DISPLACEMENTS");
  for (int n : top_of_first(three_d)) EXPECT_NEAR(u.at(n).at(pull == 3 ? 2 : 1), s1 / E, tol * s1 / E) << n;
  const auto reactions = listing_reactions(r.listing);
  const std::vector<double> want =
      three_d ? std::vector<double>{-s1 / 4, -(s1 + s2) / 4, -s2 / 4}
              : std::vector<double>{-s1 / 6, -2 * s1 / 3, -(s1 + s2) / 6, -2 * s2 / 3, -s2 / 6};
  const std::vector<int> base = bottom(three_d);
  double sum = 0.0;
  for (std::size_t k = 0; k < base.size(); ++k) {
    const double got = reactions.at(base[k]).at(three_d ? 2 : 1);
    EXPECT_NEAR(got, want[k], six * s1) << "node " << base[k];
    sum += got;
  }
  // Over the whole bottom: 3D twice the row y = 0.
  EXPECT_NEAR((three_d ? 2 : 1) * sum, -(s1 + s2), six * s1);
}

// Element 2 inactive in the first interval (step 2 off), switched on in the
// second under a further traction added to the loads before (KBCON 1).
// Hand calculation, q1 = 6 on element 1, then q2 = 5 on both:
//   interval 1: sigma_1 = 6, top of element 1 at 6 / 2000 = 0.003;
//   interval 2: element 2 starts at zero strain: sigma_1 = 11, sigma_2 = 5,
//   top of element 1 at 11 / 2000 = 0.0055, reactions 3D -2.75, -4, -1.25
//   per node of the row y = 0 (2D -11/6, -22/3, -8/3, -10/3, -5/6), -16 in all.
// Before the mend the second interval stopped at its first solve ("MATRIZ
// DEFINIDA NEGATIVA O PIVOT NULO", the sparse solver -10): element 2's points
// had never been through the material and held a zero tangent.
// Under finite strain (E = 2.0E6, strains of 5.5E-6) the answer is the same
// to 1.0E-4 (Green-Lagrange and the reference-area stress differ from the
// small strain by a relative 5.5E-6); there 2D failed too, at the second
// iteration of the first interval, on the weakened element's zero tangent.
TEST(ConstructionSteps, ElementSwitchedOnLaterCarriesItsShare) {
  struct Case {
    bool three_d;
    int ksolv;
    int large;
  };
  const Case cases[] = {{true, 4, 0}, {true, 6, 0}, {false, 4, 0}, {true, 4, 1}, {false, 4, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE((c.three_d ? "3D" : "2D") + std::string(" KSOLV ") + std::to_string(c.ksolv) + " LARGE " +
                 std::to_string(c.large));
    const double E = c.large ? 1000 * kE : kE;
    const int kresl = c.large ? 2 : 1;
    Model m = pair_model(c.three_d, {1, 2}, E, c.large);
    m.ksolv = c.ksolv;
    m.intervals.push_back(interval(c.three_d, {1}, 0, {top(c.three_d, 1, 6.0)}, 1.0, kresl));
    m.intervals.push_back(
        interval(c.three_d, {1, 2}, 1, {top(c.three_d, 1, 5.0), top(c.three_d, 2, 5.0)}, 1.0, kresl));
    CaseRun r;
    run_in(r, data_file(m));
    ASSERT_EQ(r.run.status, 0) << r.run.console << r.listing.substr(r.listing.size() - 800);
    const double tol = c.large ? 1e-4 : 1e-9;
    // Interval 1: element 1 alone.
    const auto u = blocks_named(r.gid, "DISPLACEMENTS");
    ASSERT_EQ(u.size(), 2u);
    for (int n : top_of_first(c.three_d))
      EXPECT_NEAR(u[0]->at(n).at(c.three_d ? 2 : 1), 6.0 / E, tol * 6.0 / E) << n;
    expect_shares(r, c.three_d, 6.0, 5.0, E, tol);
  }
}

// Element 2 active and loaded, switched off with its load taken off, and
// switched on again under a further traction:
//   interval 1, both on, q = 6 on both: sigma 6, every top node at 0.003;
//   interval 2, step 2 off, element 2's traction taken off (KBCON 0, its
//   card left out), element 1's card unchanged with load factor 0 (so its
//   6 stays): nothing moves, every node where it was;
//   interval 3, step 2 on again, q2 = 5 on both added (KBCON 1): element 2
//   starts again from zero strain: sigma_1 = 11, sigma_2 = 5, every top node
//   at 0.003 + 5 / 2000 = 0.0055, reactions as above, -16 in all.
// Before the mend the round-off left in the force balance of the nodes only
// element 2 holds moved them by about 1.0E8 in interval 2 (the weakened
// element's stiffness is 1.0E-29 of the model's), and interval 3 could not
// reach the tolerance.
TEST(ConstructionSteps, SwitchedOffAndOnAgain) {
  for (bool three_d : {true, false}) {
    SCOPED_TRACE(three_d ? "3D" : "2D");
    Model m = pair_model(three_d, {1, 2});
    m.intervals.push_back(interval(three_d, {1, 2}, 0, {top(three_d, 1, 6.0), top(three_d, 2, 6.0)}, 1.0));
    m.intervals.push_back(interval(three_d, {1}, 0, {top(three_d, 1, 6.0)}, 0.0));
    m.intervals.push_back(interval(three_d, {1, 2}, 1, {top(three_d, 1, 5.0), top(three_d, 2, 5.0)}, 1.0));
    CaseRun r;
    run_in(r, data_file(m));
    ASSERT_EQ(r.run.status, 0) << r.run.console << r.listing.substr(r.listing.size() - 800);
    const auto u = blocks_named(r.gid, "DISPLACEMENTS");
    ASSERT_EQ(u.size(), 3u);
    const int pull = three_d ? 2 : 1;
    for (const auto& [node, rows] : u[0]->rows) {
      // Every displacement of interval 2 is that of interval 1.
      for (std::size_t d = 0; d < rows[0].size(); ++d)
        EXPECT_NEAR(u[1]->at(node).at(d), rows[0][d], 1e-12) << "node " << node << " freedom " << d + 1;
    }
    std::vector<int> tops = top_of_first(three_d);
    for (int n : top_of_second(three_d)) tops.push_back(n);
    for (int n : tops) {
      EXPECT_NEAR(u[0]->at(n).at(pull), 0.003, 1e-12) << n;
      EXPECT_NEAR(u[2]->at(n).at(pull), 0.0055, 1e-12) << n;
    }
    expect_shares(r, three_d, 6.0, 5.0, kE, 1e-9);
  }
}

// A load taken off leaves nothing behind: run A pulls element 1 by 6 and
// element 2 by 9, then takes element 2's traction off (KBCON 0, its card
// left out; element 1's card unchanged, load factor 0); run B never had
// element 2's traction. Linear elasticity forgets the path: after the
// second interval the displacements and the reactions of A are those of B
// (to round-off), and the reactions add up to the 6 left on element 1.
TEST(ConstructionSteps, ARemovedLoadLeavesNothingBehind) {
  for (bool three_d : {true, false}) {
    SCOPED_TRACE(three_d ? "3D" : "2D");
    CaseRun runs[2];
    for (int k = 0; k < 2; ++k) {
      Model m = pair_model(three_d, {1, 1});
      std::vector<SideLoad> first{top(three_d, 1, 6.0)};
      if (k == 0) first.push_back(top(three_d, 2, 9.0));
      m.intervals.push_back(interval(three_d, {1}, 0, first, 1.0));
      m.intervals.push_back(interval(three_d, {1}, 0, {top(three_d, 1, 6.0)}, 0.0));
      run_in(runs[k], data_file(m));
      ASSERT_EQ(runs[k].run.status, 0) << runs[k].run.console;
    }
    const GidBlock& a = last_block(runs[0].gid, "DISPLACEMENTS");
    const GidBlock& b = last_block(runs[1].gid, "DISPLACEMENTS");
    ASSERT_EQ(a.rows.size(), b.rows.size());
    for (const auto& [node, rows] : b.rows)
      for (std::size_t d = 0; d < rows[0].size(); ++d)
        EXPECT_NEAR(a.at(node).at(d), rows[0][d], 1e-13) << "node " << node << " freedom " << d + 1;
    const auto ra = listing_reactions(runs[0].listing), rb = listing_reactions(runs[1].listing);
    ASSERT_EQ(ra.size(), rb.size());
    double sum = 0.0;
    for (const auto& [node, r] : rb) {
      for (std::size_t d = 0; d < r.size(); ++d) EXPECT_NEAR(ra.at(node).at(d), r[d], 1e-5) << node;
      sum += ra.at(node).at(three_d ? 2 : 1);
    }
    EXPECT_NEAR(sum, -6.0, 1e-5);
  }
}

}  // namespace
}  // namespace tavro::cases
