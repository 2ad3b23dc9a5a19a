/*
 * Feeds decks of material cards, built as text, to read_materials and checks what it stores, what
 * it prints and where it stops. Small builders write a deck for the 3D, 2D or shell layout; a
 * ModelFile wraps the deck, allocate() is called on it, and the reader then fills PROPS and its
 * companion arrays in f.A. Tests compare those arrays, the listing, or the RunStop caught by
 * stop_of. A sentinel line such as NEXT after the deck shows that the reader took its own cards
 * and no more. Settings the reader depends on, such as NTYPE, must be in place before the call.
 */
#include "input/model/material_cards.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "model_fixture.h"

namespace tavro {
namespace {

using test::ModelFile;
using test::stop_of;

// Values k..k+n-1 as a card.
std::string seq(std::initializer_list<double> v) {
  // Default stream formatting keeps six significant digits and drops trailing zeros, so 200000
  // stays plain while a million would become 1e+06. The tests that search a deck for a literal
  // piece of text depend on this.
  std::ostringstream s;
  for (double x : v) s << x << ' ';
  return s.str() + "\n";
}

// Cards of one 3D material: isotropic steel-like values, E = 200000 in x and
// y (both moduli are required), mapping factors 1.
struct Material3D {
  // The row of PROPS the material fills, which need not be its position in the deck.
  int number = 1;
  // The first code is the yield criterion kept in NCRIT. A 6 in third place brings up the
  // viscoelastic echo, and a 3 in fifth place goes with the point curves.
  std::string codes = "2 2 0 1 1 1";
  // E is property 1 and E2 property 37. With 0.3 for the Poisson ratios of both directions the two
  // moduli must be equal, or the deck stops as not reciprocal. The curve type is property 8 and
  // its number of points property 9.
  double E = 200000.0, E2 = 200000.0, curve = 4.0, points = 0.0;
  // Properties 11, 20, 5 and 6 in that order. The two angles are written in degrees.
  double slope = 50000.0, relation = 2.0, angle5 = 30.0, angle6 = 45.0;
  // Property 70, the only mapping factor a test can change without editing the text.
  double mapping_xz = 1.0;
  // Three counts of temperature points, properties 65 to 67. The rows of a table follow its own
  // count directly, and the rows of a point curve come after all three tables.
  std::string tables = "0\n0\n0\n";
  std::string text() const {
    std::ostringstream s;
    // The codes must come before the property cards, and the cards follow in a fixed order. Values
    // are read by position, so adding or dropping one here shifts the properties after it.
    s << "'STEEL PLATE'\n" << number << "\n" << codes << "\n";
    // M4: properties 1 to 29
    s << E << " 0.3 1 7.8 " << angle5 << ' ' << angle6 << " 250 " << curve << ' ' << points
      << " 0 " << slope << " 1 0.5   4 0 0 50000 0 0.25   " << relation
      << " 0 1 0 0 0 0 0 0 0\n";
    // Most filler values equal the number of their own property, so a value stored in the wrong
    // place shows at once. This card jumps from 31 to 51 and from 54 to 93.
    s << seq({30, 31, 51, 52, 53, 54, 93, 94, 95, 96, 97, 98, 99, 100});  // M5
    // E z = E x, so that the Poisson ratios stay reciprocal.
    s << "32 33 34 0.3 " << E2 << " 0.3 0.3 " << (E > 0.0 ? E : 200000.0) << " 0.3 0.3 76923 76924 76925\n";  // M6
    // The three angles go to properties 44, 72 and 73, followed by 74 to 79. The six mapping
    // factors then fill 45 to 48, 70 and 71.
    s << "10 20 30 74 75 76 77 78 79 1 1 1 1 " << mapping_xz << " 1\n";           // M7
    // The viscoelastic echo prints these two as the modulus of the parallel spring and the time.
    s << "1000 2\n";                                                              // M8
    // Ends with property 64, here 20, just before the table counts.
    s << seq({55, 56, 57, 58, 59, 60, 1e-5, 2e-5, 3e-5, 20});                     // M9
    s << tables;
    return s.str();
  }
};

// Property numbers do not follow the order of the cards, so the checks below pick values from each
// side of the jumps. Angles 5 and 6 are converted to radians, while 44, 72 and 73 stay in degrees.
TEST(MaterialCards, ThreeDimensionalCardsFillTheRecordWithDerivedValues) {
  Material3D m;
  m.tables = "0\n2.9\n1 0.9\n2 0.8\n0\n";
  ModelFile f("MEC3D", m.text() + "NEXT\n");
  f.allocate();
  read_materials(f.A, Family::Solid3D);
  auto P = [&](int k) { return f.A.M.PROPS(1, k); };
  EXPECT_EQ(f.A.M.NCRIT(1), 2);
  EXPECT_EQ(f.A.M.NMATX(1), 1);
  EXPECT_DOUBLE_EQ(P(5), 30.0 * 3.141592653589793 / 180.0);
  EXPECT_DOUBLE_EQ(P(6), 45.0 * 3.141592653589793 / 180.0);
  // NHARD 1 and relation 2: slope 50000 doubled to 100000, then turned into a
  // plastic slope against EMAX = 200000: 100000 / (1 - 0.5).
  EXPECT_DOUBLE_EQ(P(11), 200000.0);
  // 50000 / 200000 is 0.25, so the result is 66666.67, the figure the echo test expects for the
  // automatic compression slope.
  EXPECT_DOUBLE_EQ(P(17), 50000.0 / (1.0 - 0.25));  // compression slope not doubled
  EXPECT_EQ(P(93), 93.0);
  EXPECT_EQ(P(100), 100.0);
  EXPECT_EQ(P(68), 76924.0);
  EXPECT_EQ(P(69), 76925.0);
  EXPECT_EQ(P(44), 10.0);
  EXPECT_EQ(P(72), 20.0);
  EXPECT_EQ(P(73), 30.0);
  EXPECT_EQ(P(79), 79.0);
  EXPECT_EQ(P(45), 1.0);
  EXPECT_EQ(P(71), 1.0);
  EXPECT_EQ(P(64), 20.0);
  // No 3D card carries property 35; the M6 card goes from 34 straight to 36.
  EXPECT_EQ(P(35), 0.0);
  // A table count of 2.9 reads two cards; 0 and -1 read none.
  EXPECT_EQ(f.A.M.XTEMPV(1, 1), 1.0);
  EXPECT_EQ(f.A.M.YDATAV(2, 1), 0.8);
  // Shows that the last zero count ended the material without taking another line.
  EXPECT_EQ(f.next_line(), "NEXT");
}

// The listing shows values after derivation: 30 degrees appears as 0.523599 and the tension slope
// of 50000 as 200000.
TEST(MaterialCards, EchoOfOneMaterial) {
  Material3D m;
  ModelFile f("MEC3D", m.text());
  f.allocate();
  read_materials(f.A, Family::Solid3D);
  const auto l = f.listing_lines();
  const std::vector<std::string> head = {
      "",
      "",
      "       MATERIAL PROPERTIES DEFINITION :",
      "      -------------------------------",
      "",
      "",
      "                    MATERIAL NUMBER:    1",
      "                    ---------------",
      "",
      "      YIELD FUNCTION................................:  VON MISES     ",
      "      POTENTIAL FUNCTION............................:  VON MISES     ",
      "      INTEGRATION ALGORITHM.........................:  ELASTIC      ",
      "      FLOW TYPE.....................................:    CONSTANT",
      "      INTERNAL VARIABLE.............................:  WORK         ",
      "      CONSTITUTIVE MATRIX...........................:  CONTINUOS   ",
      "      YOUNG MODULUS FOR OTHOTROPY...................:    0.200000E+06(ExxO)",
      "      POISSON COEFICIENT FOR ORTHOTROPY.............:        0.300000(NUxyO)",
      "      THICKNESS PLAIN STRESS........................:        1.000000",
      "      DENSITY.......................................:        7.800000",
      "      DILATANCY ANGLE...............................:        0.523599",
      "      INTERNAL FRICTION.............................:        0.785398",
      "      YIELD STRESS (COMPRESION).....................:      250.000000",
      "",
      "",
      "      HARDENING TENSION",
      "      -----------------",
      "      CURVE TYPE....................................:  STRAIGHT    ",
      "      SLOPE STRAIGHT CURVE..........................:   200000.000000",
      "      FRACTURE ENERGY...............................:           0.500E+00",
      "",
      "",
      "      HARDENING COMPRESION",
      "      --------------------",
      "      CURVE TYPE....................................:  STRAIGHT    ",
      "      SLOPE CURVE STRAIGHT CURVE (AUTOMATIC)........:    66666.666667",
      "      FRACTURE ENERGY...............................:           0.250E+00",
      "      RELATION BETWEEN TENSION-COMPRESION...........:        2.000000",
      "      INTERNAL FRICTION.............................:  CONSTANT",
      "      INTERNAL DILATANCE............................:  VARIABLE",
      "",
      "",
      "      ANISOTROPY DATA",
      "      ---------------",
      "      POISON COEFICIENT IN (y-x) PLANE..............:        0.300000(NUyx)",
      "      YOUNG MODULUS yy DIRECTION....................:    0.200000E+06(Eyy)",
  };
  // Must stop the test here, since the loop below indexes l without any bound check.
  ASSERT_GE(l.size(), head.size());
  for (std::size_t i = 0; i < head.size(); ++i) EXPECT_EQ(l[i], head[i]) << i;
  const std::vector<std::string> tail = {
      "      G MODULUS xy DIRECTION........................:    0.769230E+05(Gxy)",
      "      ANGLE BETWEEN LOCAL AND GLOBAL X AXES.........:       10.000000",
      "      (ROTATION ABOUT Z)",
      "",
      "      ANGLE BETWEEN LOCAL AND GLOBAL X AXES.........:       20.000000",
      "      (ROTATION ABOUT Y)",
      "",
      "      ANGLE BETWEEN LOCAL AND GLOBAL X AXES.........:       30.000000",
      "      (ROTATION ABOUT X)",
      "",
      "      COMPRESION RELATION BETWEEN ISOTROPYC AND REAL SPACE",
      "",
      "",
      "      XX DIRECTION..................................:        1.000000",
      "      YY DIRECTION..................................:        1.000000",
      "      XY DIRECTION..................................:        1.000000",
      "      ZZ DIRECTION..................................:        1.000000",
      "      XZ DIRECTION..................................:        1.000000",
      "      YZ DIRECTION..................................:        1.000000",
  };
  // Five lines between head and tail are counted but their text is not compared. The total also
  // proves that no optional block, such as the damage or viscoelastic one, was printed.
  ASSERT_EQ(l.size(), head.size() + 5 + tail.size());
  for (std::size_t i = 0; i < tail.size(); ++i)
    EXPECT_EQ(l[head.size() + 5 + i], tail[i]) << i;
}

TEST(MaterialCards, EchoBlocksOfTheFourParameterDamageAndViscousLaws) {
  struct Case {
    const char* codes;
    std::vector<std::string> present, absent;
  };
  const Case cases[] = {
      {"7 5 4 1 2 1",
       {"      FOUR-PARAMETER YIELD CRITERION", "      DAMAGE MODEL",
        "      Q EXPONENT....................................:             100.000",
        "      DAMAGE STRESS.................................:        2.121320"},
       {"      VISCOELASTIC MODEL"}},
      {"2 2 6 1 1 1",
       {"      VISCOELASTIC MODEL",
        "      YOUNG MODULUS OF PARALEL SPRING...............:    0.100000E+04",
        "      TIME..........................................:        2.000000"},
       {"      DAMAGE MODEL", "      FOUR-PARAMETER YIELD CRITERION"}},
  };
  for (const Case& c : cases) {
    Material3D m;
    // The curve type and relation are fixed before text() is called because the search string
    // below contains the 1 of the curve.
    m.codes = c.codes, m.curve = 1.0, m.relation = 0.0;
    std::string text = m.text();
    // property 10 (Q exponent) 100 and property 30 (damage stress) 30 * 10
    text.replace(text.find(" 250 1 0 0 "), 11, " 250 1 0 100 ");
    // The first two characters of the match are the 30 that stands for property 30. The damage
    // stress expected above, 2.121320, equals 948.6833 / sqrt(200000). Both cases get this value,
    // but only the damage law prints it.
    text.replace(text.find("30 31 51"), 2, "948.6832980505138");
    ModelFile f("MEC3D", text);
    f.allocate();
    read_materials(f.A, Family::Solid3D);
    const auto l = f.listing_lines();
    for (const std::string& p : c.present) EXPECT_NE(std::find(l.begin(), l.end(), p), l.end()) << p;
    for (const std::string& p : c.absent) EXPECT_EQ(std::find(l.begin(), l.end(), p), l.end()) << p;
  }
}

// The deck gives material 2 first and material 1 second, so a reader that filled rows in deck
// order would swap the two moduli.
TEST(MaterialCards, MaterialsFillTheRowsTheirNumbersName) {
  Material3D a, b;
  a.number = 2, a.E = a.E2 = 1000.0;
  b.number = 1, b.E = b.E2 = 3000.0;
  ModelFile f("MEC3D", a.text() + b.text(), 4, 1, 2);
  f.allocate();
  read_materials(f.A, Family::Solid3D);
  EXPECT_EQ(f.A.M.PROPS(2, 1), 1000.0);
  EXPECT_EQ(f.A.M.PROPS(1, 1), 3000.0);
}

// Covers property 20, which is replaced by a derived value for criterion 4, and property 11, the
// tension slope. With relation 0 the slope is not doubled: 100000 / (1 - 100000 / 200000) gives
// 200000. A slope equal to EMAX would make that divisor zero, so it is kept as typed.
TEST(MaterialCards, DruckerPragerRelationAndSlopeConversion) {
  struct Case {
    const char* codes;
    double slope, relation, want_relation, want_slope;
  };
  const Case cases[] = {
      // criterion 4 with a 30 degree friction angle: |3.5 / -1.5| whatever card M4 held
      {"4 2 0 1 2 1", 0.0, 9.0, 3.5 / 1.5, 0.0},
      {"2 2 0 1 2 1", 200000.0, 0.0, 0.0, 200000.0},  // equal to EMAX: unchanged
      {"2 2 0 1 2 1", 100000.0, 0.0, 0.0, 200000.0},  // half of EMAX becomes EMAX
  };
  for (const Case& c : cases) {
    Material3D m;
    // The 30 degree friction angle matters to the first case: sin 30 is 0.5, which matches 3 + 0.5
    // = 3.5 over 3 * 0.5 - 3 = -1.5. The relation of 9 typed on the card must not survive.
    m.codes = c.codes, m.slope = c.slope, m.relation = c.relation, m.angle6 = 30.0;
    ModelFile f("MEC3D", m.text());
    f.allocate();
    read_materials(f.A, Family::Solid3D);
    EXPECT_NEAR(f.A.M.PROPS(1, 20), c.want_relation, 1e-14) << c.codes;
    EXPECT_DOUBLE_EQ(f.A.M.PROPS(1, 11), c.want_slope) << c.codes;
  }
}

// Material 2 brings two points and is read first; material 1 then brings three. The arrays must
// widen to three columns without losing the row already stored.
TEST(MaterialCards, PointCurveIsReadBeforeAnyDerivationAndGrowsWithTheLongestCurve) {
  Material3D a, b;
  a.codes = b.codes = "2 2 0 1 3 1";
  // Curve type 5 together with a 3 as the fifth code asks for a point curve, and points tells how
  // many rows to read after the temperature tables.
  a.number = 2, a.curve = 5, a.points = 2;
  a.tables = "0\n0\n0\n0.001 100\n0.002 150\n";
  b.number = 1, b.curve = 5, b.points = 3;
  b.tables = "0\n0\n0\n0.01 10\n0.02 20\n0.03 30\n";
  // Point curves on material numbers above NMATC (1) are kept.
  ModelFile f("MEC3D", a.text() + b.text() + "END\n", 4, 1, 2);
  f.allocate();
  read_materials(f.A, Family::Solid3D);
  // Rows are material numbers and columns are points, so XEPS(2, 2) is the second strain of the
  // material read first. It still holds 0.002 after the longer curve arrived.
  const InputWords& W = f.A.W;
  EXPECT_EQ(W.XEPS.extent(1), 2);
  EXPECT_EQ(W.XEPS.extent(2), 3);
  EXPECT_EQ(W.XEPS(2, 2), 0.002);
  EXPECT_EQ(W.YSIG(2, 1), 100.0);
  EXPECT_EQ(W.YSIG(1, 3), 30.0);
  EXPECT_EQ(f.next_line(), "END");
}

// One faulty deck with its expected diagnostic. The text is the message without padding, and v2 is
// the second number printed below it, after the material number: the property at fault, or 0 for a
// bad modulus.
struct StopCase {
  std::string name;
  Material3D m;
  std::string text;
  double v2;
};

TEST(MaterialCards, FaultyMaterialsStopWithTheirDiagnostic) {
  std::vector<StopCase> cases;
  // One scratch material serves all the cases. Each push_back stores a copy, and the reset to
  // Material3D{} keeps one fault from leaking into the next case.
  Material3D m;
  m.E2 = 0.0;
  cases.push_back({"modulus", m, "** MATERIAL CON MODULO ELASTICO NULO O NEGATIVO  **", 0.0});
  m = Material3D{};
  // text() writes 200000 for the z modulus when E is not positive, so property 1 is the only bad
  // modulus in this deck.
  m.E = -1.0;
  cases.push_back({"negative", m, "** MATERIAL CON MODULO ELASTICO NULO O NEGATIVO  **", 0.0});
  m = Material3D{};
  m.mapping_xz = 0.0;
  cases.push_back({"mapping", m, "** MATERIAL CON FACTOR DE MAPEO NULO **", 70.0});
  m = Material3D{};
  // Only a count of exactly 0 is used here for an absent table. 1.9 counts as one point, and 0.5
  // must stop as well, although its whole part is zero, rather than pass as no table.
  for (const char* count : {"1", "1.9", "0.5", "-2"}) {
    m.tables = std::string(count) + "\n20 1\n0\n0\n";
    cases.push_back({"fewer than two points", m,
                     "** CURVA DE TEMPERATURA CON MENOS DE DOS PUNTOS **", 65.0});
  }
  m = Material3D{};
  // The third count is property 67. No rows follow it, so the limit has to be checked before any
  // point is read.
  m.tables = "0\n0\n21\n";
  cases.push_back({"too many", m, "** CURVA DE TEMPERATURA CON MAS DE 20 PUNTOS **", 67.0});
  for (StopCase& c : cases) {
    c.m.number = 1;
    ModelFile f("MEC3D", c.m.text());
    f.allocate();
    const RunStop s = stop_of([&] { read_materials(f.A, Family::Solid3D); });
    EXPECT_TRUE(s.reported) << c.name;
    const auto l = test::tail(f.listing(), 40);
    // The message is padded to 64 characters and then edited into a field of 70, so the comparison
    // covers the exact column layout of the listing.
    const std::string block = " -->" + fx::A(70, pad(c.text, 64));
    EXPECT_NE(std::find(l.begin(), l.end(), block), l.end()) << c.name;
    const std::string numbers = fx::X(13) + fx::E(12, 4, 1.0) + fx::X(3) + fx::E(12, 4, c.v2);
    EXPECT_NE(std::find(l.begin(), l.end(), numbers), l.end()) << c.name;
  }
}

// The X stands where an integer code belongs. The replacement has the same length as the original
// codes, and the error must name the card rather than a property.
TEST(MaterialCards, MalformedCardStopsNamingIt) {
  Material3D m;
  std::string text = m.text();
  text.replace(text.find("2 2 0 1 1 1"), 11, "2 X 0 1 1 1");
  ModelFile f("MEC3D", text);
  f.allocate();
  const RunStop s = stop_of([&] { read_materials(f.A, Family::Solid3D); });
  EXPECT_EQ(s.message, "*** ERROR DE LECTURA: MATERIAL: CODIGOS");
}

// A restart silences the listing but not the work: property 11 still gets its derived 200000, as
// in a fresh run.
TEST(MaterialCards, RestartReadsEverythingAndEchoesNothing) {
  Material3D m;
  m.codes = "9 9 0 1 1 1";  // out of the echo table: no stop without an echo
  ModelFile f("MEC3D", m.text());
  f.restart();
  f.allocate();
  read_materials(f.A, Family::Solid3D);
  EXPECT_EQ(f.listing(), "");
  EXPECT_DOUBLE_EQ(f.A.M.PROPS(1, 11), 200000.0);
}

TEST(MaterialCards, LawCodeOutsideTheEchoTableStops) {
  Material3D m;
  m.codes = "9 2 0 1 1 1";
  ModelFile f("MEC3D", m.text());
  f.allocate();
  const RunStop s = stop_of([&] { read_materials(f.A, Family::Solid3D); });
  EXPECT_EQ(s.message, "*** ERROR DE LECTURA: MATERIAL: CODIGOS");
  // Searching backwards from position 0 makes this a prefix test, so the upper end of the allowed
  // range may change without breaking it.
  EXPECT_EQ(s.detail.rfind("NCRIT (YIELDC) 9 FUERA DE 1..", 0), 0u) << s.detail;
}

// 2D cards: five property cards, then properties 65, 66, 67 alone.
std::string material_2d(int number, double E) {
  // The first property card holds 29 values as in 3D, but the rest are grouped differently: 32 to
  // 34 have a card of their own, and 36 to 50 share one.
  std::ostringstream s;
  s << "TITLE\n" << number << "\n2 2 0 1 1 1\n";
  s << E << " 0.25 0.5 2.0 0 0 100 4 0 0 0 0 1  4 0 0 0 0 1  0 0 0 0 0 0 0 0 0 0\n";
  s << "30 31 51 52 53 54\n32 33 34\n";
  s << "0.25 " << E << " 0.25 0.25 " << E << " 0.25 0.25 0 7 1 1 1 1 49 50\n";
  s << seq({55, 56, 57, 58, 59, 60, 61, 62, 63, 64});
  // Counts of 2 with no rows behind them. In 3D the same counts would make the reader take the
  // following lines as table points.
  s << "2\n2\n2\n";
  return s.str();
}

TEST(MaterialCards, TwoDimensionalCardsAndTheThicknessOfTheLastElementType) {
  // Type 3 keeps the thickness typed on the card, and type 4 has it cleared to zero.
  for (int ntype : {3, 4}) {
    ModelFile f("MEC2D", material_2d(1, 1000.0) + "AFTER\n");
    f.allocate();
    f.A.C.NTYPE = ntype;  // the type of element NELEM, loaded last
    read_materials(f.A, Family::Solid2D);
    auto P = [&](int k) { return f.A.M.PROPS(1, k); };
    EXPECT_EQ(P(3), ntype == 3 ? 0.5 : 0.0);
    EXPECT_EQ(P(37), 1000.0);
    EXPECT_EQ(P(44), 7.0);
    EXPECT_EQ(P(50), 50.0);
    EXPECT_EQ(P(64), 64.0);
    EXPECT_EQ(P(67), 2.0);  // no table cards after the counts
    EXPECT_EQ(P(68), 0.0);
    EXPECT_EQ(f.next_line(), "AFTER");
    const auto l = f.listing_lines();
    EXPECT_EQ(l[0], "                    MATERIAL NUMBER:    1");  // no heading in 2D
    const auto at = std::find(l.begin(), l.end(),
                              "      ANGLE BETWEEN LOCAL AND GLOBAL X AXES.........:        7.000000");
    // Guards the dereference below: at + 2 is only valid once the angle line has been found.
    ASSERT_NE(at, l.end());
    EXPECT_EQ(*(at + 2), "      COMPRESION RELATION BETWEEN ISOTROPYC AND REAL SPACE");
    // The 2D echo ends with the fourth mapping factor; the XZ and YZ lines of the 3D echo are not
    // printed.
    EXPECT_EQ(l.back(), "      ZZ DIRECTION..................................:        1.000000");
  }
}

// The cards of one shell material with the mapping factors `mapping`.
std::string shell_cards(const std::string& mapping) {
  // The shell layout puts its three angles on a card of their own and the six mapping factors
  // after 74 to 79, in the order 45, 46, 47, 48, 70, 71.
  std::ostringstream s;
  s << "T\n1\n2 2 0 1 1 1\n1000 0.2 0.1 1 0 0 100 4 0 0 0 0 1  4 0 0 0 0 1  0 0 0 0 0 0 0 0 0 0\n";
  s << "30 31 51 52 53 54\n32 33 34\n0.2 1000 0.2 0.2 1000 0.2 0.2 400 68 69\n";
  s << "15 25 35\n74 75 76 77 78 79 " << mapping << "\n49 50\n";
  s << seq({55, 56, 57, 58, 59, 60, 61, 62, 63, 64}) << "0\n0\n0\n";
  return s.str();
}

// The angles 15, 25 and 35 land in MAEULER, indexed by angle and then by material. They are kept
// as typed, in contrast to properties 5 and 6.
TEST(MaterialCards, ShellCardsCopyTheMaterialAngles) {
  ModelFile f("SHELL", shell_cards("45 46 47 48 70 71"));
  f.allocate();
  f.A.C.NTYPE = 7;
  read_materials(f.A, Family::Shell);
  EXPECT_EQ(f.A.M.MAEULER(1, 1), 15.0);
  EXPECT_EQ(f.A.M.MAEULER(3, 1), 35.0);
  EXPECT_EQ(f.A.M.PROPS(1, 69), 69.0);
  EXPECT_EQ(f.A.M.PROPS(1, 45), 45.0);
  EXPECT_EQ(f.A.M.PROPS(1, 3), 0.1);
}

// The layer stresses of a shell divide by every stress-mapping factor.
TEST(MaterialCards, ShellMaterialWithoutAMappingFactorStops) {
  // The zero is the fifth factor, property 70, which the listing shows as 0.7000E+02.
  ModelFile f("SHELL", shell_cards("1 1 1 1 0 1"));
  f.allocate();
  f.A.C.NTYPE = 7;
  stop_of([&] { read_materials(f.A, Family::Shell); });
  EXPECT_NE(f.listing().find("** MATERIAL CON FACTOR DE MAPEO NULO **"), std::string::npos);
  EXPECT_NE(f.listing().find("0.7000E+02"), std::string::npos);
}


// Poisson ratios that break nu_ij / E_i = nu_ji / E_j stop at input naming
// the material and the first property of the pair. The shell takes 36 as
// nu_xy and 2 as nu_yx; the 3D cards 2 as nu_xy and 36 as nu_yx.
TEST(MaterialCards, PoissonRatiosThatAreNotReciprocalStop) {
  struct Case {
    const char* name;
    Family family;
    std::string cards;
    const char* text;  // nullptr: accepted
    double property;
  };
  // Rewrites properties 2, 37 and 36 in a shell deck. Each replace gives the exact length of the
  // text it finds, 12 and 21 characters, so a change in shell_cards must be carried over here.
  auto shell_with = [](const char* nu2, const char* e2, const char* nu36) {
    std::string c = shell_cards("1 1 1 1 1 1");
    c.replace(c.find("1000 0.2 0.1"), 12, std::string("1000 ") + nu2 + " 0.1");
    c.replace(c.find("0.2 1000 0.2 0.2 1000"), 21, std::string(nu36) + " " + e2 + " 0.2 0.2 1000");
    return c;
  };
  Material3D iso, ortho, swapped, xz;
  ortho.E2 = 100000.0;  // nu_xy = 0.3 with nu_yx = 0.15, nu_zy = 0.3 with nu_yz = 0.15
  std::string o = ortho.text();
  // These values are properties 36 to 41. After the edit 0.3 / 200000 and 0.15 / 100000 both give
  // 1.5e-6, for the xy pair and for the yz pair.
  const std::string m6 = "32 33 34 0.3 100000 0.3 0.3 200000 0.3";
  o.replace(o.find(m6), m6.size(), "32 33 34 0.15 100000 0.3 0.3 200000 0.15");
  swapped.E2 = 100000.0;  // 0.3 in both places
  std::string x = xz.text();
  // Only property 39 becomes 0.6, so 0.3 / 200000 = 1.5e-6 is set against 0.6 / 200000 = 3e-6
  // while the xy pair still agrees.
  x.replace(x.find(" 0.3 0.3 200000 0.3"), 19, " 0.3 0.6 200000 0.3");
  const char* k12 = "** MATERIAL CON POISSON NO RECIPROCOS: P2/P1 DISTINTO DE P36/P37 **";
  // In the shell rows 0.2 / 1000 equals 0.05 / 250, both 2e-4. The row typed to four digits gives
  // 0.06667 / 333.333, about 2.0001e-4, so the comparison needs a tolerance. The swapped row sets
  // 5e-5 against 8e-4.
  const Case cases[] = {
      {"shell isotropic", Family::Shell, shell_with("0.2", "1000", "0.2"), nullptr, 0},
      {"shell nu_yx in 2", Family::Shell, shell_with("0.05", "250", "0.2"), nullptr, 0},
      {"shell typed to 4 digits", Family::Shell, shell_with("0.06667", "333.333", "0.2"), nullptr, 0},
      {"shell swapped", Family::Shell, shell_with("0.2", "250", "0.05"),
       "** MATERIAL CON POISSON NO RECIPROCOS: P36/P1 DISTINTO DE P2/P37 **", 36},
      {"3D isotropic", Family::Solid3D, iso.text(), nullptr, 0},
      {"3D orthotropic", Family::Solid3D, o, nullptr, 0},
      {"3D xy", Family::Solid3D, swapped.text(), k12, 2},
      {"3D xz", Family::Solid3D, x,
       "** MATERIAL CON POISSON NO RECIPROCOS: P38/P1 DISTINTO DE P39/P40 **", 38},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModelFile f(c.family == Family::Shell ? "SHELL" : "MEC3D", c.cards + "NEXT\n");
    f.allocate();
    f.A.C.NTYPE = 7;
    // An accepted deck has nothing to compare; a RunStop escaping from the reader would fail the
    // test.
    if (c.text == nullptr) {
      read_materials(f.A, c.family);
      continue;
    }
    const RunStop s = stop_of([&] { read_materials(f.A, c.family); });
    EXPECT_TRUE(s.reported);
    const auto l = test::tail(f.listing(), 40);
    EXPECT_NE(std::find(l.begin(), l.end(), " -->" + fx::A(70, pad(c.text, 64))), l.end());
    // The first number is the material and the second the first property of the pair, which is 36
    // for the shell but 2 for the 3D xy pair.
    const std::string numbers = fx::X(13) + fx::E(12, 4, 1.0) + fx::X(3) + fx::E(12, 4, c.property);
    EXPECT_NE(std::find(l.begin(), l.end(), numbers), l.end());
  }
}

}  // namespace
}  // namespace tavro
