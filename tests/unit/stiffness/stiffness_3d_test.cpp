#include "stiffness/stiffness_3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/stop.h"
#include "setup/element_records.h"
#include "solid_model.h"
#include "stiffness/point_matrices.h"

namespace tavro {
namespace {

using test::Dense;
using test::SolidModel;

Dense hex_stiffness(SolidModel& m) {
  RIGIV3D(m.A, 1, 1);
  return m.element_matrix(m.A.E.ESTIF);
}

double largest(const Dense& K) {
  double s = 0.0;
  for (const auto& row : K)
    for (double v : row) s = std::max(s, std::fabs(v));
  return s;
}

// Nodal vector of scalar field phi(x, y, z) on component d (1-based) of
// every node of the element's nodes 1..n.
std::vector<double> field(SolidModel& m, int n, int d, double (*phi)(double, double, double)) {
  std::vector<double> u(3 * n, 0.0);
  for (int k = 1; k <= n; ++k) u[3 * (k - 1) + d - 1] = phi(m.x(k, 1), m.x(k, 2), m.x(k, 3));
  return u;
}

// A unit cube with a 2 x 2 x 2 rule: the stiffness is symmetric, has exactly
// the six zero eigenvalues of the rigid-body motions, and keeps its
// eigenvalues when the cube is rigidly rotated and moved.
TEST(SolidStiffness3D, UnitCubeRigidModesAndRotationInvariance) {
  SolidModel m(Family::Solid3D, 8, 1);
  test::unit_cube(m);
  m.finish(test::isotropic(1000.0, 0.3, 6));
  const Dense K = hex_stiffness(m);
  const double top = largest(K);
  for (int i = 0; i < 24; ++i)
    for (int j = 0; j < 24; ++j) EXPECT_NEAR(K[i][j], K[j][i], 1e-13 * top);
  const std::vector<double> ev = test::symmetric_eigenvalues(K);
  int zeros = 0;
  for (double v : ev) zeros += std::fabs(v) < 1e-10 * ev.back();
  EXPECT_EQ(zeros, 6);
  EXPECT_GT(ev[6], 1e-3 * ev.back());

  // Rotation about the axis (1, 2, 2)/3 by 50 degrees, then a shift.
  const double a = 50.0 * std::acos(-1.0) / 180.0, c = std::cos(a), s = std::sin(a);
  const double n[3] = {1.0 / 3.0, 2.0 / 3.0, 2.0 / 3.0};
  double R[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) R[i][j] = (i == j ? c : 0.0) + (1.0 - c) * n[i] * n[j];
  R[0][1] -= s * n[2], R[0][2] += s * n[1], R[1][0] += s * n[2];
  R[1][2] -= s * n[0], R[2][0] -= s * n[1], R[2][1] += s * n[0];
  for (int k = 1; k <= 8; ++k) {
    const double x[3] = {m.x(k, 1), m.x(k, 2), m.x(k, 3)};
    m.coord(k, {R[0][0] * x[0] + R[0][1] * x[1] + R[0][2] * x[2] + 5.0,
                R[1][0] * x[0] + R[1][1] * x[1] + R[1][2] * x[2] - 2.0,
                R[2][0] * x[0] + R[2][1] * x[1] + R[2][2] * x[2] + 1.0});
  }
  const std::vector<double> turned = test::symmetric_eigenvalues(hex_stiffness(m));
  for (int i = 0; i < 24; ++i) EXPECT_NEAR(turned[i], ev[i], 1e-9 * ev.back()) << i;
}

// Rigid-body motions (three translations, three small rotations u = w x X)
// produce no forces on distorted elements: a hexahedron and a tetrahedron.
TEST(SolidStiffness3D, RigidMotionsOfDistortedElementsGiveNoForce) {
  struct Case {
    const char* name;
    std::vector<std::array<double, 3>> nodes;
    int ngaus;
  };
  const Case cases[] = {
      {"hexahedron",
       {{0.1, -0.05, 0.0}, {1.3, 0.1, 0.2}, {1.1, 0.9, -0.1}, {-0.2, 1.2, 0.1},
        {0.0, 0.1, 1.1}, {1.2, -0.1, 0.9}, {1.4, 1.3, 1.2}, {0.1, 0.8, 1.3}},
       2},
      {"tetrahedron", {{0.2, 0.1, 0.0}, {2.1, 0.3, -0.2}, {0.4, 1.7, 0.1}, {0.3, 0.2, 1.9}}, 1},
  };
  for (const Case& cs : cases) {
    SCOPED_TRACE(cs.name);
    const int n = static_cast<int>(cs.nodes.size());
    SolidModel m(Family::Solid3D, n, 1);
    std::vector<int> ids;
    for (int k = 1; k <= n; ++k) m.coord(k, {cs.nodes[k - 1][0], cs.nodes[k - 1][1], cs.nodes[k - 1][2]});
    if (n == 8) {
      m.element(1, 6, 2, {1, 2, 3, 4, 5, 6, 7, 8});
    } else {
      m.element(1, 6, 1, {1, 2, 3, 4});
    }
    m.finish(test::isotropic(200.0, 0.25, 6));
    const Dense K = hex_stiffness(m);
    const double top = largest(K);
    for (int mode = 0; mode < 6; ++mode) {
      std::vector<double> u(3 * n, 0.0);
      for (int k = 1; k <= n; ++k) {
        const double X[3] = {m.x(k, 1), m.x(k, 2), m.x(k, 3)};
        double w[3] = {0, 0, 0};
        if (mode < 3) {
          u[3 * (k - 1) + mode] = 1.0;
          continue;
        }
        w[mode - 3] = 1.0;
        u[3 * (k - 1) + 0] = w[1] * X[2] - w[2] * X[1];
        u[3 * (k - 1) + 1] = w[2] * X[0] - w[0] * X[2];
        u[3 * (k - 1) + 2] = w[0] * X[1] - w[1] * X[0];
      }
      for (int i = 0; i < 3 * n; ++i) {
        double f = 0.0;
        for (int j = 0; j < 3 * n; ++j) f += K[i][j] * u[j];
        EXPECT_NEAR(f, 0.0, 1e-12 * top) << "mode " << mode << " row " << i;
      }
    }
  }
}

// The one-point tetrahedron measures its volume into CLENG in the first
// iteration of a load interval; once the frontal solver has raised IFIRST
// the stored value stays.
TEST(SolidStiffness3D, TetrahedronLengthIsItsVolume) {
  SolidModel m(Family::Solid3D, 4, 1);
  m.coord(1, {0, 0, 0});
  m.coord(2, {2, 0, 0});
  m.coord(3, {0, 3, 0});
  m.coord(4, {0, 0, 4});
  m.element(1, 6, 1, {1, 2, 3, 4});
  m.finish(test::isotropic(1.0, 0.2, 6));
  RIGIV3D(m.A, 1, 1);
  EXPECT_EQ(m.A.C.KGAUS, 1);
  BASE5O_V3D(m.A, 1);
  EXPECT_NEAR(m.A.C.CLENG, 4.0, 1e-14);

  m.coord(4, {0, 0, 8});  // twice the volume, not measured with IFIRST 2
  m.A.C.IFIRST = 2;
  RIGIV3D(m.A, 1, 1);
  BASE5O_V3D(m.A, 1);
  EXPECT_NEAR(m.A.C.CLENG, 4.0, 1e-14);
  m.A.C.IFIRST = 1;
  RIGIV3D(m.A, 1, 1);
  BASE5O_V3D(m.A, 1);
  EXPECT_NEAR(m.A.C.CLENG, 8.0, 1e-14);
}

// Point (I, J, K) of the 2 x 2 x 2 rule lies at (POSGP(J), POSGP(I),
// POSGP(K)) and reads the record with Gauss indices (I, J, K): a hydrostatic
// stress stored at (1, 2, 1) alone gives, on the cube [-1, 1]^3 with no
// elastic stiffness, the geometric form grad(u) . grad(w) at that point.
TEST(SolidStiffness3D, PointsVisitedInRuleOrder) {
  SolidModel m(Family::Solid3D, 8, 1);
  const double c[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                          {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
  for (int k = 0; k < 8; ++k) m.coord(k + 1, {c[k][0], c[k][1], c[k][2]});
  m.element(1, 6, 2, {1, 2, 3, 4, 5, 6, 7, 8});
  m.finish(test::dense(6));
  m.A.C.LARGE = 1;
  m.point_stress(1, 1, 2, 1, {{1, 1.0}, {2, 1.0}, {4, 1.0}});
  const Dense K = hex_stiffness(m);
  EXPECT_EQ(m.A.C.KGAUS, 8);
  EXPECT_EQ(m.A.C.IGAUS, 8);
  const double g = 1.0 / std::sqrt(3.0);
  auto xy = [](double x, double y, double) { return x * y; };
  auto xz = [](double x, double, double z) { return x * z; };
  auto px = [](double x, double, double) { return x; };
  auto py = [](double, double y, double) { return y; };
  for (int d = 1; d <= 3; ++d) {
    EXPECT_NEAR(test::bilinear(K, field(m, 8, d, xy), field(m, 8, d, py)), g, 1e-14);   // x
    EXPECT_NEAR(test::bilinear(K, field(m, 8, d, xy), field(m, 8, d, px)), -g, 1e-14);  // y
    EXPECT_NEAR(test::bilinear(K, field(m, 8, d, xz), field(m, 8, d, px)), -g, 1e-14);  // z
  }
  EXPECT_NEAR(test::bilinear(K, field(m, 8, 1, xy), field(m, 8, 2, py)), 0.0, 1e-15);

  // A general stress at the same point: grad(u) . sigma . grad(w) there, and
  // a symmetric matrix.
  m.point_stress(1, 1, 2, 1, {{1, 1.0}, {2, 2.0}, {3, 0.4}, {4, 3.0}, {5, 0.5}, {6, 0.6}});
  const Dense G = hex_stiffness(m);
  auto u = [](double x, double y, double z) { return x * y + 2.0 * z; };
  auto w = [](double x, double y, double z) { return y * z + x; };
  const double gu[3] = {-g, g, 2.0}, gw[3] = {1.0, -g, -g};
  const double sig[3][3] = {{1.0, 0.4, 0.5}, {0.4, 2.0, 0.6}, {0.5, 0.6, 3.0}};
  double expected = 0.0;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) expected += gu[i] * sig[i][j] * gw[j];
  EXPECT_NEAR(test::bilinear(G, field(m, 8, 3, u), field(m, 8, 3, w)), expected, 1e-13);
  for (int i = 0; i < 24; ++i)
    for (int j = 0; j < 24; ++j) EXPECT_NEAR(G[i][j], G[j][i], 1e-14);
}

// A bar [0, 4] x [0, 1] x [0, 1] under a uniaxial stress s at every point,
// with no elastic stiffness, under large displacements at the reference
// state: G_ab = s * integral of dN_a/dx dN_b/dx on each of the three
// freedom pairs of nodes a, b, nothing between different directions.
TEST(SolidStiffness3D, UniaxialBarGeometricTerm) {
  SolidModel m(Family::Solid3D, 8, 1);
  const double c[8][3] = {{0, 0, 0}, {4, 0, 0}, {4, 1, 0}, {0, 1, 0},
                          {0, 0, 1}, {4, 0, 1}, {4, 1, 1}, {0, 1, 1}};
  for (int k = 0; k < 8; ++k) m.coord(k + 1, {c[k][0], c[k][1], c[k][2]});
  m.element(1, 6, 2, {1, 2, 3, 4, 5, 6, 7, 8});
  m.finish(test::dense(6));
  const double s = 3.0;
  for (int I = 1; I <= 2; ++I)
    for (int J = 1; J <= 2; ++J)
      for (int K = 1; K <= 2; ++K) m.point_stress(1, I, J, K, {{1, s}});

  const Dense small = hex_stiffness(m);  // LARGE 0: no geometric term
  EXPECT_EQ(largest(small), 0.0);
  m.A.C.LARGE = 1;
  const Dense K = hex_stiffness(m);
  // Nodes 1 (x = 0) and 2 (x = 4) on the edge y = z = 0:
  // (-1/4)(1/4) 4 * (1/3) * (1/3) = -1/36.
  for (int d = 0; d < 3; ++d) {
    EXPECT_NEAR(K[d][3 + d], -s / 36.0, 1e-14);
    EXPECT_NEAR(K[d][d], s / 36.0, 1e-14);
    for (int e = 0; e < 3; ++e)
      if (e != d) {
        EXPECT_EQ(K[d][3 + e], 0.0);
      }
  }
  // A transverse field v = x: s times the volume; v = y: nothing.
  auto px = [](double x, double, double) { return x; };
  auto py = [](double, double y, double) { return y; };
  EXPECT_NEAR(test::bilinear(K, field(m, 8, 2, px), field(m, 8, 2, px)), 4.0 * s, 1e-12);
  EXPECT_NEAR(test::bilinear(K, field(m, 8, 2, py), field(m, 8, 2, py)), 0.0, 1e-12);
}

// An isotropic elastic matrix D, twice it (a stored tangent), and the
// elastic stiffness K1 of the unit cube.
struct TwiceElastic {
  Dense D = test::isotropic(100.0, 0.3, 6);
  Dense D2 = doubled(D);
  Dense K1 = unit_cube_stiffness(D);
  static Dense doubled(Dense d) {
    for (auto& row : d)
      for (double& v : row) v *= 2.0;
    return d;
  }
  static Dense unit_cube_stiffness(const Dense& d) {
    SolidModel ref(Family::Solid3D, 8, 1);
    test::unit_cube(ref);
    ref.finish(d);
    return hex_stiffness(ref);
  }
};

// Which matrix a point contributes: the elastic one of its composite during
// the first iteration of the run, when the stiffness is kept, and for a
// sound point under small strain; else the stored one (here twice the
// elastic matrix).
TEST(SolidStiffness3D, TangentSelection) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    int ILOAD, INCR, ITER;
    double var10;
    int LARGE, KSTIF;
    double factor;
  };
  const Case cases[] = {
      {1, 1, 1, 0.0, 0, 1, 1.0}, {1, 1, 2, 0.0, 0, 1, 2.0}, {2, 1, 1, 0.0, 0, 1, 2.0},
      {1, 1, 2, 1.0, 0, 1, 1.0}, {1, 1, 2, 1.0, 1, 1, 2.0}, {1, 1, 2, nan, 0, 1, 1.0},
      {1, 1, 2, 0.0, 0, 2, 1.0}, {1, 1, 1, 0.0, 1, 1, 1.0},
  };
  const TwiceElastic T;
  const Dense &D = T.D, &D2 = T.D2, &K1 = T.K1;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ILOAD << c.INCR << c.ITER << " var10 " << c.var10
                                    << " LARGE " << c.LARGE << " KSTIF " << c.KSTIF);
    SolidModel m(Family::Solid3D, 8, 1);
    test::unit_cube(m);
    m.finish(D);
    for (int I = 1; I <= 2; ++I)
      for (int J = 1; J <= 2; ++J)
        for (int K = 1; K <= 2; ++K) m.point_tangent(1, I, J, K, 10, c.var10, D2);
    m.A.C.ILOAD = c.ILOAD, m.A.C.INCR = c.INCR, m.A.C.ITER = c.ITER;
    m.A.C.LARGE = c.LARGE, m.A.C.KSTIF = c.KSTIF;
    const Dense K = hex_stiffness(m);
    for (int i = 0; i < 24; ++i)
      for (int j = 0; j < 24; ++j) ASSERT_NEAR(K[i][j], c.factor * K1[i][j], 1e-12 * largest(K1));
  }
}

// The stored tangent replaces the composite's matrix at its own point only:
// with one damaged point at a time (its tangent twice the elastic one), the
// eight stiffnesses sum to 7 K + 2 K, K the elastic stiffness.
TEST(SolidStiffness3D, StoredTangentStaysAtItsPoint) {
  const TwiceElastic T;
  const Dense &D = T.D, &D2 = T.D2, &K1 = T.K1;
  Dense sum(24, std::vector<double>(24, 0.0));
  for (int p = 0; p < 8; ++p) {
    SolidModel m(Family::Solid3D, 8, 1);
    test::unit_cube(m);
    m.finish(D);
    for (int q = 0; q < 8; ++q)
      m.point_tangent(1, q / 4 + 1, q / 2 % 2 + 1, q % 2 + 1, 10, q == p ? 0.0 : 1.0, D2);
    m.A.C.ITER = 2;
    const Dense K = hex_stiffness(m);
    for (int i = 0; i < 24; ++i)
      for (int j = 0; j < 24; ++j) sum[i][j] += K[i][j];
  }
  for (int i = 0; i < 24; ++i)
    for (int j = 0; j < 24; ++j) ASSERT_NEAR(sum[i][j], 9.0 * K1[i][j], 1e-12 * largest(K1));
}

// The element's Euler angles turn the point matrices from its axes to the
// global axes: an isotropic matrix is unchanged, an orthotropic one turned
// by 90 degrees about z swaps its x and y rows; a triple whose squares sum
// to 1.0E-9 or less (single precision) is not applied at all.
TEST(SolidStiffness3D, ElementAnglesTurnTheMatrices) {
  auto stiffness = [](const Dense& D, std::array<double, 3> angles) {
    SolidModel m(Family::Solid3D, 8, 1);
    test::unit_cube(m);
    m.element(1, 6, 2, {1, 2, 3, 4, 5, 6, 7, 8}, angles);
    m.finish(D);
    return hex_stiffness(m);
  };
  const Dense iso = test::isotropic(100.0, 0.3, 6);
  const Dense Ki = stiffness(iso, {0, 0, 0}), Kt = stiffness(iso, {30, 40, 50});
  for (int i = 0; i < 24; ++i)
    for (int j = 0; j < 24; ++j) EXPECT_NEAR(Kt[i][j], Ki[i][j], 1e-12 * largest(Ki));

  Dense ortho = test::dense(6);
  ortho[0][0] = 10, ortho[1][1] = 20, ortho[3][3] = 30;
  ortho[0][1] = ortho[1][0] = 3, ortho[0][3] = ortho[3][0] = 4, ortho[1][3] = ortho[3][1] = 5;
  ortho[2][2] = 6, ortho[4][4] = 7, ortho[5][5] = 8;
  Dense swapped = ortho;
  swapped[0][0] = 20, swapped[1][1] = 10;
  swapped[0][3] = swapped[3][0] = 5, swapped[1][3] = swapped[3][1] = 4;
  swapped[4][4] = 8, swapped[5][5] = 7;
  const Dense K90 = stiffness(ortho, {90, 0, 0}), Ks = stiffness(swapped, {0, 0, 0});
  for (int i = 0; i < 24; ++i)
    for (int j = 0; j < 24; ++j) EXPECT_NEAR(K90[i][j], Ks[i][j], 1e-12 * largest(Ks));

  const double tiny = 3.0e-5;  // 3 * (3e-5)^2 = 2.7e-9 > 1e-9: turned
  const Dense K0 = stiffness(ortho, {0, 0, 0});
  EXPECT_NE(stiffness(ortho, {tiny, tiny, tiny}), K0);
  const double below = 1.8e-5;  // 3 * (1.8e-5)^2 = 9.7e-10: not turned
  EXPECT_EQ(stiffness(ortho, {below, below, below}), K0);
}

// In a turned element the stored tangent of a point is turned as the
// composite's matrix is, and stays at its point: an orthotropic matrix
// turned by 90 degrees about z, one point at a time holding twice it, sums
// over the eight cases to 9 K of the matrix with x and y swapped, unturned.
TEST(SolidStiffness3D, StoredTangentOfATurnedElementStaysAtItsPoint) {
  Dense ortho = test::dense(6), swapped = test::dense(6);
  const double diagonal[6] = {10, 20, 6, 30, 7, 8}, turned[6] = {20, 10, 6, 30, 8, 7};
  for (int i = 0; i < 6; ++i) ortho[i][i] = diagonal[i], swapped[i][i] = turned[i];
  ortho[0][1] = ortho[1][0] = swapped[0][1] = swapped[1][0] = 3;
  ortho[0][3] = ortho[3][0] = swapped[1][3] = swapped[3][1] = 4;
  ortho[1][3] = ortho[3][1] = swapped[0][3] = swapped[3][0] = 5;
  Dense twice = ortho;
  for (auto& row : twice)
    for (double& v : row) v *= 2.0;
  auto stiffness = [](const Dense& D, std::array<double, 3> angles, const Dense& own, int p) {
    SolidModel m(Family::Solid3D, 8, 1);
    test::unit_cube(m);
    m.element(1, 6, 2, {1, 2, 3, 4, 5, 6, 7, 8}, angles);
    m.finish(D);
    for (int q = 0; q < 8; ++q)
      m.point_tangent(1, q / 4 + 1, q / 2 % 2 + 1, q % 2 + 1, 10, q == p ? 0.0 : 1.0, own);
    m.A.C.ITER = 2;
    return hex_stiffness(m);
  };
  const Dense Ks = stiffness(swapped, {0, 0, 0}, swapped, -1);
  Dense sum(24, std::vector<double>(24, 0.0));
  for (int p = 0; p < 8; ++p) {
    const Dense K = stiffness(ortho, {90, 0, 0}, twice, p);
    for (int i = 0; i < 24; ++i)
      for (int j = 0; j < 24; ++j) sum[i][j] += K[i][j];
  }
  for (int i = 0; i < 24; ++i)
    for (int j = 0; j < 24; ++j) ASSERT_NEAR(sum[i][j], 9.0 * Ks[i][j], 1e-12 * largest(Ks));
}

// A freedom released by a free-code card of the interval carries no
// stiffness in an element of a second material (MATNO(2) not 0).
TEST(SolidStiffness3D, ReleasedFreedomsOfTheInterval) {
  for (int matno2 : {0, 1}) {
    SCOPED_TRACE(matno2);
    SolidModel m(Family::Solid3D, 8, 1);
    test::unit_cube(m);
    m.A.DB.VBAS5.set(1, m.A.L.LELNODS + 2, matno2);
    m.finish(test::isotropic(10.0, 0.3, 6));
    m.A.B.IFLIB(4) = 1;  // node 2, x
    const Dense K = hex_stiffness(m);
    EXPECT_EQ(m.A.C.MATNO2, matno2);
    for (int j = 0; j < 24; ++j) {
      if (matno2 == 1) {
        EXPECT_EQ(K[3][j], 0.0);
        EXPECT_EQ(K[j][3], 0.0);
      }
    }
    EXPECT_EQ(K[3][3] != 0.0, matno2 == 0);
  }
}

// Under large displacements an element type without a formulation stops
// the run with the message cut to the 64 characters of the error text.
TEST(SolidStiffness3D, UnknownTypeUnderLargeDisplacementsStops) {
  SolidModel m(Family::Solid3D, 8, 1);
  test::unit_cube(m);
  m.finish(test::isotropic(1.0, 0.3, 6));
  BASE5O_V3D(m.A, 1);
  Control& C = m.A.C;
  C.NTYPE = 20;
  std::array<double, 6 * 24> b{};
  std::array<double, 36> d{};
  std::array<double, 6> s{};
  const CMat B(b.data(), 6, 24, "BMATX"), D(d.data(), 6, 6, "AUX1");
  KMATRI_V3D(m.A, B, 1.0, D, CVec(s));  // small strain: nothing added, no stop
  C.LARGE = 1;
  EXPECT_THROW(KMATRI_V3D(m.A, B, 1.0, D, CVec(s)), RunStop);
  EXPECT_EQ(C.ERRMSG, std::string(">>>>EVALUATION IN KMATRIX_V3D NOT IMPLEMENTED FOR THIS   \t\t\t\tPRO"));
  EXPECT_NE(m.listing().find("AN ERROR HAS BEEN DETECTED"), std::string::npos);
}

// In a dynamic load interval the viscous matrix of the composite forms
// EDAMP, and the dynamics add mass, Rayleigh damping and (mode 1 only) the
// effective stiffness; static intervals form none of it. The held-mass
// option (IMASS = 1) belongs to the 2D and shell families: 3D elements form
// their mass whatever it says.
TEST(SolidStiffness3D, DynamicIntervalSteps) {
  struct Case {
    int IDINA, IMASS, KMODE;
    const char* calls;
  };
  const Case cases[] = {{1, 0, 1, "MDE"}, {1, 0, 2, "MD"}, {1, 1, 1, "MDE"}, {0, 0, 1, ""}};
  const Dense D = test::isotropic(100.0, 0.3, 6);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.IDINA << c.IMASS << c.KMODE);
    SolidModel m(Family::Solid3D, 8, 1);
    test::unit_cube(m);
    m.finish(D, D);
    std::string calls;
    DynamicSteps dyn{[&](Analysis&, int e) { calls += e == 1 ? "M" : "?"; },
                     [&](Analysis&) { calls += "D"; }, [&](Analysis&) { calls += "E"; }};
    m.A.C.IDINA = c.IDINA, m.A.C.IMASS = c.IMASS;
    RIGIV3D(m.A, 1, c.KMODE, ElementServices{&dyn});
    EXPECT_EQ(calls, c.calls);
    const Dense K = m.element_matrix(m.A.E.ESTIF), V = m.element_matrix(m.A.E.EDAMP);
    for (int i = 0; i < 24; ++i)
      for (int j = 0; j < 24; ++j) EXPECT_EQ(V[i][j], c.IDINA == 1 ? K[i][j] : 0.0);
  }
  SolidModel m(Family::Solid3D, 8, 1);
  test::unit_cube(m);
  m.finish(D);
  m.A.C.IDINA = 1;
  EXPECT_THROW(RIGIV3D(m.A, 1, 1), RunStop);
}

// One global build's elements share the materials' matrices and the shape
// values: a unit cube of composite 1, a corner tetrahedron and a cube of
// side 2 of composite 2 (three times as stiff), then the first cube again,
// each in one build. Under u = x e_x (strain 11 = 1) an element's energy
// form is D11 V, under u = y e_x (shear 12 = 1) G V, with
// D11 = E (1 - nu) / ((1 + nu) (1 - 2 nu)) and G = E / (2 (1 + nu)). The
// build ends with the last element's material in the work record.
TEST(SolidStiffness3D, OneBuildSharesMaterialsAndShapes) {
  const double E = 100.0, nu = 0.3;
  const double D11 = E * (1.0 - nu) / ((1.0 + nu) * (1.0 - 2.0 * nu)), G = E / (2.0 * (1.0 + nu));
  SolidModel m(Family::Solid3D, 20, 3, 8, 1, 2, 2);
  test::unit_cube(m, 1, 1);
  m.element(1, 6, 2, {1, 2, 3, 4, 5, 6, 7, 8});
  const double tet[4][3] = {{3, 0, 0}, {4, 0, 0}, {3, 1, 0}, {3, 0, 1}};
  for (int k = 0; k < 4; ++k) m.coord(9 + k, {tet[k][0], tet[k][1], tet[k][2]});
  m.element(2, 6, 1, {9, 10, 11, 12});
  const double cube[8][3] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0},
                             {0, 0, 2}, {2, 0, 2}, {2, 2, 2}, {0, 2, 2}};
  for (int k = 0; k < 8; ++k) m.coord(13 + k, {cube[k][0] - 5.0, cube[k][1], cube[k][2]});
  m.element(3, 6, 2, {13, 14, 15, 16, 17, 18, 19, 20});
  for (int e = 2; e <= 3; ++e) m.A.DB.VBAS5.set(e, m.A.L.LELNODS + 1, 2);
  const Dense D = test::isotropic(E, nu, 6);
  m.finish(D);
  Dense D3 = D;
  for (auto& row : D3)
    for (double& v : row) v *= 3.0;
  m.composite_matrix(D3, {}, 2);

  SolidPassCache pass;
  ElementServices S;
  S.pass = &pass;
  struct Visit {
    int element, nodes, first;
    double factor, volume;
  };
  for (const Visit& v : {Visit{1, 8, 1, 1.0, 1.0}, Visit{2, 4, 9, 3.0, 1.0 / 6.0},
                         Visit{3, 8, 13, 3.0, 8.0}, Visit{1, 8, 1, 1.0, 1.0}}) {
    SCOPED_TRACE(v.element);
    RIGIV3D(m.A, v.element, 1, S);
    const Dense K = m.element_matrix(m.A.E.ESTIF);
    auto along = [&](int d) {
      std::vector<double> u(3 * v.nodes, 0.0);
      for (int k = 0; k < v.nodes; ++k) u[3 * k] = m.x(v.first + k, d);
      return u;
    };
    const double scale = v.factor * v.volume;
    EXPECT_NEAR(test::bilinear(K, along(1), along(1)), D11 * scale, 1e-12 * D11 * scale);
    EXPECT_NEAR(test::bilinear(K, along(2), along(2)), G * scale, 1e-12 * D11 * scale);
  }
  m.A.DB.VB4_V3D.fill(0.0);
  pass.finish(m.A);
  EXPECT_EQ(m.A.DB.VB4_V3D(m.A.L.LB4W04 + 1), D[0][0]);
}

}  // namespace
}  // namespace tavro
