/*
 * Runs the 2D, 3D and shell model readers on small card decks held as strings, and checks what
 * they store, what they echo to the listing and how they stop on bad cards. A deck goes through a
 * ModelFile to the reader, which fills the shared Analysis; the BASE5O and BASE6O routines then
 * load one element's or node's record before its fields are compared. The good decks close with an
 * end card followed by CURVES, so the next unread line shows where reading ended. Bad decks are
 * made by replacing text in a good one, and stop_of catches the stop that results.
 */
#include "input/model/model_input.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "model_fixture.h"
#include "numeric/index_functions.h"
#include "setup/element_records.h"
#include "setup/node_records.h"

namespace tavro {
namespace {

using test::ModelFile;
using test::stop_of;

// 2D material cards: isotropic, E = 1000 in both directions, thickness 0.1,
// density 2, mapping factors 1.
const std::string kMaterial2D =
    "'PLATE'\n1\n2 2 0 1 1 1\n"
    "1000 0.25 0.1 2.0 0 0 100 4 0 0 0 1 1  4 0 0 0 1 1  0 0 0 0 0 0 0 0 0 0\n"
    "0 0 0 0 0 0\n0 0 0\n0.25 1000 0.25 0.25 1000 0.25 0.25 400 0 1 1 1 1 0 0\n"
    "0 0 0 0 0 0 0 0 0 0\n0\n0\n0\n";

// A plane-stress cantilever of two 4-node elements, 2 by 1, cards in the
// order 2, 1.
const std::string kCantilever =
    "2 1 0 0.0 3 1 4 2 1  2 3 6 5\n"
    "1 1 0 0.0 3 1 4 2 1  1 2 5 4\n"
    "1 P 1\n1 1.0\n"
    "1 0 0\n2 1 0\n3 2 0\n4 0 1\n5 1 1\n6 2 1\n" +
    kMaterial2D + "END OF MODEL\nCURVES\n";

TEST(ModelInput2D, CantileverIsReadStoredAndEchoed) {
  // The deck has no card for the node and element counts, so the 6 and 2 given here must match its
  // six coordinate cards and two element cards.
  ModelFile f("MEC2D", kCantilever, 6, 2, 1, 1, 1, 1);
  INPUV2D(f.A);
  Analysis& A = f.A;
  EXPECT_EQ(f.next_line(), "CURVES");  // the closing card is read, nothing more
  EXPECT_EQ(A.C.NTOTV, 12);
  EXPECT_EQ(A.C.IUNIF, 1);
  EXPECT_EQ(A.M.FELEM(2), 1);
  EXPECT_EQ(A.M.COORD(6, 1), 2.0);
  EXPECT_EQ(A.M.COORD(7, 2), 0.0);  // row NPOIN + 1 stays zero
  EXPECT_EQ(A.M.NULAY(1), 1);
  EXPECT_EQ(A.M.PVLAY(1, 1), 1.0);
  EXPECT_EQ(A.M.PROPS(1, 3), 0.1);  // type 3 keeps the plane-stress thickness
  // Loads the record of element 2, whose card came first. Getting nodes 2 3 6 5 back shows that
  // records are filed by element number and not by card order.
  BASE5O_V2D(A, 2);
  EXPECT_EQ(A.E.LNODS(1), 2);
  EXPECT_EQ(A.E.LNODS(4), 5);
  EXPECT_EQ(A.C.NGAUL, 2);
  // Four nodes with two unknowns each.
  EXPECT_EQ(A.C.NEVAB, 8);
  EXPECT_EQ(A.E.WEIGP(2), 1.0);
  BASE6O_V2D(A, 6);
  // Node 6 has two unknowns, so its last one is number 6 x 2 = 12, which is also NTOTV.
  EXPECT_EQ(A.C.NGLIB, 2);
  EXPECT_EQ(A.C.IPOSN, 12);
  const auto l = f.listing_lines();
  // The echo keeps the card order, element 2 before element 1, and prints the coordinates two
  // nodes to a line.
  const std::vector<std::string> head = {
      "                         ==============================",
      "                                    MESH DATA",
      "                         ==============================",
      "",
      "",
      "      ELEMENTS DEFINITION :",
      "      -------------------",
      "",
      "",
      "",
      "",
      "      ELEMENT MATNO    FRACL   NTYPE, NFASE NNODE NGAUS NINTE,              NODE NUMBERS",
      "        2       1      0.000     3      1     4     2     1          2        3        6        5",
      "        1       1      0.000     3      1     4     2     1          1        2        5        4",
      "           1     0.000     0.000                  2     1.000     0.000",
      "           3     2.000     0.000                  4     0.000     1.000",
      "           5     1.000     1.000                  6     2.000     1.000",
      "                    MATERIAL NUMBER:    1",
  };
  // Must be an ASSERT: the loop below indexes l up to head.size() and would run past the end of a
  // shorter listing.
  ASSERT_GE(l.size(), head.size());
  for (std::size_t i = 0; i < head.size(); ++i) EXPECT_EQ(l[i], head[i]) << i;
}

TEST(ModelInput2D, TheOneTypeFlagNeedsEveryCardOfOneType) {
  // Types 4, 3, 3: the last two cards agree, the first does not.
  std::string data = "3 1 0 0.0 4 1 4 2 1  1 2 5 4\n" + kCantilever;
  for (const auto& [types, want] : {std::pair{std::string("4 1 4"), 0}, {std::string("3 1 4"), 1}}) {
    // Offset 10 is the type field of the first card, and the five characters cover type, NFASE and
    // node count. Both replacements have that length, so the second pass finds the field at the
    // same place.
    data.replace(10, 5, types);
    ModelFile f("MEC2D", data, 6, 3, 1, 1, 1, 1);
    INPUV2D(f.A);
    EXPECT_EQ(f.A.C.IUNIF, want) << types;
    // The total counts nodes, 6 x 2, so the extra element card does not change it.
    EXPECT_EQ(f.A.C.NTOTV, 12);
  }
}

TEST(ModelInput2D, ThicknessFollowsTheTypeOfElementNelem) {
  std::string data = kCantilever;
  // The replacement has the same 16 characters up to the node count, with only the type changed
  // from 3 to 4. Element 1, on the last card, stays of type 3, so a cleared thickness shows that
  // the element numbered NELEM decides and not the card read last.
  data.replace(0, 16, "2 1 0 0.0 4 1 4 ");  // element 2 = NELEM of type 4
  ModelFile f("MEC2D", data, 6, 2, 1, 1, 1, 1);
  INPUV2D(f.A);
  EXPECT_EQ(f.A.M.PROPS(1, 3), 0.0);
}

TEST(ModelInput2D, RestartReadsTheSameModelWithoutEcho) {
  ModelFile f("MEC2D", kCantilever, 6, 2, 1, 1, 1, 1);
  // The restart state has to be set before the reader runs, since it is what suppresses the echo;
  // the stored values must be the same as in a first run.
  f.restart();
  INPUV2D(f.A);
  EXPECT_EQ(f.listing(), "");
  EXPECT_EQ(f.A.C.NTOTV, 12);
  EXPECT_EQ(f.A.M.PROPS(1, 1), 1000.0);
  EXPECT_EQ(f.A.M.COORD(5, 2), 1.0);
}

TEST(ModelInput2D, NumbersOutsideTheModelStopWithTheCardDiagnostic) {
  struct Case {
    std::string from, to, card;
  };
  const Case cases[] = {
      {"2 1 0 0.0 3", "3 1 0 0.0 3", "*** ERROR DE LECTURA: TARJETA DE ELEMENTO"},
      {"2 3 6 5\n", "2 3 7 5\n", "*** ERROR DE LECTURA: TARJETA DE ELEMENTO"},
      {"6 2 1\n", "7 2 1\n", "*** ERROR DE LECTURA: TARJETA DE COORDENADAS"},
      // Node numbers count by their absolute value; the least int has none.
      {"2 3 6 5\n", "2 3 -7 5\n", "*** ERROR DE LECTURA: TARJETA DE ELEMENTO"},
      {"2 3 6 5\n", "2 3 -2147483648 5\n", "*** ERROR DE LECTURA: TARJETA DE ELEMENTO"},
  };
  // Each case spoils one number: an element above the 2 of the model, or a node above its 6. The
  // node -7 is refused because its absolute value is 7.
  for (const Case& c : cases) {
    std::string data = kCantilever;
    // replace throws if the text to change is no longer in the deck, so an edit to kCantilever
    // cannot quietly turn a case into a run of the good deck.
    data.replace(data.find(c.from), c.from.size(), c.to);
    ModelFile f("MEC2D", data, 6, 2, 1, 1, 1, 1);
    const RunStop s = stop_of([&] { INPUV2D(f.A); });
    // These stops carry their diagnostic in the message itself. The rule and node-count stops
    // below are marked as reported instead, with their text in the listing.
    EXPECT_EQ(s.message, c.card) << c.to;
  }
}

// A node count beyond what an element can have stops with the card check
// before the node list is read (a count of 2^31 - 1 would otherwise read on
// through the whole file).
TEST(ModelInput2D, NodeCountBeyondTheFamilyStopsBeforeTheNodeList) {
  std::string data = kCantilever;
  // The first 20 characters run up to and including the NINTE field, so the node list stays as it
  // was. The count is the largest 32-bit int and still reads as a valid number, which lets it
  // reach the card check.
  data.replace(0, 20, "2 1 0 0.0 3 1 2147483647 2 1 ");
  ModelFile f("MEC2D", data, 6, 2, 1, 1, 1, 1);
  const RunStop s = stop_of([&] { INPUV2D(f.A); });
  EXPECT_TRUE(s.reported);
  EXPECT_NE(f.listing().find("MAXIMO NUM. DE NODOS POR ELEMENTOS SUPERADO"), std::string::npos);
}

TEST(ModelInput2D, UnfitRulePairingStopsAfterTheCard) {
  std::string data = kCantilever;
  data.replace(0, 20, "2 1 0 0.0 3 1 4 2 4 ");  // a quadrilateral with a triangle list
  ModelFile f("MEC2D", data, 6, 2, 1, 1, 1, 1);
  const RunStop s = stop_of([&] { INPUV2D(f.A); });
  EXPECT_TRUE(s.reported);
  EXPECT_NE(f.listing().find("REGLA DE INTEGRACION NO VALIDA"), std::string::npos);
}

// A unit cube of one 8-node hexahedron, 2 x 2 x 2 points.
std::string material_3d() {
  // Holds the material cards only; the closing END card is added by kCube.
  return "'STEEL'\n1\n2 2 0 1 1 1\n"
         "1000 0.25 0 2.0 0 0 100 4 0 0 0 1 1  4 0 0 0 1 1  0 0 0 0 0 0 0 0 0 0\n"
         "0 0 0 0 0 0 0 0 0 0 0 0 0 0\n"
         "0 0 0 0.25 1000 0.25 0.25 1000 0.25 0.25 400 400 400\n"
         "0 0 0 0 0 0 0 0 0 1 1 1 1 1 1\n0 0\n0 0 0 0 0 0 0 0 0 0\n0\n0\n0\n";
}
// The element card gives type 6, 8 nodes, 2 points per direction and list 1, then the node numbers
// and three angles. One composite, eight coordinate cards and the material follow.
const std::string kCube =
    "1 1 0 0.5 6 1 8 2 1 1 2 3 4 5 6 7 8 0 0 0\n"
    "1 1\nP 1.0 0 0 0\n1 1 1.0\n"
    "1 0 0 0\n2 1 0 0\n3 1 1 0\n4 0 1 0\n5 0 0 1\n6 1 0 1\n7 1 1 1\n8 0 1 1\n" +
    material_3d() + "END\nCURVES\n";

TEST(ModelInput3D, HexahedronIsReadStoredAndEchoed) {
  ModelFile f("MEC3D", kCube, 8, 1, 1, 1, 1, 1);
  INPUV3D(f.A);
  Analysis& A = f.A;
  EXPECT_EQ(f.next_line(), "CURVES");
  // Eight nodes with three unknowns each.
  EXPECT_EQ(A.C.NTOTV, 24);
  EXPECT_EQ(A.M.NGAUSF(1), 2);
  EXPECT_EQ(A.M.ELECOMT(1), 1);
  // In 3D the axis comes first and the node second, so this is z of node 7. The 2D and shell
  // tables are indexed the other way round, node first.
  EXPECT_EQ(A.M.COORD(3, 7), 1.0);
  EXPECT_EQ(A.M.NUCOMF(1, 1), 1);
  // The rule left set is that of the last element card: 2 Gauss points.
  EXPECT_EQ(A.E.POSGP(2), 0.5773502691896258);
  BASE5O_V3D(A, 1);
  EXPECT_EQ(A.E.LNODS(8), 8);
  EXPECT_EQ(A.E.VAREL(1), 0.5);
  const auto l = f.listing_lines();
  // The last heading word starts with the single byte C1, a capital A with acute accent in
  // Latin-1. The escape ends there because N is not a hexadecimal digit; saving the character as
  // UTF-8 would make two bytes and break the match.
  EXPECT_EQ(l[11], " ELEMENT  MATNO    FRACL   NTYPE, NFASE NNODE NGAUS NINTE,     NODE   NUMBERS" +
                       std::string(53, ' ') + "\xC1NGULOS");
  EXPECT_EQ(l[12],
            "     1       1      0.500     6      1     8     2     1         1       2       3"
            "       4       5       6       7       8         0.00      0.00      0.00");
  const std::vector<std::string> coords = {
      "",
      "",
      "      COORDINATES DEFINITION :",
      "      ----------------------",
      "",
      "",
      "      NODE  X-COORD  Y-COORD  Z-COORD              NODE  X-COORD  Y-COORD  Z-COORD",
      "        1     0.000     0.000     0.000            2     1.000     0.000     0.000",
      "        3     1.000     1.000     0.000            4     0.000     1.000     0.000",
      "        5     0.000     0.000     1.000            6     1.000     0.000     1.000",
      "        7     1.000     1.000     1.000            8     0.000     1.000     1.000",
      "",
      "",
      "       MATERIAL PROPERTIES DEFINITION :",
  };
  for (std::size_t i = 0; i < coords.size(); ++i) EXPECT_EQ(l[13 + i], coords[i]) << i;
}

TEST(ModelInput3D, RestartReadsTheSameModelWithoutEchoOrExportLines) {
  ModelFile f("MEC3D", kCube, 8, 1, 1, 1, 1, 1);
  f.restart();
  // With this flag a first run writes fort.161, as the next test shows, so the missing file below
  // is due to the restart.
  f.A.C.IFREQ = 1;
  INPUV3D(f.A);
  EXPECT_EQ(f.listing(), "");
  EXPECT_EQ(f.A.C.NTOTV, 24);
  EXPECT_EQ(f.A.M.PROPS(1, 37), 1000.0);
  EXPECT_FALSE(std::filesystem::exists(f.dir.file("fort.161")));
}

TEST(ModelInput3D, FrequencyExportOfTheModel) {
  std::string data = kCube;
  data.replace(data.find("8 0 1 1\n"), 8, "");  // seven nodes: NPOIN odd
  // Node 8 has no card any more and the model has 7 nodes, so the element must not name it; node 7
  // is given twice instead.
  data.replace(data.find("5 6 7 8"), 7, "5 6 7 7");
  ModelFile f("MEC3D", data, 7, 1, 1, 1, 1, 1);
  f.A.C.IFREQ = 1;
  INPUV3D(f.A);
  // The export is read back while the Analysis still exists, so buffered lines have to be written
  // out first.
  f.A.U.flush_all();
  const auto l = test::lines_of(test::read_file(f.dir.file("fort.161")));
  // Three heading lines, one line for the element and one for each of the seven nodes.
  ASSERT_EQ(l.size(), 3u + 1 + 7);
  EXPECT_EQ(rtrim(l[0]), " MEC3D");
  EXPECT_EQ(l[2], (ListOut() << 8).str());
  EXPECT_EQ(l[3].substr(0, 22), "     1       1     6  ");
  // The element's angles to seventeen digits after its nodes.
  EXPECT_EQ(l[3].substr(l[3].size() - 25), "  0.00000000000000000E+00");
  // The exported coordinates carry seventeen digits.
  EXPECT_EQ(l.back(), "        7  0.10000000000000000E+01  0.10000000000000000E+01  0.10000000000000000E+01");
  // The listing shows node 8 of the last pair with zero coordinates.
  const auto echo = f.listing_lines();
  EXPECT_NE(std::find(echo.begin(), echo.end(),
                      "        7     1.000     1.000     1.000            8     0.000     0.000     0.000"),
            echo.end());
}

TEST(ModelInput3D, MoreThanEightNodesContinueOnTheNextLine) {
  std::string data = kCube;
  // The replacement stops short of the newline, so the ten nodes and three angles remain one card.
  // Nodes 9 and 10 of the element repeat 1 and 2 to stay within the eight nodes of the model.
  data.replace(0, data.find('\n'), "1 1 0 0.5 21 1 10 2 1 1 2 3 4 5 6 7 8 1 2 0 0 0");
  ModelFile f("ACOP3D", data, 8, 1, 1, 1, 1, 1);
  // The card is echoed, then refused: no 3D routine forms a ten-node element.
  EXPECT_TRUE(stop_of([&] { INPUV3D(f.A); }).reported);
  const auto l = f.listing_lines();
  // 58 columns of leading fields and eight node fields of 8 columns; the angles are not on this
  // line.
  EXPECT_EQ(l[12].size(), 58u + 64);
  // The continuation starts under the first node field. Two nodes take 16 columns and 48 blanks
  // stand for the six unused fields, 64 in all, so the angles keep their column.
  EXPECT_EQ(l[13], std::string(58, ' ') + "       1       2" + std::string(48, ' ') + "   " +
                       "      0.00      0.00      0.00");
}

}  // namespace
}  // namespace tavro

namespace tavro {
namespace {

// Shell material cards: isotropic, E = 1000, mapping factors 1.
const std::string kMaterialShell =
    "'SKIN'\n1\n1 1 0 1 1 1\n"
    "1000 0.25 0.0 2.0 0 0 100 1 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n"
    "0 0 0 0 0 0\n0 0 0\n0.25 1000 0.25 0.25 1000 0.25 0.25 400 0 0\n"
    "30 0 0\n0 0 0 0 0 0 1 1 1 1 1 1\n0 0\n0 0 0 0 0 0 0 0 0 0\n0\n0\n0\n";

// Three triangles, cards in the order 3, 1, 2, five nodes; one composite of
// layers 2.0, 1.0, 1.0 thick.
const std::string kShell =
    "3 1 0 0.5 7 1 3 1 4  3 4 5  10 0 0\n"
    "1 1 0 0.5 7 1 3 1 4  1 2 3  10 0 0\n"
    "2 1 0 0.5 7 1 3 1 4  2 4 3  10 0 20\n"
    "1 3\nP 2.0 0 0 0\n1 1 1.0\nP 1.0 90 0 0\n1 1 1.0\nP 1.0 0 0 0\n1 1 1.0\n"
    "1 0 0 0\n2 1 0 0\n3 0 1 0\n4 1 1 0\n5 0 2 0\n" +
    kMaterialShell + "END OF MODEL\nCURVES\n";

TEST(ModelInputShell, TrianglesLayersNodesAndMaterialsAreReadAndEchoed) {
  // Five nodes and three elements; the 3 further on matches the three layers of the composite.
  ModelFile f("SHELL", kShell, 5, 3, 1, 1, 3, 1);
  INPU_SH(f.A);
  Analysis& A = f.A;
  EXPECT_EQ(f.next_line(), "CURVES");
  // Five nodes with six unknowns each.
  EXPECT_EQ(A.C.NTOTV, 30);
  EXPECT_EQ(A.C.IUNIF, 1);
  // Element 2 is on the last of the three cards, with nodes 2 4 3 and third angle 20.
  BASE5O_SH(A, 2);
  EXPECT_EQ(A.E.LNODS(1), 2);
  EXPECT_EQ(A.E.EAEULER(3), 20.0);
  // The layers 2.0, 1.0 and 1.0 add up to a thickness of 4.0, and the first layer is stored as its
  // share, 2.0 / 4.0 = 0.5.
  EXPECT_EQ(A.M.THLAY(1, 1), 4.0);
  EXPECT_EQ(A.M.PVLAY(1, 1), 0.5);
  EXPECT_EQ(A.M.NUCOM(1), 1);
  EXPECT_EQ(A.M.COORD(5, 2), 2.0);
  EXPECT_EQ(A.M.MAEULER(1, 1), 30.0);
  // The card's one point becomes the triangle's three interior points
  // (1/6, 1/6), (2/3, 1/6), (1/6, 2/3) of weight 1/6.
  EXPECT_EQ(A.C.NGAUS, 3);
  EXPECT_EQ(A.C.NGAUL, 3);
  EXPECT_EQ(A.C.NGAUE, 1);
  EXPECT_EQ(A.C.NINTE, 4);
  const double xi[3] = {1.0 / 6, 2.0 / 3, 1.0 / 6}, eta[3] = {1.0 / 6, 1.0 / 6, 2.0 / 3};
  for (int I = 1; I <= 3; ++I) {
    EXPECT_NEAR(A.E.POSGP(I), xi[I - 1], 1e-15);
    // POSGP holds both coordinates of the points: the first at I, the second at the index IEQFU
    // gives for point I.
    EXPECT_NEAR(A.E.POSGP(IEQFU(A.C, I, 1)), eta[I - 1], 1e-15);
    EXPECT_NEAR(A.E.WEIGP(I), 1.0 / 6, 1e-15);
  }
  const std::string l = f.listing();
  // Card order kept in the echo; the angles after the node numbers.
  const std::string card3 =
      "    3       1      0.500     7      1     3     1     4        3      4      5"
      "        10.00      0.00      0.00\n";
  const std::string card1 =
      "    1       1      0.500     7      1     3     1     4        1      2      3"
      "        10.00      0.00      0.00\n";
  EXPECT_NE(l.find(card3), std::string::npos) << l;
  // Element 3 comes first in the deck, so its line must stand before that of element 1.
  EXPECT_LT(l.find(card3), l.find(card1));
  // Five nodes: the last echo line closes with node 6 and zeros.
  EXPECT_NE(l.find("        5     0.000     2.000     0.000            6     0.000     0.000     0.000\n"),
            std::string::npos);
  const std::string c = f.console_text();
  EXPECT_NE(c.find("+ Starts Reading Data On Elements"), std::string::npos);
  EXPECT_NE(c.find("  + Successfully Read Data On Materials"), std::string::npos);
}

TEST(ModelInputShell, RestartReadsTheSameModelWithoutEcho) {
  ModelFile f("SHELL", kShell, 5, 3, 1, 1, 3, 1);
  f.restart();
  INPU_SH(f.A);
  EXPECT_EQ(f.A.C.NTOTV, 30);
  // The console still reports progress on a restart; it is the mesh echo in the listing that is
  // left out.
  EXPECT_EQ(f.listing().find("MESH DATA"), std::string::npos);
  EXPECT_NE(f.console_text().find("Starts Reading Data On Nodes"), std::string::npos);
}

TEST(ModelInputShell, ElementsOtherThanTheOneOrThreePointTriangleStop) {
  // Each card breaks one condition: six nodes, type 6, then two points. The node numbers all exist
  // in the model, so the stop comes from the element check and not from a bad node.
  for (const char* card : {"3 1 0 0.5 7 1 6 1 4  3 4 5 1 2 3 10 0 0\n", "3 1 0 0.5 6 1 3 1 4  3 4 5  10 0 0\n",
                           "3 1 0 0.5 7 1 3 2 4  3 4 5  10 0 0\n"}) {
    std::string data = kShell;
    data.replace(0, data.find('\n') + 1, std::string(card));
    ModelFile f("SHELL", data, 5, 3, 1, 1, 3, 1);
    stop_of([&] { INPU_SH(f.A); });
    EXPECT_NE(f.listing().find("** SHELL ELEMENTS: TYPE 7, 3 NODES, 1 OR 3 POINTS ONLY **"), std::string::npos)
        << f.listing();
  }
}

}  // namespace
}  // namespace tavro
