// The examples of the examples/ folder, run as a user runs them and
// checked against their closed-form answers (README, "Examples").
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <regex>

#include "case_results.h"
#include "input/model/gid_sets.h"
#include "gid_reader.h"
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

// The GiD files of a run read back with a reader of the format, the mesh
// and results files of `base` and of every section output point beside
// them; and the step values of each result and analysis rise from one
// block to the next. Returns the number of file pairs read.
int expect_gid_files_read_back(const std::filesystem::path& dir, const std::string& base) {
  int pairs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string file = entry.path().filename().string();
    const std::string suffix = ".post.msh";
    if (file.size() < suffix.size() || file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0 ||
        file.rfind(base, 0) != 0)
      continue;
    SCOPED_TRACE(file);
    const std::string stem = entry.path().string().substr(0, entry.path().string().size() - suffix.size());
    const std::string mesh = test::read_file(stem + ".post.msh"), results = test::read_file(stem + ".post.res");
    for (const std::string& f : test::gid::check_pair(mesh, results)) ADD_FAILURE() << f;
    std::vector<std::string> faults;
    const test::gid::Results res = test::gid::read_results(results, faults);
    std::map<std::pair<std::string, std::string>, double> last;
    for (const test::gid::Block& b : res.blocks) {
      const auto key = std::make_pair(b.name, b.analysis);
      const auto it = last.find(key);
      if (it != last.end()) {
        EXPECT_GT(b.step, it->second) << b.name;
      }
      last[key] = b.step;
    }
    ++pairs;
  }
  return pairs;
}

// Every example, run as a user runs it: its GiD files read back whole.
TEST(Examples, EveryExampleWritesGidFilesThatReadBack) {
  const std::filesystem::path examples = std::filesystem::path(TAVRO_SOURCE_DIR) / "examples";
  int runs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(examples)) {
    if (entry.path().extension() != ".dts") continue;
    const std::string name = entry.path().stem().string();
    SCOPED_TRACE(name);
    test::TempDir dir;
    for (const char* side : {".din", ".sec"}) {
      const std::filesystem::path p = examples / (name + side);
      if (std::filesystem::exists(p)) test::write_file(dir.file(name + side), test::read_file(p.string()));
    }
    const RunResult run = run_case(dir.path().string(), name + ".dts", test::read_file(entry.path().string()));
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(expect_gid_files_read_back(dir.path(), name), 1);
    ++runs;
  }
  EXPECT_GE(runs, 20);
}

// The two-member beam example with a section output point on each member:
// the section files read back too, a yield stress of 1E9 included.
TEST(Examples, BeamSectionPointFilesReadBack) {
  const std::string examples = std::string(TAVRO_SOURCE_DIR) + "/examples/";
  std::string sections = test::read_file(examples + "beam_sections.sec");
  sections.replace(0, sections.find('\n') + 1 + std::string("2 8 15 0 0").size(),
                   sections.substr(0, sections.find('\n') + 1) + "2 8 15 0 1");
  sections += "'SECTION POINTS'\n    2\n1\n1 1 1\n1 0 0 1 0 0 0 0 0 0 0 0\n1 0 0 0 0 0\n"
              "2\n2 2 1\n0 0 0 1 0 0 0 0 0 0 0 0\n1 1 0 0 0 0\n";
  test::TempDir dir;
  test::write_file(dir.file("vg.sec"), sections);
  const RunResult run = run_case(dir.path().string(), "vg.dts", test::read_file(examples + "beam_sections.dts"));
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(expect_gid_files_read_back(dir.path(), "vg"), 3);
  const std::string point = test::read_file(dir.file("vg_E1_G1_M1.post.res"));
  EXPECT_EQ(point.find('*'), std::string::npos);
}

// The 2D stresses go to GiD as plane matrices (xx, yy, xy, zz), the values
// of the listing's point table: the thick cylinder, nine points per
// element, GiD's set order mapped onto the listing's (first index outer).
TEST(Examples, PlaneStressMatricesAreTheListingsValues) {
  Example ex("thick_cylinder_2d");
  ASSERT_EQ(ex.run.status, 0);
  std::vector<std::string> faults;
  const test::gid::Results res = test::gid::read_results(test::read_file(ex.dir.file("thick_cylinder_2d.post.res")), faults);
  const test::gid::Block* stresses = nullptr;
  for (const test::gid::Block& b : res.blocks)
    if (b.name == "STRESSES") stresses = &b;
  ASSERT_NE(stresses, nullptr);
  EXPECT_EQ(stresses->type, "PlainDeformationMatrix");
  EXPECT_EQ(stresses->components, (std::vector<std::string>{"Sxx", "Syy", "Sxy", "Szz"}));
  const GaussSet* set = nullptr;
  for (const GaussSet& g : gauss_sets())
    if (std::string(g.name) == stresses->set) set = &g;
  ASSERT_NE(set, nullptr);
  const int n = set->points;
  const auto listed = listing_point_table(test::read_file(ex.dir.file("thick_cylinder_2d.mec.sal")), "RR-STRESS");
  ASSERT_EQ(stresses->rows.size(), listed.size() * static_cast<std::size_t>(n));
  for (std::size_t r = 0; r < stresses->rows.size(); ++r) {
    const int element = static_cast<int>(stresses->ids[r - r % static_cast<std::size_t>(n)]);
    const int k = static_cast<int>(r % static_cast<std::size_t>(n));
    const int row = (set->xgaus[static_cast<std::size_t>(k)] - 1) * 3 + set->ygaus[static_cast<std::size_t>(k)] - 1;
    const std::vector<double>& want = listed.at(element).at(static_cast<std::size_t>(row));
    for (std::size_t c = 0; c < 4; ++c)
      EXPECT_NEAR(stresses->rows[r][c], want[c], 1e-5 * std::fabs(want[c]) + 1e-6) << element << " " << k << " " << c;
  }
}

// Static increments of DTIME 0 each get a step of their own, 1, 2, 3, ...;
// a dynamic interval after one static increment goes on from there by its
// time steps.
TEST(Examples, EveryIncrementHasAStepOfItsOwn) {
  struct Case {
    const char* name;
    double first, step;
  };
  for (const Case& c : {Case{"thick_cylinder_plastic_2d", 1.0, 1.0}, Case{"released_bar_3d", 1.0, 0.0035}}) {
    SCOPED_TRACE(c.name);
    Example ex(c.name);
    ASSERT_EQ(ex.run.status, 0);
    const std::vector<const GidBlock*> blocks = blocks_named(ex.gid, "DISPLACEMENTS");
    std::vector<std::string> faults;
    const test::gid::Results res =
        test::gid::read_results(test::read_file(ex.dir.file(std::string(c.name) + ".post.res")), faults);
    std::vector<double> steps;
    for (const test::gid::Block& b : res.blocks)
      if (b.name == "DISPLACEMENTS") steps.push_back(b.step);
    ASSERT_GE(steps.size(), 3u);
    EXPECT_EQ(steps.size(), blocks.size());
    EXPECT_DOUBLE_EQ(steps[0], c.first);
    for (std::size_t k = 1; k < steps.size(); ++k) EXPECT_NEAR(steps[k] - steps[k - 1], c.step, 1e-6) << k;
  }
}

// The shell plate's console, redirected to a file, reads as lines: the
// element counters only at their end, one progress line per iteration,
// and the closing line with the increments made; the same line ends the
// listing. Well under 20 kB.
TEST(Examples, ShellPlateConsoleReadsAsLines) {
  test::TempDir dir;
  const std::string examples = std::string(TAVRO_SOURCE_DIR) + "/examples/";
  const RunResult run = run_case(dir.path().string(), "plate_shell.dts", test::read_file(examples + "plate_shell.dts"));
  ASSERT_EQ(run.status, 0);
  const std::string& console = run.console;
  EXPECT_LT(console.size(), 20000u);
  EXPECT_EQ(console.find('\r'), std::string::npos);
  const std::vector<std::string> lines = text_lines(console);
  std::size_t progress = 0, counters = 0;
  for (const std::string& l : lines) {
    if (l.rfind(" C.P.U:", 0) == 0) ++progress;
    if (std::regex_search(l, std::regex(R"(\d/ +\d)"))) ++counters;  // "     3/   512"
  }
  // One increment that converges at its first iteration: the start-up line
  // and the iteration's.
  EXPECT_EQ(progress, 2u);
  EXPECT_NE(console.find("  PASO :    1  ITER :   1"), std::string::npos);
  const std::string listing = test::read_file(dir.file("plate_shell.mec.sal"));
  EXPECT_EQ(counters, 0u);
  ASSERT_FALSE(lines.empty());
  const std::string& closing = lines.back();
  EXPECT_EQ(closing.rfind("*** END OF ANALYSIS ***   ELAPSED TIME:", 0), 0u) << closing;
  EXPECT_EQ(closing.substr(closing.size() - 20), " INCREMENTS:       1");
  const std::vector<std::string> listed = text_lines(listing);
  ASSERT_FALSE(listed.empty());
  EXPECT_EQ(listed.back().substr(0, 40), " " + closing.substr(0, 39));
}

// A negative time increment of a static interval neither takes the step
// back nor overflows its field: the block pulled in two increments of
// DTIME -1E6 writes its results at the steps 1 and 2.
TEST(Examples, ANegativeTimeIncrementStopsWithReadableFiles) {
  std::string data = test::read_file(std::string(TAVRO_SOURCE_DIR) + "/examples/block_3d.dts");
  const std::string card = "1 1 0 1e-06 5 ";
  ASSERT_NE(data.rfind(card), std::string::npos);
  data.replace(data.rfind(card), card.size(), "2 0.5 -1e6 1e-06 5 ");
  const std::string control = "\n0 1 0 0 1 0 0 0 0 0 0\n";  // NINCL 1 -> 2
  ASSERT_NE(data.find(control), std::string::npos);
  data.replace(data.find(control), control.size(), "\n0 2 0 0 1 0 0 0 0 0 0\n");
  test::TempDir dir;
  const RunResult run = run_case(dir.path().string(), "block.dts", data);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(test::read_file(dir.file("block.mec.sal")).find("INCREMENTO DE TIEMPO NEGATIVO"), std::string::npos);
  // What was written before the stop still reads as GiD files.
  EXPECT_TRUE(test::gid::check_pair(test::read_file(dir.file("block.post.msh")),
                                    test::read_file(dir.file("block.post.res")))
                  .empty());
}

// The strip of the plastic strip example: E 1000, nu 0.3, sy 1, h 0.1 in 20
// layers, bent in ten increments to ten times the yield curvature
// ke = 2 sy / (E h) (Mp = sy h^2 / 4 per width).
constexpr double kStripE = 1000.0, kStripNu = 0.3, kStripSy = 1.0, kStripH = 0.1;
constexpr int kStripLayers = 20;
constexpr double kStripKe = 2 * kStripSy / (kStripE * kStripH), kStripMp = kStripSy * kStripH * kStripH / 4;

// The layered closed form of the moment at the curvature k: each layer at
// its mid-plane z with the uniaxial stress E z k up to sy, and an elastic
// layer's moment about its own mid-plane E t^3 / 12 k.
double layered_moment(double k) {
  const double t = kStripH / kStripLayers;
  double M = 0.0;
  for (int l = 0; l < kStripLayers; ++l) {
    const double z = -kStripH / 2 + t * (l + 0.5), s = kStripE * z * k;
    M += std::fabs(s) <= kStripSy ? t * z * s + t * t * t / 12 * kStripE * k : t * z * std::copysign(kStripSy, s);
  }
  return M;
}

// A point of a perfectly plastic Von Mises material in plane stress, written
// here as the closest-point return: the trial stress s* of the strain minus
// the plastic strain goes back along (C^-1 + g P)^-1 C^-1 s*, P the Von Mises
// matrix (sxx^2 - sxx syy + syy^2 + 3 sxy^2 = 2/3 s^T P s), g the root of the
// yield condition at the end state (Newton from 0, where the condition is
// convex and decreasing); the plastic strain grows by g P s.
struct PlaneStressPoint {
  std::array<double, 3> ep{};  // plastic strain xx, yy, xy (engineering)
  std::array<double, 3> stress(const std::array<double, 3>& e, bool commit) {
    const double E = kStripE, nu = kStripNu, G = E / (2 * (1 + nu)), d = E / (1 - nu * nu);
    const double x = e[0] - ep[0], y = e[1] - ep[1], g12 = e[2] - ep[2];
    const double sx = d * (x + nu * y), sy = d * (nu * x + y), txy = G * g12;
    // The trial stress in the axes of P: a = sxx + syy, b = syy - sxx.
    const double a = sx + sy, b = sy - sx;
    const double c1 = E / (3 * (1 - nu)), c2 = 2 * G;
    auto excess = [&](double g, double& slope) {
      const double k1 = 1 + c1 * g, k2 = 1 + c2 * g, q = b * b / 2 + 2 * txy * txy;
      slope = -a * a * c1 / (6 * k1 * k1 * k1) - q * c2 / (k2 * k2 * k2);
      return a * a / (12 * k1 * k1) + q / (2 * k2 * k2) - kStripSy * kStripSy / 3;
    };
    double slope = 0.0, g = 0.0;
    if (excess(0.0, slope) <= 0.0) return {sx, sy, txy};
    for (int k = 0; k < 100; ++k) {
      const double f = excess(g, slope), step = f / slope;
      g -= step;
      if (std::fabs(step) <= 1e-15 * g) break;
    }
    const double k1 = 1 + c1 * g, k2 = 1 + c2 * g;
    const std::array<double, 3> s{(a / k1 - b / k2) / 2, (a / k1 + b / k2) / 2, txy / k2};
    if (commit) {
      ep[0] += g * (2 * s[0] - s[1]) / 3;
      ep[1] += g * (2 * s[1] - s[0]) / 3;
      ep[2] += g * 2 * s[2];
    }
    return s;
  }
};

// The free strip of Kirchhoff's plate theory in pure bending, written here:
// the section of n equal sub-layers (mid-point rule) of plane-stress Von
// Mises points under the strains z (kx, ky, 0), the curvature kx given, the
// anticlastic ky found at each step so that Myy = 0 (secant), the points
// committed after it. Returns Mxx and ky.
struct KirchhoffStrip {
  int n;
  std::vector<PlaneStressPoint> points;
  double ky = 0.0;
  explicit KirchhoffStrip(int sublayers) : n(sublayers), points(static_cast<std::size_t>(sublayers)) {}
  std::array<double, 2> moments(double kx, double y, bool commit) {
    const double t = kStripH / n;
    std::array<double, 2> M{};
    for (int l = 0; l < n; ++l) {
      const double z = -kStripH / 2 + t * (l + 0.5);
      const std::array<double, 3> s = points[static_cast<std::size_t>(l)].stress({z * kx, z * y, 0.0}, commit);
      M[0] += t * z * s[0];
      M[1] += t * z * s[1];
    }
    return M;
  }
  double step(double kx, double dk) {
    double y0 = ky - kStripNu * dk, y1 = ky - 0.5 * dk;
    double m0 = moments(kx, y0, false)[1], m1 = moments(kx, y1, false)[1];
    for (int k = 0; k < 100 && m1 != m0 && std::fabs(y1 - y0) > 1e-14 * std::fabs(kx); ++k) {
      const double y2 = y1 - m1 * (y1 - y0) / (m1 - m0);
      y0 = y1;
      m0 = m1;
      y1 = y2;
      m1 = moments(kx, y1, false)[1];
    }
    ky = y1;
    return moments(kx, ky, true)[0];
  }
};

// The example's strip is held so that its bending is uniform (u and the
// turn about y on x = 0, v and w at node 1, the turn about x on y = 0) and
// turned at x = 1 by 0.2 in ten increments. At every increment k:
// - every point of the GiD bending block carries the same Mxx (1e-5 Mp)
//   and the curvature k ke (the prescribed turn over the length);
// - Mxx is the layered closed form within 4e-3 Mp (the README's table);
// - the anticlastic ratio kyy / kxx is that of the Kirchhoff strip (2 %),
//   and Mxx its moment within 4e-3 Mp;
// - the same strip under KRESL 1 (the elastic stiffness kept) converges
//   to the same moments (1e-4 Mp): a layer's own bending comes from its
//   law's tangent whatever the stiffness rule.
TEST(Examples, PlasticShellStripBendsUniformly) {
  const std::string data = test::read_file(std::string(TAVRO_SOURCE_DIR) + "/examples/plastic_strip_shell.dts");
  std::string kresl1 = data;
  const std::string card = "10 0.1 0 1e-5 60 0 2 0 0 2 ";
  ASSERT_NE(kresl1.find(card), std::string::npos);
  kresl1.replace(kresl1.find(card), card.size(), "10 0.1 0 1e-5 200 0 2 0 0 1 ");
  std::array<std::vector<std::array<double, 3>>, 2> runs;  // per run and increment: Mxx, kxx, kyy
  for (int r = 0; r < 2; ++r) {
    SCOPED_TRACE(r == 0 ? "KRESL 2" : "KRESL 1");
    test::TempDir dir;
    const RunResult run = run_case(dir.path().string(), "plastic_strip_shell.dts", r == 0 ? data : kresl1);
    ASSERT_EQ(run.status, 0);
    const std::vector<GidBlock> gid = read_gid_results(dir.file("plastic_strip_shell.post.res"));
    const auto moments = blocks_named(gid, "GenStresses//Bending");
    const auto curvatures = blocks_named(gid, "GenStrain//Bending");
    ASSERT_EQ(moments.size(), 10u);
    ASSERT_EQ(curvatures.size(), 10u);
    for (std::size_t k = 0; k < 10; ++k) {
      double lo = 1e30, hi = -1e30;
      for (const auto& [e, rows] : moments[k]->rows)
        for (const std::vector<double>& row : rows) {
          lo = std::min(lo, row[0]);
          hi = std::max(hi, row[0]);
        }
      EXPECT_LE(hi - lo, 1e-5 * kStripMp) << "increment " << k + 1;
      const std::vector<double>& c = curvatures[k]->at(1);
      EXPECT_NEAR(c[0], (k + 1.0) * kStripKe, 1e-9) << "increment " << k + 1;
      runs[static_cast<std::size_t>(r)].push_back({hi, c[0], c[1]});
    }
  }
  KirchhoffStrip strip(400);
  for (std::size_t k = 0; k < 10; ++k) {
    SCOPED_TRACE(testing::Message() << "increment " << k + 1);
    const double kx = (k + 1.0) * kStripKe;
    const double Mk = strip.step(kx, kStripKe);
    const std::array<double, 3>& a = runs[0][k];
    EXPECT_NEAR(a[0], layered_moment(kx), 4e-3 * kStripMp);
    EXPECT_NEAR(a[0], Mk, 4e-3 * kStripMp);
    EXPECT_NEAR(a[2] / a[1], strip.ky / kx, 0.02 * std::fabs(strip.ky / kx));
    EXPECT_NEAR(runs[1][k][0], a[0], 1e-4 * kStripMp);
  }
}

}  // namespace
}  // namespace tavro::cases
