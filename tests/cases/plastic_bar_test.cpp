// Elasto-plastic bars (law 1) run end to end: the 3D bar of the example,
// its perfectly plastic variants under the five yield criteria, the 2D
// axisymmetric rod and plane-stress strip, and the diagnostics of bad
// plastic data.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "case_models.h"
#include "case_results.h"
#include "test_support.h"

namespace tavro::cases {
namespace {

constexpr double kE = 200000.0, kNu = 0.3, kS0 = 250.0, kEt = 20000.0;
constexpr double kYieldStrain = kS0 / kE;  // 0.00125
constexpr int kSteps = 16;

std::string example_text() {
  return test::read_file(std::string(TAVRO_SOURCE_DIR) + "/examples/plastic_bar_3d.dts");
}

// `data` with the material's law-code line `marker` replaced by `codes`
// and, on the first property card (1..29) that follows it, the values of
// `props`.
std::string with_material(const std::string& data, const std::string& marker,
                          const std::string& codes, const std::map<int, double>& props) {
  std::vector<std::string> lines = text_lines(data);
  std::ostringstream out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string line = lines[i];
    if (line == marker) line = codes;
    if (i > 0 && lines[i - 1] == marker) {
      std::istringstream s(line);
      std::vector<double> v;
      for (double x; s >> x;) v.push_back(x);
      for (const auto& [k, x] : props) v.at(static_cast<std::size_t>(k - 1)) = x;
      std::ostringstream c;
      c.precision(17);
      for (double x : v) c << x << ' ';
      line = c.str();
    }
    out << line << '\n';
  }
  return out.str();
}

// The example with other law codes and first property card.
std::string variant(const std::string& codes, const std::map<int, double>& props) {
  return with_material(example_text(), "2 2 1 2 3 1", codes, props);
}

// `data` whose material has the law codes `codes`, with properties 32, 33
// and 34 (the first three values of its third card, in the 3D and in the
// 2D layout) set to K32, h and K34 of law 3.
std::string with_split_card(const std::string& data, const std::string& codes, double k32,
                            double h, double k34) {
  std::vector<std::string> lines = text_lines(data);
  std::ostringstream out;
  out.precision(17);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i >= 3 && lines[i - 3] == codes) {
      std::istringstream s(lines[i]);
      std::vector<double> v;
      for (double x; s >> x;) v.push_back(x);
      v.at(0) = k32;
      v.at(1) = h;
      v.at(2) = k34;
      for (double x : v) out << x << ' ';
      out << '\n';
    } else {
      out << lines[i] << '\n';
    }
  }
  return out.str();
}

constexpr char kSplitCodes[] = "2 2 3 2 3 1";
std::string split_variant(double k32, double h, double k34) {
  return with_split_card(variant(kSplitCodes, {}), kSplitCodes, k32, h, k34);
}

struct Bar {
  test::TempDir dir;
  RunResult run;
  std::vector<GidBlock> gid;
  std::string listing;
  explicit Bar(const std::string& data) {
    run = run_case(dir.path().string(), "bar.dts", data);
    if (run.status == 0) gid = read_gid_results(dir.file("bar.post.res"));
    listing = test::read_file(dir.file("bar.mec.sal"));
  }
  std::string errors() const {
    const std::string f = dir.file("ErrMsg.dat");
    return std::filesystem::exists(f) ? test::read_file(f) : std::string();
  }
};

// Axial strain of increment k: the top (z = 2) moves 0.0125 in 16 steps.
double axial_strain(int k) { return 0.0125 / 2.0 * k / kSteps; }

// Uniaxial answers: stress of the hardening (or perfect) bar, plastic strain.
double axial_stress(double eps, bool hardening) {
  if (eps <= kYieldStrain) return kE * eps;
  return hardening ? kS0 + kEt * (eps - kYieldStrain) : kS0;
}

void check_bar(const Bar& bar, bool hardening, double tol = 1e-8) {
  ASSERT_EQ(bar.run.status, 0) << bar.run.console;
  const auto stresses = blocks_named(bar.gid, "STRESSES//COMPOSITE");
  const auto totals = blocks_named(bar.gid, "STRAINS//TOTAL//COMPOSITE");
  const auto plastics = blocks_named(bar.gid, "STRAINS//PLASTIC//COMPOSITE");
  ASSERT_EQ(stresses.size(), static_cast<std::size_t>(kSteps));
  ASSERT_EQ(plastics.size(), static_cast<std::size_t>(kSteps));
  for (int k = 1; k <= kSteps; ++k) {
    const double eps = axial_strain(k), sig = axial_stress(eps, hardening), ep = eps - sig / kE;
    const double lateral = -kNu * sig / kE - ep / 2;
    for (int e = 1; e <= 2; ++e)
      for (std::size_t p = 0; p < 8; ++p) {
        // GiD order xx, yy, zz, xy, yz, xz.
        const std::vector<double>& s = stresses[k - 1]->at(e, p);
        const std::vector<double>& t = totals[k - 1]->at(e, p);
        const std::vector<double>& q = plastics[k - 1]->at(e, p);
        EXPECT_NEAR(s[2], sig, tol) << "step " << k << " element " << e << " point " << p;
        for (int c : {0, 1, 3, 4, 5}) EXPECT_NEAR(s[c], 0.0, tol) << k << " " << c;
        EXPECT_NEAR(q[2], ep, 1e-8) << k;
        EXPECT_NEAR(q[0], -ep / 2, 1e-8) << k;
        EXPECT_NEAR(q[1], -ep / 2, 1e-8) << k;
        EXPECT_NEAR(t[0], lateral, 1e-8) << k;
        EXPECT_NEAR(t[2], eps, 1e-12) << k;
      }
  }
  // The last increment: E.P.S. in the listing and the reaction sigma A.
  const double sig = axial_stress(axial_strain(kSteps), hardening);
  const double ep = axial_strain(kSteps) - sig / kE;
  const auto table = listing_point_table(bar.listing, "XX-STRESS");
  ASSERT_EQ(table.size(), 2u);
  for (const auto& [e, rows] : table)
    for (const auto& r : rows) EXPECT_NEAR(r.at(9), ep, 1e-8) << e;
  const auto reactions = listing_reactions(bar.listing);
  double top = 0;
  for (int n : {9, 10, 11, 12}) top += reactions.at(n).at(2);
  EXPECT_NEAR(top, sig * 1.0, 1e-4 * sig);
}

TEST(PlasticBar, HardeningBarOfTheExample) {
  Bar bar(example_text());
  check_bar(bar, true);
}

TEST(PlasticBar, PerfectlyPlasticBar) {
  Bar bar(variant("2 2 1 2 3 1", {{8, 3}}));
  check_bar(bar, false);
}

TEST(PlasticBar, NumericalTangentConverges) {
  Bar bar(variant("2 2 1 2 3 3", {}));
  check_bar(bar, true);
}

// Perfectly plastic bars of the five criteria (friction angle 30 degrees,
// R = 3 for Mohr-Coulomb, 10 for the four-parameter surface): the axial
// stress ends on the uniaxial strength of each surface.
// Law 8 (implicit return) reaches the same plateaus for Mohr-Coulomb and
// Drucker-Prager.
TEST(PlasticBar, PlateauOfEachCriterion) {
  const double s = 0.5;
  const double plateau[5] = {kS0, kS0, kS0 / 3, 3 * (1 - s) / (3 + s) * kS0, kS0 / 10};
  const std::pair<int, int> runs[] = {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {3, 8}, {4, 8}};
  for (const auto& [crit, law] : runs) {
    const double r = crit == 3 ? 3.0 : 10.0;
    const std::string c = std::to_string(crit);
    Bar bar(variant(c + " " + c + " " + std::to_string(law) + " 2 3 1",
                    {{8, 3}, {5, 30}, {6, 30}, {20, r}, {26, r}, {23, 0.12}, {24, 3}, {27, 0.12},
                     {28, 3}}));
    ASSERT_EQ(bar.run.status, 0) << crit << bar.run.console;
    const GidBlock& last = last_block(bar.gid, "STRESSES//COMPOSITE");
    for (int e = 1; e <= 2; ++e)
      for (std::size_t p = 0; p < 8; ++p)
        EXPECT_NEAR(last.at(e, p)[2], plateau[crit - 1], 1e-6 * kS0)
            << "criterion " << crit << " law " << law;
  }
}

// `data` with every line of `from` replaced by `to`.
std::string replaced_lines(const std::string& data, const std::map<std::string, std::string>& rep) {
  std::ostringstream out;
  for (const std::string& line : text_lines(data)) {
    const auto it = rep.find(line);
    out << (it != rep.end() ? it->second : line) << '\n';
  }
  return out.str();
}

// The largest iteration count of an increment, from the console lines
// "PASO : k ITER : i".
int most_iterations(const std::string& console) {
  int most = 0;
  for (std::size_t at = console.find("ITER :"); at != std::string::npos;
       at = console.find("ITER :", at + 1))
    most = std::max(most, std::stoi(console.substr(at + 6, 5)));
  return most;
}

// The four-parameter surface (alpha 0.12, gamma 3, R 10, perfectly plastic)
// in uniaxial compression (the top pushed down) and in equibiaxial
// compression (the face x = 1 pushed in as much): the largest principal
// stress is 0, on the meridian where the surface changes its coefficient.
// Every return law holds the strength, sigma_c = 250 in uniaxial and
// sigma_c (1 - alpha) / (1 - 2 alpha) = 289.47 in equibiaxial compression;
// the implicit returns (laws 8, 10) in a few Newton iterations.
TEST(PlasticBar, FourParameterSurfaceInCompression) {
  const double alpha = 0.12;
  std::map<std::string, std::string> uniaxial = {
      {"5 1 0 0 0.00625", "5 1 0 0 -0.00625"},   {"6 1 0 0 0.00625", "6 1 0 0 -0.00625"},
      {"7 1 0 0 0.00625", "7 1 0 0 -0.00625"},   {"8 1 0 0 0.00625", "8 1 0 0 -0.00625"},
      {"9 1 0 0 0.0125", "9 1 0 0 -0.0125"},     {"10 1 0 0 0.0125", "10 1 0 0 -0.0125"},
      {"11 1 0 0 0.0125", "11 1 0 0 -0.0125"},   {"12 1 0 0 0.0125", "12 1 0 0 -0.0125"}};
  // Five increments to five times the yield strain, the interval's count too.
  uniaxial["0 16 0 0 0 0 0 0 0 0 0"] = "0 5 0 0 0 0 0 0 0 0 0";
  uniaxial["16 0.0625 0 1e-06 20 0 3 0 0 2 0 0 0 0 0 1 1 1 1 /"] =
      "5 0.2 0 1e-06 20 0 3 0 0 2 0 0 0 0 0 1 1 1 1 /";
  std::map<std::string, std::string> biaxial = uniaxial;
  biaxial["2 11 0 0 0"] = "2 111 -0.00625 0 0";
  biaxial["4 1 0 0 0"] = "4 101 -0.00625 0 0";
  biaxial["6 1 0 0 0.00625"] = "6 101 -0.00625 0 -0.00625";
  biaxial["8 1 0 0 0.00625"] = "8 101 -0.00625 0 -0.00625";
  biaxial["10 1 0 0 0.0125"] = "10 101 -0.00625 0 -0.0125";
  biaxial["12 1 0 0 0.0125"] = "12 101 -0.00625 0 -0.0125";
  // The face x = 0 held along x.
  biaxial["3 1 0 0 0"] = "3 101 0 0 0";
  biaxial["5 1 0 0 0.00625"] = "5 101 0 0 -0.00625";
  biaxial["7 1 0 0 0.00625"] = "7 101 0 0 -0.00625";
  biaxial["9 1 0 0 0.0125"] = "9 101 0 0 -0.0125";
  biaxial["11 1 0 0 0.0125"] = "11 101 0 0 -0.0125";
  for (int law : {1, 2, 8, 9, 10})
    for (bool equal : {false, true}) {
      const std::string codes = "5 5 " + std::to_string(law) + " 2 3 1";
      const std::string data = variant(codes, {{8, 3}, {20, 10}, {26, 10}, {23, alpha}, {24, 3},
                                               {27, alpha}, {28, 3}});
      Bar bar(replaced_lines(data, equal ? biaxial : uniaxial));
      ASSERT_EQ(bar.run.status, 0) << law << ' ' << equal;
      const double strength = equal ? kS0 * (1 - alpha) / (1 - 2 * alpha) : kS0;
      const GidBlock& last = last_block(bar.gid, "STRESSES//COMPOSITE");
      for (int e = 1; e <= 2; ++e)
        for (std::size_t p = 0; p < 8; ++p) {
          EXPECT_NEAR(last.at(e, p)[2], -strength, 1e-4 * strength) << law << ' ' << equal;
          EXPECT_NEAR(last.at(e, p)[0], equal ? -strength : 0.0, 1e-4 * strength) << law;
          EXPECT_NEAR(last.at(e, p)[1], 0.0, 1e-4 * strength) << law << ' ' << equal;
        }
      if (law == 8 || law == 10) {
        EXPECT_LE(most_iterations(bar.run.console), 5) << law << ' ' << equal;
      }
    }
}

// A quarter of a plate with a hole under finite strain: the hole of radius
// 1 in a square of side 3, thickness 0.2, 3 x 4 hexahedra (radial x
// angular), symmetry planes x = 0, y = 0 and z = 0, the side x = 3 pulled to
// 5 % of its length in ten increments of Newton iterations. Steel of the bar
// with linear hardening, law 8 with its algorithmic tangent. Returns the
// pulled side's reaction after each increment (empty when the run stops)
// and the most iterations an increment took.
struct PlateRun {
  std::vector<double> reactions;
  int iterations = 0;
};
PlateRun plate_with_hole(int kstrm, const std::string& codes = "2 2 8 2 3 2",
                         std::map<int, double> props = {}, int large = 1) {
  const PulledPlate plate = pulled_steel_plate(codes, 10, 0.05, IncrementCard{}.toler, props);
  std::string data = data_file(plate.model);
  data.replace(data.find("\n1 0 0 0 0\n"), 11,
               "\n1 " + std::to_string(large) + " 1 " + std::to_string(kstrm) + " 0\n");
  test::TempDir dir;
  const RunResult run = run_case(dir.path().string(), "plate.dts", data);
  PlateRun out;
  if (run.status != 0) return out;
  out.iterations = most_iterations(run.console);
  out.reactions = summed_x_reactions(test::read_file(dir.file("plate.mec.sal")), plate.pulled);
  return out;
}

// KSTRM 0 keeps the stresses of the reference configuration as KSTRM 1
// does, and now also its tangent: the plate reaches 5 % with the same
// reactions, in as few iterations (27 in an increment when the tangent was
// pulled back to another configuration).
TEST(PlasticBar, FiniteStrainPlateWithAHoleUnderKstrmZero) {
  const PlateRun material = plate_with_hole(1), zero = plate_with_hole(0);
  ASSERT_EQ(material.reactions.size(), 10u);
  ASSERT_EQ(zero.reactions.size(), 10u);
  for (std::size_t k = 0; k < 10; ++k)
    EXPECT_NEAR(zero.reactions[k], material.reactions[k], 1e-4 * std::fabs(material.reactions[k]))
        << "increment " << k + 1;
  EXPECT_LE(material.iterations, 8);
  EXPECT_LE(zero.iterations, 8);
  // Past yield: the reaction exceeds the yield load of the net section.
  EXPECT_GT(material.reactions.back(), kS0 * 2.0 * 0.2);
}

// Law 3 with linear hardening against law 8 with the same hardening (law 8
// agrees with CalculiX's Von Mises plasticity on these models to 1e-5): the
// plate with a hole (small strain) and the plastic thick cylinder of the
// examples, for K34 over two decades. The slope h of law 3 is the plastic
// modulus E Et / (E - Et) that law 8 forms from the tangent slope Et.
TEST(PlasticBar, DeviatoricSplitAgreesWithTheImplicitReturn) {
  const double h = kE * kEt / (kE - kEt);
  const PlateRun ref = plate_with_hole(1, "2 2 8 2 3 2", {}, 0);
  ASSERT_EQ(ref.reactions.size(), 10u);
  for (double k34 : {0.01, 1.0}) {
    const PlateRun r = plate_with_hole(1, "2 2 3 2 3 1", {{32, 0}, {33, h}, {34, k34}}, 0);
    ASSERT_EQ(r.reactions.size(), 10u) << k34;
    for (std::size_t k = 0; k < 10; ++k)
      EXPECT_NEAR(r.reactions[k], ref.reactions[k], 1e-3 * ref.reactions[k]) << k34 << ' ' << k;
  }

  // The thick cylinder (sigma_y 1, E 1000, nu 0.25) with the plastic modulus
  // 100 (Et = 100/1.1): the inner radial displacement of every increment.
  const std::string cylinder =
      test::read_file(std::string(TAVRO_SOURCE_DIR) + "/examples/thick_cylinder_plastic_2d.dts");
  const std::string props8 = "1000 0.25 1 0 0 0 1 3 0 0 0 0 0 1 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0";
  auto run = [&](const std::string& codes, const std::string& props, double k34) {
    std::string data = replaced_lines(cylinder, {{"2 2 8 2 3 2", codes}, {props8, props}});
    data = with_split_card(data, codes, 0.0, 100.0, k34);
    Bar b(data);
    std::vector<double> u;
    for (const GidBlock* d : blocks_named(b.gid, "DISPLACEMENTS")) u.push_back(d->at(1)[0]);
    return u;
  };
  const std::vector<double> u8 =
      run("2 2 8 2 3 2", "1000 0.25 1 0 0 0 1 1 1 1 " + std::to_string(100.0 / 1.1) +
                             " 1 0 1 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0", 0.0);
  ASSERT_EQ(u8.size(), 15u);
  for (double k34 : {0.01, 1.0}) {
    const std::vector<double> u3 = run("2 2 3 2 3 1", props8, k34);
    ASSERT_EQ(u3.size(), 15u) << k34;
    for (std::size_t k = 0; k < 15; ++k) EXPECT_NEAR(u3[k], u8[k], 1e-3 * u8[k]) << k34 << ' ' << k;
  }
}

// The bar of law 3 through a cycle, its top displaced to +0.003125, back to
// -0.003125 and again to +0.003125 (strain), with isotropic, kinematic and
// mixed hardening of the same plastic modulus 22222: the axial stress of
// every increment is the exact one-dimensional answer, yield on
// |sigma - K eps_p| = sigma0 + h eps_bar (eps_bar the accumulated plastic
// strain), sigma = E (eps - eps_p).
TEST(PlasticBar, DeviatoricSplitCycles) {
  const double H = kE * kEt / (kE - kEt);
  const std::map<std::string, std::string> cycle = {
      {"12 2 1 1 1 1 16 0 4 0 0 1 0 0", "12 2 1 1 1 1 20 0 4 0 0 1 0 0"},
      {"0 16 0 0 0 0 0 0 0 0 0", "0 20 0 0 0 0 0 0 0 0 0"},
      {"16 0.0625 0 1e-06 20 0 3 0 0 2 0 0 0 0 0 1 1 1 1 /",
       "4 0.125 0 1e-06 20 0 3 0 0 2 0 0 0 0 0 1 1 1 1 /\n"
       "8 -0.125 0 1e-06 20 0 3 0 0 2 0 0 0 0 0 1 1 1 1 /\n"
       "8 0.125 0 1e-06 20 0 3 0 0 2 0 0 0 0 0 1 1 1 1 /"}};
  for (const double iso : {1.0, 0.0, 0.5}) {
    const double h = iso * H, K = (1 - iso) * H;
    Bar bar(replaced_lines(split_variant(K, h, 0.1), cycle));
    ASSERT_EQ(bar.run.status, 0) << iso;
    const auto stresses = blocks_named(bar.gid, "STRESSES//COMPOSITE");
    ASSERT_EQ(stresses.size(), 20u);
    double ep = 0, ebar = 0, eps = 0;
    for (int k = 1; k <= 20; ++k) {
      eps += (k <= 4 || k > 12 ? 1 : -1) * 0.0125 / 2.0 / 8;
      // One-dimensional return of the increment.
      const double trial = kE * (eps - ep), back = K * ep;
      const double f = std::fabs(trial - back) - (kS0 + h * ebar);
      if (f > 0) {
        const double dg = f / (kE + K + h), sign = trial - back > 0 ? 1 : -1;
        ep += sign * dg;
        ebar += dg;
      }
      const double sig = kE * (eps - ep);
      for (int e = 1; e <= 2; ++e)
        for (std::size_t p = 0; p < 8; ++p)
          EXPECT_NEAR(stresses[k - 1]->at(e, p)[2], sig, 1e-6 * kS0) << iso << ' ' << k;
    }
  }
}

// Law 3 on the same bar (the example deviatoric_bar_3d.dts): its slope
// h = P33 = E Et / (E - Et) on the equivalent plastic strain gives the
// hardening curve of the law-1 example; the return ends within
// |TOLER 1e-4 kappa| of it (TOLER = 1e-6).
TEST(PlasticBar, DeviatoricSplitBar) {
  const std::string data =
      test::read_file(std::string(TAVRO_SOURCE_DIR) + "/examples/deviatoric_bar_3d.dts");
  Bar bar(data);
  check_bar(bar, true, 1e-7);
}

// Faults of plastic data: the input check (a power law whose exponent
// divides by a zero strength ratio), and the stops of the hardening of the
// dissipation road (a point beyond the length limit, an imposed slope
// below the least one).
TEST(PlasticBar, Diagnostics) {
  {
    Bar bar(variant("2 2 1 2 3 1", {{20, 0}}));
    EXPECT_EQ(bar.run.status, 1);
    EXPECT_NE(bar.listing.find("** MATERIAL PLASTICO CON PROPIEDAD NULA O NEGATIVA **"),
              std::string::npos);
  }
  // Further input faults, each naming the material and the property.
  struct Fault {
    const char* codes;
    std::map<int, double> props;
    const char* text;
    const char* numbers;  // material 1 and the property, as the listing prints them
  };
  const Fault faults[] = {
      {"5 5 1 2 3 1", {{23, 1.0}, {20, 10}}, "ANGULO O PARAMETRO FUERA DE RANGO", "0.2300E+02"},
      {"3 3 1 2 3 1", {{6, 90.0}, {20, 3}}, "ANGULO O PARAMETRO FUERA DE RANGO", "0.6000E+01"},
      {"2 2 1 2 1 1", {{8, 7}, {14, 2}}, "CURVA DE ENDURECIMIENTO INVALIDA", "0.8000E+01"},
      {"2 2 1 2 1 1", {{8, 4}, {9, 1.5}, {14, 2}}, "CURVA DE ENDURECIMIENTO INVALIDA", "0.9000E+01"},
      {"2 2 1 2 0 1", {{8, 5}, {9, 3}}, "CURVA DE ENDURECIMIENTO INVALIDA", "0.9000E+01"},
      {"2 2 3 2 3 1", {}, "PROPIEDAD NULA O NEGATIVA", "0.3400E+02"},  // law 3, K34 = 0
  };
  for (const Fault& f : faults) {
    Bar bar(variant(f.codes, f.props));
    EXPECT_EQ(bar.run.status, 1) << f.text;
    EXPECT_NE(bar.listing.find(f.text), std::string::npos) << f.text;
    EXPECT_NE(bar.listing.find(f.numbers), std::string::npos) << f.text;
  }
  {
    // Law 3 with K32 + h = 0.
    Bar bar(split_variant(5.0, -5.0, 0.1));
    EXPECT_EQ(bar.run.status, 1);
    EXPECT_NE(bar.listing.find("PROPIEDAD NULA O NEGATIVA"), std::string::npos);
    EXPECT_NE(bar.listing.find("0.3300E+02"), std::string::npos);
  }
  {
    // The unit cube element: CHLEN = 1, beyond 2 Gc E / S0^2 = 0.0064 for Gc = 0.001.
    Bar bar(variant("2 2 1 2 1 1", {{8, 2}, {14, 2}, {13, 0.001}, {19, 0.001}}));
    EXPECT_EQ(bar.run.status, 1);
    EXPECT_NE(bar.errors().find("CHARACTERISTIC LENGTH OF THE ELEMENT BEYOND LIMIT"),
              std::string::npos);
  }
  {
    Bar bar(variant("2 2 1 2 1 1", {{8, 1}, {11, -1e9}, {12, 1}, {14, 2}, {13, 1000}, {19, 1000}}));
    EXPECT_EQ(bar.run.status, 1);
    EXPECT_NE(bar.errors().find(" >>>>  ERROR !!! -- pend. impuesta debe ser > "), std::string::npos);
    // The same text closes the listing, in its error block.
    const std::size_t block = bar.listing.rfind("AN ERROR HAS BEEN DETECTED :");
    ASSERT_NE(block, std::string::npos);
    EXPECT_NE(bar.listing.find(" >>>>  ERROR !!! -- pend. impuesta debe ser > ", block),
              std::string::npos);
  }
}

}  // namespace
}  // namespace tavro::cases

namespace tavro::cases {
namespace {

// A 2D strip of the case meshes with the bar's material (law codes and the
// first property card replaced), its axial displacement prescribed at every
// node: along y for the axisymmetric rod (type 5, radii 1 to 2), along x for
// the plane-stress strip (type 3).
std::string strip_data(int ntype, const std::string& codes, const std::map<int, double>& props,
                       double toler = 1e-10) {
  Model m = ntype == 5 ? quadrilateral_strip(1.0, 1.0, 2.0, 1, 2, 5)
                       : quadrilateral_strip(0.0, 2.0, 1.0, 2, 1, 3);
  m.E = kE;
  m.nu = kNu;
  m.nincm = kSteps;
  Interval v;
  v.nincl = kSteps;
  const double total = axial_strain(kSteps);
  for (std::size_t n = 0; n < m.coords.size(); ++n) {
    const Point& p = m.coords[n];
    const int node = static_cast<int>(n) + 1;
    if (ntype == 5)
      v.fixities.push_back({node, 1, {0.0, total * p[1]}});
    else
      v.fixities.push_back({node, p[0] == 0.0 && p[1] == 0.0 ? 11 : 10, {total * p[0], 0.0}});
  }
  IncrementCard c;
  c.count = kSteps;
  c.factor = 1.0 / kSteps;
  c.miter = 30;
  c.toler = toler;
  c.kresl = 2;
  v.increments.push_back(c);
  m.intervals.push_back(v);
  std::map<int, double> all = {{7, kS0}, {8, 1}, {9, 1}, {10, 1}, {11, kEt}, {12, 1}, {20, 1}};
  for (const auto& [k, x] : props) all[k] = x;
  return with_material(data_file(m), "1 1 0 1 1 1", codes, all);
}

// The rod's answers: axial stress on the uniaxial curve, no radial stress,
// and the equivalent plastic strain of the last increment in the listing.
void check_rod(const Bar& rod, bool hardening, double tol) {
  ASSERT_EQ(rod.run.status, 0) << rod.run.console;
  const auto stresses = blocks_named(rod.gid, "STRESSES");
  ASSERT_EQ(stresses.size(), static_cast<std::size_t>(kSteps));
  for (int k = 1; k <= kSteps; ++k) {
    const double sig = axial_stress(axial_strain(k), hardening);
    for (const auto& [e, rows] : stresses[k - 1]->rows)
      for (const auto& r : rows) {
        EXPECT_NEAR(r.at(1), sig, tol) << "step " << k << " element " << e;
        EXPECT_NEAR(r.at(0), 0.0, tol) << k;
      }
  }
  const double sig = axial_stress(axial_strain(kSteps), hardening);
  const double ep = axial_strain(kSteps) - sig / kE;
  for (const auto& [e, rows] : listing_point_table(rod.listing, "XX-STRESS"))
    for (const auto& r : rows) EXPECT_NEAR(r.back(), ep, 1e-8) << e;
}

TEST(PlasticBar, AxisymmetricRod) {
  for (bool hardening : {true, false})
    check_rod(Bar(strip_data(5, "2 2 1 2 3 1", {{8, hardening ? 1.0 : 3.0}})), hardening, 1e-8);
}

TEST(PlasticBar, PlaneStressStrip) {
  for (bool hardening : {true, false}) {
    Bar bar(strip_data(3, "2 2 1 2 3 1", {{8, hardening ? 1.0 : 3.0}}));
    ASSERT_EQ(bar.run.status, 0) << bar.run.console;
    const auto stresses = blocks_named(bar.gid, "STRESSES");
    ASSERT_EQ(stresses.size(), static_cast<std::size_t>(kSteps));
    for (int k = 1; k <= kSteps; ++k) {
      const double sig = axial_stress(axial_strain(k), hardening);
      for (const auto& [e, rows] : stresses[k - 1]->rows)
        for (const auto& r : rows) EXPECT_NEAR(r.at(0), sig, hardening ? 1e-4 * sig : 1e-8) << k;
    }
  }
}

// Law 3 on the axisymmetric rod, with the bar's TOLER; the equilibrium of
// the radial stress is held to that TOLER.
TEST(PlasticBar, DeviatoricSplitRod) {
  check_rod(Bar(with_split_card(strip_data(5, kSplitCodes, {}, 1e-6), kSplitCodes, 0.0,
                                kE * kEt / (kE - kEt), 0.1)),
            true, 1e-6);
}

}  // namespace
}  // namespace tavro::cases

namespace tavro::cases {
namespace {

// The other plastic laws on the hardening and the perfectly plastic bar and
// rod: the same uniaxial answers. Each row: the law codes of the material
// and the stress tolerance of the bar. (Law 10's algorithmic tangent is
// built on a difference H: the bar's Newton iteration ends at its own
// tolerance a little further from the answer.)
TEST(PlasticBar, OtherLawsFollowTheClosedForms) {
  const std::pair<const char*, double> laws[] = {{"2 2 9 2 3 1", 1e-8},  {"2 2 8 2 3 1", 1e-8},
                                                 {"2 2 8 2 3 2", 1e-8},  {"2 2 10 2 3 1", 1e-8},
                                                 {"2 2 10 2 3 2", 1e-7}, {"2 2 2 2 3 1", 1e-8}};
  for (const auto& [codes, tol] : laws)
    for (bool hardening : {true, false}) {
      SCOPED_TRACE(std::string(codes) + (hardening ? " hardening" : " perfect"));
      Bar bar(variant(codes, {{8, hardening ? 1.0 : 3.0}}));
      check_bar(bar, hardening, tol);
      Bar rod(strip_data(5, codes, {{8, hardening ? 1.0 : 3.0}}));
      ASSERT_EQ(rod.run.status, 0) << rod.run.console;
      const auto stresses = blocks_named(rod.gid, "STRESSES");
      ASSERT_EQ(stresses.size(), static_cast<std::size_t>(kSteps));
      for (int k = 1; k <= kSteps; ++k)
        for (const auto& [e, rows] : stresses[k - 1]->rows)
          for (const auto& r : rows)
            EXPECT_NEAR(r.at(1), axial_stress(axial_strain(k), hardening), 1e-8) << k;
    }
}

}  // namespace
}  // namespace tavro::cases
