// Dynamic analyses of 3D beams end to end, on the vibration example: a
// simply supported beam (L = 100, rectangle 1 x 2, E = 1e4, rho = 1, 20
// elements of one Gauss point) under a sudden mid-span load, Newmark 1/4,
// 1/2 with dt = 2. Its first bending period is 2 L^2/pi sqrt(rho A/(E I)).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "case_results.h"
#include "test_support.h"

namespace tavro::cases {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kL = 100.0, kE = 1.0e4, kA = 2.0, kI = 2.0 / 3.0, kDt = 2.0;
const double kPeriod = 2.0 * kL * kL / kPi * std::sqrt(kA / (kE * kI));  // 110.27

std::string example(const std::string& ext) {
  return test::read_file(std::string(TAVRO_SOURCE_DIR) + "/examples/beam_vibration" + ext);
}

// The listed displacements (X, Y, Z) of `node` after every step.
std::vector<std::array<double, 3>> listed_displacements(const std::string& listing, int node) {
  std::vector<std::array<double, 3>> u;
  bool inside = false;
  for (const std::string& line : text_lines(listing)) {
    if (line.find("X-DESP.") != std::string::npos) {
      inside = true;
      continue;
    }
    std::istringstream s(line);
    int n = 0;
    double x = 0, y = 0, z = 0;
    if (inside && (s >> n >> x >> y >> z) && n == node) {
      u.push_back({x, y, z});
      inside = false;
    }
  }
  return u;
}

// The example with its lines changed: `large` rotations, mid-span load
// `P`, the dynamic record's INERT (load card), BETNW and RAYLA, `steps`
// time steps, tolerance `toler`.
struct Variant {
  int large = 0, inert = 1, steps = 110;
  double P = 1.0, betnw = 0.25, rayla = 0.0, toler = 1.0e-8;
  std::string curve_axis;  // when given, the second axis record of the curve
  int ifemv = 0;
  double mark = 0.0;  // output mark of the first step (load table, column 3)
  bool as_is = false;  // the example's own three files
  std::string din;     // when given, the whole dynamics file
};

struct VibrationRun {
  test::TempDir dir;
  RunResult run;
  std::string listing;
  explicit VibrationRun(const Variant& v) {
    std::vector<std::string> lines = text_lines(example(".dts"));
    for (std::string& line : lines) {
      if (line == "Y DISPL    11    3    1" && !v.curve_axis.empty()) line = v.curve_axis;
      if (line == "1 0 1") line = "1 " + std::to_string(v.large) + " 1";
      if (line == "21 20 1 1 110 0 2 0 0") line = "21 20 1 1 " + std::to_string(v.steps) + " 0 2 0 0";
      if (line == "0 110 1 0 0 1 1") line = "0 110 1 0 0 1 " + std::to_string(v.inert);
      if (line == "0.0 0.0 -1.0 0.0 0.0 0.0") {
        std::ostringstream s;
        s << "0.0 0.0 " << -v.P << " 0.0 0.0 0.0";
        line = s.str();
      }
      if (line.rfind("1 1.0 2.0 1.0E-8", 0) == 0) {
        std::ostringstream s;
        s << "1 1.0 2.0 " << v.toler << " 20 0 3 0 0 2 0 0 0 0 " << v.ifemv;
        line = s.str();
      }
    }
    std::string data;
    for (const std::string& l : lines) data += l + "\n";
    std::ostringstream din;
    din << "0 2.0 1 " << v.steps << " 1 " << v.rayla << " 0 " << v.betnw << " 0.5 0 0 0 0 0 0\n1.0 0.0 " << v.mark << "\n";
    if (v.as_is) data = example(".dts");
    data_text = data;
    test::write_file(dir.file("b.sec"), example(".sec"));
    test::write_file(dir.file("b.din"), v.as_is ? example(".din") : v.din.empty() ? din.str() : v.din);
    run = run_case(dir.path().string(), "b.dts", data);
    listing = test::read_file(dir.file("b.mec.sal"));
  }
  std::string data_text;
  std::vector<std::string> file_lines(const std::string& name) const {
    return text_lines(test::read_file(dir.file(name)));
  }
  // The numbers of the lines of a curve file that are not header lines.
  std::vector<std::vector<double>> points(const std::string& name) const {
    std::vector<std::vector<double>> p;
    for (const std::string& line : file_lines(name)) {
      if (line.empty() || line[0] == '#') continue;
      std::istringstream s(line);
      std::vector<double> row;
      for (double x; s >> x;) row.push_back(x);
      p.push_back(row);
    }
    return p;
  }
  // Mid-span deflection (node 11, Z) after every step.
  std::vector<double> midspan() const {
    std::vector<double> w;
    for (const auto& u : listed_displacements(listing, 11)) w.push_back(u[2]);
    return w;
  }
  // Values of the energy line `label` at every step.
  std::vector<double> energy(const std::string& label) const {
    std::vector<double> e;
    for (const std::string& line : text_lines(listing))
      if (line.rfind(label, 0) == 0) e.push_back(std::stod(line.substr(line.find(':') + 1)));
    return e;
  }
};

// Times at which w crosses the mean of its extremes (step k ends at k dt).
std::vector<double> mean_crossings(const std::vector<double>& w) {
  const auto [lo, hi] = std::minmax_element(w.begin(), w.end());
  const double m = 0.5 * (*lo + *hi);
  std::vector<double> t;
  for (std::size_t i = 1; i < w.size(); ++i) {
    const double a = w[i - 1] - m, b = w[i] - m;
    if (a * b < 0) t.push_back(kDt * (static_cast<double>(i) + a / (a - b)));
  }
  return t;
}

// The static mid-span deflection of the model: bending of the 20 elements
// (one Gauss point: each half a cantilever of N = 10 elements under P/2,
// P L^3/(48 EI) (1 - 1/(4 N^2))) plus shear P L/(4 gz G A), gz = 5/6 (the
// rectangle's), G = 4000.
double static_midspan(double P) {
  const double N = 10.0;
  return P * kL * kL * kL / (48.0 * kE * kI) * (1.0 - 1.0 / (4.0 * N * N)) +
         P * kL / (4.0 * (5.0 / 6.0) * 4000.0 * kA);
}

// The example as it stands.
TEST(BeamDynamics, SuddenLoadSwingsToTwiceTheStaticDeflectionAtTheFirstPeriod) {
  Variant example_files;
  example_files.as_is = true;
  VibrationRun r(example_files);
  ASSERT_EQ(r.run.status, 0) << r.run.console.substr(r.run.console.size() > 2000 ? r.run.console.size() - 2000 : 0);
  // The curve of the example: time and mid-span deflection, from the origin.
  const std::vector<std::vector<double>> curve = r.points("b.AA");
  ASSERT_EQ(curve.size(), 111u);
  std::vector<double> w;
  for (std::size_t k = 1; k < curve.size(); ++k) {
    EXPECT_NEAR(curve[k][0], kDt * static_cast<double>(k), 1e-9);
    w.push_back(curve[k][1]);
  }
  const std::vector<double> listed = r.midspan();
  ASSERT_EQ(listed.size(), 110u);
  for (std::size_t k = 0; k < w.size(); ++k) EXPECT_NEAR(w[k], listed[k], 6e-6 * std::fabs(listed[k]) + 1e-12);  // the listing: six digits
  const auto [lo, hi] = std::minmax_element(w.begin(), w.end());
  const double ws = static_midspan(1.0);
  EXPECT_NEAR(*lo, -2.0 * ws, 0.02 * ws);
  EXPECT_NEAR(*hi, 0.0, 0.02 * ws);
  const std::vector<double> t = mean_crossings(w);
  ASSERT_GE(t.size(), 3u);
  for (std::size_t i = 2; i < t.size(); ++i) EXPECT_NEAR(t[i] - t[i - 2], kPeriod, 0.01 * kPeriod);
  // The traces of the later iterations: one line per iteration on unit 28,
  // one per element and iteration on unit 32.
  const std::vector<std::string> it = text_lines(test::read_file(r.dir.file("fort.28")));
  ASSERT_EQ(it.size(), 110u);
  EXPECT_EQ(it[0], " IITER --->           1 SMALL");
  EXPECT_EQ(text_lines(test::read_file(r.dir.file("fort.32"))).size(), 110u * 20u);
}

// Undamped: the power balance of the energy report closes at every step.
TEST(BeamDynamics, UndampedEnergyBalanceClosesAtEveryStep) {
  Variant v;
  v.steps = 30;
  VibrationRun r(v);
  ASSERT_EQ(r.run.status, 0);
  const std::vector<double> sum = r.energy(" Pot. (def.)+(cin.)+(disip.):");
  const std::vector<double> in = r.energy(" Pot. introducida           :");
  const std::vector<double> kin = r.energy(" Pot. cinetica              :");
  ASSERT_EQ(sum.size(), 30u);
  ASSERT_EQ(in.size(), 30u);
  double top = 0.0;
  for (double k : kin) top = std::max(top, std::fabs(k));
  EXPECT_GT(top, 1e-3);  // the kinetic power takes part
  for (std::size_t i = 0; i < sum.size(); ++i) EXPECT_NEAR(sum[i], in[i], 2e-6 * std::fabs(in[i]) + 1e-12);
}

// Mass-proportional Rayleigh damping RAYLA = 2 zeta omega: from extreme to
// extreme (half a period) the swing about the static deflection shrinks by
// exp(-pi zeta / sqrt(1 - zeta^2)).
TEST(BeamDynamics, RayleighDampingDecaysAtTheFirstModesRatio) {
  const double zeta = 0.05, omega = 2.0 * kPi / kPeriod;
  Variant v;
  v.rayla = 2.0 * zeta * omega;
  VibrationRun r(v);
  ASSERT_EQ(r.run.status, 0);
  const std::vector<double> w = r.midspan();
  std::vector<double> peaks;
  for (std::size_t i = 1; i + 1 < w.size(); ++i)
    if ((w[i] - w[i - 1]) * (w[i + 1] - w[i]) < 0) peaks.push_back(w[i]);
  ASSERT_GE(peaks.size(), 3u);
  // Consecutive extremes p1, p2, p3 about the static value: (p3 - p2) /
  // (p1 - p2) = exp(-zeta omega Td / 2) whatever the static value.
  const double ratio = (peaks[2] - peaks[1]) / (peaks[0] - peaks[1]);
  EXPECT_NEAR(ratio, std::exp(-kPi * zeta / std::sqrt(1.0 - zeta * zeta)), 0.01);
}

// Large rotations at a small load follow the small-rotation response.
TEST(BeamDynamics, LargeRotationsAtASmallLoadFollowSmallRotations) {
  Variant small, large;
  small.P = large.P = 0.1;
  small.steps = large.steps = 60;
  large.large = 1;
  large.toler = 1.0e-6;
  VibrationRun s(small), l(large);
  ASSERT_EQ(s.run.status, 0);
  ASSERT_EQ(l.run.status, 0) << l.listing.substr(l.listing.size() - 2000);
  const std::vector<double> ws = s.midspan(), wl = l.midspan();
  ASSERT_EQ(ws.size(), 60u);
  ASSERT_EQ(wl.size(), 60u);
  const double peak = 2.0 * static_midspan(0.1);
  for (std::size_t i = 0; i < ws.size(); ++i) EXPECT_NEAR(wl[i], ws[i], 0.01 * peak) << "step " << i + 1;
}

// Large rotations take Newmark only.
TEST(BeamDynamics, LargeRotationsWithoutInertiaStop) {
  Variant v;
  v.large = 1, v.inert = 0, v.steps = 3;
  VibrationRun r(v);
  EXPECT_EQ(r.run.status, 1);
  EXPECT_NE(r.listing.find(" LARGE = 1 -----> USAR NEWMARK"), std::string::npos);
  EXPECT_NE(r.run.console.find("LARGE = 1 -----> USAR NEWMARK"), std::string::npos);
}

// A zero Newmark beta: refused with inertia; a first-order problem (no
// damping here) runs, each step the static answer.
TEST(BeamDynamics, ZeroNewmarkBeta) {
  Variant v;
  v.betnw = 0.0, v.steps = 3;
  VibrationRun inertia(v);
  EXPECT_EQ(inertia.run.status, 1);
  EXPECT_NE(inertia.listing.find("BETA DE NEWMARK NULA (BETNW=0.0) CON INERT=1"), std::string::npos);
  v.inert = 0;
  VibrationRun first_order(v);
  ASSERT_EQ(first_order.run.status, 0) << first_order.listing.substr(first_order.listing.size() - 1500);
  const std::vector<double> w = first_order.midspan();
  ASSERT_EQ(w.size(), 3u);
  for (double x : w) EXPECT_NEAR(x, -static_midspan(1.0), 1e-5);
}

// The curve files: AA the curve, AB the damage file with time and the two
// damage indices; a second run with the same name appends its header and
// points.
TEST(BeamDynamics, CurveFilesNamesHeadersAndAppending) {
  Variant v;
  v.steps = 3;
  VibrationRun r(v);
  ASSERT_EQ(r.run.status, 0);
  const std::vector<std::string> aa = r.file_lines("b.AA");
  ASSERT_EQ(aa.size(), 9u);
  EXPECT_EQ(aa[0], "#    1 (2E20.8)");
  EXPECT_EQ(aa[1], "#    1    0");
  EXPECT_EQ(aa[2], "#MID-SPAN DEFLECT");
  EXPECT_EQ(aa[3], "#X IINCS            0   0   0   0   0");
  EXPECT_EQ(aa[4], "#Y DISPL           11   3   1   0   0");
  EXPECT_EQ(aa[5], "      0.00000000E+00      0.00000000E+00");
  const std::vector<std::vector<double>> ab = r.points("b.AB");
  ASSERT_EQ(ab.size(), 3u);
  for (std::size_t k = 0; k < 3; ++k) {
    ASSERT_EQ(ab[k].size(), 3u);
    EXPECT_NEAR(ab[k][0], kDt * static_cast<double>(k + 1), 1e-12);
    EXPECT_EQ(ab[k][1], 0.0);
    EXPECT_EQ(ab[k][2], 0.0);
  }
  ASSERT_EQ(run_case(r.dir.path().string(), "b.dts", r.data_text).status, 0);
  const std::vector<std::string> again = r.file_lines("b.AA");
  ASSERT_EQ(again.size(), 18u);
  EXPECT_EQ(again[9], aa[0]);
  EXPECT_EQ(again[17], aa[8]);
  EXPECT_EQ(r.points("b.AB").size(), 6u);
}

// A ground accelerogram along Y (no load factor table; mid-span load 0):
// the beam moves with the ground's inertial load, +Y for a positive
// acceleration, and the supports carry it.
TEST(BeamDynamics, GroundAccelerogramMovesTheBeam) {
  Variant v;
  v.steps = 3, v.P = 0.0;
  v.din = "1 2.0 3 3 1 0 0 0.25 0.5 0 0 0 0 0 0\n3 1.0 0\nSTEADY 0.001 ALONG Y\n0 0 0.001\n2 0 0.001\n4 0 0.001\n";
  VibrationRun r(v);
  ASSERT_EQ(r.run.status, 0) << r.listing.substr(r.listing.size() > 2000 ? r.listing.size() - 2000 : 0);
  std::vector<double> y;
  bool inside = false;
  for (const std::string& line : text_lines(r.listing)) {
    if (line.find("X-DESP.") != std::string::npos) inside = true;
    std::istringstream s(line);
    int node = 0;
    double a = 0, b = 0;
    if (inside && (s >> node >> a >> b) && node == 11) y.push_back(b), inside = false;
  }
  ASSERT_EQ(y.size(), 3u);
  EXPECT_GT(y[0], 0.0);
  EXPECT_GT(y[2], y[0]);
}

// Curve files take the whole base name, dots and all.
TEST(BeamDynamics, CurveNamesTakeTheWholeBaseName) {
  Variant v;
  v.steps = 2;
  VibrationRun r(v);
  ASSERT_EQ(r.run.status, 0);
  test::write_file(r.dir.file("run.v2.sec"), example(".sec"));
  test::write_file(r.dir.file("run.v2.din"), test::read_file(r.dir.file("b.din")));
  ASSERT_EQ(run_case(r.dir.path().string(), "run.v2.dts", r.data_text).status, 0);
  EXPECT_EQ(text_lines(test::read_file(r.dir.file("run.v2.AA"))).size(), 8u);
  EXPECT_EQ(text_lines(test::read_file(r.dir.file("run.v2.AB"))).size(), 2u);
}

// A second dynamic interval: every curve file gets a second header, with
// its origin line, before that interval's first point; the damage file
// none.
TEST(BeamDynamics, EveryDynamicIntervalStartsItsCurveHeaderAgain) {
  Variant v;
  v.steps = 4;
  v.din = "0 2.0 1 2 1 0 0 0.25 0.5 0 0 0 0 0 0\n1.0 0.0 0.0\n0 2.0 1 2 1 0 0 0.25 0.5 0 0 0 0 0 0\n0.0 0.0 0.0\n";
  std::string data = example(".dts");
  const std::size_t first = data.find("'SUDDEN LOAD");
  const std::string interval = data.substr(first);
  data.replace(data.find("\n1\n'SUDDEN LOAD"), 3, "\n2\n");
  data.replace(data.find("21 20 1 1 110 0 2 0 0"), 21, "21 20 1 1 4 0 2 0 0");
  data += interval;
  test::TempDir dir;
  test::write_file(dir.file("b.sec"), example(".sec"));
  test::write_file(dir.file("b.din"), v.din);
  const RunResult run = run_case(dir.path().string(), "b.dts", data);
  ASSERT_EQ(run.status, 0) << run.console.substr(run.console.size() > 2000 ? run.console.size() - 2000 : 0);
  const std::vector<std::string> aa = text_lines(test::read_file(dir.file("b.AA")));
  ASSERT_EQ(aa.size(), 16u);  // header, two points, header, two points
  EXPECT_EQ(aa[0], "#    1 (2E20.8)");
  EXPECT_EQ(aa[8], "#    1 (2E20.8)");
  EXPECT_EQ(aa[13], "      0.00000000E+00      0.00000000E+00");
  EXPECT_EQ(text_lines(test::read_file(dir.file("b.AB"))).size(), 4u);
}

// Curve items that point nowhere stop the run: a reaction of a node
// without support, and items outside the arrays they index.
TEST(BeamDynamics, CurveItemsOutsideTheModelStop) {
  struct Case {
    const char* axis;
    const char* text;
  };
  for (const Case c : {Case{"Y TREAC    11    3", "ERROR EN BUSCUR: NO ENCUENTRO IPOIN ="},
                       Case{"Y DISPL    22    3    1", "ERROR EN BUSCUR: DATO DE CURVA FUERA DE RANGO"},
                       Case{"Y DISPL    11    7    1", "ERROR EN BUSCUR: DATO DE CURVA FUERA DE RANGO"},
                       Case{"Y DISPL    11    3    4", "ERROR EN BUSCUR: DATO DE CURVA FUERA DE RANGO"},
                       Case{"Y STRES    21    1    1    0    1", "ERROR EN BUSCUR: DATO DE CURVA FUERA DE RANGO"},
                       Case{"Y STRES     1    1    7    0    1", "ERROR EN BUSCUR: DATO DE CURVA FUERA DE RANGO"},
                       Case{"Y STRES     1    1    1    0    9", "ERROR EN BUSCUR: DATO DE CURVA FUERA DE RANGO"}}) {
    SCOPED_TRACE(c.axis);
    Variant v;
    v.steps = 2;
    v.curve_axis = c.axis;
    VibrationRun r(v);
    EXPECT_EQ(r.run.status, 1);
    EXPECT_NE(r.listing.find(c.text), std::string::npos);
  }
}

// GiD results of a dynamic interval: only the marked step (here the first,
// at time 2) writes its blocks, with the time as step value.
TEST(BeamDynamics, GidResultsOnlyAtMarkedSteps) {
  Variant v;
  v.steps = 3, v.ifemv = 2, v.mark = 1.0;
  VibrationRun r(v);
  ASSERT_EQ(r.run.status, 0);
  const std::string res = test::read_file(r.dir.file("b.post.res"));
  const std::vector<GidBlock> gid = read_gid_results(r.dir.file("b.post.res"));
  ASSERT_EQ(blocks_named(gid, "DISPLACEMETS").size(), 1u);
  ASSERT_EQ(blocks_named(gid, "DISPLA").size(), 1u);
  EXPECT_NE(res.find("Result \"DISPLA\" \"DISP11\"    2.00000 Vector"), std::string::npos);
  EXPECT_NEAR(last_block(gid, "DISPLACEMETS").at(11)[2], r.midspan()[0], 1e-6);
}

// A free beam (no restraint, L = 100, E = 1e7) under large rotations is
// spun about z by an end couple of 2 x 100 held for four steps, then left
// alone: no applied force, so each step is iterated until its residual is
// small against the forces at play (the centripetal and the axial forces).
// Over the first full turn after the release the chord turns by the same
// angle every step to 0.5 %: the angular velocity w, and with it the
// angular momentum I w and the kinetic energy I w^2 / 2 of the (practically
// rigid) bar, keep their values within 1 %.
TEST(BeamDynamics, FreeSpinningBeamKeepsItsAngularVelocity) {
  constexpr int kSpin = 4, kRelease = 340;
  constexpr double kStiff = 1.0e7, kCouple = 2.0;
  std::ostringstream d;
  d.precision(17);
  d << "VIGAS3D\n1 1 1\nSTART1\n'FREE SPINNING BEAM'\n21 20 1 1 " << kSpin + kRelease << " 0 2 0 0\n";
  for (int e = 1; e <= 20; ++e) d << e << " 1 0 0.0 1 2 1 1 " << e << ' ' << e + 1 << '\n';
  d << "1 1 1\n";
  for (int n = 1; n <= 21; ++n) d << n << ' ' << 5.0 * (n - 1) << " 0.0 0.0\n";
  const double G = kStiff / 2.5;
  d << "'ELASTIC'\n1\n2 2 0 1 1 1\n" << kStiff
    << " 0.25 0 1.0 0 0 0 4 0 0 0 1 1  4 0 0 0 1 1  0 0 0 0 0 0 0 0 0 0\n0 0 0 0 0 0\n0 0 0 1.0 0.25 "
    << kStiff << " 0.25 0.25 " << kStiff << " 0.25 0.25 " << G << ' ' << G << ' ' << G
    << "\n0 0 0 0 0 0 0 0 0 1 1 1 1 0 0\n0 0\n0 0 0 0 0 0 0 0 0 0\n0\n0\n0\nEND OF MODEL\nCURV,    0\n1\n"
    << "'SPIN UP AND RELEASE'\n0 " << kSpin + kRelease << " 1 0 0 1 1\n1\n0.0 " << -kCouple
    << " 0.0 0.0 0.0 0.0\n21\n0.0 " << kCouple << " 0.0 0.0 0.0 0.0\nEND OF LOADS\n"
    << "1 0\n11 000000 0 0 0 0 0 0\n0\n0\n1 1.0 2.0 1.0E-4 20 0 3 0 0 2 0 0 0 0 0\n";
  // The couple acts while the load factor is 1 (the first kSpin steps).
  std::ostringstream din;
  din << "0 2.0 " << kSpin + 1 << ' ' << kSpin + kRelease << " 1 0 0 0.25 0.5 0 0 0 0 0 0\n";
  for (int i = 0; i < kSpin; ++i) din << "1.0 0.0 0.0\n";
  din << "0.0 0.0 0.0\n";
  test::TempDir dir;
  test::write_file(dir.file("b.sec"), example(".sec"));
  test::write_file(dir.file("b.din"), din.str());
  const RunResult run = run_case(dir.path().string(), "b.dts", d.str());
  const std::string listing = test::read_file(dir.file("b.mec.sal"));
  ASSERT_EQ(run.status, 0) << listing.substr(listing.size() > 2000 ? listing.size() - 2000 : 0);
  EXPECT_NE(listing.find("WARNING: TOTAL FORCES EQUAL"), std::string::npos);
  // Chord angle of the end nodes after every step.
  const auto first = listed_displacements(listing, 1), last = listed_displacements(listing, 21);
  ASSERT_EQ(first.size(), last.size());
  std::vector<double> angle;
  for (std::size_t k = 0; k < first.size(); ++k)
    angle.push_back(std::atan2(last[k][1] - first[k][1], kL + last[k][0] - first[k][0]));
  ASSERT_EQ(angle.size(), static_cast<std::size_t>(kSpin + kRelease));
  std::vector<double> turn;  // the chord's turn of each released step
  for (std::size_t n = kSpin + 1; n < angle.size(); ++n)
    turn.push_back(std::remainder(angle[n] - angle[n - 1], 2.0 * kPi));
  ASSERT_GT(turn.front(), 0.01);
  double total = 0.0;
  std::size_t n = 0;
  for (; n < turn.size() && total < 2.0 * kPi; ++n) {
    total += turn[n];
    EXPECT_NEAR(turn[n], turn.front(), 0.005 * turn.front()) << "step " << n;
  }
  EXPECT_GE(total, 2.0 * kPi);  // a full turn
}

}  // namespace
}  // namespace tavro::cases
