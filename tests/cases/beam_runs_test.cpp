// Whole runs of the 3D beam family: the set-up from the data file and the
// cross-section file (section report, mesh and material echo, local axes,
// GiD mesh), and the stops of bad input.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "case_results.h"
#include "layered_section.h"
#include "test_support.h"

namespace tavro::cases {
namespace {

struct BeamRun {
  test::TempDir dir;
  RunResult run;
  BeamRun(const std::string& data, const std::string& sections) {
    test::write_file(dir.file("b.sec"), sections);
    run = run_case(dir.path().string(), "b.dts", data);
  }
  std::string file(const std::string& name) { return test::read_file(dir.file(name)); }
};

std::string example(const std::string& name) {
  return test::read_file(std::string(TAVRO_SOURCE_DIR) + "/examples/" + name);
}

TEST(BeamRuns, ExampleSectionsAreReportedAndTheModelEchoed) {
  BeamRun r(example("beam_sections.dts"), example("beam_sections.sec"));
  // The set-up and the first interval's input are complete (the file holds
  // no increment card), the sections of several cells formed on the way.
  const std::string listing = r.file("b.mec.sal");
  EXPECT_EQ(r.run.status, 0) << listing.substr(listing.size() > 1500 ? listing.size() - 1500 : 0);
  EXPECT_EQ(listing.find("AN ERROR HAS BEEN DETECTED"), std::string::npos);
  EXPECT_NE(listing.find("ECHO OF FIXITY DATA FOLLOWS"), std::string::npos) << listing;
  // Self-weight g = 10 of density 2.5 on members of length 1: half of
  // 2 x 2.5 x 10 (rectangle) and of 1.12 x 2.5 x 10 (I section) at each node.
  EXPECT_NE(listing.find("    1       0.0000E+00  0.0000E+00 -0.2500E+02"), std::string::npos);
  EXPECT_NE(listing.find("           -0.1400E+02"), std::string::npos);
  EXPECT_NE(listing.find("     2      2      0.000     1    2    2    1      2    3"), std::string::npos);
  EXPECT_NE(listing.find("YOUNG MODULUS FOR OTHOTROPY"), std::string::npos);
  EXPECT_NE(listing.find(" LOCZ: "), std::string::npos);

  // Rectangle 1 x 2 of modulus 30: centre (0.5, 1), E A = 60, the shear
  // factors of its flow, 5/6 both ways on its 2 x 4 cells.
  const std::string report = r.file("b.mec.sec");
  EXPECT_NE(report.find("    1        0.500000        1.000000"), std::string::npos) << report;
  EXPECT_NE(report.find("    1        0.83333333      0.83333333                60.00000"),
            std::string::npos)
      << report;
  // The I section: centre on its axis of symmetry, E A = 30 (0.4 + 0.32 + 0.4) = 33.6.
  EXPECT_NE(report.find("    2        0.000000        1.000000"), std::string::npos);
  EXPECT_NE(report.find("                33.60000"), std::string::npos);

  // The I's shear factors, those of its continuous flow (0.703 across the
  // flanges, 0.353 along the web).
  const double E = 30.0, G = 12.5;
  const std::vector<test::Rectangle> I{{-1.0, 1.0, 0.0, 0.2, E, G}, {-0.1, 0.1, 0.2, 1.8, E, G}, {-1.0, 1.0, 1.8, 2.0, E, G}};
  const std::vector<test::Rectangle> R{{0.0, 1.0, 0.0, 2.0, E, G}};
  const double iy = test::layered_shear(I, 0).factor(), iz = test::layered_shear(I, 1).factor();
  std::ostringstream factors;
  factors.setf(std::ios::fixed);
  factors.precision(8);
  factors << "    2        " << iy << "      " << iz << "                33.60000";
  EXPECT_NE(report.find(factors.str()), std::string::npos) << factors.str() << "\n" << report;
  EXPECT_NEAR(iy, 0.703, 0.02 * 0.703);
  EXPECT_NEAR(iz, 0.353, 0.02 * 0.353);

  // The sections' stiffness after the factors: E I about the section's y and
  // z, G J (the shear moduli times the factors times the second moments)
  // and G A_s both ways, by hand: b h^3 / 12 with the parallel-axis terms.
  struct Stiffness {
    double EIy, EIz, GJ, GAy, GAz;
  };
  const double ry = test::layered_shear(R, 0).factor(), rz = test::layered_shear(R, 1).factor();
  const double Iy1 = 1.0 * 8.0 / 12.0, Iz1 = 2.0 / 12.0;
  const double Iy2 = 2.0 * (2.0 * 0.008 / 12.0 + 0.4 * 0.81) + 0.2 * 4.096 / 12.0;
  const double Iz2 = 2.0 * (0.2 * 8.0 / 12.0) + 1.6 * 0.008 / 12.0;
  const Stiffness hand[2] = {{E * Iy1, E * Iz1, G * (rz * Iz1 + ry * Iy1), ry * G * 2.0, rz * G * 2.0},
                             {E * Iy2, E * Iz2, G * (iz * Iz2 + iy * Iy2), iy * G * 1.12, iz * G * 1.12}};
  const auto at = report.find("RIGIDECES DE LA SECCION EN SUS EJES :");
  ASSERT_NE(at, std::string::npos) << report;
  std::vector<std::string> rows;
  std::istringstream block(report.substr(at));
  for (std::string line; std::getline(block, line) && rows.size() < 6;) rows.push_back(line);
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[2], std::string(20, ' ') + "SECCION            EI Y            EI Z              GJ            GA Y"
                                            "            GA Z");
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(k + 1);
    std::istringstream row(rows[static_cast<std::size_t>(4 + k)]);
    int section = 0;
    std::array<double, 5> got{};
    row >> section >> got[0] >> got[1] >> got[2] >> got[3] >> got[4];
    EXPECT_EQ(section, k + 1);
    const Stiffness& h = hand[k];
    const double want[5] = {h.EIy, h.EIz, h.GJ, h.GAy, h.GAz};
    for (std::size_t j = 0; j < 5; ++j) EXPECT_NEAR(got[j], want[j], 1e-6 * want[j]) << j;
  }

  const std::string mesh = r.file("b.post.msh");
  EXPECT_NE(mesh.find("        2        2        3        2"), std::string::npos) << mesh;
  EXPECT_NE(r.file("b.post.res").find("Local Axes Beam1G"), std::string::npos);
  EXPECT_NE(r.run.console.find("CALCULATING THE DENSITY MATRIX"), std::string::npos);
}

// Every example's sections have shear factors above 0 and at most 1: the
// shear stiffness of a flow never exceeds the sum of G A.
TEST(BeamRuns, ExampleShearFactorsLieWithinOne) {
  for (const char* name : {"beam_cantilever", "beam_sections", "beam_vibration", "portal_frame"}) {
    SCOPED_TRACE(name);
    const std::string base = std::string(TAVRO_SOURCE_DIR) + "/examples/" + name;
    test::TempDir dir;
    test::write_file(dir.file("b.sec"), test::read_file(base + ".sec"));
    if (std::filesystem::exists(base + ".din")) test::write_file(dir.file("b.din"), test::read_file(base + ".din"));
    const RunResult run = run_case(dir.path().string(), "b.dts", example(std::string(name) + ".dts"));
    EXPECT_EQ(run.status, 0);
    const std::string report = test::read_file(dir.file("b.mec.sec"));
    std::istringstream lines(report.substr(report.find("AREA MECANICA")));
    std::string line;
    std::getline(lines, line);
    std::getline(lines, line);  // the rule
    int sections = 0;
    for (int k = 0; std::getline(lines, line) && !line.empty(); ++k) {
      std::istringstream row(line);
      int section = 0;
      double gy = 0, gz = 0;
      row >> section >> gy >> gz;
      EXPECT_EQ(section, k + 1);
      for (double g : {gy, gz}) {
        EXPECT_GT(g, 0.0) << line;
        EXPECT_LE(g, 1.0) << line;
      }
      ++sections;
    }
    EXPECT_GE(sections, 1);
  }
}

// "SUBPROG" reads the same model with six nodes an element at most; the
// restart word is not looked at in this family.
// SUBPROG runs as VIGAS3D; a restart word START2 is refused (the family
// writes no restart record), with its diagnostic and exit status 1.
TEST(BeamRuns, SubprogRunsAsVigas3dAndStart2IsRefused) {
  std::string data = example("beam_sections.dts");
  data.replace(0, 7, "SUBPROG");
  {
    BeamRun r(data, example("beam_sections.sec"));
    EXPECT_EQ(r.run.status, 0);
    const std::string listing = r.file("b.mec.sal");
    EXPECT_NE(listing.find("ECHO OF FIXITY DATA FOLLOWS"), std::string::npos) << listing;
    EXPECT_NE(listing.find("    1       0.0000E+00  0.0000E+00 -0.2500E+02"), std::string::npos);
  }
  data.replace(data.find("START1"), 6, "START2");
  BeamRun r(data, example("beam_sections.sec"));
  EXPECT_EQ(r.run.status, 1);
  const std::string listing = r.file("b.mec.sal");
  EXPECT_NE(listing.find("START2 NO APLICA A VIGAS"), std::string::npos) << listing;
  EXPECT_EQ(listing.find("ECHO OF FIXITY DATA FOLLOWS"), std::string::npos);
}

// Beam sections are elastic whatever the law codes say: hardening curve
// codes of 0 (and law names outside the tables) echo as blanks and the run
// goes on.
TEST(BeamRuns, AnyHardeningCurveCodeIsAccepted) {
  std::string data = example("beam_sections.dts");
  const std::string props = "30 0.2 0 2.5 0 0 0 4 0 0 0 1 1  4 0 0 0 1 1";
  data.replace(data.find(props), props.size(), "30 0.2 0 2.5 0 0 0 0 0 0 0 1 1  0 0 0 0 1 1");
  data.replace(data.find("2 2 0 1 1 1\n"), 12, "0 0 0 1 1 0\n");
  BeamRun r(data, example("beam_sections.sec"));
  EXPECT_EQ(r.run.status, 0) << r.file("b.mec.sal");
  EXPECT_NE(r.file("b.mec.sal").find("    1       0.0000E+00  0.0000E+00 -0.2500E+02"), std::string::npos);
}

TEST(BeamRuns, BadInputStopsWithItsDiagnostic) {
  const std::string data = example("beam_sections.dts");
  const std::string sec = example("beam_sections.sec");
  struct Case {
    const char* what;
    std::string data, sections, text;
  };
  std::string bad_node = data;
  bad_node.replace(bad_node.find("2 2 0 0.0 1 2 2 1  2 3"), 22, "2 2 0 0.0 1 2 2 1  2 4");
  std::string bad_large = data;
  bad_large.replace(bad_large.find("1 0 1\n"), 6, "1 2 1\n");
  std::string no_fixity = data;
  no_fixity.replace(no_fixity.find("1 0\n1 111111 0 0 0 0 0 0\n"), 25, "0 0\n");
  std::string bad_material = sec;
  bad_material.replace(bad_material.find("3 9 10 11 12 2"), 14, "3 9 10 11 12 3");
  const Case cases[] = {
      {"node of an element", bad_node, sec, "NODO 4 FUERA DE 1..3"},
      {"LARGE", bad_large, sec, "LARGE DEBE SER 0 O 1"},
      {"cell material", data, bad_material, "DE MATERIAL ASIGNADO > NMATC"},
      {"no section file", data, "", "FIN DEL ARCHIVO (UNIDAD 10)"},
      {"no fixity card", no_fixity, sec, "NO FIXITY CARD IN THE LOAD INTERVAL: AT LEAST ONE NODE MUST BE RESTRAINED"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BeamRun r(c.data, c.sections);
    EXPECT_EQ(r.run.status, 1);
    EXPECT_NE(r.file("b.mec.sal").find(c.text), std::string::npos) << r.file("b.mec.sal");
  }
}

}  // namespace
}  // namespace tavro::cases
