#include "input/model/load_input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "input/model/model_input.h"
#include "model_fixture.h"
#include "setup/element_records.h"
#include "setup/load_history.h"

namespace tavro {
namespace {

using test::ModelFile;
using test::stop_of;

constexpr double kTwoPiSingle = 6.2831854820251465;

// 2D material: E = 1000, thickness `thick`, density `rho`, mapping factors 1.
std::string material_2d(double thick, double rho) {
  return "'M'\n1\n2 2 0 1 1 1\n1000 0.25 " + std::to_string(thick) + " " + std::to_string(rho) +
         " 0 0 100 4 0 0 0 1 1  4 0 0 0 1 1  0 0 0 0 0 0 0 0 0 0\n"
         "0 0 0 0 0 0\n0 0 0\n0.25 1000 0.25 0.25 1000 0.25 0.25 400 0 1 1 1 1 0 0\n"
         "0 0 0 0 0 0 0 0 0 0\n0\n0\n0\nEND\n";
}

// A model read by the model input, then the load block of one interval.
struct LoadRun : ModelFile {
  LoadRun(const std::string& word, const std::string& model, const std::string& loads, int npoin,
          int nelem, int nfase = 1)
      : ModelFile(word, model + loads, npoin, nelem, 1, 1, 1, nfase) {
    A.C.ILOAD = 1;
    A.C.CRA.allocate(20);
    A.C.CPROB = dir.file("m");
  }
  void read_model() {
    A.C.family == Family::Solid3D ? INPUV3D(A) : INPUV2D(A);
    ALLOCAUNO(A);
  }
  // Sum over all elements of reference-load component c of every node.
  double total(int c) {
    double s = 0.0;
    for (int e = 1; e <= A.C.NELEM; ++e) {
      BASE5O(A, A.C.family, e);
      for (int k = 1; k <= A.C.NNODE; ++k) s += A.E.RLOAD((k - 1) * A.C.NDOFN + c, 1);
    }
    return s;
  }
  double load(int e, int k, int c) {
    BASE5O(A, A.C.family, e);
    return A.E.RLOAD((k - 1) * A.C.NDOFN + c, 1);
  }
};

// One distorted 4-node element, area 2.375 by the shoelace formula.
std::string quad_model(int ntype, double thick, double rho) {
  return "1 1 0 0.0 " + std::to_string(ntype) + " 1 4 2 1 1 2 3 4\n1 P 1\n1 1.0\n" +
         "1 0 0\n2 2 0\n3 2.5 1.5\n4 0.5 1\n" + material_2d(thick, rho);
}
constexpr double kQuadArea = 2.375;

std::string control_2d(int iplod, int igrav, int iedge, int idina = 0) {
  return "Interval\n1 1\n0 3 " + std::to_string(iplod) + " " + std::to_string(igrav) + " " +
         std::to_string(iedge) + " " + std::to_string(idina) + " 0 0 0 0\n";
}

TEST(LoadInput2D, SelfWeightOfADistortedElementSumsToTheWeight) {
  struct Case {
    int ntype;
    double thick, angle, want_x, want_y;
  };
  const double w = 2.0 * 9.81 * kQuadArea;
  const Case cases[] = {
      {3, 0.1, 0.0, 0.0, -w * 0.1},  // plane stress: times the mixture thickness
      {3, 0.0, 0.0, 0.0, -w},        // no thickness: per unit thickness
      {3, 0.1, 90.0, w * 0.1, 0.0},  // 90 degrees pulls along +x
      {4, 0.1, 0.0, 0.0, -w},        // plane strain: the thickness card value is cleared
  };
  for (const Case& c : cases) {
    LoadRun r("MEC2D", quad_model(c.ntype, c.thick, 2.0),
              control_2d(0, 1, 0) + std::to_string(c.angle) + " 9.81\n1 1\nTHERMAL\nNEXT\n", 4, 1);
    r.read_model();
    LOADPS_V2D(r.A);
    // The angle turns into radians with a single-precision divisor: 90 degrees
    // leaves a cosine of about 1e-8.
    EXPECT_NEAR(r.total(1), c.want_x, 1e-7) << c.ntype << " " << c.angle;
    EXPECT_NEAR(r.total(2), c.want_y, 1e-7) << c.ntype << " " << c.angle;
    EXPECT_EQ(r.next_line(), "NEXT");
  }
}

TEST(LoadInput2D, AxisymmetricSelfWeightIsWeightedByTheCircumference) {
  // Ring section r in [1, 2], z in [0, 1]: the integral of r dA is 1.5.
  LoadRun r("MEC2D",
            "1 1 0 0.0 5 1 4 2 1 1 2 3 4\n1 P 1\n1 1.0\n1 1 0\n2 2 0\n3 2 1\n4 1 1\n" +
                material_2d(0.0, 3.0),
            control_2d(0, 1, 0) + "0 2.0\n1 1\nTHERMAL\n", 4, 1);
  r.read_model();
  LOADPS_V2D(r.A);
  EXPECT_NEAR(r.total(2), -3.0 * 2.0 * kTwoPiSingle * 1.5, 1e-12);
}

TEST(LoadInput2D, PressuresOnASlantedSideSumToPressureTimesLength) {
  // Side 2-3 from (2, 0) to (2.5, 1.5): D = (0.5, 1.5) over its length, the
  // inward normal of the anticlockwise element is D turned by +90 degrees.
  LoadRun r("MEC2D", quad_model(3, 0.1, 2.0),
            control_2d(0, 0, 1) + "1\n1\n2 3\n3 2 3 2\nTHERMAL\n", 4, 1);
  r.read_model();
  LOADPS_V2D(r.A);
  EXPECT_NEAR(r.total(1), 3.0 * -1.5 + 2.0 * 0.5, 1e-12);
  EXPECT_NEAR(r.total(2), 3.0 * 0.5 + 2.0 * 1.5, 1e-12);
  EXPECT_EQ(r.load(1, 1, 1), 0.0);  // only the side's nodes are loaded
  EXPECT_NEAR(r.load(1, 2, 1), r.load(1, 3, 1), 1e-15);
  EXPECT_EQ(r.A.C.IEDGE, 2);  // the side counter ends at NEDGE + 1
}

TEST(LoadInput2D, EverySideIsEchoedAndKeepsNothingOfTheSideBefore) {
  // Side 2-3 as above, then side 3-4 whose value card ends after one value:
  // its other values are 0, not those of the side before. Side 3-4 runs
  // from (2.5, 1.5) to (0.5, 1), D = (-1, -0.25); a normal pressure falling
  // from 1 to 0 along it adds 0.25 along x and -1 along y.
  LoadRun r("MEC2D", quad_model(3, 0.1, 2.0),
            control_2d(0, 0, 1) + "2\n1\n2 3\n3 2 3 2\n1\n3 4\n1 /\nTHERMAL\n", 4, 1);
  r.read_model();
  LOADPS_V2D(r.A);
  EXPECT_NEAR(r.total(1), 3.0 * -1.5 + 2.0 * 0.5 + 0.25, 1e-12);
  EXPECT_NEAR(r.total(2), 3.0 * 0.5 + 2.0 * 1.5 - 1.0, 1e-12);
  const auto l = r.listing_lines();
  const auto at = std::find(l.begin(), l.end(), "0     NO. DE LADOS CARGAD =    2");
  ASSERT_NE(at, l.end());
  const std::vector<std::string> want = {
      "0     NO. DE LADOS CARGAD =    2",
      "0     LISTA DE LADOS CARGADOS Y CARGAS APLIC",
      "         1         2    3",
      "     3.000     2.000     3.000     2.000",
      "         1         3    4",
      "     1.000     0.000     0.000     0.000"};
  ASSERT_GE(l.end() - at, 6);
  EXPECT_EQ(std::vector<std::string>(at, at + 6), want);
}

TEST(LoadInput2D, SideClosingThePerimeterOfAnEightNodeElement) {
  // Side 7-8-1 of an 8-node square 2 x 2: uniform normal pressure 1 on the
  // left side (x = 0) pushes along +x with total 2, shared 1/6, 4/6, 1/6.
  const std::string model =
      "1 1 0 0.0 3 1 8 3 1 1 2 3 4 5 6 7 8\n1 P 1\n1 1.0\n"
      "1 0 0\n2 1 0\n3 2 0\n4 2 1\n5 2 2\n6 1 2\n7 0 2\n8 0 1\n" + material_2d(0.0, 1.0);
  LoadRun r("MEC2D", model, control_2d(0, 0, 1) + "1\n1\n7 8 1\n1 0 1 0 1 0\nTHERMAL\n", 8, 1);
  r.read_model();
  LOADPS_V2D(r.A);
  EXPECT_NEAR(r.load(1, 7, 1), 1.0 / 3.0, 1e-14);
  EXPECT_NEAR(r.load(1, 8, 1), 4.0 / 3.0, 1e-14);
  EXPECT_NEAR(r.load(1, 1, 1), 1.0 / 3.0, 1e-14);
  EXPECT_NEAR(r.total(1), 2.0, 1e-14);
  EXPECT_NEAR(r.total(2), 0.0, 1e-14);
}

TEST(LoadInput2D, SideWhoseNodeIsNotOnTheElementStops) {
  LoadRun r("MEC2D", quad_model(3, 0.1, 2.0), control_2d(0, 0, 1) + "1\n1\n3 5\n1 0 1 0\n", 4, 1);
  // node 5 does not exist: the card's own diagnostic
  r.read_model();
  EXPECT_EQ(stop_of([&] { LOADPS_V2D(r.A); }).message, "*** ERROR DE LECTURA: LADO CARGADO");
  LoadRun s("MEC2D",
            "1 1 0 0.0 3 1 4 2 1 1 2 5 4\n2 1 0 0.0 3 1 4 2 1 2 3 6 5\n1 P 1\n1 1.0\n"
            "1 0 0\n2 1 0\n3 2 0\n4 0 1\n5 1 1\n6 2 1\n" + material_2d(0.1, 1.0),
            control_2d(0, 0, 1) + "1\n1\n3 6\n1 0 1 0\n", 6, 2);
  s.A.C.family = Family::Solid2D;
  s.read_model();
  const RunStop st = stop_of([&] { LOADPS_V2D(s.A); });
  EXPECT_TRUE(st.reported);
  const auto l = s.listing_lines();
  const auto at = std::find(
      l.begin(), l.end(),
      " -->" + fx::A(70, pad("** NODO DE LADO O CARA CARGADO FUERA DEL ELEMENTO **", 64)));
  ASSERT_NE(at, l.end());
  EXPECT_EQ(*(at + 1), fx::X(13) + fx::E(12, 4, 1.0) + fx::X(3) + fx::E(12, 4, 3.0));
}

TEST(LoadInput2D, PointLoadsGoOnceToTheLowestElementAndTheListEndsWithTheLastNode) {
  const std::string model =
      "1 1 0 0.0 3 1 4 2 1 1 2 5 4\n2 1 0 0.0 3 1 4 2 1 2 3 6 5\n1 P 1\n1 1.0\n"
      "1 0 0\n2 1 0\n3 2 0\n4 0 1\n5 1 1\n6 2 1\n7 3 3\n" + material_2d(0.1, 1.0);
  // Node 5 is shared by both elements; node 7 belongs to none; the list ends
  // with node 7 = NPOIN, applied like the others.
  LoadRun r("MEC2D", model, control_2d(1, 0, 0) + "5\n10 20\n7\n1 1\n THERMAL\nNEXT\n", 7, 2);
  r.read_model();
  LOADPS_V2D(r.A);
  EXPECT_EQ(r.load(1, 3, 1), 10.0);
  EXPECT_EQ(r.load(1, 3, 2), 20.0);
  EXPECT_EQ(r.load(2, 4, 1), 0.0);
  EXPECT_EQ(r.total(1), 10.0);
  EXPECT_EQ(r.A.C.NPLOD, 7);
  EXPECT_EQ(r.next_line(), "NEXT");
  const auto l = r.listing_lines();
  const auto at = std::find(l.begin(), l.end(), "    5 0.100000E+02 0.200000E+02");
  ASSERT_NE(at, l.end());
  EXPECT_EQ(*(at - 2), std::string(30, '-') + " NODAL LOADS " + std::string(30, '-'));
  const auto echo = test::tail(r.listing(), 2);
  EXPECT_EQ(echo[0], "         1       0.0000E+00  0.0000E+00  0.0000E+00  0.0000E+00  0.1000E+02"
                     "  0.2000E+02  0.0000E+00  0.0000E+00");
}

// Each stops through the family's stop routine: the error block in the
// listing, the element, its nodes and the composite or step named, the same
// on one console line.
TEST(LoadInput2D, WeightFaultsStopWithTheirBlockAndConsoleLine) {
  // Zero density comes first; then an element of an inactive step.
  LoadRun r("MEC2D", quad_model(3, 0.1, 0.0), control_2d(0, 1, 0) + "0 9.81\n1 1\n", 4, 1);
  r.read_model();
  EXPECT_TRUE(stop_of([&] { LOADPS_V2D(r.A); }).reported);
  EXPECT_EQ(r.console_text(),
            "tavro: NO PUEDO RESOLVER CON DENSIDAD NULA -- ELEMENTO 1: NODOS 1 2 3 4; COMPUESTO 1\n");
  EXPECT_NE(r.listing().find(" -->       NO PUEDO RESOLVER CON DENSIDAD NULA "), std::string::npos);
  LoadRun s("MEC2D", quad_model(3, 0.1, 1.0),
            "Interval\n1 2\n0 3 0 1 0 0 0 0 0 0\n0 9.81\n1 1\n", 4, 1, 2);
  s.read_model();
  EXPECT_TRUE(stop_of([&] { LOADPS_V2D(s.A); }).reported);
  EXPECT_EQ(s.console_text(), "tavro: ERROR: FASE NO ACTIVA CON PESO -- ELEMENTO 1: NODOS 1 2 3 4; FASE 1\n");
  EXPECT_NE(s.listing().find(" -->       ERROR: FASE NO ACTIVA CON PESO "), std::string::npos);
}

TEST(LoadInput2D, ThermalBlockAlwaysTakesOneLineAndGenerationSumsToQTimesVolume) {
  // Unit square of side 2 with mixture thickness 0.5: generation 3 gives
  // 3 * 4 * 0.5; a flux of 2 across the side 2-3 (length 2) gives 4.
  const std::string model =
      "1 1 0 0.0 3 1 4 2 1 1 2 3 4\n1 P 1\n1 1.0\n1 0 0\n2 2 0\n3 2 2\n4 0 2\n" +
      material_2d(0.5, 1.0);
  LoadRun r("MEC2D", model,
            "Interval\n1 1\n0 3 0 0 0 0 0 0 1 1\nTHERMAL LINE\n3\n1\n1\n2 3\n2 2\nNEXT\n", 4, 1);
  r.read_model();
  LOADPS_V2D(r.A);
  double s = 0.0;
  BASE5O_V2D(r.A, 1);
  for (int k = 1; k <= 4; ++k) s += r.A.E.RLOAD(k, 1);
  EXPECT_NEAR(s, 3.0 * 4.0 * 0.5 + 2.0 * 2.0, 1e-12);
  EXPECT_NEAR(r.A.E.RLOAD(2, 1), 3.0 * 0.5 + 2.0, 1e-12);
  EXPECT_EQ(r.next_line(), "NEXT");
}

TEST(LoadInput2D, DynamicIntervalTakesItsStepsFromTheDynamicsFile) {
  LoadRun r("MEC2D", quad_model(3, 0.1, 1.0), control_2d(0, 0, 0, 1) + "THERMAL\n", 4, 1);
  test::write_file(r.dir.file("m.din"), "0 0.5 2 2 1 0 0 0.25 0.5 0 0 0 0 0 0\n0.5 0 1\n1 0 1\n");
  r.A.C.CRA(5) = r.dir.file("m.din");
  r.read_model();
  LOADPS_V2D(r.A);
  EXPECT_EQ(r.A.C.INCRL, 2);
  EXPECT_EQ(r.A.H.FACTDM(2), 0.5);
}

// The 3D models: one 8-node element with planar faces, a trapezoidal prism
// of volume 1.5, or with a trapezoidal top face of area 1.25.
std::string material_3d(double rho) {
  return "'M'\n1\n2 2 0 1 1 1\n1000 0.25 0 " + std::to_string(rho) +
         " 0 0 100 4 0 0 0 1 1  4 0 0 0 1 1  0 0 0 0 0 0 0 0 0 0\n"
         "0 0 0 0 0 0 0 0 0 0 0 0 0 0\n"
         "0 0 0 0.25 1000 0.25 0.25 1000 0.25 0.25 400 400 400\n"
         "0 0 0 0 0 0 0 0 0 1 1 1 1 1 1\n0 0\n0 0 0 0 0 0 0 0 0 0\n0\n0\n0\nEND\n";
}
std::string hex_model(const std::string& top, double rho) {
  return "1 1 0 0 6 1 8 2 1 1 2 3 4 5 6 7 8 0 0 0\n1 1\nP 1.0 0 0 0\n1 1 1.0\n"
         "1 0 0 0\n2 2 0 0\n3 2 1 0\n4 0 1 0\n" + top + material_3d(rho);
}
const std::string kPrismTop = "5 0 0 1\n6 1 0 1\n7 1 1 1\n8 0 1 1\n";
const std::string kTrapezoidTop = "5 0 0 1\n6 1 0 1\n7 1.5 1 1\n8 0 1 1\n";

std::string control_3d(int iplod, int igrav, int iedge) {
  return "Interval\n1 1\n0 2 " + std::to_string(iplod) + " " + std::to_string(igrav) + " " +
         std::to_string(iedge) + " 0 0 0 0 0 20.0\n";
}

TEST(LoadInput3D, SelfWeightInAnyDirectionSumsToTheWeight) {
  struct Case {
    const char* angles;
    double x, y, z;
  };
  const double w = 2.0 * 9.81 * 1.5;
  const Case cases[] = {
      {"0 0 0", 0, 0, -w}, {"0 90 0", 0, w, 0}, {"90 90 0", -w, 0, 0}, {"0 0 45", 0, 0, -w}};
  for (const Case& c : cases) {
    LoadRun r("MEC3D", hex_model(kPrismTop, 2.0),
              control_3d(0, 1, 0) + c.angles + " 9.81\n1 1\nCLOSING\nNEXT\n", 8, 1);
    r.read_model();
    LOADPS3D(r.A);
    EXPECT_NEAR(r.total(1), c.x, 1e-12) << c.angles;
    EXPECT_NEAR(r.total(2), c.y, 1e-12) << c.angles;
    EXPECT_NEAR(r.total(3), c.z, 1e-12) << c.angles;
    EXPECT_EQ(r.A.W.TEMPI, 20.0);
    EXPECT_EQ(r.next_line(), "NEXT");
  }
}

TEST(LoadInput3D, FaceLoadOnADistortedFaceSumsToLoadTimesArea) {
  // The trapezoidal top face (nodes 5, 6, 7, 8, area 1.25), given from node
  // 6 on; a uniform load per unit area (1, 2, -3).
  LoadRun r("MEC3D", hex_model(kTrapezoidTop, 1.0),
            control_3d(0, 0, 1) + "1\n1\n6 7 8 5\n1 2 -3 1 2 -3 1 2 -3 1 2 -3\nCLOSING\n", 8, 1);
  r.read_model();
  LOADPS3D(r.A);
  EXPECT_NEAR(r.total(1), 1.25, 1e-13);
  EXPECT_NEAR(r.total(2), 2.5, 1e-13);
  EXPECT_NEAR(r.total(3), -3.75, 1e-13);
  EXPECT_EQ(r.load(1, 1, 3), 0.0);
  EXPECT_LT(r.load(1, 7, 3), r.load(1, 5, 3));  // the wider end takes more
}

TEST(LoadInput3D, FourNodeFaceEchoTakesUpItsFirstFieldsAgainOnTheNextLine) {
  // Element field I10, 5 blanks, three node fields I9: the fourth node opens
  // a new line in the element's field; the twelve values fill nine fields
  // and go on with three more.
  LoadRun r("MEC3D", hex_model(kPrismTop, 1.0),
            control_3d(0, 0, 1) + "1\n1\n5 6 7 8\n1 2 -3 1 2 -3 1 2 -3 1 2 -3\nCLOSING\n", 8, 1);
  r.read_model();
  LOADPS3D(r.A);
  const auto l = r.listing_lines();
  const auto at = std::find(l.begin(), l.end(), "0     LISTA DE LADOS CARGADOS Y CARGAS APLIC");
  ASSERT_NE(at, l.end());
  const std::vector<std::string> want = {
      "         1             5        6        7",
      "         8",
      "     1.000     2.000    -3.000     1.000     2.000    -3.000     1.000     2.000    -3.000",
      "     1.000     2.000    -3.000"};
  ASSERT_GE(l.end() - at, 5);
  EXPECT_EQ(std::vector<std::string>(at + 1, at + 5), want);
}

TEST(LoadInput3D, FaceOfATetrahedronIsSharedEquallyByItsCorners) {
  const std::string model =
      "1 1 0 0 6 1 4 1 1 1 2 3 4 0 0 0\n1 1\nP 1.0 0 0 0\n1 1 1.0\n"
      "1 0 0 0\n2 1 0 0\n3 0 2 0\n4 0 0 3\n" + material_3d(1.0);
  // Face 4, 1, 2 (x-z plane, area 1.5) under a load of 2 along -y.
  LoadRun r("MEC3D", model, control_3d(0, 0, 1) + "1\n1\n4 1 2\n0 -2 0 0 -2 0 0 -2 0\nCLOSING\n",
            4, 1);
  r.read_model();
  LOADPS3D(r.A);
  for (int k : {4, 1, 2}) EXPECT_NEAR(r.load(1, k, 2), -1.0, 1e-14) << k;
  EXPECT_EQ(r.load(1, 3, 2), 0.0);
  const auto l = test::tail(r.listing(), 1);
  EXPECT_EQ(l[0].size(), 15u + 12 * 12);  // twelve entries fill one line
}

TEST(LoadInput3D, FaceOfAnElementWithoutFacesStops) {
  // Type 20 has no face shape functions. The element cards refuse it, so
  // the record is given the type after the model input.
  LoadRun r("MEC3D", hex_model(kPrismTop, 1.0), control_3d(0, 0, 1) + "1\n1\n5 6 7 8\n", 8, 1);
  r.read_model();
  BASE5O_V3D(r.A, 1);
  r.A.E.VAREL(2) = 20;
  BASE5I_V3D(r.A, 1);
  r.A.C.family = Family::Solid3D;
  EXPECT_TRUE(stop_of([&] { LOADPS3D(r.A); }).reported);
  EXPECT_NE(r.listing().find("** CARGA DE CARA EN UN ELEMENTO QUE NO ES SOLIDO **"), std::string::npos);
}

TEST(LoadInput3D, PointLoadsEchoAndStaticTables) {
  LoadRun r("MEC3D", hex_model(kPrismTop, 1.0), control_3d(1, 0, 0) + "8\n1 -2 3\nCLOSING\n", 8, 1);
  r.read_model();
  r.A.H.FLEC(3, 1) = 9.0;
  LOADPS3D(r.A);
  EXPECT_EQ(r.load(1, 8, 2), -2.0);
  EXPECT_EQ(r.A.H.FLEC(3, 1), 0.0);
  EXPECT_EQ(r.A.C.INCRL, 2);
  const auto l = r.listing_lines();
  // The nodal-load heading: one blank line between the underline and the
  // column heads, one after them.
  const std::string line(30, '-');
  const auto head = std::find(l.begin(), l.end(), line + " NODAL LOADS " + line);
  ASSERT_NE(head, l.end());
  const std::vector<std::string> want = {
      "",
      "",
      "",
      "          ECHO OF NODAL POINT LOADS :",
      "          =========================",
      "",
      "          NODE          X-DIR          Y-DIR          Z-DIR",
      "",
      "                8    0.100000E+01    -.200000E+01    0.300000E+01"};
  ASSERT_GE(l.end() - head, 10);
  EXPECT_EQ(std::vector<std::string>(head + 1, head + 10), want);
  EXPECT_NE(std::find(l.begin(), l.end(),
                      "                8    0.100000E+01    -.200000E+01    0.300000E+01"),
            l.end());
  // The reference loads of an 8-node element (24 entries) continue on a
  // second line.
  EXPECT_EQ(l.back().substr(0, 15), std::string(15, ' '));
}

}  // namespace
}  // namespace tavro
