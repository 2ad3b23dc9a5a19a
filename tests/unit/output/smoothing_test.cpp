// Nodal smoothing: plain averaging of one-point tetrahedra, local projection
// of line and plane elements (fields the projection reproduces exactly),
// the lumped formula, and the stops.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "core/fixed.h"
#include "core/stop.h"
#include "output/smoothing.h"
#include "output_fixture.h"

namespace tavro {
namespace {

using test::OutputModel;

using Table = std::array<double, 9 * 4>;  // TENSG(9, 4)

TEST(Smoothing, TetrahedronAveraging) {
  OutputModel m(Family::Solid3D, "MEC3D", 5, 1);
  m.element(1, 6, 1, {2, 3, 4, 5});
  m.finish();
  m.A.C.ISMOO = 1;
  m.A.C.IELEM = 1;
  std::array<double, 4 * 6> g{};
  Mat TENSG(g, 4, 6, "TENSG");
  for (int c = 1; c <= 6; ++c) TENSG(1, c) = 10.0 * c;
  SMOOTH_V3D(m.A, TENSG, 3);
  SMOOTH_V3D(m.A, TENSG, 7);  // accepted, nothing added
  const OutputState& O = m.A.OUT;
  for (int n = 1; n <= 5; ++n) {
    EXPECT_EQ(O.IDIV(n, 1), n == 1 ? 0.0 : 1.0);
    for (int c = 1; c <= 6; ++c) EXPECT_EQ(O.TENSN(n, c, 1), n == 1 ? 0.0 : 10.0 * c);
  }
  EXPECT_THROW(SMOOTH_V3D(m.A, TENSG, 5), RunStop);
  EXPECT_EQ(m.A.C.ERRMSG, pad("  >>>> THIS SMOOTHING IS ONLY FOR 3 OR 4 NODES ELEMENTS", 64));
}

TEST(Smoothing, PlaneStops) {
  OutputModel m(Family::Solid2D, "MEC2D", 4, 1);
  m.element(1, 4, 2, {1, 2, 3, 4});
  m.finish();
  Table t{};
  Mat TENSG(t, 9, 4, "TENSG");
  m.A.C.IELEM = 1;
  m.A.C.ISMOO = 1;
  SMOOTH_V2D(m.A, TENSG, 9);  // nothing to do for 3- and 4-node elements
  EXPECT_EQ(m.A.OUT.IDIV(1, 1), 0.0);
  EXPECT_THROW(SMOOTH_V2D(m.A, TENSG, 11), RunStop);
  OutputModel r(Family::Solid2D, "MEC2D", 4, 1);
  r.element(1, 4, 2, {1, 2, 3, 4});
  r.A.DB.VBAS5.set(1, r.A.L.LERLOAD + 5, 5);  // a Radau rule
  r.finish();
  r.A.C.IELEM = 1;
  r.A.C.ISMOO = 2;
  EXPECT_THROW(SMOOTH_V2D(r.A, TENSG, 9), RunStop);
  EXPECT_EQ(r.A.C.ERRMSG, pad("  >>>> DO NOT USE LOCAL SMOOTHING WITH RADAU OR COWPER", 64));
}

// A three-node bar of length 4 along x: a constant field comes back at every
// node by both projections; the line mark and the count give 2.
TEST(Smoothing, LineElementConstantField) {
  for (int ismoo : {2, 3}) {
    OutputModel m(Family::Solid2D, "MEC2D", 3, 1);
    for (int n = 1; n <= 3; ++n) m.coord(n, {2.0 * (n - 1), 0.0});
    m.element(1, 1, 3, {1, 2, 3});
    m.finish();
    m.A.C.IELEM = 1;
    m.A.C.ISMOO = ismoo;
    m.A.C.KGAUS = 10;
    Table t{};
    Mat TENSG(t, 9, 4, "TENSG");
    for (int g = 1; g <= 3; ++g)
      for (int c = 1; c <= 3; ++c) TENSG(g, c) = 5.0 * c;
    SMOOTH_V2D(m.A, TENSG, 11);
    EXPECT_EQ(m.A.C.KGAUS, 13);
    for (int n = 1; n <= 3; ++n) {
      EXPECT_EQ(m.A.OUT.IDIV(n, 1), 2.0);
      for (int c = 1; c <= 3; ++c) EXPECT_NEAR(m.A.OUT.TENSN(n, c, 1), 5.0 * c, 1e-12) << ismoo;
    }
  }
}

// Lumped projection of a two-node bar: node value = sum N_i s_g dV_g / sum N_i dV_g.
TEST(Smoothing, LumpedFormula) {
  OutputModel m(Family::Solid2D, "MEC2D", 2, 1);
  m.coord(1, {0.0, 0.0});
  m.coord(2, {0.0, 3.0});
  m.element(1, 2, 2, {1, 2});
  m.finish();
  m.A.C.IELEM = 1;
  m.A.C.ISMOO = 3;
  Table t{};
  Mat TENSG(t, 9, 4, "TENSG");
  TENSG(1, 1) = 2.0;
  TENSG(2, 1) = 8.0;
  SMOOTH_V2D(m.A, TENSG, 12);
  const double r = 1.0 / std::sqrt(3.0);
  const double n1[2] = {(1 + r) / 2, (1 - r) / 2};  // node 1 at the two points
  const double dv = 1.5;                            // half the length, weight 1
  const double node1 = (n1[0] * 2 + n1[1] * 8) * dv / ((n1[0] + n1[1]) * dv);
  const double node2 = (n1[1] * 2 + n1[0] * 8) * dv / ((n1[0] + n1[1]) * dv);
  EXPECT_NEAR(m.A.OUT.TENSN(1, 1, 1), node1, 1e-12);
  EXPECT_NEAR(m.A.OUT.TENSN(2, 1, 1), node2, 1e-12);
}

// Consistent projection of plane elements reproduces a linear field at the
// nodes: a 4-node quadrilateral directly, an 8-node one through its corners
// and the means of the mid-side nodes.
TEST(Smoothing, PlaneElementsReproduceLinearField) {
  for (int nnode : {4, 8}) {
    OutputModel m(Family::Solid2D, "MEC2D", nnode, 1);
    const double corner[4][2] = {{0, 0}, {3, 0}, {3, 2}, {0, 2}};
    std::vector<std::array<double, 2>> x;
    for (int k = 0; k < 4; ++k) {
      x.push_back({corner[k][0], corner[k][1]});
      if (nnode == 8) {
        const int j = (k + 1) % 4;
        x.push_back({(corner[k][0] + corner[j][0]) / 2, (corner[k][1] + corner[j][1]) / 2});
      }
    }
    for (int n = 1; n <= nnode; ++n) m.coord(n, {x[static_cast<std::size_t>(n - 1)][0], x[static_cast<std::size_t>(n - 1)][1]});
    if (nnode == 4)
      m.element(1, 4, 2, {1, 2, 3, 4});
    else
      m.element(1, 4, 2, {1, 2, 3, 4, 5, 6, 7, 8});
    m.finish();
    m.A.C.IELEM = 1;
    m.A.C.ISMOO = 2;
    // The field 1 + x + 2y at the points (I, J) of the 2 x 2 rule: first
    // natural coordinate POSGP(I) along x, second POSGP(J) along y.
    const double p[2] = {-1.0 / std::sqrt(3.0), 1.0 / std::sqrt(3.0)};
    Table t{};
    Mat TENSG(t, 9, 4, "TENSG");
    int g = 0;
    for (int I = 0; I < 2; ++I)
      for (int J = 0; J < 2; ++J) {
        const double xg = 1.5 * (1 + p[I]), yg = 1.0 + p[J];
        TENSG(++g, 1) = 1 + xg + 2 * yg;
      }
    SMOOTH_V2D(m.A, TENSG, 9);
    EXPECT_EQ(m.A.C.NNODE, nnode);
    for (int n = 1; n <= nnode; ++n) {
      const auto& c = x[static_cast<std::size_t>(n - 1)];
      EXPECT_NEAR(m.A.OUT.TENSN(n, 1, 1), 1 + c[0] + 2 * c[1], 1e-12) << nnode << " " << n;
      EXPECT_EQ(m.A.OUT.IDIV(n, 1), 1.0);
    }
  }
}

}  // namespace
}  // namespace tavro
