#include "stiffness/stiffness_shell.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "material/elastic/shell_sections.h"
#include "setup/point_records.h"
#include "shell_model.h"

namespace tavro {
namespace {

using test::ShellModel;
using test::ShellRun;

using Point = std::array<double, 3>;

// A model of the given triangles (all of composite 1: a [0/45] laminate,
// so that membrane and bending couple) set up to its elastic data.
ShellModel model(const std::vector<Point>& nodes, const std::vector<std::array<int, 3>>& tri) {
  ShellModel m;
  m.nodes = nodes;
  m.elements = tri;
  m.composites = "1 2\nP 0.1 0 0 0\n1 1 1.0\nP 0.05 45 0 0\n1 1 1.0\n";
  m.materials = test::shell_material(1, 1000, 0.3, 0, 0, 0, 300, 80);
  m.loads = std::to_string(nodes.size()) + "\n0 0 0 0 0 0\n";
  return m;
}

// ESTIF of element e (18 x 18).
std::vector<double> element_matrix(Analysis& A, int e) {
  RIGI_SH(A, e, 1);
  std::vector<double> k(18 * 18);
  for (int i = 1; i <= 18; ++i)
    for (int j = 1; j <= 18; ++j) k[static_cast<std::size_t>((i - 1) * 18 + j - 1)] = A.E.ESTIF(i, j);
  return k;
}

// Rigid motion of point x: translation c plus rotation w (about the origin).
std::array<double, 6> rigid(const Point& x, const Point& c, const Point& w) {
  return {c[0] + w[1] * x[2] - w[2] * x[1], c[1] + w[2] * x[0] - w[0] * x[2],
          c[2] + w[0] * x[1] - w[1] * x[0], w[0], w[1], w[2]};
}

double largest(const std::vector<double>& k) {
  double m = 0;
  for (double v : k) m = std::max(m, std::abs(v));
  return m;
}

// A tilted triangle, its frame from its own geometry.
const std::vector<Point> kTilted{{0.2, -0.1, 0.3}, {1.4, 0.3, 0.9}, {0.1, 1.2, 0.5}};

TEST(ShellStiffness, SymmetricAndFreeOfForceUnderRigidMotions) {
  ShellRun r(model(kTilted, {{1, 2, 3}}).file(), test::shell_setup);
  ASSERT_EQ(r.status, 0) << r.listing();
  const std::vector<double> k = element_matrix(r.A, 1);
  const double big = largest(k);
  for (int i = 0; i < 18; ++i)
    for (int j = 0; j < 18; ++j) EXPECT_NEAR(k[i * 18 + j], k[j * 18 + i], 1e-12 * big);
  // Rotations about in-plane axes: the element's normal n is row 3 of R.
  Point n{};
  for (int j = 1; j <= 3; ++j) n[j - 1] = r.A.DB.VBAS3_SH(6 + j);
  const Point x1{1.0, 0.0, 0.0};
  const Point a{x1[1] * n[2] - x1[2] * n[1], x1[2] * n[0] - x1[0] * n[2], x1[0] * n[1] - x1[1] * n[0]};
  const Point b{a[1] * n[2] - a[2] * n[1], a[2] * n[0] - a[0] * n[2], a[0] * n[1] - a[1] * n[0]};
  for (const auto& [c, w] : {std::pair{Point{1, -2, 3}, Point{0, 0, 0}}, std::pair{Point{0, 0, 0}, a},
                             std::pair{Point{0, 0, 0}, b}, std::pair{Point{0.5, 0, -1}, Point{a[0] - b[0], a[1] - b[1], a[2] - b[2]}}}) {
    std::array<double, 18> u{};
    for (int p = 0; p < 3; ++p) {
      const auto v = rigid(kTilted[static_cast<std::size_t>(p)], c, w);
      for (int d = 0; d < 6; ++d) u[static_cast<std::size_t>(6 * p + d)] = v[static_cast<std::size_t>(d)];
    }
    for (int i = 0; i < 18; ++i) {
      double f = 0;
      for (int j = 0; j < 18; ++j) f += k[static_cast<std::size_t>(i * 18 + j)] * u[static_cast<std::size_t>(j)];
      EXPECT_NEAR(f, 0.0, 1e-11 * big) << i;
    }
  }
}

// Traces of the powers of K: unchanged by an orthogonal change of axes.
std::array<double, 4> invariants(const std::vector<double>& k) {
  std::vector<double> p = k;
  std::array<double, 4> t{};
  for (int power = 0; power < 4; ++power) {
    for (int i = 0; i < 18; ++i) t[static_cast<std::size_t>(power)] += p[static_cast<std::size_t>(i * 19)];
    std::vector<double> q(18 * 18, 0.0);
    for (int i = 0; i < 18; ++i)
      for (int l = 0; l < 18; ++l)
        for (int j = 0; j < 18; ++j) q[i * 18 + j] += p[i * 18 + l] * k[l * 18 + j];
    p = q;
  }
  return t;
}

TEST(ShellStiffness, ARigidTurnOfTheElementKeepsItsStiffness) {
  // The same triangle turned by 40 degrees about (1, 2, 2)/3 and moved.
  const double c = std::cos(0.7), s = std::sin(0.7);
  const Point ax{1.0 / 3, 2.0 / 3, 2.0 / 3};
  std::vector<Point> turned;
  for (const Point& x : kTilted) {
    const double d = ax[0] * x[0] + ax[1] * x[1] + ax[2] * x[2];
    const Point cr{ax[1] * x[2] - ax[2] * x[1], ax[2] * x[0] - ax[0] * x[2], ax[0] * x[1] - ax[1] * x[0]};
    Point y{};
    for (int i = 0; i < 3; ++i) y[static_cast<std::size_t>(i)] = x[static_cast<std::size_t>(i)] * c + cr[static_cast<std::size_t>(i)] * s + ax[static_cast<std::size_t>(i)] * d * (1 - c) + 0.5;
    turned.push_back(y);
  }
  // An isotropic section: its stiffness does not depend on where the
  // element's local x axis falls.
  ShellModel m1 = model(kTilted, {{1, 2, 3}}), m2 = model(turned, {{1, 2, 3}});
  m1.materials = m2.materials = test::shell_material(1, 1000, 0.3);
  ShellRun r1(m1.file(), test::shell_setup);
  ShellRun r2(m2.file(), test::shell_setup);
  ASSERT_EQ(r1.status, 0);
  ASSERT_EQ(r2.status, 0);
  const auto t1 = invariants(element_matrix(r1.A, 1)), t2 = invariants(element_matrix(r2.A, 1));
  for (int p = 0; p < 4; ++p) EXPECT_NEAR(t2[p] / t1[p], 1.0, 1e-10) << p;
}

TEST(ShellStiffness, AFoldedMeshTurnedAboutItsFoldCarriesNoForce) {
  // Two triangles in the XY plane and two in a plane through the x axis
  // tilted by 60 degrees, sharing the fold x in [0, 1].
  const double c = std::cos(M_PI / 3), s = std::sin(M_PI / 3);
  const std::vector<Point> nodes{{0, 0, 0}, {1, 0, 0}, {1, -1, 0}, {0, -1, 0}, {1, c, s}, {0, c, s}};
  ShellRun r(model(nodes, {{1, 4, 3}, {1, 3, 2}, {1, 2, 5}, {1, 5, 6}}).file(), test::shell_setup);
  ASSERT_EQ(r.status, 0) << r.listing();
  // Nodes on the fold take the weight of the 60 degree fold, the others the flat one.
  EXPECT_NEAR(r.A.DB.VBAS3_SH(9 * 4 + 1), 1e-4 + 0.0099 / (1 + 0.75 / 1e-4), 1e-15);
  EXPECT_EQ(r.A.DB.VBAS3_SH(9 * 4 + 4), 0.01);
  std::vector<double> f(36, 0.0);
  double big = 0;
  for (int e = 1; e <= 4; ++e) {
    const std::vector<double> k = element_matrix(r.A, e);
    big = std::max(big, largest(k));
    for (int p = 1; p <= 3; ++p)
      for (int i = 1; i <= 6; ++i) {
        const int row = 6 * (std::abs(r.A.E.LNODS(p)) - 1) + i;
        for (int q = 1; q <= 3; ++q) {
          const int node = std::abs(r.A.E.LNODS(q));
          const auto v = rigid(nodes[static_cast<std::size_t>(node - 1)], {0, 0, 0}, {0.01, 0, 0});
          for (int j = 1; j <= 6; ++j)
            f[static_cast<std::size_t>(row - 1)] += k[static_cast<std::size_t>((6 * (p - 1) + i - 1) * 18 + 6 * (q - 1) + j - 1)] * v[static_cast<std::size_t>(j - 1)];
        }
      }
  }
  for (double v : f) EXPECT_NEAR(v, 0.0, 1e-12 * big);
}

TEST(ShellStiffness, DrillingSpringsOfAFlatElement) {
  // One flat element of the orthotropic ply (E1 = 1000, E2 = 300, nu12 =
  // 0.3, nu21 = 1, t = 0.1): every node flat, its drilling block about the
  // normal z is 0.01 (D11 + D22) / 2, D = Q t^3 / 12, Q11 = E1 / (1 - nu12
  // nu21) = 1000 / 0.7, Q22 = 300 / 0.7; none on the other rotations.
  ShellModel m = model({{0, 0, 0}, {2, 0, 0}, {0, 1, 0}}, {{1, 2, 3}});
  m.composites = "1 1\nP 0.1 0 0 0\n1 1 1.0\n";
  ShellRun r(m.file(), test::shell_setup);
  ASSERT_EQ(r.status, 0) << r.listing();
  r.A.C.INCR = r.A.C.ITER = r.A.C.IFIRST = 1;
  RIGI_SH(r.A, 1, 1);
  const double k = 0.01 * 0.5 * (1000 / 0.7 + 300 / 0.7) * 0.001 / 12;
  for (int p = 0; p < 3; ++p) {
    EXPECT_NEAR(r.A.E.ESTIF(6 * p + 6, 6 * p + 6), k, 1e-15);
    for (int q = 1; q <= 18; ++q) {
      if (q == 6 * p + 6) continue;
      EXPECT_EQ(r.A.E.ESTIF(6 * p + 6, q), 0.0) << q;
    }
  }
  EXPECT_NEAR(r.A.C.CLENG, 1.0, 1e-15);
  for (int i = 1; i <= 18; ++i)
    for (int j = 1; j <= 18; ++j) EXPECT_EQ(r.A.E.EDAMP(i, j), 0.0);
  // The springs' forces from the same expression: k (theta . n) n.
  std::array<double, 9> rot{0.1, 0.2, 0.3, 0.0, 0.0, -1.0, 0.5, 0.5, 0.5}, f{};
  drilling_forces(drilling_springs(r.A, 1), CMat(rot, 3, 3, "ROT"), f);
  const double expected[9] = {0, 0, k * 0.3, 0, 0, -k, 0, 0, k * 0.5};
  for (std::size_t i = 0; i < 9; ++i) EXPECT_NEAR(f[i], expected[i], 1e-18) << i;
}

// Rank of a square matrix by elimination with full pivoting, pivots
// below tol times the largest entry counting as zero.
int rank_of(std::vector<double> a, int n, double tol) {
  const double big = largest(a);
  int rank = 0;
  std::vector<bool> row(static_cast<std::size_t>(n), false), col(static_cast<std::size_t>(n), false);
  for (int step = 0; step < n; ++step) {
    int pr = -1, pc = -1;
    double best = tol * big;
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        const double v = std::abs(a[static_cast<std::size_t>(i * n + j)]);
        if (!row[static_cast<std::size_t>(i)] && !col[static_cast<std::size_t>(j)] && v > best) {
          best = v;
          pr = i;
          pc = j;
        }
      }
    if (pr < 0) break;
    ++rank;
    row[static_cast<std::size_t>(pr)] = true;
    col[static_cast<std::size_t>(pc)] = true;
    const double piv = a[static_cast<std::size_t>(pr * n + pc)];
    for (int i = 0; i < n; ++i) {
      if (i == pr) continue;
      const double f = a[static_cast<std::size_t>(i * n + pc)] / piv;
      for (int j = 0; j < n; ++j) a[static_cast<std::size_t>(i * n + j)] -= f * a[static_cast<std::size_t>(pr * n + j)];
    }
  }
  return rank;
}

// The plate part of a flat element (w, theta_x, theta_y of its three nodes)
// has only the three rigid motions as zero-energy modes: its curvature,
// linear over the triangle, is integrated exactly (rank 6 of 9; one point
// would leave rank 3).
TEST(ShellStiffness, PlateBlockHasOnlyTheRigidZeroModes) {
  ShellModel m = model({{0.3, -0.2, 0}, {2.1, 0.4, 0}, {0.7, 1.6, 0}}, {{1, 2, 3}});
  ShellRun r(m.file(), test::shell_setup);
  ASSERT_EQ(r.status, 0) << r.listing();
  const std::vector<double> k = element_matrix(r.A, 1);
  std::vector<double> plate(81);
  const int dofs[9] = {3, 4, 5, 9, 10, 11, 15, 16, 17};
  for (int i = 0; i < 9; ++i)
    for (int j = 0; j < 9; ++j)
      plate[static_cast<std::size_t>(i * 9 + j)] = k[static_cast<std::size_t>((dofs[i] - 1) * 18 + dofs[j] - 1)];
  EXPECT_EQ(rank_of(plate, 9, 1e-10), 6);
}

// Every point of a layer component starts from its elastic matrix: the
// isotropic ply E = 1000, nu = 0.3 has D11 = E / (1 - nu^2) and D33 = G =
// E / 2.6 (words 18 and 18 + 2 x 7 of its internal-variable record).
TEST(ShellStiffness, EveryPointStartsFromTheElasticMatrix) {
  ShellModel m = model({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{1, 2, 3}});
  m.composites = "1 1\nP 0.1 0 0 0\n1 1 1.0\n";
  m.materials = test::shell_material(1, 1000, 0.3);
  ShellRun r(m.file(), test::shell_setup);
  ASSERT_EQ(r.status, 0) << r.listing();
  for (int point = 1; point <= 3; ++point) {
    BASE2_SH(r.A, 1, point, 1, r.A.M.LOCMA(1, 1, 1), 1, 2);
    EXPECT_NEAR(r.A.DB.VB2_SH(18), 1000 / 0.91, 1e-9) << point;
    EXPECT_NEAR(r.A.DB.VB2_SH(18 + 14), 1000 / 2.6, 1e-9) << point;
  }
}

// Internal variable 10 of the converged records of layer l's components
// at the three points.
void set_damage_word(Analysis& A, int l, double v) {
  for (int c = 1; c <= A.M.NUCOMF(1, l); ++c)
    for (int point = 1; point <= 3; ++point) {
      const int slot = A.M.LOCMA(1, l, c);
      BASE2_SH(A, 1, point, 1, slot, 1, 2);
      A.DB.VB2_SH(10) = v;
      BASE2_SH(A, 1, point, 1, slot, 1, 1);
    }
}

TEST(ShellStiffness, SectionTangentFromElasticOrStoredLayerTensors) {
  ShellRun r(model({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{1, 2, 3}}).file(), test::shell_setup);
  ASSERT_EQ(r.status, 0) << r.listing();
  Analysis& A = r.A;
  set_damage_word(A, 1, 1.0);
  set_damage_word(A, 2, 1.0);
  int damaged = -1;
  CHECKDAMAGEDELEMENT(A, 1, damaged);
  EXPECT_EQ(damaged, 0);
  std::array<double, 36> sect{};
  ELEMTANGENTTENSOR(A, 1, Mat(sect, 6, 6, "SECT"));
  const int col = A.C.NMATS + 1;
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) {
      EXPECT_NEAR(sect[(j - 1) * 6 + i - 1], A.DB.VBAS4(6 + 3 * (i - 1) + j, col), 1e-12);
      EXPECT_NEAR(sect[(j + 2) * 6 + i + 2], A.DB.VBAS4(21 + 3 * (i - 1) + j, col), 1e-14);
      EXPECT_EQ(sect[(j + 2) * 6 + i - 1], 0.0);  // no coupling block
    }
  // Layer 1 (thickness 0.1 at z = -0.025) damaged, its tensor the identity times 7.
  set_damage_word(A, 1, 0.0);
  CHECKDAMAGEDELEMENT(A, 1, damaged);
  EXPECT_EQ(damaged, 1);
  const long c1 = A.DB.POINTVBAS7(1) + 1;
  for (int k = 1; k <= 36; ++k) A.DB.VBAS7(k, c1) = 0.0;
  for (int i = 1; i <= 3; ++i) A.DB.VBAS7(7 * i - 6, c1) = 7.0;
  std::array<double, 36> second{};
  ELEMTANGENTTENSOR(A, 1, Mat(second, 6, 6, "SECT"));
  double dens = 0.0;
  const LayerSection l2 = MODCOP_SH(A, 1, 2, dens);
  const double t = 0.1, z = -0.025;
  EXPECT_NEAR(second[0], 7 * t + l2.A(1, 1), 1e-12);
  EXPECT_NEAR(second[6 * 3 + 3], 7 * (t * z * z + t * t * t / 12) + l2.D(1, 1), 1e-14);
  EXPECT_NEAR(second[6 * 1 + 0], l2.A(1, 2), 1e-12);
}

}  // namespace
}  // namespace tavro
