#include "input/interval/curve_definitions.h"

#include <gtest/gtest.h>

#include "interval_fixture.h"

namespace tavro {
namespace {

using namespace test;

// A 2D mesh of seven 4-node quadrilaterals (two freedoms per node); element 7
// holds nodes 20, 21, 22, 23 and 21 again is not there.
void quads(Analysis& A) {
  std::vector<Elem> elems;
  for (int e = 1; e <= 6; ++e) elems.push_back(Elem{4, {e, e + 1, e + 8, e + 9}});
  elems.push_back(Elem{4, {20, 21, 22, 23}});
  build_mesh(A, test::kSolid2D, 23, elems);
}

std::string records(int n) {
  std::string s;
  for (int i = 1; i <= n; ++i) s += "MODEL   12\n";
  return s;
}

TEST(CurveDefinitions, TheBlockMustStandAmongTheFirst101Records) {
  {
    IntervalRun r(records(100) + "CURV,    0\nNEXT\n", Family::Solid2D);
    INPCU_V2D(r.A);
    EXPECT_EQ(r.A.C.NCURV, 0);
    std::string next;
    ASSERT_TRUE(r.A.U.read(1, next));
    EXPECT_EQ(next, "NEXT");
  }
  IntervalRun r(records(101) + "CURV,    0\nNEXT\n", Family::Solid2D);
  EXPECT_EQ(stop_text([&] { INPCU_V2D(r.A); }), pad(" >>>>  ERROR !!!. No encuentro: CURV", 64));
  EXPECT_FALSE(r.A.U.is_open(1));
}

TEST(CurveDefinitions, LowerCaseOrIndentedKeywordsAreOtherRecords) {
  IntervalRun r("curv,    2\n CURV,   2\n", Family::Shell);  // the comma ends the count field
  EXPECT_EQ(stop_text([&] { INPCU_SH(r.A); }), pad(" >>>>  ERROR !!!. No encuentro: CURV", 64));
  // The shell reader stops through the 2D stop routine: no section files to close.
}

TEST(CurveDefinitions, AnEmptyBlockAllocatesTheTables) {
  IntervalRun r("CURV,\n", Family::Solid2D);
  INPCU_V2D(r.A);
  EXPECT_EQ(r.A.C.NCURV, 0);
  EXPECT_EQ(r.A.B.CURVA.extent(1), 1);
  EXPECT_EQ(r.A.B.CURVA.extent(2), 3);
  EXPECT_EQ(r.A.B.CURVA(1, 3), std::string(64, ' '));
  EXPECT_EQ(r.A.B.KDATS.extent(1), 0);
  EXPECT_EQ(r.A.B.KDATS.extent(2), 10);
}

TEST(CurveDefinitions, ItemsByKeyAndTheForcePosition) {
  const std::string data =
      "CURV,    4\n"
      "DISPLACEMENT OF NODE 5 AND MORE\n"
      "'  IINCS'\n"
      "xxDISPL, more text\n"
      "5 2\n"
      "3 99\n"
      "LOAD-FORCE\n"
      "xxFORCE\n"
      "7 2 22\n"
      "xxRCTOT\n"
      "1\n"
      "TEMPERATURE\n"
      "xxTEMPE\n"
      "9\n"
      "xxTREAC\n"
      "4 1\n"
      "OTHER KEYS\n"
      "xxIINCSX\n"
      "xxSTRES\n"
      "6 7 8 9 10 11\n"
      "AFTER\n";
  IntervalRun r(data, Family::Solid2D);
  quads(r.A);
  INPCU_V2D(r.A);
  const IntervalData& B = r.A.B;
  EXPECT_EQ(r.A.C.NCURV, 4);
  EXPECT_EQ(B.CURVA(1, 1), pad("DISPLACEMENT OF ", 64));
  EXPECT_EQ(B.CURVA(1, 2), pad("  IINCS", 64));
  EXPECT_EQ(B.CURVA(1, 3), pad("xxDISPL", 64));
  // Three items over two records; the fourth value of the second is skipped.
  const int row1[] = {0, 0, 0, 0, 0, 5, 2, 3, 0, 0};
  for (int k = 1; k <= 10; ++k) EXPECT_EQ(B.KDATS(1, k), row1[k - 1]) << k;
  // FORCE: element 7, freedom 2 of its third node 22 -> (3 - 1) * 2 + 2.
  EXPECT_EQ(B.KDATS(2, 1), 7);
  EXPECT_EQ(B.KDATS(2, 2), 6);
  EXPECT_EQ(B.KDATS(2, 3), 22);
  EXPECT_EQ(B.KDATS(2, 6), 1);
  EXPECT_EQ(B.KDATS(3, 1), 9);
  EXPECT_EQ(B.KDATS(3, 6), 4);
  EXPECT_EQ(B.KDATS(3, 7), 1);
  EXPECT_EQ(B.KDATS(3, 8), 0);
  // "xxIINCSX" has the key "IINCS": no items. "xxSTRES" takes five, the sixth is skipped.
  EXPECT_EQ(B.KDATS(4, 1), 0);
  const int row4[] = {6, 7, 8, 9, 10};
  for (int k = 6; k <= 10; ++k) EXPECT_EQ(B.KDATS(4, k), row4[k - 6]) << k;
  EXPECT_EQ(B.CURVA(5, 1), std::string(64, ' '));
  std::string next;
  ASSERT_TRUE(r.A.U.read(1, next));
  EXPECT_EQ(next, "AFTER");
}

TEST(CurveDefinitions, ItemCountsOfTheKeys) {
  EXPECT_EQ(curve_axis_items("  IINCS"), 0);
  EXPECT_EQ(curve_axis_items("IINCS"), 5);
  EXPECT_EQ(curve_axis_items("xxDISPL"), 3);
  EXPECT_EQ(curve_axis_items("xxFORCE"), 3);
  EXPECT_EQ(curve_axis_items("xxRCTOT"), 1);
  EXPECT_EQ(curve_axis_items("xxTEMPE"), 1);
  EXPECT_EQ(curve_axis_items("xxTREAC"), 2);
  EXPECT_EQ(curve_axis_items("xxdispl"), 5);
}

// The stop names the element, the node and the line of the axis items.
TEST(CurveDefinitions, ForceNodeOutsideItsElementStops) {
  struct Case {
    const char* axes;
    double node, element;
    int line;  // of the items, after "CURV," and the name
  };
  const Case cases[] = {
      // The ordinate is converted first, so it is the one reported.
      {"xxFORCE\n7 1 1\nxxFORCE\n6 1 2\n", 2, 6, 6},
      // An element number outside 1..NELEM names no element.
      {"xxIINCS\nxxFORCE\n8 1 20\n", 20, 8, 5},
      {"xxIINCS\nxxFORCE\n0 1 20\n", 20, 0, 5},
  };
  for (const Case& c : cases) {
    IntervalRun r(std::string("CURV,    1\nNAME\n") + c.axes, Family::Solid2D);
    quads(r.A);
    EXPECT_EQ(stop_text([&] { INPCU_V2D(r.A); }), pad("** EL PUNTO NO PERTENECE AL ELEMENTO **", 64));
    const auto l = r.listing();
    ASSERT_GE(l.size(), 9u);
    EXPECT_EQ(l[0], " --> ELEMENTO " + std::to_string(static_cast<int>(c.element)) + ": NODO " +
                        std::to_string(static_cast<int>(c.node)) + " (UNIDAD 1) EN LA LINEA " + std::to_string(c.line));
    EXPECT_EQ(l[8], std::string(13, ' ') + fx::E(12, 4, c.node) + fx::X(3) + fx::E(12, 4, c.element));
  }
}

TEST(CurveDefinitions, NodeTwiceInAnElementIsTakenAtItsFirstPosition) {
  IntervalRun r("CURV,    1\nNAME\nxxIINCS\nxxFORCE\n1 1 5\n", Family::Solid2D);
  build_mesh(r.A, test::kSolid2D, 6, {Elem{3, {1, 5, 3, 5, 6, 2}}});
  INPCU_V2D(r.A);
  EXPECT_EQ(r.A.B.KDATS(1, 7), 3);  // position 2: (2 - 1) * 2 + 1
}

TEST(CurveDefinitions, BeamAxesAreFixedColumnRecords) {
  const std::string data =
      "CURV,    1\n"
      "BEAM CURVE NAME IS LONG\n"
      "  IINCS     3   12\n"  // columns 9-13 "    3", 14-18 "   12", then blank fields
      "  DISPL     1    2    3    4    5    6\n";
  IntervalRun r(data, Family::Beam3D);
  r.A.C.NELEM = 1;
  INPCU_B3D(r.A);
  const IntervalData& B = r.A.B;
  EXPECT_EQ(B.CURVA(1, 1), pad("BEAM CURVE NAME ", 64));
  EXPECT_EQ(B.CURVA(1, 2), pad("  IINCS", 64));
  const int row[] = {3, 12, 0, 0, 0, 1, 2, 3, 4, 5};
  for (int k = 1; k <= 10; ++k) EXPECT_EQ(B.KDATS(1, k), row[k - 1]) << k;
}

TEST(CurveDefinitions, ATextInTheCountFieldIsAReadFault) {
  IntervalRun r("CURV,  abc\n", Family::Solid2D);
  try {
    INPCU_V2D(r.A);
    FAIL();
  } catch (const RunStop& s) {
    EXPECT_FALSE(s.reported);
    EXPECT_EQ(s.message, "*** ERROR DE LECTURA: CURV");
    EXPECT_EQ(s.detail, "VALOR \"abc\" NO ES ENTERO (UNIDAD 1) EN LA LINEA 1: \"CURV,  abc\" (SE ESPERABA CURV)");
  }
}

// A tab among the columns of a record read by columns (the block's count,
// a beam axis) stops naming its line: the columns it stands for are the
// editor's, not the file's. Beyond the columns read a tab is not seen.
TEST(CurveDefinitions, ATabInARecordReadByColumnsIsNamed) {
  struct Case {
    const char* data;
    Family family;
    long line;  // 0: read
  };
  const Case cases[] = {
      {"CURV,\t1\n", Family::Solid2D, 1},
      {"END\nCURV,    0\t\n", Family::Solid3D, 0},
      {"CURV,    1\nNAME\n  IINCS\t3\n  DISPL    1    2    3\n", Family::Beam3D, 3},
      {"CURV,    1\nNAME\n  IINCS     3\n  DISPL     1    2    3    4    5\t\n", Family::Beam3D, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    IntervalRun r(c.data, c.family);
    r.A.C.NELEM = 1;
    if (c.line == 0) {
      EXPECT_NO_THROW(INPCU(r.A, c.family));
      continue;
    }
    try {
      INPCU(r.A, c.family);
      ADD_FAILURE() << "no stop";
    } catch (const RunStop& s) {
      EXPECT_EQ(s.message, "*** ERROR DE LECTURA: CURV");
      EXPECT_EQ(s.detail, "TABULADOR EN LA LINEA " + std::to_string(c.line) +
                              " (UNIDAD 1): EL REGISTRO SE LEE POR COLUMNAS, ESCRIBA BLANCOS");
    }
  }
}

}  // namespace
}  // namespace tavro
