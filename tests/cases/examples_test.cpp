// The examples of the examples/ folder, run as a user runs them and
// checked against their closed-form answers (README, "Examples").
#include <gtest/gtest.h>

#include <cmath>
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
    const std::string data = test::read_file(std::string(TAVRO_SOURCE_DIR) + "/examples/" + name + ".dts");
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

TEST(Examples, SimplySupportedPlateMatchesNavier) {
  test::TempDir dir;
  const std::string data = test::read_file(std::string(TAVRO_SOURCE_DIR) + "/examples/plate_shell.dts");
  const RunResult run = run_case(dir.path().string(), "plate_shell.dts", data);
  ASSERT_EQ(run.status, 0);
  // a = 10, D = 1, q a^4 / D = 100 on 8 x 8 squares: Navier's centre
  // deflection 0.00406235 q a^4 / D = 0.406235, within 6%; the linear run
  // converges at its first iteration.
  EXPECT_NE(test::read_file(dir.file("plate_shell.mec.sal")).find("IITER.=  1  COD. DE CONVERG.=   0"),
            std::string::npos);
  double w = 0.0;
  for (const std::string& line : text_lines(test::read_file(dir.file("fort.29"))))
    if (line.rfind("        41  ", 0) == 0) w = std::stod(line.substr(38, 14));
  EXPECT_NEAR(-w, 0.406235, 0.06 * 0.406235);
}

}  // namespace
}  // namespace tavro::cases
