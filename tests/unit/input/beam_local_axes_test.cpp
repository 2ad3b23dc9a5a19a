/*
 * Checks how beam members get their local axes and Euler angles, and how bad members stop the run.
 * Members builds a small mesh in memory and stores one record per element; LOCVERT then works
 * through every element and leaves a triad per Gauss point in LOCGLOB, which axis() reads back.
 * GEULER turns a triad into angles and back, so it comes after LOCVERT. The remaining tests call
 * the shape functions and LOCAMVI directly, or expect a RunStop with its text in ERRMSG, the
 * console or the listing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "beam_fixture.h"
#include "input/beam/local_axes.h"
#include "setup/beam_database.h"
#include "setup/first_allocation.h"

namespace tavro {
namespace {

constexpr double c = 6.123233995736766e-17;  // cos(pi/2)

// Beam elements of 2 or 3 nodes, one record each, with one or two Gauss
// points, over the given nodes.
struct Members : test::BeamFiles {
  // The section file is left empty because the mesh is written straight into the arrays. The
  // counts are set before OTABR_B3D and ALOKA_B3D, and the arrays are filled after them. Nodes are
  // numbered from 1 in the order of `coord`, with the identity as renumbering.
  Members(const std::vector<std::array<double, 3>>& coord, const std::vector<std::vector<int>>& els,
          int ngaus = 1)
      : test::BeamFiles("") {
    Control& C = A.C;
    C.NPOIN = static_cast<int>(coord.size());
    C.NELEM = static_cast<int>(els.size());
    C.NSECC = 1, C.MTRAP = 1;
    OTABR_B3D(A);
    ALOKA_B3D(A);
    for (int i = 1; i <= C.NPOIN; ++i) {
      A.M.LPNTN(i) = A.M.LPNINV(i) = i;
      for (int k = 1; k <= 3; ++k) A.M.COORD(i, k) = coord[i - 1][k - 1];
    }
    for (int e = 1; e <= C.NELEM; ++e) {
      const auto& nodes = els[e - 1];
      // The work array is shared by all elements, so it is cleared first: a two-node element would
      // otherwise keep the third node of the one before it.
      A.E.LNODS.fill(0);
      for (std::size_t k = 0; k < nodes.size(); ++k) A.E.LNODS(static_cast<long>(k) + 1) = nodes[k];
      A.E.VAREL(2) = 1, A.E.VAREL(3) = static_cast<double>(nodes.size());
      A.E.VAREL(4) = ngaus, A.E.VAREL(5) = 1;
      BASE5I_B3D(A, e);
    }
  }
  // Axis j is the column of LOCGLOB over its third index, taken at the first position of the last
  // index.
  Vec3 axis(int e, int g, int j) {
    const auto& L = A.BM.LOCGLOB;
    return {L(e, g, 1, j, 1), L(e, g, 2, j, 1), L(e, g, 3, j, 1)};
  }
};

void expect_vec(const Vec3& got, const Vec3& want, double tol = 1e-8) {
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], tol) << "component " << k + 1;
}

struct AxesCase {
  const char* what;
  std::array<double, 3> from, to;
  Vec3 x, y, z;
  // Theta is the arccosine of the third component of z: for (1,1,1) that is 2 / sqrt(6) = 0.8165,
  // hence 0.61547971. Horizontal members have theta and phi 0, and psi alone carries their turn.
  std::array<double, 3> angles;  // phi, theta, psi in radians
};

TEST(LocalAxes, TriadsAndEulerAnglesOfStraightMembers) {
  const double r = std::sqrt(0.5), s = 1.0 / std::sqrt(6.0), pi = std::numbers::pi;
  const AxesCase cases[] = {
      {"along +X", {0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 1, c}, {0, -c, 1}, {0, 0, 0}},
      {"along +Y", {0, 0, 0}, {0, 1, 0}, {0, 1, 0}, {-1, 0, c}, {c, 0, 1}, {0, 0, -pi / 2}},
      {"along -X", {0, 0, 0}, {-1, 0, 0}, {-1, 0, 0}, {0, -1, c}, {0, c, 1}, {0, 0, pi}},
      {"along (1,1,1)", {0, 0, 0}, {1, 1, 1}, {1 / std::sqrt(3.0), 1 / std::sqrt(3.0), 1 / std::sqrt(3.0)},
       {-r, r, c}, {-s, -s, 2 * s}, {1.57079633, 0.61547971, 3.92699082}},
      {"vertical up", {0, 0, 0}, {0, 0, 1}, {0, 0, 1}, {c, -1, 0}, {1, c, 0}, {pi / 2, pi / 2, pi / 2}},
      {"vertical down", {0, 0, 0}, {0, 0, -1}, {0, 0, -1}, {c, 1, 0}, {1, -c, 0},
       {-pi / 2, pi / 2, pi / 2}},
      // Mirror images through the Z axis are not vertical: this member gets
      // the triad of an ordinary sloping member.
      {"(1,0,0) to (-1,0,5)", {1, 0, 0}, {-1, 0, 5}, {-2 / std::sqrt(29.0), 0, 5 / std::sqrt(29.0)},
       {0, -1, c}, {5 / std::sqrt(29.0), 0, 2 / std::sqrt(29.0)}, {pi / 2, std::acos(2 / std::sqrt(29.0)), pi / 2}},
  };
  for (const AxesCase& k : cases) {
    SCOPED_TRACE(k.what);
    Members m({k.from, k.to}, {{1, 2}});
    LOCVERT(m.A, 1);
    expect_vec(m.axis(1, 1, 1), k.x);
    expect_vec(m.axis(1, 1, 2), k.y);
    expect_vec(m.axis(1, 1, 3), k.z);
    // The triad is right-handed and orthonormal.
    const Vec3 x = m.axis(1, 1, 1), y = m.axis(1, 1, 2), z = m.axis(1, 1, 3);
    EXPECT_NEAR(x[0] * y[0] + x[1] * y[1] + x[2] * y[2], 0.0, 1e-15);
    EXPECT_NEAR(x[1] * y[2] - x[2] * y[1], z[0], 1e-15);
    std::array<double, 9> rtriad;
    std::array<double, 3> eang;
    // LOCVERT leaves IELEM one past the last element, so it is put back to 1 before GEULER.
    m.A.C.IELEM = 1;
    GEULER(m.A, 1, rtriad, eang, 1, 1);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(eang[i], k.angles[i], 1e-8) << "angle " << i + 1;
    // Rebuilding the matrix from the angles gives the triad back.
    std::array<double, 9> back;
    // The flag 1 above returns radians, while the rebuilding call with flag 0 takes degrees.
    std::array<double, 3> deg{eang[0] * 180 / pi, eang[1] * 180 / pi, eang[2] * 180 / pi};
    GEULER(m.A, 1, back, deg, 0, 1);
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(back[i], rtriad[i], 1e-12);
  }
}

TEST(LocalAxes, ExactDigitsOfTheHorizontalMember) {
  Members m({{0, 0, 0}, {1, 0, 0}}, {{1, 2}});
  LOCVERT(m.A, 1);
  const Vec3 y = m.axis(1, 1, 2), z = m.axis(1, 1, 3);
  EXPECT_EQ(y[2], c);
  // EXPECT_EQ holds -0 and 0 equal, so the sign has to be tested by its bit.
  EXPECT_TRUE(std::signbit(y[0]));  // -0
  EXPECT_EQ(z[1], -c);
  for (int n = 2; n <= 3; ++n) EXPECT_EQ(m.A.BM.LOCGLOB(1, 1, 3, 2, n), c);
  const std::string listing = m.listing();
  EXPECT_NE(listing.find(" --------------- LOCAL AXES ---------------\n \n IELEM :            1 IGAUS :            1\n"),
            std::string::npos)
      << listing;
  EXPECT_NE(listing.find(" LOCX: "), std::string::npos);
}

TEST(LocalAxes, MemberThroughTheOriginTurnsAsAnyOther) {
  // (-1,-1,0)-(1,1,0) and the same member moved off the origin.
  Members m({{-1, -1, 0}, {1, 1, 0}, {4, 4, 2}, {6, 6, 2}}, {{1, 2}, {3, 4}});
  // One call serves both elements. The second is the first shifted by (5,5,2), so both run along
  // (2,2,0) and must agree.
  LOCVERT(m.A, 1);
  for (int j = 1; j <= 3; ++j) expect_vec(m.axis(1, 1, j), m.axis(2, 1, j), 1e-15);
  expect_vec(m.axis(1, 1, 2), {-std::sqrt(0.5), std::sqrt(0.5), c});
}

TEST(LocalAxes, CurvedAndStraightThreeNodeMembers) {
  // A straight 3-node member: the same triad at both points.
  Members m({{0, 0, 0}, {1, 1, 0}, {2, 2, 0}}, {{1, 2, 3}}, 2);
  LOCVERT(m.A, 1);
  for (int j = 1; j <= 3; ++j) expect_vec(m.axis(1, 1, j), m.axis(1, 2, j), 1e-15);
  EXPECT_EQ(m.A.C.IELEM, 2);
  // The quadratic tangent at S: (2S - 1)/2 x1 - 2S x2 + (2S + 1)/2 x3.
  Vec3 shape, deriv;
  // At S = 0.5 the first shape function is S(S - 1)/2 = -0.125, the middle one 1 - S^2 = 0.75 with
  // slope -2S = -1.
  LOCFR1D(3, 0.5, shape, deriv);
  EXPECT_EQ(shape[0], -0.125);
  EXPECT_EQ(shape[1], 0.75);
  EXPECT_EQ(deriv[1], -1.0);
}

TEST(LocalAxes, ZeroLengthAndNodeCountStop) {
  Members zero({{1, 1, 1}, {1, 1, 1}}, {{1, 2}});
  const RunStop s = test::stop_of([&] { LOCVERT(zero.A, 1); });
  EXPECT_TRUE(s.reported);
  EXPECT_NE(zero.A.C.ERRMSG.find("ELEMENTO DE LONGITUD NULA"), std::string::npos);

  Members four({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, {{1, 2, 3}});
  four.A.C.MNODE = 3;
  // The count is overwritten in the stored record, after the element was entered with three nodes;
  // the message therefore reports 4 nodes but lists 1 2 3.
  four.A.BM.BASE5(four.A.BM.L.LERLOADB + 3, 1) = 4;  // four nodes
  const RunStop t = test::stop_of([&] { LOCVERT(four.A, 1); });
  EXPECT_EQ(t.status, 1);
  EXPECT_TRUE(t.reported);
  // One console line: the block's text, the node count and the element.
  const std::string console = test::console_text(four.console);
  EXPECT_NE(console.find("tavro: STOP IN SUBROUTINE : ........... VERTIC -- "
                         "INCORRECT NUMBER OF NODES :            4 -- ELEMENTO 1: NODOS 1 2 3\n"),
            std::string::npos)
      << console;
}

TEST(LocalAxes, DegenerateTangentStopsWithElementAndMode) {
  Members m({{0, 0, 0}, {1, 0, 0}}, {{1, 2}});
  // No LOCVERT runs here to set the current element, so the test sets the one the error numbers
  // report.
  m.A.C.IELEM = 1;
  Triad axes;
  const RunStop s = test::stop_of([&] { LOCAMVI(m.A, {0, 0, 1}, 0.0, 1, axes); });
  EXPECT_TRUE(s.reported);
  EXPECT_NE(m.listing().find(test::error_numbers(1.0, 1.0)), std::string::npos);
}

}  // namespace
}  // namespace tavro
