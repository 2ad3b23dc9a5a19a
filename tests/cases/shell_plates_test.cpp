// Layered plates through the whole shell main against closed forms: the
// simply supported square plate under pressure (Navier's series), the
// cantilever strip of cross-ply and angle-ply laminates (lamination theory),
// the balance of reactions and load, and the refused restart.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "case_results.h"
#include "run/family_mains.h"
#include "shell_model.h"

namespace tavro::cases {
namespace {

using test::ShellModel;
using test::ShellRun;
using test::num;
using test::square_plate;

// The simply supported plate a = 10, h = 0.1, D = 1, q a^4 / D = 100 on
// 16 x 16 squares: the centre deflection within 1.5% of Navier's
// 0.00406235 q a^4 / D, the linear run converged at its first iteration, the
// reactions equal to the load q a^2; the plate of two half layers deflects as
// the one layer to 1e-10.
TEST(ShellPlates, SimplySupportedPlateMatchesNavierAndTwoHalfLayersMatchOne) {
  const double a = 10.0, h = 0.1, nu = 0.3, q = 0.01;
  const double E = 12.0 * (1 - nu * nu) / (h * h * h);  // D = 1
  double w[2] = {};
  for (int layers = 1; layers <= 2; ++layers) {
    ShellModel m = square_plate(16, a, q);
    m.materials = test::shell_material(1, E, nu);
    m.composites = layers == 1 ? "1 1\nP 0.1 0 0 0\n1 1 1.0\n"
                               : "1 2\nP 0.05 0 0 0\n1 1 1.0\nP 0.05 0 0 0\n1 1 1.0\n";
    ShellRun r(m.file(), VERSHELL);
    ASSERT_EQ(r.status, 0) << r.listing();
    EXPECT_EQ(r.A.C.ITER, 1);
    w[layers - 1] = r.u(8 * 17 + 9, 3);
    double rz = 0.0;
    for (int i = 1; i <= r.A.C.NVFIX; ++i) rz += r.A.B.TREACM(i, 3);
    EXPECT_NEAR(rz, q * a * a, 1e-9);
  }
  EXPECT_NEAR(-w[0], 0.406235, 0.015 * 0.406235);
  EXPECT_NEAR(w[1], w[0], 1e-10);
}

// The cantilever strip L = 10, b = 1, h = 0.1 of four plies of 0.025 under an
// end moment M = 1 about y, orthotropic plies with nu = 0 (E1 along the ply,
// E2 across). Cross-ply [0/90]s: no bending-twisting nor Poisson coupling, so
// the tip deflects w = -M L^2 / (2 b D11), D11 = sum Q11 (z_k^3 - z_k-1^3) / 3.
// Angle-ply [45/-45]s couples bending and twisting; its linear run still
// converges at the first iteration (the stiffness is the tangent of the
// layer forces).
struct Laminate {
  const char* name;
  std::array<double, 4> angles;
};

TEST(ShellPlates, LaminatedStripsUnderAnEndMoment) {
  const double L = 10.0, h = 0.1, E1 = 1.4e6, E2 = 0.2e6, G = 0.1e6, M = 1.0;
  const Laminate laminates[] = {{"[0/90]s", {0, 90, 90, 0}}, {"[45/-45]s", {45, -45, -45, 45}}};
  for (const Laminate& lam : laminates) {
    SCOPED_TRACE(lam.name);
    ShellModel m = test::rectangle_mesh(10, 1, L, 1.0);
    m.materials = test::shell_material(1, E1, 0.0, 0.0, 0.0, 0.0, E2, G);
    m.mcomp = 4;
    m.composites = "1 4\n";
    for (double angle : lam.angles) m.composites += "P 0.025 " + num(angle) + " 0 0\n1 1 1.0\n";
    m.loads = "11\n0 0 0 0 " + num(M / 2) + " 0\n22\n0 0 0 0 " + num(M / 2) + " 0\n";
    m.fixity = "2 0\n1 111111 0 0 0 0 0 0\n12 111111 0 0 0 0 0 0\n";
    ShellRun r(m.file(), VERSHELL);
    ASSERT_EQ(r.status, 0) << r.listing();
    EXPECT_EQ(r.A.C.ITER, 1);
    if (lam.angles[0] != 0.0) continue;
    double D11 = 0.0;
    for (int k = 0; k < 4; ++k) {
      const double z0 = -h / 2 + 0.025 * k, z1 = z0 + 0.025;
      D11 += (lam.angles[static_cast<std::size_t>(k)] == 0.0 ? E1 : E2) * (z1 * z1 * z1 - z0 * z0 * z0) / 3;
    }
    for (int n : {11, 22}) EXPECT_NEAR(r.u(n, 3), -M * L * L / (2 * D11), 1e-8) << n;
  }
}

// A shell run cannot be resumed: with START2 it ends with its diagnostic and
// exit status 1, and the files of an earlier run in the folder (but the
// listing and the log, which record every run) keep their contents.
TEST(ShellPlates, RestartWordStopsAndLeavesTheFilesAlone) {
  test::TempDir dir;
  ShellModel m = square_plate(2, 2.0, 0.01);
  std::string fresh = m.file();
  // The first run writes the GiD results and their copy "fort.34" too.
  fresh.replace(fresh.find(" 1e-6 5 0 0 0 0 1 "), 18, " 1e-6 5 0 2 0 0 1 ");
  std::string data = fresh;
  data.replace(data.find("START1"), 6, "START2");
  ASSERT_EQ(run_case(dir.path().string(), "plate.dts", fresh).status, 0);
  std::map<std::string, std::string> before;
  for (const auto& f : std::filesystem::directory_iterator(dir.path()))
    if (f.path().extension() != ".dts" && f.path().extension() != ".sal" && f.path().extension() != ".log")
      before[f.path().filename().string()] = test::read_file(f.path().string());
  ASSERT_TRUE(before.count("plate.post.res"));
  ASSERT_TRUE(before.count("plate.post.msh"));
  ASSERT_TRUE(before.count("fort.34"));

  EXPECT_EQ(run_case(dir.path().string(), "plate.dts", data).status, 1);
  EXPECT_NE(test::read_file(dir.file("plate.mec.sal")).find("*** DIAGNOSTICO DE VER2D, START2 NO APLICA"),
            std::string::npos);
  for (const auto& [name, text] : before) EXPECT_EQ(test::read_file(dir.file(name)), text) << name;
}

}  // namespace
}  // namespace tavro::cases
