#include "stiffness/stiffness_2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/stop.h"
#include "setup/element_records.h"
#include "solid_model.h"

namespace tavro {
namespace {

using test::Dense;
using test::SolidModel;

// A 2D model of one element of type `ntype` on nodes 1..n at `xy`, rule of
// order `ngaus` and kind `ninte`, composite matrix D.
struct Plane : SolidModel {
  Plane(int ntype, const std::vector<std::array<double, 2>>& xy, const Dense& D, int ngaus = 2,
        int ninte = 1, int dofs = 2)
      : SolidModel(Family::Solid2D, static_cast<int>(xy.size()), 1) {
    test::put_nodes(A, dofs);
    for (std::size_t k = 0; k < xy.size(); ++k) coord(static_cast<int>(k + 1), {xy[k][0], xy[k][1]});
    if (xy.size() == 3) {
      element(1, ntype, ngaus, {1, 2, 3}, {0, 0, 0}, ninte);
    } else {
      element(1, ntype, ngaus, {1, 2, 3, 4}, {0, 0, 0}, ninte);
    }
    finish(D);
  }
  Dense stiffness(int KMODE = 1) {
    RIGI_V2D(A, 1, KMODE);
    return element_matrix(A.E.ESTIF);
  }
  double length() {
    BASE5O_V2D(A, 1);
    return A.C.CLENG;
  }
  // Nodal vector of phi(x, y) on component d (1 or 2).
  std::vector<double> field(int d, double (*phi)(double, double)) {
    const int n = A.C.NNODE;
    std::vector<double> u(2 * n, 0.0);
    for (int k = 1; k <= n; ++k) u[2 * (k - 1) + d - 1] = phi(x(k, 1), x(k, 2));
    return u;
  }
};

const std::vector<std::array<double, 2>> kUnitSquare{{0, 0}, {1, 0}, {1, 1}, {0, 1}};

Dense scaled(Dense M, double f) {
  for (auto& row : M)
    for (double& v : row) v *= f;
  return M;
}

// A plane-stress thickness of 0.5 halves every stiffness entry exactly
// (a thickness of 0 means unit thickness); CLENG keeps the plain area.
TEST(SolidStiffness2D, ThicknessScalesStiffnessNotLength) {
  Plane m(3, kUnitSquare, test::isotropic(100.0, 0.25, 4));
  const Dense K1 = m.stiffness();
  EXPECT_EQ(m.length(), 1.0);
  m.A.M.PROPS(1, 3) = 0.5;
  EXPECT_EQ(m.stiffness(), scaled(K1, 0.5));
  EXPECT_EQ(m.length(), 1.0);
}

// An axisymmetric point's volume element carries 2 pi r with 2 pi in single
// precision: a uniform radial expansion u_r = r (strains rr = hoop = 1) of
// the ring r in [1, 2], z in [0, 1] stores (4 lambda + 4 mu) times the
// volume of revolution, which is also CLENG.
TEST(SolidStiffness2D, AxisymmetricVolumeElement) {
  EXPECT_EQ(kTwoPiSingle, 6.2831854820251465);
  const double E = 100.0, nu = 0.25;
  Plane m(5, {{1, 0}, {2, 0}, {2, 1}, {1, 1}}, test::isotropic(E, nu, 4));
  const Dense K = m.stiffness();
  const double volume = kTwoPiSingle * 1.5;
  EXPECT_NEAR(m.length(), volume, 1e-14);
  EXPECT_GT(std::fabs(m.length() - 2.0 * std::acos(-1.0) * 1.5), 1e-7);
  const double lam = E * nu / ((1 + nu) * (1 - 2 * nu)), mu = E / (2 * (1 + nu));
  const auto u = m.field(1, [](double r, double) { return r; });
  EXPECT_NEAR(test::bilinear(K, u, u), (4 * lam + 4 * mu) * volume, 1e-10);
}

// Plane strain leaves out the 33 row and column of the point matrix, plane
// stress uses its leading 3 x 3 block: changing the rest changes nothing.
TEST(SolidStiffness2D, RowsTakenByElementType) {
  for (int ntype : {3, 4}) {
    SCOPED_TRACE(ntype);
    const Dense D = test::isotropic(100.0, 0.25, 4);
    Dense other = D;
    for (int i = 0; i < 4; ++i) other[3][i] = other[i][3] = 7.0 + i;
    Plane a(ntype, kUnitSquare, D), b(ntype, kUnitSquare, other);
    EXPECT_EQ(a.stiffness(), b.stiffness());
  }
  // The axisymmetric element does use the hoop row.
  const Dense D = test::isotropic(100.0, 0.25, 4);
  Dense other = D;
  other[3][3] += 1.0;
  Plane a(5, {{1, 0}, {2, 0}, {2, 1}, {1, 1}}, D), b(5, {{1, 0}, {2, 0}, {2, 1}, {1, 1}}, other);
  EXPECT_NE(a.stiffness(), b.stiffness());
}

// Rigid motions of a distorted quadrilateral and of a one-point triangle
// give no forces; the triangle runs one point and measures its area.
TEST(SolidStiffness2D, RigidMotionsGiveNoForce) {
  struct Case {
    const char* name;
    std::vector<std::array<double, 2>> xy;
    int ngaus, ninte;
  };
  const Case cases[] = {{"quadrilateral", {{0.1, 0.0}, {2.2, 0.3}, {1.9, 1.4}, {-0.2, 1.1}}, 2, 1},
                        {"triangle", {{0.0, 0.0}, {2.0, 0.5}, {0.5, 1.5}}, 1, 4}};
  for (const Case& c : cases)
    for (int ntype : {3, 4}) {
      SCOPED_TRACE(testing::Message() << c.name << " type " << ntype);
      Plane m(ntype, c.xy, test::isotropic(100.0, 0.3, 4), c.ngaus, c.ninte);
      const Dense K = m.stiffness();
      const int n = m.A.C.NEVAB;
      double top = 0.0;
      for (const auto& row : K)
        for (double v : row) top = std::max(top, std::fabs(v));
      for (int mode = 0; mode < 3; ++mode) {
        std::vector<double> u(n, 0.0);
        for (int k = 1; k <= n / 2; ++k) {
          const double X = m.x(k, 1), Y = m.x(k, 2);
          u[2 * k - 2] = mode == 0 ? 1.0 : (mode == 2 ? -Y : 0.0);
          u[2 * k - 1] = mode == 1 ? 1.0 : (mode == 2 ? X : 0.0);
        }
        for (int i = 0; i < n; ++i) {
          double f = 0.0;
          for (int j = 0; j < n; ++j) f += K[i][j] * u[j];
          EXPECT_NEAR(f, 0.0, 1e-12 * top);
        }
      }
      if (c.xy.size() == 3) {
        EXPECT_EQ(m.A.C.IGAUS, 1);
        EXPECT_NEAR(m.length(), 0.5 * (2.0 * 1.5 - 0.5 * 0.5), 1e-14);
      }
    }
}

// A bar [0, 4] x [0, 1] in plane stress under a uniaxial stress s, no
// elastic stiffness, large displacements: G = s * integral of dN_a/dx dN_b/dx
// on both displacement pairs of nodes a, b.
TEST(SolidStiffness2D, UniaxialBarGeometricTerm) {
  Plane m(3, {{0, 0}, {4, 0}, {4, 1}, {0, 1}}, test::dense(4));
  const double s = 5.0;
  for (int I = 1; I <= 2; ++I)
    for (int J = 1; J <= 2; ++J) m.point_stress(1, I, J, 1, {{1, s}});
  EXPECT_EQ(m.stiffness(), test::dense(8));  // LARGE 0: no geometric term
  m.A.C.LARGE = 1;
  const Dense K = m.stiffness();
  for (int d = 0; d < 2; ++d) {
    EXPECT_NEAR(K[d][2 + d], -s / 12.0, 1e-14);  // (-1/4)(1/4) 4 * 1/3
    EXPECT_EQ(K[d][2 + 1 - d], 0.0);
  }
  const auto v = m.field(2, [](double x, double) { return x; });
  EXPECT_NEAR(test::bilinear(K, v, v), 4.0 * s, 1e-12);
}

// Under large displacements the hoop stress of an axisymmetric element
// stiffens only the radial freedoms: u_r = r gives S33 times the volume.
TEST(SolidStiffness2D, HoopStressStiffensRadialFreedoms) {
  Plane m(5, {{1, 0}, {2, 0}, {2, 1}, {1, 1}}, test::dense(4));
  const double s33 = 2.0;
  for (int I = 1; I <= 2; ++I)
    for (int J = 1; J <= 2; ++J) m.point_stress(1, I, J, 1, {{4, s33}});
  m.A.C.LARGE = 1;
  const Dense K = m.stiffness();
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 8; ++j)
      if (i % 2 == 1 || j % 2 == 1) {
        EXPECT_EQ(K[i][j], 0.0) << i << " " << j;
      }
  const auto u = m.field(1, [](double r, double) { return r; });
  EXPECT_NEAR(test::bilinear(K, u, u), s33 * kTwoPiSingle * 1.5, 1e-12);
}

// Under finite strain the element takes the current node positions, for any
// non-zero LARGE: a uniform stretch of 1.1 along x scales the x-x stiffness
// of a material with D11 alone by 1.21.
TEST(SolidStiffness2D, FiniteStrainUsesCurrentPositions) {
  Dense D = test::dense(4);
  D[0][0] = 1.0;
  for (int large : {1, 2}) {
    SCOPED_TRACE(large);
    Plane m(4, kUnitSquare, D);
    m.A.C.ITER = 2;  // not the first iteration: the stored matrix is D as well
    for (int I = 1; I <= 2; ++I)
      for (int J = 1; J <= 2; ++J) m.point_tangent(1, I, J, 1, 9, 1.0, D);
    const Dense K0 = m.stiffness();
    for (int k = 1; k <= 4; ++k) m.A.G.TDISP(2 * k - 1, 1) = 0.1 * m.x(k, 1);
    m.A.C.LARGE = large;
    const Dense K = m.stiffness();
    for (int i = 0; i < 8; i += 2)
      for (int j = 0; j < 8; j += 2) EXPECT_NEAR(K[i][j], 1.21 * K0[i][j], 1e-14);
  }
}

// The point matrix: elastic in the first iteration of the run and while
// the stiffness is kept; the stored one (twice the elastic) when the
// point's tangent flag truncates to 0 or the strain is finite.
TEST(SolidStiffness2D, TangentSelection) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    int ITER;
    double flag;
    int LARGE, KSTIF;
    double factor;
  };
  const Case cases[] = {{1, 0.0, 0, 1, 1.0}, {2, 0.0, 0, 1, 2.0}, {2, 0.5, 0, 1, 2.0},
                        {2, 1.0, 0, 1, 1.0}, {2, 1.0, 1, 1, 2.0}, {2, nan, 0, 1, 1.0},
                        {2, 0.0, 0, 2, 1.0}, {1, 0.0, 1, 1, 1.0}};
  const Dense D = test::isotropic(100.0, 0.3, 4);
  Plane ref(4, kUnitSquare, D);
  const Dense K1 = ref.stiffness();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "ITER " << c.ITER << " flag " << c.flag << " LARGE "
                                    << c.LARGE << " KSTIF " << c.KSTIF);
    Plane m(4, kUnitSquare, D);
    for (int I = 1; I <= 2; ++I)
      for (int J = 1; J <= 2; ++J) m.point_tangent(1, I, J, 1, 9, c.flag, scaled(D, 2.0));
    m.A.C.ITER = c.ITER, m.A.C.LARGE = c.LARGE, m.A.C.KSTIF = c.KSTIF;
    const Dense K = m.stiffness();
    for (int i = 0; i < 8; ++i)
      for (int j = 0; j < 8; ++j) ASSERT_NEAR(K[i][j], c.factor * K1[i][j], 1e-11);
  }
}

// Each point takes the composite's matrix or its own stored tangent by
// itself: with the stored tangent (twice the elastic) at one point only,
// the element gains that point's elastic share, so that the gains of the
// four points, taken one at a time, add up to the elastic stiffness.
TEST(SolidStiffness2D, StoredTangentStaysAtItsPoint) {
  const Dense D = test::isotropic(100.0, 0.3, 4);
  Plane ref(4, {{0, 0}, {2, 0}, {2.5, 1.5}, {0, 1}}, D);
  const Dense K1 = ref.stiffness();
  Dense gains(8, std::vector<double>(8, 0.0));
  for (int p = 0; p < 4; ++p) {
    SCOPED_TRACE(p);
    Plane m(4, {{0, 0}, {2, 0}, {2.5, 1.5}, {0, 1}}, D);
    for (int I = 1; I <= 2; ++I)
      for (int J = 1; J <= 2; ++J)
        m.point_tangent(1, I, J, 1, 9, (I - 1) * 2 + J - 1 == p ? 0.0 : 1.0, scaled(D, 2.0));
    m.A.C.ITER = 2;
    const Dense K = m.stiffness();
    for (int i = 0; i < 8; ++i)
      for (int j = 0; j < 8; ++j) gains[i][j] += K[i][j] - K1[i][j];
  }
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 8; ++j) EXPECT_NEAR(gains[i][j], K1[i][j], 1e-10 * 100.0) << i << " " << j;
}

// Frame, bar and scalar-field elements have no formulation here (the
// element cards refuse them): their first point stops through the family's
// stop routine, the element, its nodes and its type named above the error
// block and on the console line.
TEST(SolidStiffness2D, UnknownElementStopsAtFirstPoint) {
  for (int ntype : {1, 2, 30}) {
    SCOPED_TRACE(ntype);
    Plane m(ntype, kUnitSquare, test::dense(4), 2, 1, ntype == 1 ? 3 : 2);
    EXPECT_THROW(m.stiffness(), RunStop);
    const std::string note = "ELEMENTO 1: NODOS 1 2 3 4; TIPO " + std::to_string(ntype);
    EXPECT_EQ(m.console_text(), "tavro: UNKNOWN ELEMENT, SUBROUTINE : RIGI -- " + note + "\n");
    const std::string listing = m.listing();
    EXPECT_NE(listing.find(" --> " + note + "\n"), std::string::npos) << listing;
    EXPECT_NE(listing.find(" -->      " + pad("UNKNOWN ELEMENT, SUBROUTINE : RIGI", 64)), std::string::npos);
    EXPECT_EQ(m.A.C.KGAUS, 1);
  }
}

// The convection faces are scanned for scalar-field elements only: a solid
// element with a face count but no face list runs through.
TEST(SolidStiffness2D, ConvectionListNotReadForSolids) {
  Plane m(3, kUnitSquare, test::isotropic(1.0, 0.2, 4));
  m.A.C.NCONV = 3;
  EXPECT_FALSE(m.A.B.ICONVE.allocated());
  EXPECT_NO_THROW(m.stiffness());
}

// Every element through the element routine, its record stored again: the
// point counter runs over the model, each element keeps its own area.
TEST(SolidStiffness2D, AllElementsLoop) {
  SolidModel m(Family::Solid2D, 6, 2);
  test::two_quads(m, 3, 3.0);
  m.finish(test::isotropic(1.0, 0.2, 4));
  m.A.C.KGAUS = 99;
  RIGI1_V2D(m.A);
  EXPECT_EQ(m.A.C.KGAUS, 8);
  EXPECT_EQ(m.A.C.IELEM, 3);
  BASE5O_V2D(m.A, 1);
  EXPECT_EQ(m.A.C.CLENG, 1.0);
  BASE5O_V2D(m.A, 2);
  EXPECT_NEAR(m.A.C.CLENG, 2.0, 1e-15);
}

// Dynamic load intervals: viscous damping from the composite's viscous
// matrix, then mass, Rayleigh damping and, in mode 1, effective stiffness.
TEST(SolidStiffness2D, DynamicIntervalSteps) {
  const Dense D = test::isotropic(100.0, 0.3, 4);
  for (int kmode : {1, 2}) {
    SCOPED_TRACE(kmode);
    SolidModel m(Family::Solid2D, 4, 1);
    for (int k = 0; k < 4; ++k) m.coord(k + 1, {kUnitSquare[k][0], kUnitSquare[k][1]});
    m.element(1, 4, 2, {1, 2, 3, 4});
    m.finish(D, scaled(D, 0.5));
    std::string calls;
    DynamicSteps dyn{[&](Analysis&, int) { calls += "M"; }, [&](Analysis&) { calls += "D"; },
                     [&](Analysis&) { calls += "E"; }};
    m.A.C.IDINA = 1;
    RIGI_V2D(m.A, 1, kmode, ElementServices{&dyn});
    EXPECT_EQ(calls, kmode == 1 ? "MDE" : "MD");
    const Dense K = m.element_matrix(m.A.E.ESTIF), V = m.element_matrix(m.A.E.EDAMP);
    for (int i = 0; i < 8; ++i)
      for (int j = 0; j < 8; ++j) EXPECT_NEAR(V[i][j], 0.5 * K[i][j], 1e-12);
  }
}

}  // namespace
}  // namespace tavro
