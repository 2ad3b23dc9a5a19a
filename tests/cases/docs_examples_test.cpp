// The complete data files of docs/data-file.md (its fenced blocks marked
// "data-file example: NAME"), run as written and checked against hand
// calculations and the balance of loads and reactions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "case_results.h"
#include "layered_section.h"
#include "test_support.h"

namespace tavro::cases {
namespace {

// Every marked block of the reference, by its file name.
std::map<std::string, std::string> reference_files() {
  const std::string text = test::read_file(std::string(TAVRO_SOURCE_DIR) + "/docs/data-file.md");
  std::map<std::string, std::string> files;
  const std::regex block("```data-file example: (\\S+)\n([\\s\\S]*?)```");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), block); it != std::sregex_iterator(); ++it)
    files[(*it)[1]] = (*it)[2];
  return files;
}

// Runs the reference's NAME.dts (and NAME.sec, when it has one) in a fresh
// folder.
struct ReferenceRun {
  test::TempDir dir;
  RunResult run;
  std::string listing;
  std::vector<GidBlock> gid;
  explicit ReferenceRun(const std::string& name) {
    const std::map<std::string, std::string> files = reference_files();
    const auto data = files.find(name + ".dts");
    if (data == files.end()) {
      ADD_FAILURE() << name << ".dts is not in docs/data-file.md";
      return;
    }
    if (const auto sec = files.find(name + ".sec"); sec != files.end())
      test::write_file(dir.file(name + ".sec"), sec->second);
    run = run_case(dir.path().string(), name + ".dts", data->second);
    listing = test::read_file(dir.file(name + ".mec.sal"));
    gid = read_gid_results(dir.file(name + ".post.res"));
  }
};

TEST(DocsExamples, EveryFamilyHasAnExample) {
  const std::map<std::string, std::string> files = reference_files();
  for (const char* name : {"strip_2d.dts", "bracket_3d.dts", "laminate_shell.dts", "laminate_navier.dts",
                           "frame_beam.dts", "frame_beam.sec"})
    EXPECT_EQ(files.count(name), 1u) << name;
}

// Plane stress, sigma = 10 along x on a strip 2 x 1, E = 1000, nu = 0.25:
// u = sigma x / E, v = -nu sigma y / E.
TEST(DocsExamples, PlaneStripStretchesUniformly) {
  ReferenceRun r("strip_2d");
  ASSERT_EQ(r.run.status, 0) << r.listing;
  const GidBlock& u = last_block(r.gid, "DISPLACEMENTS");
  EXPECT_NEAR(u.at(3)[0], 10.0 * 2.0 / 1000.0, 1e-12);
  EXPECT_NEAR(u.at(6)[1], -0.25 * 10.0 / 1000.0, 1e-12);
  double rx = 0.0;
  for (const auto& [node, values] : listing_reactions(r.listing)) rx += values.at(0);
  EXPECT_NEAR(rx, -10.0, 1e-9);
}

// The bracket: the load 1 (1 per unit area on the unit top of the lip,
// centred at x = 1.5) against the wall reactions: sum of z reactions 1, and
// the x reactions a couple of 1.5 over the lever 1 between z = 0 and z = 1.
TEST(DocsExamples, BracketWallReactionsBalanceTheLoad) {
  ReferenceRun r("bracket_3d");
  ASSERT_EQ(r.run.status, 0) << r.listing;
  const std::map<int, std::vector<double>> reactions = listing_reactions(r.listing);
  ASSERT_EQ(reactions.size(), 4u);
  double rz = 0.0, moment = 0.0;
  for (const auto& [node, values] : reactions) {
    rz += values.at(2);
    const double z = node >= 7 ? 1.0 : 0.0;
    moment += values.at(0) * z;  // about the wall's bottom edge
  }
  EXPECT_NEAR(rz, 1.0, 1e-9);
  EXPECT_NEAR(moment, -1.5, 1e-9);
  EXPECT_LT(last_block(r.gid, "DISPLACEMENTS").at(14)[2], 0.0);
}

// The two-ply plate: the z reactions carry the pressure 0.01 on the unit
// square, and the centre sinks.
TEST(DocsExamples, LaminatedPlateCarriesItsPressure) {
  ReferenceRun r("laminate_shell");
  ASSERT_EQ(r.run.status, 0) << r.listing;
  double rz = 0.0;
  for (const auto& [node, rows] : last_block(r.gid, "Reactions//Forces").rows) rz += rows.at(0).at(2);
  // The file's six digits: eight reactions of about 1e-3, each to 5e-9.
  EXPECT_NEAR(rz, 0.01, 8 * 5e-9);
  EXPECT_LT(last_block(r.gid, "Displ//Displacements").at(5)[2], 0.0);
}

// Centre deflection of a simply supported a x b specially orthotropic plate
// under the uniform load q (classical laminate theory, Navier's double sine
// series over odd m and n).
double navier_centre_deflection(double q, double a, double b, double D11, double D12, double D22,
                                double D66) {
  const double pi = std::acos(-1.0);
  double w = 0.0;
  for (int m = 1; m < 400; m += 2)
    for (int n = 1; n < 400; n += 2) {
      const double am = m / a, bn = n / b;
      const double sign = ((m + n) / 2) % 2 == 1 ? 1.0 : -1.0;  // sin(m pi/2) sin(n pi/2)
      w += sign * 16.0 * q /
           (std::pow(pi, 6) * m * n *
            (D11 * std::pow(am, 4) + 2.0 * (D12 + 2.0 * D66) * am * am * bn * bn + D22 * std::pow(bn, 4)));
    }
  return w;
}

// The quarter of a [0/90/0] unit square under its own weight 1 x 0.03 x 10:
// the bending stiffnesses of the plies by hand, D = sum Q (z1^3 - z0^3) / 3
// with the plane-stress Q of each ply (axis 1 along x at 0 degrees, along y
// at 90), and the Navier deflection of the centre. The 4 x 4 mesh of
// discrete-Kirchhoff triangles sinks 0.7 per cent more; 1 per cent bounds
// it. The z reactions carry the quarter's load and the symmetric
// plate does not stretch.
TEST(DocsExamples, ThreePlyPlateMatchesTheNavierSeries) {
  ReferenceRun r("laminate_navier");
  ASSERT_EQ(r.run.status, 0) << r.listing;
  const double E1 = 1e5, E2 = 1e4, nu12 = 0.25, G12 = 5000.0, t = 0.01;
  const double d = 1.0 - nu12 * nu12 * E2 / E1;
  const double Q11 = E1 / d, Q22 = E2 / d, Q12 = nu12 * E2 / d;
  struct Ply {
    double z0, z1;
    bool across;  // 90 degrees: axis 1 along y
  };
  double D11 = 0.0, D12 = 0.0, D22 = 0.0, D66 = 0.0;
  for (const Ply& p : {Ply{-1.5 * t, -0.5 * t, false}, Ply{-0.5 * t, 0.5 * t, true}, Ply{0.5 * t, 1.5 * t, false}}) {
    const double c = (std::pow(p.z1, 3) - std::pow(p.z0, 3)) / 3.0;
    D11 += (p.across ? Q22 : Q11) * c;
    D22 += (p.across ? Q11 : Q22) * c;
    D12 += Q12 * c;
    D66 += G12 * c;
  }
  const double q = 1.0 * 3 * t * 10.0;
  const double w = navier_centre_deflection(q, 1.0, 1.0, D11, D12, D22, D66);
  const GidBlock& u = last_block(r.gid, "Displ//Displacements");
  EXPECT_NEAR(-u.at(25)[2], w, 0.01 * w);
  for (const auto& [node, rows] : u.rows) {
    EXPECT_NEAR(rows.at(0).at(0), 0.0, 1e-12) << node;
    EXPECT_NEAR(rows.at(0).at(1), 0.0, 1e-12) << node;
  }
  double rz = 0.0;
  for (const auto& [node, rows] : last_block(r.gid, "Reactions//Forces").rows) rz += rows.at(0).at(2);
  EXPECT_NEAR(rz, q * 0.25, 1e-7);
}

// The rows (node and six values) of the last table under `heading` in a
// beam listing, up to the heading `next`.
std::map<int, std::vector<double>> beam_table(const std::string& listing, const std::string& heading,
                                              const std::string& next) {
  std::map<int, std::vector<double>> rows;
  const std::size_t at = listing.rfind(heading);
  if (at == std::string::npos) return rows;
  std::istringstream in(listing.substr(at));
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    if (line.find(next) != std::string::npos) break;
    std::istringstream fields(line);
    int node = 0;
    std::vector<double> values(6);
    if (!(fields >> node)) continue;
    bool whole = true;
    for (double& v : values) whole = whole && static_cast<bool>(fields >> v);
    if (whole) rows[node] = values;
  }
  return rows;
}

// Shear stiffness of the frame's section for shear along z, by the shear
// flow: GA_s = (E I)^2 / integral of (Q*/b)^2 / G dA, Q* the
// modulus-weighted static moment about the centre zc of the part above the
// cut. Q* is quadratic within each half, so three Gauss points per half
// integrate it exactly.
double frame_shear_stiffness(double EI, double zc) {
  struct Half {
    double z0, z1, E, G;
  };
  const double b = 0.2;
  const Half halves[] = {{-0.2, 0.0, 2e5, 8e4}, {0.0, 0.2, 1e5, 4e4}};
  auto static_moment = [&](double z) {
    double s = 0.0;
    for (const Half& h : halves) {
      const double lo = std::max(z, h.z0);
      if (h.z1 > lo) s += h.E * b * (std::pow(h.z1 - zc, 2) - std::pow(lo - zc, 2)) / 2.0;
    }
    return s;
  };
  const double x = std::sqrt(0.6), weights[] = {5.0 / 9.0, 8.0 / 9.0, 5.0 / 9.0}, points[] = {-x, 0.0, x};
  double integral = 0.0;
  for (const Half& h : halves)
    for (int k = 0; k < 3; ++k) {
      const double half_length = (h.z1 - h.z0) / 2.0, z = h.z0 + half_length * (1.0 + points[k]);
      integral += weights[k] * half_length * b * std::pow(static_moment(z) / b, 2) / h.G;
    }
  return EI * EI / integral;
}

// The frame: column H = 2, beam L = 2, tip load P = 1, one section of E A =
// 12000 and E I = 146.667 (cells by hand about the modulus-weighted centre
// z = -1/30). Tip deflection of the two one-point elements of the beam,
// the column's turn under the moment P L over the arm L, its shortening and the beam's
// shear, GA_s that of the section's continuous shear flow across z (the
// report's factor 0.78165375 of sum G A = 4800).
TEST(DocsExamples, FrameOfTwoMaterialsMatchesAHandCalculation) {
  ReferenceRun r("frame_beam");
  ASSERT_EQ(r.run.status, 0) << r.listing;
  const double P = 1, L = 2, H = 2, EA = 0.04 * 2e5 + 0.04 * 1e5;
  const double I0 = 0.2 * 0.008 / 12, d1 = -0.1 + 1.0 / 30, d2 = 0.1 + 1.0 / 30;
  const double EI = 2e5 * (I0 + 0.04 * d1 * d1) + 1e5 * (I0 + 0.04 * d2 * d2);
  const test::LayeredShear flow =
      test::layered_shear({{-0.1, 0.1, -0.2, 0.0, 2e5, 8e4}, {-0.1, 0.1, 0.0, 0.2, 1e5, 4e4}}, 1);
  EXPECT_NEAR(flow.factor(), 0.78165375, 1e-8);
  EXPECT_NE(test::read_file(r.dir.file("frame_beam.mec.sec")).find("0.78165375"), std::string::npos);
  const double GAs = flow.GAs;
  EXPECT_NEAR(GAs, frame_shear_stiffness(EI, -1.0 / 30), 1e-9 * GAs);
  const double w = P * L * L * L / (3 * EI) * (1 - 1.0 / 16) + P * L * L * H / EI + P * H / EA + P * L / GAs;
  const std::map<int, std::vector<double>> u = beam_table(r.listing, "DISPLACEMENTS", "REACTIONS");
  ASSERT_EQ(u.count(5), 1u);
  EXPECT_NEAR(-u.at(5)[2], w, 1e-5 * w);
  EXPECT_NEAR(u.at(3)[0], P * L * H * H / (2 * EI), 1e-5);  // the column top sways
  const std::map<int, std::vector<double>> reactions = beam_table(r.listing, "REACTIONS", "CODE3");
  ASSERT_EQ(reactions.count(1), 1u);
  EXPECT_NEAR(reactions.at(1).at(2), P, 1e-9);
  EXPECT_NEAR(reactions.at(1).at(4), -P * L, 1e-9);
}

}  // namespace
}  // namespace tavro::cases
