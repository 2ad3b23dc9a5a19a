/*
 * Checks the reference loads and areas computed for three-node shell elements against values
 * worked by hand. A test describes a small mesh and its load cards, runs the shell setup on the
 * resulting file and compares the element records with tolerances near rounding. The four load
 * switches are set one at a time, so a wrong value points to a single kind of load. Element
 * records carry no element index and must be loaded before they are read.
 */
#include "input/model/shell_loads.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "setup/element_records.h"
#include "shell_model.h"

namespace tavro {
namespace {

using test::ShellModel;
using test::ShellRun;
using Point = std::array<double, 3>;

ShellModel triangles(const std::vector<Point>& nodes, const std::vector<std::array<int, 3>>& tri,
                     const std::string& switches, const std::string& loads) {
  ShellModel m;
  m.nodes = nodes;
  m.elements = tri;
  m.switches = switches;
  m.loads = loads;
  return m;
}

// Entry k (1..6) of node position p of element e's reference loads.
double load(Analysis& A, int e, int p, int k) {
  // Loads the record of element e first; RLOAD would otherwise hold whichever element was loaded
  // last.
  BASE5O_SH(A, e);
  // Six freedoms per node: position 2, entry 5 is row 6 x 1 + 5 = 11.
  return A.E.RLOAD(6 * (p - 1) + k, 1);
}

TEST(ShellLoads, ElementAreasAndSignedProjectedAreas) {
  ShellModel m = triangles({{0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 1}},
                           {{1, 2, 3}, {1, 3, 2}, {1, 4, 5}, {1, 4, 6}}, "1 0 0 0", "6\n0 0 0 0 0 0\n");
  ShellRun r(m.file(), test::shell_setup);
  ASSERT_EQ(r.status, 0) << r.listing();
  struct Case {
    int element;
    double area, ax, ay, az;
  };
  // Swapping two nodes flips az. ay is counted from x towards z, opposite to the normal's y
  // component: element 3 has its normal along -y, yet ay is +0.5.
  const Case cases[] = {{1, 1.0, 0, 0, 1},
                        {2, 1.0, 0, 0, -1},
                        {3, 0.5, 0, 0.5, 0},
                        {4, std::sqrt(2.0) / 2, 0, 0.5, 0.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.element);
    BASE5O_SH(r.A, c.element);
    EXPECT_NEAR(r.A.E.VAREL(1), c.area, 1e-15);
    // Start values no case expects, so an output left unwritten fails.
    double ax = 9, ay = 9, az = 9;
    EVALPROYECTEDAREA(r.A, c.element, ax, ay, az);
    EXPECT_NEAR(ax, c.ax, 1e-15);
    EXPECT_NEAR(ay, c.ay, 1e-15);
    EXPECT_NEAR(az, c.az, 1e-15);
  }
}

TEST(ShellLoads, GravityIsTheLayerWeightSharedByTheThreeNodes) {
  struct Case {
    double phi, theta, psi;
    Point direction;
  };
  // theta = 90 swings the pull from -z to -y, and psi = 90 then takes it to -x; phi alone leaves
  // it vertical.
  const Case cases[] = {{0, 0, 0, {0, 0, -1}}, {0, 90, 0, {0, -1, 0}}, {0, 90, 90, {-1, 0, 0}},
                        {30, 0, 0, {0, 0, -1}}};
  for (const Case& c : cases) {
    ShellModel m = triangles({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}, {{1, 2, 3}}, "0 1 0 0",
                             std::to_string(c.phi) + " " + std::to_string(c.theta) + " " +
                                 std::to_string(c.psi) + " 9.81\n1 1\n");
    m.materials = test::shell_material(1, 1000, 0.3, 2500);
    ShellRun r(m.file(), test::shell_setup);
    ASSERT_EQ(r.status, 0) << r.listing();
    // 1635 is a third of 9.81 x 2500 x area 2 x thickness 0.1; the rotational entries stay zero.
    for (int p = 1; p <= 3; ++p)
      for (int k = 1; k <= 6; ++k)
        EXPECT_NEAR(load(r.A, 1, p, k), k <= 3 ? 1635.0 * c.direction[k - 1] : 0.0, 1e-10);
  }
}

TEST(ShellLoads, EdgeLoadsGiveHalfTheResultantToEachEnd) {
  // Node 2 appears first at position 2 of element 1; node 1 at position 1.
  ShellModel m = triangles({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {2, 2, 0}}, {{1, 2, 3}, {2, 4, 3}},
                           "0 0 1 0", "1\n1 2\n0 0 -10 0 1 0\n");
  ShellRun r(m.file(), test::shell_setup);
  ASSERT_EQ(r.status, 0) << r.listing();
  // The edge is 2 long, so -10 per length gives -20, or -10 at each end.
  EXPECT_NEAR(load(r.A, 1, 1, 3), -10.0, 1e-14);
  EXPECT_NEAR(load(r.A, 1, 2, 3), -10.0, 1e-14);
  EXPECT_NEAR(load(r.A, 1, 2, 5), 1.0, 1e-14);
  // Element 2 also holds node 2, at position 1; zero here shows the shared node is not loaded
  // twice.
  EXPECT_EQ(load(r.A, 2, 1, 3), 0.0);
}

TEST(ShellLoads, FaceLoadsInGlobalOrLocalAxesPerAreaOrProjectedArea) {
  // Element 1 counter-clockwise and element 2 clockwise seen from +z, each
  // of area 0.5; element 3 tilted.
  const std::vector<Point> nodes{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  struct Case {
    std::string entries;
    int element;
    Point expected;
  };
  // Global load on area 0.5: -3 x 0.5 / 3 = -0.5 per node. With the third entry 1 the signed
  // projected area is used, so clockwise element 2 gets +0.5.
  const Case cases[] = {
      {"1 0 0\n0 0 -3\n", 1, {0, 0, -0.5}},  {"1 0 1\n0 0 -3\n", 1, {0, 0, -0.5}},
      {"2 0 1\n0 0 -3\n", 2, {0, 0, 0.5}},   {"1 2 0\n0 0 -3\n", 1, {0, 0, 0}},
      // Local axes: -3 along the normal (1, 1, 1)/sqrt 3 of an element of
      // area sqrt 3 / 2: a third of -3 x area x normal per node.
      {"3 1 0\n0 0 -3\n", 3, {-0.5, -0.5, -0.5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entries);
    ShellModel m = triangles(nodes, {{1, 2, 3}, {1, 3, 2}, {2, 3, 4}}, "0 0 0 1", "1\n" + c.entries);
    ShellRun r(m.file(), test::shell_setup);
    ASSERT_EQ(r.status, 0) << r.listing();
    for (int p = 1; p <= 3; ++p)
      for (int k = 1; k <= 3; ++k) EXPECT_NEAR(load(r.A, c.element, p, k), c.expected[k - 1], 1e-14);
  }
}

}  // namespace
}  // namespace tavro
