/*
 * Checks how fixity cards and free-code cards become interval data: restraint flags, prescribed
 * values, node lists and echo lines, and what passes from one interval to the next. Card text goes
 * into an IntervalRun, a mesh is built on its Analysis, and ILOAD names the interval before an
 * INPU3 reader runs. The results are then read from the copies in A.B, the element records, the
 * listing or an exported file. Tests with two intervals call the reader twice on one Analysis,
 * because the second reading depends on what the first one left there.
 */
#include "input/interval/boundary_conditions.h"

#include <gtest/gtest.h>

#include "interval_fixture.h"

namespace tavro {
namespace {

using namespace test;

// One 8-node brick (3 freedoms per node, node k holds 3k-2..3k).
void brick(Analysis& A, int npoin = 8) {
  // The expected indices below rest on this numbering: node 2 owns freedoms 4 to 6, node 3 owns 7
  // to 9 and node 7 owns 19 to 21.
  build_mesh(A, test::kSolid3D, npoin, {Elem{6, {1, 2, 3, 4, 5, 6, 7, 8}}});
}

// Two zero lines that end the data of an interval. Data for two intervals needs them twice, once
// after each block of cards.
const char* kNoThermal = "0\n0\n";

// Gives six lines, with the column titles as the sixth. Card echoes therefore start at index 6 of
// a listing.
std::vector<std::string> header(const char* titles) {
  return {"", "", "          ECHO OF FIXITY DATA FOLLOWS :", "          ===========================", "",
          titles};
}

struct CodeCase {
  int code;
  std::array<int, 3> restrained;
};

TEST(BoundaryConditions, CodeDigitsOfThreeFreedoms) {
  // The expected flags fit a running subtraction of 100, 10 and 1, not a test of each digit. Code
  // 200 passes 100 and leaves 100, passes 10 and leaves 90, then passes 1, which gives 1 1 1. Code
  // 20 gives 0 1 1 in the same way, while 10 leaves nothing for the last freedom. Negative codes
  // restrain nothing.
  const CodeCase cases[] = {
      {111, {1, 1, 1}}, {101, {1, 0, 1}}, {11, {0, 1, 1}},  {200, {1, 1, 1}}, {20, {0, 1, 1}},
      {2, {0, 0, 1}},   {1000, {1, 1, 1}}, {-1, {0, 0, 0}}, {0, {0, 0, 0}},    {10, {0, 1, 0}},
  };
  for (const CodeCase& c : cases) {
    SCOPED_TRACE(c.code);
    // Node 2 comes before node 1 on purpose: the list keeps the order of the cards, so NOFIXM(1)
    // is 2 and not the lowest node.
    IntervalRun r("2 0\n2 " + std::to_string(c.code) + " 1.5 -2.5 3.5\n1 111 0 0 0\n" + kNoThermal);
    brick(r.A);
    r.A.C.ILOAD = 1;
    INPU3_V3D(r.A, FaceServices{});
    const IntervalData& B = r.A.B;
    EXPECT_EQ(B.NOFIXM(1), 2);
    for (int j = 1; j <= 3; ++j) {
      EXPECT_EQ(B.IFFIXM(3 + j, 1), c.restrained[j - 1]) << j;
      EXPECT_EQ(B.IFFIXM(3 + j, 2), c.restrained[j - 1]) << j;  // first interval: a copy
    }
    // The values go to every freedom of the listed node, restrained or not.
    EXPECT_EQ(B.FIXEMM(4), 1.5);
    EXPECT_EQ(B.FIXEMM(5), -2.5);
    EXPECT_EQ(B.FIXEMM(6), 3.5);
    // Freedom 7 is the first of node 3, which has no card, so a value here would mean the card of
    // node 2 ran past its own freedoms.
    EXPECT_EQ(B.FIXEMM(7), 0.0);
    const auto l = r.listing();
    // Six header lines and one echo line for each of the two cards.
    ASSERT_EQ(l.size(), 8u);
    EXPECT_EQ(std::vector<std::string>(l.begin(), l.begin() + 6),
              header("      NODE      CODE              FIXED VALUES"));
    EXPECT_EQ(l[6], "         2     " + fx::I(6, c.code) + "       1.500000 -2.500000  3.500000");
  }
}

TEST(BoundaryConditions, EchoLayoutsOfTheFamilies) {
  struct Case {
    test::FamilySizes sizes;
    Elem elem;
    const char* card;
    std::vector<std::string> lines;  // titles, fixity line, free-code lines
  };
  // The number of values on a card follows the freedoms per node: two for the plane solid, six for
  // the shell. The second number of the count card asks for free codes; where it is 0, as in the
  // shell case, their header is not written either.
  const Case cases[] = {
      {test::kSolid2D, Elem{4, {1, 2, 3, 4}}, "1 1\n3 11 0.25 -1\n4 10\n",
       {"       NODE      CODE        FIXED VALUES", "         3        11       0.250000 -1.000000", "", "",
        " NODE      COD. FREE ", "         4        10"}},
      {test::kShell, Elem{7, {1, 2, 3}}, "1 0\n2 111000 1 2 3 4 5 6\n",
       {" NODE      CODE        FIXED VALUES",
        "       2         111000        1.000000  2.000000  3.000000  4.000000  5.000000  6.000000"}},
  };
  for (const Case& c : cases) {
    IntervalRun r(std::string(c.card) + kNoThermal, c.sizes.family);
    build_mesh(r.A, c.sizes, static_cast<int>(c.elem.nodes.size()), {c.elem});
    r.A.C.ILOAD = 1;
    INPU3(r.A, c.sizes.family);
    const auto l = r.listing();
    // The five lines before the titles are the same for both families, so only the rest is
    // compared with the case.
    ASSERT_EQ(l.size(), 5u + c.lines.size());
    EXPECT_EQ(std::vector<std::string>(l.begin() + 5, l.end()), c.lines);
  }
}

TEST(BoundaryConditions, NoFixityCardStillWritesTheHeaderAndTheBookkeeping) {
  IntervalRun r(std::string("0 -1\n") + kNoThermal, Family::Solid2D);
  build_mesh(r.A, test::kSolid2D, 4, {Elem{30, {1, 2, 3, 4}}});  // type 30: no fault 21
  r.A.C.ILOAD = 1;
  INPU3_V2D(r.A);
  // A negative free-code count writes its header and reads no card.
  EXPECT_EQ(r.listing(), (std::vector<std::string>{"", "", "          ECHO OF FIXITY DATA FOLLOWS :",
                                                    "          ===========================", "",
                                                    "       NODE      CODE        FIXED VALUES", "", "",
                                                    " NODE      COD. FREE "}));
  // Both node lists are empty, yet the flags by freedom are still sized, since they depend on the
  // mesh and not on the number of cards.
  EXPECT_EQ(r.A.B.NOFIXM.extent(), 0);
  EXPECT_EQ(r.A.B.NOFIX.extent(), 0);
  EXPECT_EQ(r.A.B.IFFIXM.extent(1), 4);
}

TEST(BoundaryConditions, FreeCodesFlagTheNamedFreedoms) {
  IntervalRun r(std::string("1 2\n1 111 0 0 0\n7.9 101\n3 10\n") + kNoThermal);
  brick(r.A);
  r.A.C.ILOAD = 1;
  INPU3_V3D(r.A, FaceServices{});
  const Array1<int>& IFLIB = r.A.B.IFLIB;
  // The node number is kept as the real value that was read. Only its whole part, 7, picks the
  // freedoms and appears in the echo.
  EXPECT_EQ(r.A.B.NOINT(1), 7.9);
  // IFLIB(7) to IFLIB(12) cover nodes 3 and 4. Code 10 on node 3 sets its second freedom, which is
  // number 8.
  const int want[] = {0, 1, 0, 0, 0, 0};  // node 3 freedom 2 (node 4 none); node 7 freedoms 1 and 3
  for (int j = 1; j <= 6; ++j) EXPECT_EQ(IFLIB(6 + j), want[j - 1]) << j;
  EXPECT_EQ(IFLIB(19), 1);
  EXPECT_EQ(IFLIB(20), 0);
  EXPECT_EQ(IFLIB(21), 1);
  const auto l = r.listing();
  // The free codes are echoed last and in card order, so node 7 stands one line before node 3.
  EXPECT_EQ(l[l.size() - 2], "         7        101");
}

TEST(BoundaryConditions, CountBeyondNodesTimesFreedomsStopsBeforeAnyCard) {
  // Eight nodes with three freedoms each allow 24 restraints. 24 is the largest count that passes
  // and 25 the first that is refused.
  for (int nvfix : {24, 25}) {
    std::string data = std::to_string(nvfix) + " 0\n";
    for (int n = 1; n <= 8; ++n) data += std::to_string(n) + " 111 0 0 0\n";
    IntervalRun r(data + kNoThermal);
    brick(r.A);
    r.A.C.ILOAD = 1;
    if (nvfix == 24) {
      // Accepted by the count check; the cards then run out.
      EXPECT_EQ(stop_text([&] { INPU3_V3D(r.A, FaceServices{}); }), "UNREPORTED: *** ERROR DE LECTURA: FIXITY CARD");
      continue;
    }
    EXPECT_EQ(stop_text([&] { INPU3_V3D(r.A, FaceServices{}); }), pad("  >>>> DETENIDO EN LA RUTINA INPU2 ", 64));
    const auto l = r.listing();
    EXPECT_EQ(l[0], " --> FIXITY COUNT CARD (UNIDAD 1) EN LA LINEA 1");  // the count is the data's first line
    EXPECT_EQ(l[1], " -->      " + pad("*** DIAG. DE INPU2, NUMERO DE RESTRICCIONES > NPOIN*MDOFN", 64));
    // The two numbers are the count that was read and its limit, 25 and 24.
    EXPECT_EQ(l[9], "               0.2500E+02     0.2400E+02");
    EXPECT_EQ(r.A.B.NOFIXM.extent(), 0);  // nothing is sized from a count that fails
  }
}

TEST(BoundaryConditions, NodeOutsideTheMeshIsTheCheckFault23AndWritesNothing) {
  // The first card names node 9 of an 8-node mesh and the second is good. REST stands for whatever
  // follows the fixity cards.
  IntervalRun r("2 0\n9 111 5 5 5\n1 111 0 0 0\nREST\n");
  brick(r.A);
  r.A.C.ILOAD = 1;
  EXPECT_EQ(stop_text([&] { INPU3_V3D(r.A, FaceServices{}); }), pad("  >>>> DETENIDO EN LA RUTINA CHECK3", 64));
  // The flags of freedoms 1 to 3 show that the good card after the faulty one is still processed
  // before the stop. The 5s of node 9 must turn up nowhere.
  for (int k = 1; k <= 24; ++k) {
    EXPECT_EQ(r.A.B.FIXEMM(k), 0.0);
    EXPECT_EQ(r.A.B.IFFIXM(k, 1), k <= 3 ? 1 : 0);
  }
  const auto l = r.listing_before_stop();
  EXPECT_EQ(l[10], " *** DIAGNOSTIGO DE CHECK3, ERROR 23      ASOCIADO CON EL NUMERO    1");
  // The stop copies the unread cards to the listing, so the last line before its own block is the
  // card after the two fixity cards.
  EXPECT_EQ(l.back(), std::string(20, ' ') + pad("REST", 80));
}

TEST(BoundaryConditions, NodeWithFewerFreedomsTakesOnlyItsOwn) {
  // Node 2 belongs only to the plane quadrilateral (2 freedoms); the last
  // element is a frame (3 freedoms), so the card carries 3 values.
  IntervalRun r(std::string("1 0\n2 111 1 2 3\n") + kNoThermal, Family::Solid2D);
  // The quadrilateral gives nodes 1 to 4 two freedoms each, so node 2 owns 3 and 4. The third
  // value of the card would fall on freedom 5, which belongs to node 3.
  build_mesh(r.A, test::kSolid2D, 6, {Elem{4, {1, 2, 3, 4}}, Elem{1, {5, 6}}});
  r.A.C.ILOAD = 1;
  INPU3_V2D(r.A);
  EXPECT_EQ(r.A.B.FIXEMM(3), 1.0);
  EXPECT_EQ(r.A.B.FIXEMM(4), 2.0);
  EXPECT_EQ(r.A.B.FIXEMM(5), 0.0);  // node 3's first freedom
  EXPECT_EQ(r.A.B.IFFIXM(5, 1), 0);
}

// Two intervals on one brick: the first restrains nodes 3 and 5, the second
// lists 5, 7 and 3.
TEST(BoundaryConditions, ReactionsFollowTheirNodesIntoTheNextInterval) {
  IntervalRun r(std::string("2 0\n3 111 0 0 0\n5 111 0 0 0\n") + kNoThermal +
                "3 0\n5 111 0 0 0\n7 111 0 0 0\n3 111 0 0 0\n" + kNoThermal);
  brick(r.A);
  r.A.C.ILOAD = 1;
  INPU3_V3D(r.A, FaceServices{});
  for (int j = 1; j <= 3; ++j) {
    // Rows of the reaction tables follow the position in the fixity list, not the node number.
    // They are filled by hand with values that tell node and direction apart.
    r.A.B.TREACM(1, j) = 10 + j, r.A.B.TREACT(1, j) = 20 + j;  // node 3
    r.A.B.TREACM(2, j) = 50 + j, r.A.B.TREACT(2, j) = 60 + j;  // node 5
  }
  r.A.C.ILOAD = 2;
  INPU3_V3D(r.A, FaceServices{});
  const IntervalData& B = r.A.B;
  for (int j = 1; j <= 3; ++j) {
    // Old row 2 moves to row 1 and old row 1 to row 3. Moving rows in place in list order would
    // overwrite node 3 before it was copied, so this order of nodes catches that.
    EXPECT_EQ(B.TREACM(1, j), 50 + j);
    EXPECT_EQ(B.TREACT(1, j), 60 + j);
    EXPECT_EQ(B.TREACM(2, j), 0.0);  // newly restrained
    EXPECT_EQ(B.TREACM(3, j), 10 + j);
    EXPECT_EQ(B.TREACT(3, j), 20 + j);
  }
}

struct LoadCase {
  int kbcon;
  double first, second;
  double tload_after;
};

TEST(BoundaryConditions, AccumulatedLoadRestartsWhereTheIntervalLoadChanged) {
  // The total is 7 before the second reading in each case, so only that reading can bring it to
  // zero.
  const LoadCase cases[] = {
      {0, 5.0, 8.0, 0.0},  // changed: restarts from zero
      {0, 5.0, 5.0, 7.0},  // unchanged: keeps its total
      {1, 5.0, 8.0, 7.0},  // KBCON set: the new load adds on
  };
  for (const LoadCase& c : cases) {
    IntervalRun r(std::string("1 0\n1 111 0 0 0\n") + kNoThermal + "1 0\n1 111 0 0 0\n" + kNoThermal);
    brick(r.A);
    Analysis& A = r.A;
    // Loads live in the record of the element: BASE5O brings it into A.E, and BASE5I must store it
    // again or the reader would not see the change.
    auto set_load = [&](double v) {
      BASE5O(A, Family::Solid3D, 1);
      A.E.RLOAD(5, 1) = v;  // freedom 2 of node 2
      A.E.TLOAD(5) = 7.0;
      BASE5I(A, Family::Solid3D, 1);
    };
    A.C.KBCON = c.kbcon;
    A.C.ILOAD = 1;
    set_load(c.first);
    INPU3_V3D(A, FaceServices{});
    BASE5O(A, Family::Solid3D, 1);
    EXPECT_EQ(A.E.TLOAD(5), 7.0);  // the first interval never resets
    // Column 2 keeps the load of the interval just read, which is what the next interval is
    // compared with.
    EXPECT_EQ(A.E.RLOAD(5, 2), c.first);
    A.C.ILOAD = 2;
    set_load(c.second);
    INPU3_V3D(A, FaceServices{});
    BASE5O(A, Family::Solid3D, 1);
    EXPECT_EQ(A.E.TLOAD(5), c.tload_after);
    EXPECT_EQ(A.E.RLOAD(5, 2), c.second);
  }
}

TEST(BoundaryConditions, FirstIntervalCopiedToTheFrequencyExport) {
  IntervalRun r(std::string("2 0\n1 111 0 0 0\n2 11 0 0.5 0\n") + kNoThermal);
  brick(r.A);
  r.A.C.ILOAD = 1;
  r.A.C.IFREQ = 1;
  INPU3_V3D(r.A, FaceServices{});
  // The export holds the count and then the cards in the layout of the echo, without titles.
  EXPECT_EQ(r.file("fort.161"),
            "           2\n"
            "         1        111       0.000000  0.000000  0.000000\n"
            "         2         11       0.000000  0.500000  0.000000\n");
}

TEST(BoundaryConditions, PrescribedValuesOfACardCutShortAreThePreviousCards) {
  // The slash ends the second card after one value. The other two keep what the previous card
  // left, so node 2 gets 7, 5 and 6.
  IntervalRun r(std::string("2 0\n1 111 4 5 6\n2 111 7 /\n") + kNoThermal);
  brick(r.A);
  r.A.C.ILOAD = 1;
  INPU3_V3D(r.A, FaceServices{});
  EXPECT_EQ(r.A.B.FIXEMM(4), 7.0);
  EXPECT_EQ(r.A.B.FIXEMM(5), 5.0);
  EXPECT_EQ(r.A.B.FIXEMM(6), 6.0);
}

}  // namespace
}  // namespace tavro

namespace tavro {
namespace {

TEST(BoundaryConditions, ShellConsoleLineAfterMoreThanTenThousandElements) {
  // The line appears only above 10000 elements, so the count on each side of the limit is run. All
  // elements share the same three nodes, which keeps the mesh at three points.
  for (int nelem : {10000, 10001}) {
    IntervalRun r(std::string("1 0\n1 111111 0 0 0 0 0 0\n") + kNoThermal, Family::Shell);
    build_mesh(r.A, test::kShell, 3, std::vector<Elem>(static_cast<std::size_t>(nelem), Elem{7, {1, 2, 3}}));
    r.A.C.ILOAD = 1;
    INPU3_SH(r.A);
    EXPECT_EQ(r.console_text(), nelem > 10000 ? " + Successfully Read Boundary Conditions\n" : "");
  }
}

}  // namespace
}  // namespace tavro
