// Constant-stress patch tests of distorted meshes: a uniform traction on
// one face of a block (or one edge of a square) must give the uniform
// stress and the linear displacement field of elasticity at every point.
#include <gtest/gtest.h>

#include <cmath>

#include "case_models.h"
#include "case_results.h"
#include "test_support.h"

namespace tavro::cases {
namespace {

constexpr double kE = 1000.0, kNu = 0.25, kSigma = 10.0;

// Interior coordinates moved by a smooth irregular field; a node on a face
// of the box [0, L]^d keeps that coordinate, so the faces stay plane.
Point distort(const Point& p, double L, double amplitude, int dims) {
  Point q = p;
  for (int c = 0; c < dims; ++c)
    if (p[c] > 1e-9 && p[c] < L - 1e-9)
      q[c] += amplitude * std::sin(3.0 * p[0] + 5.0 * p[1] + 7.0 * p[2] + c);
  return q;
}

TEST(PatchTest, DistortedHexahedraUnderUniaxialStress) {
  const int n = 2;
  Model m = hexahedral_block(1, 1, 1, n, n, n,
                             [](const Point& p) { return distort(p, 1.0, 0.12, 3); });
  m.E = kE, m.nu = kNu;
  Interval v;
  // Traction sigma along z on the top face.
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      SideLoad s{1 + i + n * (j + n * (n - 1)),
                 {block_node(n, n, i, j, n), block_node(n, n, i + 1, j, n),
                  block_node(n, n, i + 1, j + 1, n), block_node(n, n, i, j + 1, n)},
                 {}};
      for (int k = 0; k < 4; ++k) s.values.insert(s.values.end(), {0.0, 0.0, kSigma});
      v.sides.push_back(s);
    }
  // Bottom on rollers; one corner pinned, its neighbour along x held in y.
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i)
      v.fixities.push_back({block_node(n, n, i, j, 0), i == 0 && j == 0 ? 111 : (j == 0 && i == n ? 11 : 1),
                            {0, 0, 0}});
  v.increments.push_back({});
  m.intervals.push_back(v);

  test::TempDir dir;
  ASSERT_EQ(run_case(dir.path().string(), "patch.dts", data_file(m)).status, 0);
  const auto gid = read_gid_results(dir.file("patch.post.res"));

  // u = (-nu x, -nu y, z) sigma / E at every node.
  const GidBlock& u = last_block(gid, "DISPLACEMENTS");
  const double strain = kSigma / kE;
  for (std::size_t k = 0; k < m.coords.size(); ++k) {
    const Point& p = m.coords[k];
    const std::vector<double>& d = u.at(static_cast<int>(k) + 1);
    EXPECT_NEAR(d[0], -kNu * strain * p[0], 1e-10 * strain) << "node " << k + 1;
    EXPECT_NEAR(d[1], -kNu * strain * p[1], 1e-10 * strain) << "node " << k + 1;
    EXPECT_NEAR(d[2], strain * p[2], 1e-10 * strain) << "node " << k + 1;
  }
  // Every point of every element: sigma_zz alone; eps_xx = eps_yy = -nu sigma / E.
  const GidBlock& s = last_block(gid, "STRESSES//COMPOSITE");
  const GidBlock& e = last_block(gid, "STRAINS//TOTAL//COMPOSITE");
  const double want_s[6] = {0, 0, kSigma, 0, 0, 0};
  const double want_e[6] = {-kNu * strain, -kNu * strain, strain, 0, 0, 0};
  ASSERT_EQ(s.rows.size(), m.elements.size());
  for (const auto& [element, points] : s.rows) {
    ASSERT_EQ(points.size(), 8u);
    for (std::size_t g = 0; g < 8; ++g)
      for (int c = 0; c < 6; ++c) {
        EXPECT_NEAR(points[g][c], want_s[c], 1e-10 * kSigma) << element << " " << g << " " << c;
        EXPECT_NEAR(e.at(element, g)[c], want_e[c], 1e-10 * strain) << element << " " << g << " " << c;
      }
  }
}

// Plane stress and plane strain: sigma_yy on the top edge of a square of
// distorted 8-node quadrilaterals.
TEST(PatchTest, DistortedQuadrilateralsInPlaneStressAndPlaneStrain) {
  struct Case {
    const char* what;
    int ntype;
    double eps_xx, eps_yy;  // closed form, per unit sigma / E
  };
  const Case cases[] = {
      {"plane stress", 3, -kNu, 1.0},
      {"plane strain", 4, -kNu * (1.0 + kNu), 1.0 - kNu * kNu},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int n = 2;
    const double L = 2.0;
    Model m = quadrilateral_strip(0, L, L, n, n, c.ntype,
                                  [L](const Point& p) { return distort(p, L, 0.08, 2); });
    m.E = kE, m.nu = kNu;
    Interval v;
    // Traction sigma along y on the top edge: a pressure pulling out of the
    // elements (anticlockwise side nodes, right to left).
    for (int ex = 0; ex < n; ++ex) {
      SideLoad s{n * (n - 1) + ex + 1, {}, {}};
      for (int i = 2; i >= 0; --i) {
        s.nodes.push_back(strip_node(n, 2 * ex + i, 2 * n));
        s.values.insert(s.values.end(), {-kSigma, 0.0});
      }
      v.sides.push_back(s);
    }
    for (int i = 0; i <= 2 * n; ++i) v.fixities.push_back({strip_node(n, i, 0), i == 0 ? 11 : 1, {0, 0}});
    v.increments.push_back({});
    m.intervals.push_back(v);

    test::TempDir dir;
    ASSERT_EQ(run_case(dir.path().string(), "patch.dts", data_file(m)).status, 0);
    const auto gid = read_gid_results(dir.file("patch.post.res"));
    const double exx = c.eps_xx * kSigma / kE, eyy = c.eps_yy * kSigma / kE;
    // Displacements as the results file holds them: six digits, below 0.1.
    const GidBlock& u = last_block(gid, "DISPLACEMENTS");
    for (std::size_t k = 0; k < m.coords.size(); ++k) {
      const Point& p = m.coords[k];
      const std::vector<double>& d = u.at(static_cast<int>(k) + 1);
      EXPECT_NEAR(d[0], exx * p[0], 1e-7) << "node " << k + 1;
      EXPECT_NEAR(d[1], eyy * p[1], 1e-7) << "node " << k + 1;
    }
    // Stresses and strains of the results file (every digit) ...
    const GidBlock& s = last_block(gid, "STRESSES");
    const GidBlock& e = last_block(gid, "STRAINS");
    ASSERT_EQ(s.rows.size(), m.elements.size());
    const double want_s[3] = {0.0, kSigma, 0.0}, want_e[3] = {exx, eyy, 0.0};
    for (const auto& [element, points] : s.rows)
      for (std::size_t g = 0; g < points.size(); ++g)
        for (int k = 0; k < 3; ++k) {
          EXPECT_NEAR(points[g][k], want_s[k], 1e-10 * kSigma) << element << " " << g << " " << k;
          EXPECT_NEAR(e.at(element, g)[k], want_e[k], 1e-10 * eyy) << element << " " << g << " " << k;
        }
    // ... and of every point of the listing's tables (six digits).
    const std::string listing = test::read_file(dir.file("patch.mec.sal"));
    const auto ls = listing_point_table(listing, "XX-STRESS");
    const auto le = listing_point_table(listing, "XX-STRAIN");
    ASSERT_EQ(ls.size(), m.elements.size());
    for (const auto& [element, points] : ls) {
      ASSERT_EQ(points.size(), 9u);
      for (std::size_t g = 0; g < points.size(); ++g)
        for (int k = 0; k < 3; ++k) {
          EXPECT_NEAR(points[g][k], want_s[k], 1e-6 * kSigma) << element << " " << g << " " << k;
          EXPECT_NEAR(le.at(element)[g][k], want_e[k], 1e-6 * eyy) << element << " " << g << " " << k;
        }
    }
  }
}

}  // namespace
}  // namespace tavro::cases
