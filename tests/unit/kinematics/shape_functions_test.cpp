/*
 * Checks the shape function routines SFR1D, SFR2D and SFR3D and the BrickShapeTable that stands in
 * front of the solid one. The general tests run each element of the kinds table through eval,
 * which sets the node count and leaves values and natural derivatives in the fixture's SHAPEN and
 * DERIV. Since each evaluation overwrites those arrays, results needed later are copied out first.
 * The remaining tests pin single values, which entries a routine clears or leaves alone, agreement
 * of the table with the direct routine, and the stop for an unsupported node count.
 */
#include "kinematics/shape_functions.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "core/stop.h"
#include "stop_of.h"
#include "kin_fixture.h"

namespace tavro {
namespace {

using test::KinFixture;
using P3 = std::array<double, 3>;

// One element type: dim selects the routine and nnode the functions within it. The nodes must be
// listed in the routine's own numbering, since position m is compared with SHAPEN(m + 1). Quad8,
// for example, runs round the edge with corners and mid-sides alternating, and quad9 adds the
// centre last.
struct Kind {
  const char* name;
  int dim;
  int nnode;
  std::vector<P3> nodes;  // natural coordinates (xi, eta, zeta)
};

const std::vector<Kind>& kinds() {
  static const std::vector<Kind> k = {
      {"line2", 1, 2, {{-1, 0, 0}, {1, 0, 0}}},
      {"line3", 1, 3, {{-1, 0, 0}, {0, 0, 0}, {1, 0, 0}}},
      {"tri3", 2, 3, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}},
      {"tri6", 2, 6, {{0, 0, 0}, {0.5, 0, 0}, {1, 0, 0}, {0.5, 0.5, 0}, {0, 1, 0}, {0, 0.5, 0}}},
      {"quad4", 2, 4, {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}}},
      {"quad8", 2, 8,
       {{-1, -1, 0}, {0, -1, 0}, {1, -1, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {-1, 1, 0}, {-1, 0, 0}}},
      {"quad9", 2, 9,
       {{-1, -1, 0}, {0, -1, 0}, {1, -1, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {-1, 1, 0}, {-1, 0, 0},
        {0, 0, 0}}},
      {"tet4", 3, 4, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
      {"hex8", 3, 8,
       {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}, {-1, -1, 1}, {1, -1, 1}, {1, 1, 1},
        {-1, 1, 1}}},
  };
  return k;
}

// Evaluates the routine of the element's dimension at natural point p.
void eval(KinFixture& f, const Kind& k, const P3& p) {
  // Set before the call, as the routines choose their functions from NNODE and take only the point
  // as argument.
  f.A.C.NNODE = k.nnode;
  if (k.dim == 1) SFR1D(f.A, p[0]);
  if (k.dim == 2) SFR2D(f.A, p[1], p[0]);  // second coordinate first
  if (k.dim == 3) SFR3D(f.A, p[0], p[1], p[2]);
}

// All three coordinates are given, and elements of lower dimension ignore the rest. The first
// three points lie in the unit simplex, with sums 0.66, 0.83 and 0.86; the last two have negative
// coordinates and serve only lines, quadrilaterals and bricks.
const std::vector<P3> kSamples = {{0.21, 0.13, 0.32}, {0.05, 0.61, 0.17}, {0.33, 0.33, 0.2},
                                  {-0.7, 0.4, -0.3}, {0.9, -0.85, 0.6}};

// Triangles and tetrahedra need non-negative coordinates with a sum of at most 1. The dimension is
// tested along with the node count because three nodes can also mean a line. For the other shapes
// every sample is accepted, all being within -1 to 1.
bool inside(const Kind& k, const P3& p) {
  const bool simplex = (k.dim == 2 && (k.nnode == 3 || k.nnode == 6)) || (k.dim == 3 && k.nnode == 4);
  if (!simplex) return true;
  double s = 0;
  for (int d = 0; d < k.dim; ++d) {
    if (p[d] < 0) return false;
    s += p[d];
  }
  return s <= 1.0;
}

// The functions must add up to 1 everywhere so that a constant field is reproduced;
// differentiating that sum gives zero for each row of DERIV.
TEST(ShapeFunctions, PartitionOfUnityAndDerivativesSumToZero) {
  for (const Kind& k : kinds()) {
    KinFixture f(3, 9);
    for (const P3& p : kSamples) {
      if (!inside(k, p)) continue;
      eval(f, k, p);
      double sum = 0;
      for (int n = 1; n <= k.nnode; ++n) sum += f.SHAPEN(n);
      EXPECT_NEAR(sum, 1.0, 1e-14) << k.name;
      for (int d = 1; d <= k.dim; ++d) {
        double ds = 0;
        for (int n = 1; n <= k.nnode; ++n) ds += f.DERIV(d, n);
        EXPECT_NEAR(ds, 0.0, 1e-14) << k.name << " row " << d;
      }
    }
  }
}

// Also fixes the node numbering: two exchanged nodes would still pass the sum test but fail here.
TEST(ShapeFunctions, EachFunctionIsOneAtItsNodeAndZeroAtTheOthers) {
  for (const Kind& k : kinds()) {
    KinFixture f(3, 9);
    for (int m = 0; m < k.nnode; ++m) {
      eval(f, k, k.nodes[m]);
      for (int n = 1; n <= k.nnode; ++n)
        EXPECT_NEAR(f.SHAPEN(n), n == m + 1 ? 1.0 : 0.0, 1e-15) << k.name << " node " << m + 1;
    }
  }
}

// Derivatives against central differences of the functions themselves.
TEST(ShapeFunctions, DerivativesMatchDifferenceQuotients) {
  // Small enough that the truncation error, of order h squared or 1e-10, stays under the
  // tolerance, and large enough that rounding divided by h, about 1e-11, does too.
  const double h = 1e-5;
  for (const Kind& k : kinds()) {
    KinFixture f(3, 9);
    for (const P3& p : kSamples) {
      if (!inside(k, p)) continue;
      eval(f, k, p);
      // Copied because the evaluations at the shifted points below overwrite DERIV. Column 0 is
      // unused, so that nodes keep their numbers from 1.
      std::vector<std::vector<double>> d(3, std::vector<double>(k.nnode + 1));
      for (int r = 1; r <= k.dim; ++r)
        for (int n = 1; n <= k.nnode; ++n) d[r - 1][n] = f.DERIV(r, n);
      for (int r = 0; r < k.dim; ++r) {
        // Only direction r moves. DERIV row r + 1 must belong to that same coordinate, so the
        // check also catches exchanged rows in the plane routine, whose arguments are in reverse
        // order.
        P3 pp = p, pm = p;
        pp[r] += h;
        pm[r] -= h;
        std::vector<double> np(k.nnode + 1), nm(k.nnode + 1);
        eval(f, k, pp);
        for (int n = 1; n <= k.nnode; ++n) np[n] = f.SHAPEN(n);
        eval(f, k, pm);
        for (int n = 1; n <= k.nnode; ++n) nm[n] = f.SHAPEN(n);
        for (int n = 1; n <= k.nnode; ++n)
          EXPECT_NEAR(d[r][n], (np[n] - nm[n]) / (2 * h), 1e-8)
              << k.name << " node " << n << " direction " << r + 1;
      }
    }
  }
}

// With s = 0.6 and t = 0.2 the triangle gives 1 - s - t = 0.2, s = 0.6 and t = 0.2. Exchanged
// arguments would swap the values at nodes 2 and 3.
TEST(ShapeFunctions, PlaneRoutineTakesTheSecondCoordinateFirst) {
  KinFixture f(2, 8);
  f.A.C.NNODE = 3;
  SFR2D(f.A, 0.2, 0.6);  // t = 0.2, s = 0.6
  EXPECT_DOUBLE_EQ(f.SHAPEN(1), 0.2);
  EXPECT_DOUBLE_EQ(f.SHAPEN(2), 0.6);
  EXPECT_DOUBLE_EQ(f.SHAPEN(3), 0.2);
  SFR2D(f.A, 0.0, 1.0);  // the node at s = 1 is node 2
  EXPECT_EQ(f.SHAPEN(2), 1.0);
  EXPECT_EQ(f.SHAPEN(3), 0.0);
}

// The arrays start at 7 so that a cleared entry can be told from an untouched one. With 4 nodes,
// entries 5 to 8 must come back zero, while the third row of DERIV, which a plane element does not
// use, keeps its 7.
TEST(ShapeFunctions, PlaneRoutineClearsUpToMnodeAndLeavesRowThree) {
  KinFixture f(3, 8);
  f.SHAPEN.fill(7.0);
  f.DERIV.fill(7.0);
  f.A.C.NNODE = 4;
  SFR2D(f.A, 0.3, -0.4);
  for (int n = 5; n <= 8; ++n) {
    EXPECT_EQ(f.SHAPEN(n), 0.0);
    EXPECT_EQ(f.DERIV(1, n), 0.0);
    EXPECT_EQ(f.DERIV(2, n), 0.0);
  }
  for (int n = 1; n <= 8; ++n) EXPECT_EQ(f.DERIV(3, n), 7.0);
  // Node counts with no plane element do not stop here: the routine returns with everything
  // cleared, including the values left by the 4-node call before.
  for (int nnode : {5, 7}) {
    f.A.C.NNODE = nnode;
    SFR2D(f.A, 0.3, -0.4);
    for (int n = 1; n <= 8; ++n) {
      EXPECT_EQ(f.SHAPEN(n), 0.0);
      EXPECT_EQ(f.DERIV(1, n), 0.0);
      EXPECT_EQ(f.DERIV(2, n), 0.0);
    }
  }
}

TEST(ShapeFunctions, SerendipityAndLagrangeCentreValues) {
  KinFixture f(2, 9);
  f.A.C.NNODE = 8;
  SFR2D(f.A, 0.0, 0.0);
  // Odd nodes are corners and even ones mid-sides: four times -0.25 plus four times 0.5 is 1.
  for (int n = 1; n <= 8; ++n) EXPECT_DOUBLE_EQ(f.SHAPEN(n), n % 2 ? -0.25 : 0.5);
  f.A.C.NNODE = 9;
  SFR2D(f.A, 0.0, 0.0);
  EXPECT_EQ(f.SHAPEN(9), 1.0);
  EXPECT_EQ(f.DERIV(1, 9), 0.0);
  EXPECT_EQ(f.DERIV(2, 9), 0.0);
}

// At 0.3 the 2-node values are (1 - 0.3) / 2 = 0.35 and 0.65. The 3-node values are 0.3 * (0.3 -
// 1) / 2 = -0.105, 1 - 0.09 = 0.91 and 0.3 * 1.3 / 2 = 0.195. Unlike the plane routine, this one
// writes only the element's own entries, so the 9s beyond them survive and a caller must not read
// past NNODE.
TEST(ShapeFunctions, LineValuesAndUntouchedEntries) {
  KinFixture f(2, 4);
  f.SHAPEN.fill(9.0);
  f.DERIV.fill(9.0);
  f.A.C.NNODE = 2;
  SFR1D(f.A, 0.3);
  EXPECT_DOUBLE_EQ(f.SHAPEN(1), 0.35);
  EXPECT_DOUBLE_EQ(f.SHAPEN(2), 0.65);
  EXPECT_EQ(f.DERIV(1, 1), -0.5);
  EXPECT_EQ(f.DERIV(1, 2), 0.5);
  EXPECT_EQ(f.SHAPEN(3), 9.0);
  EXPECT_EQ(f.DERIV(2, 1), 9.0);
  f.A.C.NNODE = 3;
  SFR1D(f.A, 0.3);
  EXPECT_NEAR(f.SHAPEN(1), -0.105, 1e-15);
  EXPECT_NEAR(f.SHAPEN(2), 0.91, 1e-15);
  EXPECT_NEAR(f.SHAPEN(3), 0.195, 1e-15);
  EXPECT_NEAR(f.DERIV(1, 1), -0.2, 1e-15);
  EXPECT_NEAR(f.DERIV(1, 2), -0.6, 1e-15);
  EXPECT_NEAR(f.DERIV(1, 3), 0.8, 1e-15);
  EXPECT_EQ(f.SHAPEN(4), 9.0);
  f.A.C.NNODE = 1;  // any other count is a 3-node line
  SFR1D(f.A, 0.5);
  EXPECT_DOUBLE_EQ(f.SHAPEN(1), -0.125);
  EXPECT_DOUBLE_EQ(f.SHAPEN(2), 0.75);
  EXPECT_DOUBLE_EQ(f.SHAPEN(3), 0.375);
}

// The first tetrahedron function is 1 - 0.2 - 0.3 - 0.1 = 0.4 and the others are the coordinates
// themselves. At the brick's centre each function is 1/8, and the derivatives are -1/8 or +1/8
// according to the side on which the node lies.
TEST(ShapeFunctions, SolidValuesClearTheWholeArrays) {
  KinFixture f(3, 20, Family::Solid3D);
  f.SHAPEN.fill(5.0);
  f.DERIV.fill(5.0);
  f.A.C.NNODE = 4;
  SFR3D(f.A, 0.2, 0.3, 0.1);
  const double want[4] = {0.4, 0.2, 0.3, 0.1};
  for (int n = 1; n <= 4; ++n) EXPECT_NEAR(f.SHAPEN(n), want[n - 1], 1e-15);
  for (int n = 5; n <= 20; ++n) {
    EXPECT_EQ(f.SHAPEN(n), 0.0);
    for (int d = 1; d <= 3; ++d) EXPECT_EQ(f.DERIV(d, n), 0.0);
  }
  f.A.C.NNODE = 8;
  SFR3D(f.A, 0.0, 0.0, 0.0);
  for (int n = 1; n <= 8; ++n) EXPECT_EQ(f.SHAPEN(n), 0.125);
  for (int d = 1; d <= 3; ++d) EXPECT_EQ(f.DERIV(d, 1), -0.125);
  EXPECT_EQ(f.DERIV(1, 7), 0.125);
}

TEST(ShapeFunctions, BrickTableGivesWhatTheRoutineGivesAtEveryPoint) {
  // The 2 x 2 x 2 points, met in two elements; then point 1 at another
  // place (formed anew), and a tetrahedron (the routine itself).
  const double g = 0.577350269189626;
  std::vector<P3> points;
  for (double a : {-g, g})
    for (double b : {-g, g})
      for (double c : {-g, g}) points.push_back({a, b, c});
  // Two fixtures, because the table and the routine both write to the work arrays: f receives the
  // table's result and r the direct one. Storage is compared exactly, so the table may not differ
  // even in rounding.
  KinFixture f(3, 8, Family::Solid3D), r(3, 8, Family::Solid3D);
  f.A.C.NNODE = r.A.C.NNODE = 8;
  BrickShapeTable table;
  auto same = [&](const char* what, int point) {
    EXPECT_EQ(f.SHAPEN.storage(), r.SHAPEN.storage()) << what << " " << point;
    EXPECT_EQ(f.DERIV.storage(), r.DERIV.storage()) << what << " " << point;
  };
  // The second pass meets the same point numbers and places again, so anything the table kept from
  // the first must still match the routine.
  for (int element = 1; element <= 2; ++element)
    for (int p = 1; p <= 8; ++p) {
      const P3& x = points[static_cast<std::size_t>(p - 1)];
      table.evaluate(f.A, p, x[0], x[1], x[2]);
      SFR3D(r.A, x[0], x[1], x[2]);
      same("rule", p);
    }
  // The product form at node 7's corner point (g, g, g): (1 + g)^3 / 8.
  table.evaluate(f.A, 7, g, g, g);
  // The loop above used point 7 at (g, g, -g), so this call changes the place under a known
  // number. The expected value is 1.57735^3 / 8, about 0.4906, and the derivative drops one
  // factor, giving about 0.3110.
  EXPECT_NEAR(f.SHAPEN(7), (1 + g) * (1 + g) * (1 + g) / 8, 1e-15);
  EXPECT_NEAR(f.DERIV(1, 7), (1 + g) * (1 + g) / 8, 1e-15);
  table.evaluate(f.A, 1, 0.3, -0.2, 0.1);
  SFR3D(r.A, 0.3, -0.2, 0.1);
  same("moved", 1);
  // Returning to the first place must not give back the values of the move in between.
  table.evaluate(f.A, 1, -g, -g, -g);
  SFR3D(r.A, -g, -g, -g);
  same("back", 1);
  f.A.C.NNODE = r.A.C.NNODE = 4;
  table.evaluate(f.A, 2, 0.2, 0.3, 0.1);
  SFR3D(r.A, 0.2, 0.3, 0.1);
  same("tetrahedron", 2);
  EXPECT_EQ(f.SHAPEN(5), 0.0);
}

// Tetrahedra are held too, in work arrays of their own size or of a
// brick's: each point number gives what the routine gives, a point met with
// another node count or place is formed anew, and the entries beyond the
// element's nodes come back cleared.
TEST(ShapeFunctions, TableHoldsTetrahedraAndMixedNodeCounts) {
  // With room for 4 nodes the arrays fit the tetrahedron exactly; with 8 there are entries beyond
  // it that have to be zero.
  for (int mnode : {4, 8}) {
    SCOPED_TRACE(mnode);
    KinFixture f(3, mnode, Family::Solid3D), r(3, mnode, Family::Solid3D);
    BrickShapeTable table;
    auto same = [&](const char* what) {
      EXPECT_EQ(f.SHAPEN.storage(), r.SHAPEN.storage()) << what;
      EXPECT_EQ(f.DERIV.storage(), r.DERIV.storage()) << what;
    };
    f.A.C.NNODE = r.A.C.NNODE = 4;
    // The second pass repeats the same point, number and node count, so it must agree whether the
    // values are formed or reused.
    for (int pass = 0; pass < 2; ++pass) {
      table.evaluate(f.A, 1, 0.25, 0.25, 0.25);
      SFR3D(r.A, 0.25, 0.25, 0.25);
      same("centre");
      // The linear functions at the centroid: 1/4 each.
      for (int k = 1; k <= 4; ++k) EXPECT_EQ(f.SHAPEN(k), 0.25);
    }
    table.evaluate(f.A, 1, 0.1, 0.2, 0.3);
    SFR3D(r.A, 0.1, 0.2, 0.3);
    same("moved");
    EXPECT_DOUBLE_EQ(f.SHAPEN(1), 0.4);
    // A brick needs eight entries in the work arrays. Point number and place stay the same here
    // and only NNODE changes, 4 to 8 to 4, so a table that compared the place alone would return
    // the wrong element's functions. The brick value at node 7 is 1.1 * 1.2 * 1.3 / 8 = 0.2145.
    if (mnode == 8) {
      f.A.C.NNODE = r.A.C.NNODE = 8;
      table.evaluate(f.A, 1, 0.1, 0.2, 0.3);
      SFR3D(r.A, 0.1, 0.2, 0.3);
      same("brick at the same place");
      EXPECT_DOUBLE_EQ(f.SHAPEN(7), 1.1 * 1.2 * 1.3 / 8);
      f.A.C.NNODE = r.A.C.NNODE = 4;
      table.evaluate(f.A, 1, 0.1, 0.2, 0.3);
      SFR3D(r.A, 0.1, 0.2, 0.3);
      same("tetrahedron again");
      EXPECT_EQ(f.SHAPEN(8), 0.0);
    }
  }
}

// Stops through the family's stop routine: the element and its nodes
// named above the error block and on the console line.
TEST(ShapeFunctions, SolidWithUnsupportedNodeCountStopsWithTheElementNamed) {
  KinFixture f(3, 20, Family::Solid3D);
  // Twenty nodes fit the arrays, so the stop comes from the node count itself. The fixture numbers
  // LNODS from 1 to 20, which gives the node list expected in the messages.
  f.A.C.NNODE = 20;
  f.A.C.IELEM = 17;
  f.SHAPEN.fill(5.0);
  EXPECT_TRUE(test::stop_of([&] { SFR3D(f.A, 0.0, 0.0, 0.0); }).reported);
  const std::string nodes = "ELEMENTO 17: NODOS 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20";
  EXPECT_EQ(f.console_text(), "tavro: INCORRECT NNODE ...NNODE =           20 SUBROUTINE : SFR3D -- " + nodes + "\n");
  // The arrays are cleared before the node count is rejected, so the 5s are gone even though the
  // routine stopped.
  for (int n = 1; n <= 20; ++n) EXPECT_EQ(f.SHAPEN(n), 0.0);
  const std::string listing = f.listing();
  // Searching backwards from position 0 succeeds only if the listing begins with this line, so the
  // element is named before the error block. The two reals under the message are the element
  // number 17 and the node count 20.
  EXPECT_EQ(listing.rfind(" --> " + nodes + "\n", 0), 0u) << listing;
  EXPECT_NE(listing.find(" -->        INCORRECT NNODE ...NNODE =           20 SUBROUTINE : SFR3D    \n"
                         "               0.1700E+02     0.2000E+02\n"),
            std::string::npos)
      << listing;
}

}  // namespace
}  // namespace tavro
