// The examples of the examples/ folder, run as a user runs them and
// checked against their closed-form answers (README, "Examples").
#include <gtest/gtest.h>

#include <algorithm>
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

// The thick cylinder of Von Mises steel under law 8 (algorithmic tangent),
// sigma_y = 1, loaded by p = 0.05 per increment to 0.75. Elastic up to the
// first-yield pressure of the plane-strain Lame field, never above the
// yield surface after it, and the load short of the limit pressure
// (2/sqrt 3) sigma_y ln(b/a) = 0.8004 still carried.
TEST(Examples, PlasticThickCylinder) {
  Example ex("thick_cylinder_plastic_2d");
  ASSERT_EQ(ex.run.status, 0);
  const double a = 1, b = 2, E = 1000, nu = 0.25, sy = 1;
  // Lame per unit pressure: s_rr, s_tt = A -+ B / r^2, s_zz = 2 nu A.
  const double A = a * a / (b * b - a * a), B = A * b * b;
  const double first_yield = sy / std::sqrt(3 * (B * B / std::pow(a, 4) + A * A * (1 - 2 * nu) * (1 - 2 * nu) / 3));
  EXPECT_NEAR(first_yield, 0.4319, 1e-4);
  auto lame = [&](double r, double p) {
    return (1 + nu) * a * a * p / (E * (b * b - a * a)) * ((1 - 2 * nu) * r + b * b / r);
  };
  const auto u = blocks_named(ex.gid, "DISPLACEMENTS");
  const auto s = blocks_named(ex.gid, "STRESSES");
  ASSERT_EQ(s.size(), 15u);
  ASSERT_EQ(u.size(), 15u);
  for (int k = 1; k <= 15; ++k) {
    const double p = 0.05 * k;
    double vm_max = 0;
    for (const auto& [e, points] : s[k - 1]->rows)
      for (const std::vector<double>& q : points) {
        // rr, zz, rz, tt
        const double d1 = q[0] - q[1], d2 = q[1] - q[3], d3 = q[3] - q[0];
        vm_max = std::max(vm_max, std::sqrt(0.5 * (d1 * d1 + d2 * d2 + d3 * d3) + 3 * q[2] * q[2]));
      }
    EXPECT_LT(vm_max, sy * (1 + 1e-6)) << "p " << p;
    if (p < first_yield) {
      EXPECT_LT(vm_max, sy) << "p " << p;
      for (const auto& [node, rows] : u[k - 1]->rows) {
        const double r = ex.coords.at(node).at(0);
        EXPECT_NEAR(rows[0][0], lame(r, p), 1e-5 * lame(r, p)) << "node " << node << " p " << p;
      }
    } else if (p < first_yield + 0.05) {
      EXPECT_NEAR(vm_max, sy, 1e-6) << "p " << p;
    }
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

// Two unit cubes side by side (E = 2000, nu = 0), element 2 in
// construction step 2. Interval 1, element 1 alone pulled by 6: sigma 6,
// its top at 6 / 2000 = 0.003. Interval 2, element 2 switched on from zero
// strain, 5 more on both (KBCON 1, the loads add): sigma 11 and 5, element
// 1's top at 11 / 2000 = 0.0055, element 2's top nodes 5 / 2000 = 0.0025
// above where they stood. Interval 3, element 2 switched off with its pull
// taken off (KBCON 0, its card left out; element 1's card unchanged, load
// factor 0): sigma 11 and 0, nothing moves.
TEST(Examples, ConstructionStepsShareTheLoad) {
  Example ex("construction_steps_3d");
  ASSERT_EQ(ex.run.status, 0);
  const auto u = blocks_named(ex.gid, "DISPLACEMENTS");
  const auto s = blocks_named(ex.gid, "STRESSES//COMPOSITE");
  ASSERT_EQ(u.size(), 3u);
  ASSERT_EQ(s.size(), 3u);
  const double want[3][2] = {{6, 0}, {11, 5}, {11, 0}};
  for (std::size_t k = 0; k < 3; ++k)
    for (const auto& [element, points] : s[k]->rows)
      for (const std::vector<double>& p : points)
        EXPECT_NEAR(p[2], want[k][element - 1], 1e-9 * 11) << "interval " << k + 1 << " element " << element;
  for (int node : {7, 8, 10, 11}) {
    EXPECT_NEAR(u[0]->at(node)[2], 0.003, 1e-12) << node;
    EXPECT_NEAR(u[1]->at(node)[2], 0.0055, 1e-12) << node;
    EXPECT_NEAR(u[2]->at(node)[2], 0.0055, 1e-12) << node;
  }
  for (int node : {9, 12}) {
    EXPECT_NEAR(u[1]->at(node)[2] - u[0]->at(node)[2], 0.0025, 1e-12) << node;
    EXPECT_NEAR(u[2]->at(node)[2], u[1]->at(node)[2], 1e-12) << node;
  }
}

TEST(Examples, SofteningCubeLoadsUnloadsAndReloads) {
  Example ex("damage_softening_3d");
  ASSERT_EQ(ex.run.status, 0);
  // E = 1000, f0 = 1, n = 1, Gf = 0.0025, lc = 1: A = 1 / (E Gf / f0^2 - 1/2) = 0.5;
  // top face at u = 0.001 times the load factor: 20 x 0.1, 10 x -0.1, 20 x 0.1.
  const double E = 1000, f0 = 1, u0 = f0 / E, A = 0.5, listed = 4e-6;
  auto envelope = [&](double u) { return u <= u0 ? E * u : f0 * std::exp(A * (1 - u / u0)); };
  const std::string listing = test::read_file(ex.dir.file("damage_softening_3d.mec.sal"));
  const auto tables = listing_reaction_tables(listing);
  ASSERT_EQ(tables.size(), 50u);
  const double secant = envelope(2 * u0) / (2 * u0);  // (1 - d) E = 303.3
  for (int k = 1; k <= 50; ++k) {
    const double u = u0 * 0.1 * (k <= 20 ? k : (k <= 30 ? 40 - k : k - 20));
    double R = 0;
    for (int node : {5, 6, 7, 8}) R += tables[static_cast<std::size_t>(k - 1)].at(node).at(2);
    const bool inside = k > 20 && u < 2 * u0 - 1e-12;  // on the unloading line
    EXPECT_NEAR(R, inside ? secant * u : envelope(u), listed) << "increment " << k;
  }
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

TEST(Examples, PlateVibratesAtThePlatePeriod) {
  Example ex("plate_vibration");
  ASSERT_EQ(ex.run.status, 0) << ex.run.console;
  // a = 10, t = 0.1, rho = 1, D = 1 on 16 x 16 squares, released from the
  // deflection of q = 0.001: the centre (node 145) crosses zero upwards
  // with the period T = 2 pi / omega_11, omega_11 = 2 pi^2 / a^2 sqrt(D /
  // (rho t)) = 0.624215, T = 10.0658, within 2 %.
  std::vector<double> w;
  for (const GidBlock* g : blocks_named(ex.gid, "Displ//Displacements")) w.push_back(g->at(145)[2]);
  ASSERT_EQ(w.size(), 131u);
  const double dt = 0.1, pi = std::acos(-1.0);
  std::vector<double> up;
  for (std::size_t n = 1; n < w.size(); ++n)
    if (w[n - 1] < 0 && w[n] >= 0) up.push_back(dt * (static_cast<double>(n) - 1 + w[n - 1] / (w[n - 1] - w[n])));
  ASSERT_EQ(up.size(), 2u);
  const double T = 2 * pi / (2 * pi * pi / 100 * std::sqrt(10.0));
  EXPECT_NEAR((up[1] - up[0]) / T, 1.0, 0.02);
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

TEST(Examples, RelaxationFollowsTheViscousRecurrence) {
  Example ex("relaxation_3d");
  ASSERT_EQ(ex.run.status, 0);
  // E = 1000, Ep = 400, tau = 1, top face at eps0 = 0.001 in one increment
  // with no time, then held over 20 increments of dt = 0.1:
  // sigma_k = s* + (E eps0 - s*) exp(-k dt / tau),
  // s* = E eps0 (1 - (Ep / E) (dt / 2 tau) coth(dt / 2 tau)).
  const double E = 1000, Ep = 400, tau = 1, dt = 0.1, eps0 = 0.001, listed = 4e-6;
  const double h = dt / (2 * tau), sstar = E * eps0 * (1 - (Ep / E) * h / std::tanh(h));
  const auto tables = listing_reaction_tables(test::read_file(ex.dir.file("relaxation_3d.mec.sal")));
  ASSERT_EQ(tables.size(), 21u);
  for (int k = 0; k <= 20; ++k) {
    double R = 0;
    for (int node : {5, 6, 7, 8}) R += tables[static_cast<std::size_t>(k)].at(node).at(2);
    const double closed = sstar + (E * eps0 - sstar) * std::exp(-k * dt / tau);
    const double continuous = (E - Ep) * eps0 + Ep * eps0 * std::exp(-k * dt / tau);
    EXPECT_NEAR(R, closed, listed) << "increment " << k + 1;
    EXPECT_NEAR(R, continuous, 1e-3 * continuous) << "increment " << k + 1;
  }
  // Uniaxial stress throughout: the free side faces contract by nu eps0.
  const GidBlock& u = last_block(ex.gid, "DISPLACEMENTS");
  EXPECT_NEAR(u.rows.at(8)[0][0], -0.2 * eps0, 1e-12);
  EXPECT_NEAR(u.rows.at(8)[0][1], -0.2 * eps0, 1e-12);
}

TEST(Examples, DamagedCubeRelaxes) {
  Example ex("visco_damage_3d");
  ASSERT_EQ(ex.run.status, 0);
  // Law 11, f0 = 1, n = 1, Gf = 0.0025 over FRACL = 1 (A = 1 / (E Gf - 1/2) = 0.5):
  // the top face at 3 f0 / E in one increment without time damages the cube
  // to d = 1 - exp(A (1 - 3)) / 3; held over 10 increments of dt = 0.1 the
  // stress relaxes as (1 - d) (s* + (3 - s*) exp(-k dt / tau)), with s* of the
  // relaxation example for a stress of 3, and the global damage stays d.
  const double E = 1000, Ep = 400, tau = 1, dt = 0.1, s = 3.0, listed = 4e-6;
  const double d = 1 - std::exp(0.5 * (1 - s)) / s;
  const double h = dt / (2 * tau), sstar = s * (1 - (Ep / E) * h / std::tanh(h));
  const std::string listing = test::read_file(ex.dir.file("visco_damage_3d.mec.sal"));
  const auto tables = listing_reaction_tables(listing);
  ASSERT_EQ(tables.size(), 11u);
  for (int k = 0; k <= 10; ++k) {
    double R = 0;
    for (int node : {5, 6, 7, 8}) R += tables[static_cast<std::size_t>(k)].at(node).at(2);
    EXPECT_NEAR(R, (1 - d) * (sstar + (s - sstar) * std::exp(-k * dt / tau)), listed) << "increment " << k + 1;
  }
  int lines = 0;
  const std::string key = "DANO GLOBAL -medida energetica--:";
  for (const std::string& line : text_lines(listing))
    if (const std::size_t at = line.find(key); at != std::string::npos) {
      EXPECT_NEAR(std::stod(line.substr(at + key.size())), d, 1e-6 * d);
      ++lines;
    }
  EXPECT_EQ(lines, 11);
}

// A shell example run: whether its linear run converged at the first
// iteration, and the deflection w of `node` in its table of "fort.29".
struct ShellExample {
  bool at_once = false;
  double w = 0.0;
};

ShellExample run_shell_example(const std::string& name, int node) {
  test::TempDir dir;
  const std::string data = test::read_file(std::string(TAVRO_SOURCE_DIR) + "/examples/" + name + ".dts");
  const RunResult run = run_case(dir.path().string(), name + ".dts", data);
  EXPECT_EQ(run.status, 0);
  ShellExample out;
  out.at_once = test::read_file(dir.file(name + ".mec.sal")).find("IITER.=  1  COD. DE CONVERG.=   0") !=
                std::string::npos;
  std::string key = std::to_string(node);
  key = std::string(10 - key.size(), ' ') + key + "  ";
  for (const std::string& line : text_lines(test::read_file(dir.file("fort.29"))))
    if (line.rfind(key, 0) == 0) out.w = std::stod(line.substr(38, 14));
  return out;
}

TEST(Examples, SimplySupportedPlateMatchesNavier) {
  // a = 10, D = 1, q a^4 / D = 100 on 8 x 8 squares: Navier's centre
  // deflection 0.00406235 q a^4 / D = 0.406235, within 6%; the linear run
  // converges at its first iteration.
  const ShellExample r = run_shell_example("plate_shell", 41);
  EXPECT_TRUE(r.at_once);
  EXPECT_NEAR(-r.w, 0.406235, 0.06 * 0.406235);
}

TEST(Examples, ScordelisLoRoofQuarterModel) {
  // The quarter roof on 16 x 16 squares: the linear run converges at its
  // first iteration; the mid-span free edge (node 273) sags 0.288, within
  // 6 % of the deep-shell reference 0.3024.
  const ShellExample r = run_shell_example("scordelis_lo_roof", 273);
  EXPECT_TRUE(r.at_once);
  EXPECT_NEAR(-r.w, 0.3024, 0.06 * 0.3024);
  EXPECT_NEAR(-r.w, 0.2880, 0.001);
}

}  // namespace
}  // namespace tavro::cases
