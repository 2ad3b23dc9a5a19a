// The examples of the examples/ folder, run as a user runs them and
// checked against their closed-form answers (README, "Examples").
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "case_results.h"
#include "test_support.h"

namespace tavro::cases {
namespace {

// Runs examples/<name>.dts in a fresh folder; the results file's blocks.
struct Example {
  test::TempDir dir;
  RunResult run;
  std::vector<GidBlock> gid;
  std::map<int, std::vector<double>> coords;  // from the mesh file
  explicit Example(const std::string& name) {
    const std::string base = std::string(TAVRO_SOURCE_DIR) + "/examples/" + name;
    const std::string data = test::read_file(base + ".dts");
    // The dynamics data beside it, when the example has any.
    if (std::filesystem::exists(base + ".din")) test::write_file(dir.file(name + ".din"), test::read_file(base + ".din"));
    run = run_case(dir.path().string(), name + ".dts", data);
    gid = read_gid_results(dir.file(name + ".post.res"));
    coords = read_gid_coordinates(dir.file(name + ".post.msh"));
  }
};

TEST(Examples, CantileverTipDeflectionMatchesBeamTheoryWithShear) {
  Example ex("cantilever_2d");
  ASSERT_EQ(ex.run.status, 0);
  // L = 10, h = 1, t = 1, E = 1000, nu = 0.25, P = 1 downwards at x = L:
  // delta = P L^3 / (3 E I) + P L / (kappa G A), kappa = 5/6.
  const double L = 10, h = 1, E = 1000, nu = 0.25, P = 1;
  const double I = h * h * h / 12, G = E / (2 * (1 + nu));
  const double delta = P * L * L * L / (3 * E * I) + P * L / (5.0 / 6.0 * G * h);
  // The tip node on the axis: corner and mid-side rows of 21 and 11 nodes,
  // the middle row (y = 0.5) the third corner row.
  const int tip = 21 + 11 + 21;
  const double v = ex.gid.empty() ? 0 : last_block(ex.gid, "DISPLACEMENTS").at(tip)[1];
  EXPECT_NEAR(-v, delta, 0.02 * delta);
}

TEST(Examples, ThickCylinderMatchesLame) {
  Example ex("thick_cylinder_2d");
  ASSERT_EQ(ex.run.status, 0);
  // a = 1, b = 2, p = 1, E = 1000, nu = 0.25, no axial strain:
  // u(r) = (1 + nu) a^2 p / (E (b^2 - a^2)) ((1 - 2 nu) r + b^2 / r).
  const double a = 1, b = 2, p = 1, E = 1000, nu = 0.25;
  auto lame = [&](double r) {
    return (1 + nu) * a * a * p / (E * (b * b - a * a)) * ((1 - 2 * nu) * r + b * b / r);
  };
  const GidBlock& u = last_block(ex.gid, "DISPLACEMENTS");
  ASSERT_EQ(u.rows.size(), 43u);
  for (const auto& [node, rows] : u.rows) {
    const double r = ex.coords.at(node).at(0);
    EXPECT_NEAR(rows[0][0], lame(r), 0.01 * lame(r)) << "node " << node << " r " << r;
    EXPECT_NEAR(rows[0][1], 0.0, 1e-12) << "node " << node;
  }
}

TEST(Examples, BlockUnderUniaxialTension) {
  Example ex("block_3d");
  ASSERT_EQ(ex.run.status, 0);
  // 1 x 1 x 2, sigma = 10 along z, E = 1000, nu = 0.25.
  const double sigma = 10, E = 1000, nu = 0.25, strain = sigma / E;
  const GidBlock& u = last_block(ex.gid, "DISPLACEMENTS");
  ASSERT_EQ(u.rows.size(), 45u);
  for (const auto& [node, rows] : u.rows) {
    const std::vector<double>& x = ex.coords.at(node);
    EXPECT_NEAR(rows[0][0], -nu * strain * x.at(0), 1e-10 * strain) << "node " << node;
    EXPECT_NEAR(rows[0][1], -nu * strain * x.at(1), 1e-10 * strain) << "node " << node;
    EXPECT_NEAR(rows[0][2], strain * x.at(2), 1e-10 * strain) << "node " << node;
  }
  for (const auto& [element, points] : last_block(ex.gid, "STRESSES//COMPOSITE").rows)
    for (const std::vector<double>& s : points) EXPECT_NEAR(s[2], sigma, 1e-10 * sigma) << element;
}

// The free end's x displacement after every converged increment.
std::vector<double> free_end(const Example& ex, int node) {
  std::vector<double> u;
  for (const GidBlock* b : blocks_named(ex.gid, "DISPLACEMENTS")) u.push_back(b->at(node)[0]);
  return u;
}

TEST(Examples, ReleasedBarVibratesWithItsDamping) {
  Example ex("released_bar_3d");
  ASSERT_EQ(ex.run.status, 0) << ex.run.console;
  // Pulled by 10 (k = E A / L = 1000): u0 = 0.01; then m = rho A L / 3,
  // w = sqrt(3000), RAYLA = 2 zeta w with zeta = 0.02: successive positive
  // peaks shrink by exp(-2 pi zeta / sqrt(1 - zeta^2)) a period.
  const std::vector<double> u = free_end(ex, 2);
  ASSERT_EQ(u.size(), 81u);
  EXPECT_NEAR(u[0], 0.01, 1e-12);
  std::vector<double> peaks;
  for (std::size_t n = 1; n + 1 < u.size(); ++n)
    if (u[n] > 0 && u[n] >= u[n - 1] && u[n] > u[n + 1]) peaks.push_back(u[n]);
  ASSERT_GE(peaks.size(), 1u);
  const double zeta = 0.02, pi = std::acos(-1.0);
  EXPECT_NEAR(peaks[0] / u[0], std::exp(-2 * pi * zeta / std::sqrt(1 - zeta * zeta)), 0.01);
}

TEST(Examples, GroundShakeFollowsTheSlowPulse) {
  Example ex("ground_shake_3d");
  ASSERT_EQ(ex.run.status, 0) << ex.run.console;
  // A pulse slow against the bar's period (2 s against 0.14 s): the free end
  // follows m ag / k, m = rho A L / 2 lumped, peak 0.5 x 10 / 1000 = 0.005
  // when the record peaks (t = 1 s, applied one step later).
  const std::vector<double> u = free_end(ex, 2);  // every 10th step
  ASSERT_EQ(u.size(), 21u);
  EXPECT_NEAR(u[10], 0.005, 0.02 * 0.005);
  EXPECT_NEAR(u[5], 0.0025, 0.05 * 0.0025);
}

TEST(Examples, FrequencyExportWritesTheElasticRecord) {
  Example ex("frequency_export_3d");
  ASSERT_EQ(ex.run.status, 0) << ex.run.console;
  const std::string co = test::read_file(ex.dir.file("Co.txt"));
  ASSERT_EQ(co.size(), 308u);
  double d11 = 0;
  std::memcpy(&d11, co.data() + 8, 8);
  EXPECT_NEAR(d11, 1200.0, 1e-9);  // E (1 - nu) / ((1 + nu) (1 - 2 nu))
  EXPECT_EQ(text_lines(test::read_file(ex.dir.file("fort.38"))).size(), 1u);
}

}  // namespace
}  // namespace tavro::cases
