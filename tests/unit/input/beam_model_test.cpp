#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "beam_fixture.h"
#include "input/beam/beam_loads.h"
#include "input/beam/beam_model.h"
#include "input/beam/section_file.h"
#include "input/beam/section_geometry.h"
#include "input/beam/section_mass.h"
#include "setup/beam_database.h"

namespace tavro {
namespace {

using test::BeamFiles;
using test::line_with;

// One section: a rectangle 0.2 (y) by 0.4 (z) in one cell.
const std::string kSection =
    "RECTANGLE\n1 1 4 0 0\n1 1 4\n1 0 0\n2 0.2 0\n3 0.2 0.4\n4 0 0.4\n1 1 2 3 4 1\n";

// The parts of a beam data file after its head.
struct BeamCards {
  std::string elements = "2 1 0 0.37 1 2 1 1  2 3\n1 1 0 0.0 1 2 2 1  1 2\n";
  std::string composites = "1 1 1\n";
  std::string coordinates = "3 2 0 0\n1 0 0 0\n2 1 0 0\n";
  std::string codes = "4 2 0 1 3 1";
  std::string props1 = "200 0.3 0.1 7.8 10 30 100 4 0 0 50 1 1  4 0 0 0 1 1  0 0 0 0 0 0 0 0 0 0";
  std::string props6 = "0 0 0 1.0 0.3 100 0.3 0.3 200 0.3 0.3 80 0 0";
  std::string material_number = "1";
  std::string after = "NEXT\n";
  std::string text() const {
    return elements + composites + coordinates + "'STEEL'\n" + material_number + "\n" + codes +
           "\n" + props1 + "\n0 0 0 0 0 0\n" + props6 +
           "\n0 0 0 0 0 0 0 0 0 1 1 1 1 0 0\n0 0\n0 0 0 0 0 0 0 0 0 0\n0\n0\n0\n"
           "END OF MODEL\nCURV,    0\n" + after;
  }
};

struct BeamModel : BeamFiles {
  explicit BeamModel(const BeamCards& cards, int npoin = 3, int nelem = 2)
      : BeamFiles(kSection, {1.0}, cards.text()) {
    A.C.NPOIN = npoin;
    A.C.NELEM = nelem;
    SECCIV3D(A);
  }
};

TEST(BeamModelInput, MeshCompositesCoordinatesAndMaterials) {
  BeamModel m{BeamCards{}};
  INPUB3D(m.A);
  Analysis& A = m.A;
  std::string next;
  ASSERT_TRUE(A.U.read(kUnitData, next));
  EXPECT_EQ(next, "NEXT");  // the curve block was read, nothing more

  EXPECT_EQ(A.C.NTOTV, 18);
  BASE6O_B3D(A, 3);
  EXPECT_EQ(A.C.IPOSN, 18);
  EXPECT_EQ(A.G.STIFFG.extent(2), 500);
  // Element 2 from the first card.
  BASE5O_B3D(A, 2);
  EXPECT_EQ(A.E.LNODS(1), 2);
  EXPECT_EQ(A.E.VAREL(1), 0.37);
  EXPECT_EQ(A.C.NGAUS, 1);
  EXPECT_EQ(A.E.POSGP(1), 0.0);
  BASE5O_B3D(A, 1);
  EXPECT_EQ(A.E.POSGP(1), -0.5773502691896258);
  EXPECT_EQ(A.M.NUCOM(1), 1);
  EXPECT_EQ(A.M.LCPRO(1, 1, 1), 1);
  EXPECT_EQ(A.M.COORD(3, 1), 2.0);
  EXPECT_EQ(A.M.COORD(4, 1), 0.0);  // the spare row
  EXPECT_EQ(A.C.IUNIF, 1);         // the second card repeats the first's type

  // Converted material: angles in radians, the Drucker-Prager ratio, the
  // plastic slope H / (1 - H / EMAX) with EMAX = max(200, 100).
  const auto P = [&](int k) { return A.M.PROPS(1, k); };
  EXPECT_NEAR(P(6), 0.5235987755982988, 1e-15);
  EXPECT_NEAR(P(20), (0.5 + 3.0) / 1.5, 1e-12);
  EXPECT_NEAR(P(11), 50.0 / (1.0 - 50.0 / 200.0), 1e-12);
  EXPECT_EQ(P(3), 0.0);  // thickness cleared for element type 1

  const auto lines = test::lines_of(m.listing());
  EXPECT_NE(line_with(lines, " ELEMENT  SECCIO FRACL  NTYPE  NNODE NGAUS NINTE    NODE NUMBERS"), "");
  EXPECT_EQ(line_with(lines, "0.370"), "     2      1      0.370     1    2    1    1      2    3");
  EXPECT_EQ(line_with(lines, "    3     2.000"),
            "       3     2.000     0.000     0.000           4     0.000     0.000     0.000");
  EXPECT_NE(line_with(lines, "INTERNAL FRICTION").find("       0.523599"), std::string::npos);
  EXPECT_NE(line_with(lines, "FRACTION OF TOTAL VOLUME.................."), "");
  EXPECT_NE(line_with(lines, "DRUCKER-PRAGER"), "");
}

struct BadModel {
  const char* what;
  BeamCards cards;
  const char* message;
  const char* detail;
};

BeamCards with(std::string BeamCards::*part, const std::string& text) {
  BeamCards c;
  c.*part = text;
  return c;
}

TEST(BeamModelInput, BadCardsStopWithTheirDiagnostic) {
  const std::string E = "*** ERROR DE LECTURA: TARJETA DE ELEMENTO";
  const std::string C = "*** ERROR DE LECTURA: TARJETA DE MATERIAL COMPUESTO";
  const std::string N = "*** ERROR DE LECTURA: TARJETA DE COORDENADAS";
  const std::string M = "*** ERROR DE LECTURA: MATERIAL: NUMERO";
  const std::string one = "1 1 0 0.0 1 2 1 1  1 2\n";
  const std::vector<BadModel> cases = {
      {"element number", with(&BeamCards::elements, one + "3 1 0 0.0 1 2 1 1  2 3\n"), E.c_str(),
       "ELEMENTO 3 FUERA DE 1..2"},
      {"element twice", with(&BeamCards::elements, one + one), E.c_str(), "ELEMENTO 1 REPETIDO"},
      {"section", with(&BeamCards::elements, "1 2 0 0.0 1 2 1 1  1 2\n"), E.c_str(),
       "SECCION 2 FUERA DE 1..1"},
      {"node", with(&BeamCards::elements, "1 1 0 0.0 1 2 1 1  1 9\n"), E.c_str(),
       "NODO 9 FUERA DE 1..3"},
      {"more nodes than MNODE", with(&BeamCards::elements, "1 1 0 0.0 1 4 1 1  1 2 3 1\n"),
       E.c_str(), "NUMERO DE NODOS 4 FUERA DE 1..3"},
      {"no Gauss point", with(&BeamCards::elements, "1 1 0 0.0 1 2 0 1  1 2\n"), E.c_str(),
       "PUNTOS DE GAUSS 0 FUERA DE 1..2"},
      {"rule code", with(&BeamCards::elements, "1 1 0 0.0 1 2 1 4  1 2\n"), E.c_str(),
       "REGLA DE INTEGRACION 4 FUERA DE 1..3"},
      {"node of no element", with(&BeamCards::elements, one + "2 1 0 0.0 1 2 1 1  2 1\n"),
       E.c_str(), "NODO 3 SIN ELEMENTO"},
      {"composite number", with(&BeamCards::composites, "2 1 1\n"), C.c_str(),
       "MATERIAL COMPUESTO 2 FUERA DE 1..1"},
      {"no component", with(&BeamCards::composites, "1 0\n"), C.c_str(),
       "NUMERO DE COMPONENTES 0 FUERA DE 1..1"},
      {"component material", with(&BeamCards::composites, "1 1 2\n"), C.c_str(),
       "MATERIAL 2 FUERA DE 1..1"},
      {"coordinate twice", with(&BeamCards::coordinates, "1 0 0 0\n1 1 0 0\n3 2 0 0\n"), N.c_str(),
       "NODO 1 REPETIDO"},
      {"material number", with(&BeamCards::material_number, "2"), M.c_str(),
       "MATERIAL 2 FUERA DE 1..1"},
  };
  for (const BadModel& b : cases) {
    SCOPED_TRACE(b.what);
    BeamModel m(b.cards);
    const RunStop s = test::stop_of([&] { INPUB3D(m.A); });
    EXPECT_EQ(s.status, 1);
    EXPECT_EQ(s.message.substr(0, std::string(b.message).size()), b.message) << s.message;
    EXPECT_NE(s.detail.find(b.detail), std::string::npos) << s.detail;
  }
}

struct BadMaterial {
  const char* what;
  BeamCards cards;
  const char* text;
  double v1, v2;
};

TEST(BeamModelInput, MaterialsWithoutAValueStop) {
  const std::vector<BadMaterial> cases = {
      {"modulus 40", with(&BeamCards::props6, "0 0 0 1.0 0.3 100 0.3 0.3 0 0.3 0.3 80 0 0"),
       "** MATERIAL CON MODULO ELASTICO NULO O NEGATIVO  **", 1, 0},
      {"modulus 37", with(&BeamCards::props6, "0 0 0 1.0 0.3 0 0.3 0.3 200 0.3 0.3 80 0 0"),
       "** MATERIAL CON MODULO ELASTICO NULO O NEGATIVO  **", 1, 0},
      {"slope at EMAX",
       with(&BeamCards::props1,
            "200 0.3 0.1 7.8 10 30 100 4 0 0 200 1 1  4 0 0 0 1 1  0 0 0 0 0 0 0 0 0 0"),
       "** MATERIAL CON PENDIENTE IGUAL AL MODULO MAXIMO **", 1, 11},
      {"friction of 90 degrees",
       with(&BeamCards::props1,
            "200 0.3 0.1 7.8 10 90 100 4 0 0 50 1 1  4 0 0 0 1 1  0 0 0 0 0 0 0 0 0 0"),
       "** MATERIAL CON ANGULO DE 90 GRADOS **", 1, 6},
  };
  for (const BadMaterial& b : cases) {
    SCOPED_TRACE(b.what);
    BeamModel m(b.cards);
    const RunStop s = test::stop_of([&] { INPUB3D(m.A); });
    EXPECT_TRUE(s.reported);
    EXPECT_EQ(m.A.C.ERRMSG.substr(0, std::string(b.text).size()), b.text);
    EXPECT_NE(m.listing().find(test::error_numbers(b.v1, b.v2)), std::string::npos);
  }
}

TEST(BeamModelInput, GaussOrderAboveTwoTakesTheElementCheck) {
  BeamModel m(with(&BeamCards::elements, "1 1 0 0.0 1 2 3 1  1 2\n2 1 0 0.0 1 2 1 1  2 3\n"));
  const RunStop s = test::stop_of([&] { INPUB3D(m.A); });
  EXPECT_TRUE(s.reported);
  EXPECT_NE(m.listing().find("MAXIMO CUADRATURA SUPERADA"), std::string::npos);
}

TEST(SectionMass, MassPerLengthOfEveryElementsSection) {
  BeamModel m{BeamCards{}};
  INPUB3D(m.A);
  GEOCGME(m.A);
  section_masses(m.A);
  // Section 0.2 x 0.4 of density 7.8, fraction 1.
  EXPECT_NEAR(m.A.M.DENSV(1), 0.2 * 0.4 * 7.8, 1e-14);
  // A type-30 element on a section of one cell: fraction * density.
  m.A.BM.BASE5(m.A.BM.L.LERLOADB + 2, 2) = 30;
  section_masses(m.A);
  EXPECT_NEAR(m.A.M.DENSV(1), 7.8, 1e-14);
  m.A.BM.BASE5(m.A.BM.L.LERLOADB + 2, 1) = 10;  // element 1 carries no mass
  m.A.BM.NTRAP(1) = 2;
  const RunStop s = test::stop_of([&] { section_masses(m.A); });
  EXPECT_EQ(s.status, 1);
  EXPECT_NE(m.listing().find(" ERROR : NTRAP\n IELEM :     2\n NTYPE :    30\n NTRAP(SEC) :     2\n"),
            std::string::npos);
}

TEST(SectionMass, RectangleAndTwoCells) {
  // One b x h cell (b = 0.2 along y, h = 0.4 along z) of density 3 built
  // from two halves of densities 2 and 4.
  BeamFiles f(kSection, {1.0, 1.0});
  ModelArrays& M = f.A.M;
  M.NUCOM(1) = 2, M.LCPRO(1, 1, 2) = 2;
  M.PROPS(1, 4) = 2.0, M.PROPS(2, 4) = 4.0, M.PROPS(1, 35) = M.PROPS(2, 35) = 0.5;
  SECCIV3D(f.A);
  GEOCGME(f.A);
  DENSITY(f.A);
  const double b = 0.2, h = 0.4, rho = 3.0, g2 = 3.0 * std::pow(double(0.57735026918962576f), 2);
  const auto& D = f.A.BM.MDENSY;
  for (int i = 1; i <= 3; ++i) EXPECT_NEAR(D(1, i, i), rho * b * h, 1e-15);
  // The cell rule gives the second moments to its single-precision abscissa.
  EXPECT_NEAR(D(1, 4, 4), rho * b * h * (b * b + h * h) / 12.0 * g2, 1e-15);
  EXPECT_NEAR(D(1, 5, 5), rho * b * h * h * h / 12.0 * g2, 1e-15);
  EXPECT_NEAR(D(1, 6, 6), rho * h * b * b * b / 12.0 * g2, 1e-15);
  for (auto [i, j] : {std::pair{1, 5}, {1, 6}, {2, 4}, {3, 4}, {5, 6}, {6, 5}, {4, 2}})
    EXPECT_NEAR(D(1, i, j), 0.0, 1e-16);

  // Two equal cells side by side along y: the static moments cancel and
  // M(6,6) is that of the whole width.
  BeamFiles two("TWO\n1 2 6 0 0\n1 2 6\n1 0 0\n2 1 0\n3 2 0\n4 0 1\n5 1 1\n6 2 1\n"
                "1 1 2 5 4 1\n2 2 3 6 5 1\n");
  two.A.M.PROPS(1, 4) = 1.0;
  SECCIV3D(two.A);
  GEOCGME(two.A);
  DENSITY(two.A);
  const auto& T = two.A.BM.MDENSY;
  EXPECT_NEAR(T(1, 1, 6), 0.0, 1e-15);
  EXPECT_NEAR(T(1, 3, 4), 0.0, 1e-15);
  EXPECT_NEAR(T(1, 6, 6), 1.0 * 8.0 / 12.0, 1e-7);
  EXPECT_EQ(T(1, 6, 1), T(1, 1, 6));
}

// The model of BeamCards set up to its loads: mesh, section centres and the
// mass per unit length (0.2 x 0.4 x 7.8 = 0.624), units for a dynamics file.
struct LoadedModel : BeamModel {
  explicit LoadedModel(const std::string& loads, const std::string& dynamics = "")
      : BeamModel(with(&BeamCards::after, loads)) {
    test::write_file(dir.file("b.din"), dynamics);
    A.C.CRA.allocate(20);
    A.C.CRA(5) = dir.file("b.din");
    A.H.FLEC.allocate(5000, 3);
    for (auto* v : {&A.H.FACTD, &A.H.FACTDM, &A.H.FACTDT}) v->allocate(5000);
    INPUB3D(A);
    GEOCGME(A);
    section_masses(A);
    A.C.ILOAD = 1;
  }
  double rload(int e, int row) {
    BASE5O_B3D(A, e);
    return A.E.RLOAD(row, 1);
  }
};

TEST(BeamLoads, GravityOnTheTurnedVertical) {
  // Element 2 (nodes 2-3, length 1, one Gauss point): half the weight
  // 0.624 x 10 x 1 at each node, along -Z.
  LoadedModel m("WEIGHT\n0 1 0 1 0 0 0\n0 0 0 10\nEND OF LOADS\n");
  LOADPSB3D(m.A);
  EXPECT_NEAR(m.rload(2, 3), -0.624 * 10 / 2, 1e-13);
  EXPECT_NEAR(m.rload(2, 9), -0.624 * 10 / 2, 1e-13);
  EXPECT_EQ(m.rload(2, 1), 0.0);
  EXPECT_EQ(m.rload(2, 4), 0.0);
  // Element 1 (two Gauss points) carries the same weight.
  EXPECT_NEAR(m.rload(1, 3) + m.rload(1, 9), -6.24, 1e-13);
  EXPECT_EQ(m.A.C.INCRL, 1);
  EXPECT_NE(m.listing().find(" NUMERO TOTAL DE CARGAS POR ELEMENTO\n\n\n    1     "), std::string::npos);

  // THETA = -90 turns it onto Y; a second interval adds to the first.
  LoadedModel y("WEIGHT\n0 1 0 1 0 0 0\n0 -90 0 10\nEND OF LOADS\n");
  LOADPSB3D(y.A);
  EXPECT_NEAR(y.rload(2, 2), -3.12, 1e-13);
  EXPECT_NEAR(y.rload(2, 3), 0.0, 1e-13);
}

TEST(BeamLoads, PointLoadToTheLowestElementHoldingItsNode) {
  LoadedModel m("POINT\n0 2 1 0 0 0 0\n2\n1 2 3 4 5 6\n3\n0 0 0 0 0 0\nEND OF LOADS\n");
  LOADPSB3D(m.A);
  for (int j = 1; j <= 6; ++j) EXPECT_EQ(m.rload(1, 6 + j), j);
  for (int j = 1; j <= 12; ++j) EXPECT_EQ(m.rload(2, j), 0.0);
  EXPECT_EQ(m.A.C.INCRL, 2);
  EXPECT_NE(m.listing().find("            2    0.100000E+01    0.200000E+01"), std::string::npos);
}

TEST(BeamLoads, DynamicIntervalMarksEveryNsoutStep) {
  LoadedModel m("DYNAMIC\n0 1 0 0 0 1 0\nEND OF LOADS\n",
                "0 0.1 2 10 0 0 0 0.25 0.5 0 0 0 0 0 3\n0.5 0.5\n1.0 1.0\n");
  m.A.H.FLEC(9, 3) = 7.0;
  LOADPSB3D(m.A);
  const LoadHistory& H = m.A.H;
  for (int k = 1; k <= 10; ++k)
    EXPECT_EQ(H.FLEC(k, 3), (k == 1 || k == 3 || k == 6 || k == 9) ? 1.0 : 0.0) << k;
  EXPECT_EQ(H.FACTDM(1), 0.5);
  EXPECT_EQ(H.FACTDM(2), 0.5);
  EXPECT_EQ(H.FACTDM(3), 0.0);
  EXPECT_EQ(m.A.C.INCRL, 10);
}

TEST(BeamLoads, LoadsThatCannotBeFormedStop) {
  // A section of no density under gravity: the console line, then the stop.
  BeamCards light = with(&BeamCards::after, "WEIGHT\n0 1 0 1 0 0 0\n0 0 0 10\nEND OF LOADS\n");
  light.props1 = "200 0.3 0.1 0 10 30 100 4 0 0 50 1 1  4 0 0 0 1 1  0 0 0 0 0 0 0 0 0 0";
  BeamModel m(light);
  INPUB3D(m.A);
  GEOCGME(m.A);
  section_masses(m.A);
  m.A.C.ILOAD = 1;
  const RunStop s = test::stop_of([&] { LOADPSB3D(m.A); });
  EXPECT_EQ(s.status, 1);
  EXPECT_NE(test::console_text(m.console).find("NO PUEDO RESOLVER CON DENSIDAD NULA"), std::string::npos);

  // Side loads need a current element of type 1.
  BeamCards frame = with(&BeamCards::after, "SIDES\n0 1 0 0 1 0 0\n");
  frame.elements = "2 1 0 0.37 2 2 1 1  2 3\n1 1 0 0.0 1 2 2 1  1 2\n";
  BeamModel f(frame);
  INPUB3D(f.A);
  f.A.C.ILOAD = 1;
  const RunStop t = test::stop_of([&] { LOADPSB3D(f.A); });
  EXPECT_EQ(t.status, 1);
  EXPECT_NE(f.listing().find("ELEM. DE RETICUL. CON CARGA DISTRIBUIDA ? -- !NO!"), std::string::npos);
}

TEST(BeamLoads, SideLoadsNormalAlongAndAcross) {
  // Element 2 runs along +X from node 2 to node 3, length 1: a first value
  // of 1 acts along +Y (to the left of the side), a third of 2 along Z per
  // unit length: 2 in all, half at each node.
  LoadedModel m("SIDES\n0 1 0 0 1 0 0\n1\n2\n2 3\n1 0 2  1 0 2\nEND OF LOADS\n");
  LOADPSB3D(m.A);
  EXPECT_NEAR(m.rload(2, 2), 0.5, 1e-15);
  EXPECT_NEAR(m.rload(2, 8), 0.5, 1e-15);
  EXPECT_NEAR(m.rload(2, 3), 1.0, 1e-15);
  EXPECT_NEAR(m.rload(2, 9), 1.0, 1e-15);
  EXPECT_EQ(m.rload(2, 1), 0.0);
  EXPECT_EQ(m.rload(1, 2), 0.0);
  // A second value acts along the side.
  LoadedModel a("SIDES\n0 1 0 0 1 0 0\n1\n2\n2 3\n0 3 0  0 3 0\nEND OF LOADS\n");
  LOADPSB3D(a.A);
  EXPECT_NEAR(a.rload(2, 1) + a.rload(2, 7), 3.0, 1e-15);
  EXPECT_NEAR(a.rload(2, 2), 0.0, 1e-15);
  // A side node outside the mesh stops with the card's diagnostic.
  LoadedModel bad("SIDES\n0 1 0 0 1 0 0\n1\n2\n2 7\n0 3 0  0 3 0\nEND OF LOADS\n");
  const RunStop s = test::stop_of([&] { LOADPSB3D(bad.A); });
  EXPECT_NE(s.detail.find("NODO 7 FUERA DE 1..3"), std::string::npos) << s.detail;
}

}  // namespace
}  // namespace tavro
