/*
 * Checks how OTABR01 turns the sizes of a model into word positions, work sizes and allocated
 * stores. The tests fill an Analysis through test::set_sizes (points, then elements), adjust
 * control values such as KSOLV where needed, call OTABR01 and then read the results from A.L, A.C,
 * A.S and A.DB. The sizes and the solver code have to be set before that call, because the
 * positions and extents are computed from them there. Expected values are written as numbers or as
 * formulas in the node, equation and element counts.
 */
#include <gtest/gtest.h>

#include "setup/database_layout.h"
#include "setup_fixture.h"

namespace tavro {
namespace {

using test::TypeWord;

// One type word with the record positions expected for it. LEEULER is 0 where the record has no
// angle words, as in the 2D rows; in the 3D and shell rows it equals LBAS5 because the angles end
// the record.
struct LayoutCase {
  TypeWord type;
  int MEVAB, LBAS5, LEVAREL, LEIFASE, LEMATNO, LERLOADT, LEEULER;
};

// Values of worked type words: MNODE and MDOFN from the type word.
const LayoutCase kCases[] = {
    {test::kMEC2D, 24, 331, 162, 163, 13, 331, 0},
    {test::kMEC3D, 24, 335, 163, 164, 14, 332, 335},
    {test::kACOP3D, 60, 815, 391, 392, 26, 812, 815},
    {test::kSHELL, 36, 488, 232, 233, 11, 485, 488},
    {test::kVIGAS2D, 9, 131, 67, 68, 8, 131, 0},
};

TEST(DatabaseLayout, WordsOfEachTypeWord) {
  for (const LayoutCase& c : kCases) {
    SCOPED_TRACE(c.type.word);
    Analysis A;
    test::set_sizes(A, c.type, 4, 2);
    OTABR01(A, c.type.family);
    const RecordLayout& L = A.L;
    const int mn = c.type.MNODE, me = c.MEVAB;
    const int x = c.type.family == Family::Solid3D ? 1 : 0;  // third MATNO word
    EXPECT_EQ(A.C.MEVAB, me);
    EXPECT_EQ(L.LBAS5, c.LBAS5);
    EXPECT_EQ(L.LEVAREL, c.LEVAREL);
    EXPECT_EQ(L.LEIFASE, c.LEIFASE);
    EXPECT_EQ(L.LEMATNO, c.LEMATNO);
    EXPECT_EQ(L.LERLOADT, c.LERLOADT);
    EXPECT_EQ(L.LEEULER, c.LEEULER);
    // The table of positions, row by row.
    EXPECT_EQ(L.LENDFRO, 1);
    EXPECT_EQ(L.LECLENG, 2);
    EXPECT_EQ(L.LENFISU, 3);
    // A position is that of a field's last word, so the next field starts one further on. With 8
    // nodes the node words are 4 to 11 and LELNODS is 11.
    EXPECT_EQ(L.LELNODS, mn + 3);
    EXPECT_EQ(L.LETLOAD, mn + me + 5 + x);
    EXPECT_EQ(L.LEELOAD, mn + 4 * me + 5 + x);
    EXPECT_EQ(L.LERLOAD, mn + 6 * me + 5 + x);
    // The constant grows from 5 to 11 because the five VAREL words and the phase word lie between
    // RLOAD and the thermal loads. For kMEC2D, RLOAD ends at 157, the phase is word 163 and TLOADT
    // ends at 163 + 24 = 187.
    EXPECT_EQ(L.LETLOADT, mn + 7 * me + 11 + x);
    EXPECT_EQ(L.LEELOADT, mn + 10 * me + 11 + x);
    EXPECT_EQ(L.LENGLIB, 1);
    EXPECT_EQ(L.LBAS6, 2);
  }
}

TEST(DatabaseLayout, SizesAndPresets) {
  struct Case {
    TypeWord type;
    // For n components the pairs are n(n+1)/2 and n*n: 10 and 16 for n = 4, 21 and 36 for n = 6, 6
    // and 9 for n = 3. The solid 3D family fills the second pair and leaves the first at 0.
    int MBAND, NSYMM, NSQUA, NSYMM3, NSQUA3;
  };
  const Case cases[] = {
      {test::kMEC2D, 600, 10, 16, 0, 0},
      {test::kMEC3D, 2427, 0, 0, 21, 36},
      {test::kSHELL, 4000, 6, 9, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type.word);
    Analysis A;
    test::set_sizes(A, c.type, 100, 50);
    // If the shell family used this value, NSYMM and NSQUA would come out as 10 and 16 instead of
    // 6 and 9.
    if (c.type.family == Family::Shell) A.C.NTENS = 4;  // ignored by the shell family
    OTABR01(A, c.type.family);
    EXPECT_EQ(A.C.MBAND, c.MBAND);
    EXPECT_EQ(A.L.NSYMM, c.NSYMM);
    EXPECT_EQ(A.L.NSQUA, c.NSQUA);
    EXPECT_EQ(A.L.NSYMM3, c.NSYMM3);
    EXPECT_EQ(A.L.NSQUA3, c.NSQUA3);
    EXPECT_EQ(A.L.MCONE, 50);
    EXPECT_EQ(A.C.MFRON, 100);
    EXPECT_EQ(A.L.LGSTIF, 10000);
  }
}

TEST(DatabaseLayout, FrontalWorkSizes) {
  Analysis A;
  test::set_sizes(A, test::kMEC2D, 100, 50);
  A.C.KSOLV = 1;
  OTABR01(A, Family::Solid2D);
  // The factor 8 * 7 is MNODE * (MNODE - 1), taken once per element.
  EXPECT_EQ(A.L.MWORK, 3 * 100 + 8 * 7 * 50 + 1);  // 3101
  EXPECT_EQ(A.L.NELE1, 51);
  EXPECT_EQ(A.S.EQUAT.extent(1), 100);
  EXPECT_EQ(A.S.EQUAT.extent(2), 51);
  EXPECT_EQ(A.S.EQCOL.extent(2), 51);
  EXPECT_EQ(A.S.GSTIF.size(), 10000u);
  EXPECT_EQ(A.S.NAMEV.size(), 51u);
  EXPECT_EQ(A.S.LOCEL.size(), 24u);
  EXPECT_EQ(A.S.NACVA.size(), 100u);
  // NTOTV and the GMRES work size are still 0: the vectors start empty.
  EXPECT_TRUE(A.S.X.allocated());
  EXPECT_EQ(A.S.X.size(), 0u);
  EXPECT_EQ(A.S.WORK.size(), 0u);
}

// The eliminated-equation blocks (MFRON x NELE1 each) exist for the frontal
// solver only; every other solver code gets them empty.
TEST(DatabaseLayout, EliminatedEquationsOnlyForTheFrontalSolver) {
  for (int ksolv : {1, 2, 3, 4, 5, 6, 10}) {
    SCOPED_TRACE(ksolv);
    Analysis A;
    test::set_sizes(A, test::kMEC3D, 30, 20);
    A.C.KSOLV = ksolv;
    OTABR01(A, Family::Solid3D);
    // One column more than the 20 elements, as NELE1 is NELEM + 1. The first extent stays 100
    // although this model has only 30 points.
    const long blocks = ksolv == 1 ? 21 : 0;
    EXPECT_EQ(A.S.EQUAT.extent(1), 100);
    EXPECT_EQ(A.S.EQUAT.extent(2), blocks);
    EXPECT_EQ(A.S.EQCOL.extent(2), blocks);
    EXPECT_EQ(A.S.EQUAT.size(), static_cast<std::size_t>(100 * blocks));
    // The frontal solver's small vectors stay for every code.
    EXPECT_EQ(A.S.NAMEV.size(), 21u);
    EXPECT_EQ(A.S.GSTIF.size(), 10000u);
  }
}

// A model laid out for another solver code gets the blocks when the
// frontal solver asks for them; blocks of the right size are kept as they are.
TEST(DatabaseLayout, FrontalBlocksOnDemand) {
  Analysis A;
  test::set_sizes(A, test::kMEC2D, 30, 20);
  A.C.KSOLV = 6;
  OTABR01(A, Family::Solid2D);
  // Without this check the test could pass on blocks that the layout had already allocated.
  ASSERT_EQ(A.S.EQUAT.extent(2), 0);
  provide_frontal_work(A);
  EXPECT_EQ(A.S.EQUAT.extent(1), 100);
  EXPECT_EQ(A.S.EQUAT.extent(2), 21);
  EXPECT_EQ(A.S.EQCOL.extent(2), 21);
  for (double v : A.S.EQUAT.storage()) ASSERT_EQ(v, 0.0);
  // Marks the last word of one block and the first of the other; a second call that allocated or
  // cleared them again would lose the marks.
  A.S.EQUAT(100, 21) = 4.0;
  A.S.EQCOL(1, 1) = 5.0;
  provide_frontal_work(A);
  EXPECT_EQ(A.S.EQUAT(100, 21), 4.0);
  EXPECT_EQ(A.S.EQCOL(1, 1), 5.0);
}

TEST(DatabaseLayout, StoresAreZero) {
  Analysis A;
  test::set_sizes(A, test::kSHELL, 7, 5);
  OTABR01(A, Family::Shell);
  EXPECT_EQ(A.DB.VBAS5.length(), 488);
  EXPECT_EQ(A.DB.VBAS5.records(), 5);
  EXPECT_EQ(A.DB.VBAS6.extent(1), 2);
  EXPECT_EQ(A.DB.VBAS6.extent(2), 7);
  EXPECT_EQ(A.DB.VB5.size(), 488u);
  EXPECT_EQ(A.DB.VB6.size(), 2u);
  EXPECT_EQ(A.DB.VBAS3_SH.size(), 9u * 5 + 7);
  EXPECT_EQ(A.DB.VB3_SH.size(), 12u);
  EXPECT_EQ(A.DB.VBAS5.present_count(), 0);  // no word in use yet
  for (double v : A.DB.VBAS6.storage()) ASSERT_EQ(v, 0.0);
  for (double v : A.DB.VBAS3_SH.storage()) ASSERT_EQ(v, 0.0);
}

TEST(DatabaseLayout, LocalAxesOnlyInShells) {
  Analysis A;
  test::set_sizes(A, test::kMEC3D, 7, 5);
  OTABR01(A, Family::Solid3D);
  EXPECT_FALSE(A.DB.VBAS3_SH.allocated());
}

TEST(DatabaseLayout, EmptyModel) {
  Analysis A;
  test::set_sizes(A, test::kMEC2D, 0, 0);
  A.C.KSOLV = 1;
  OTABR01(A, Family::Solid2D);
  EXPECT_EQ(A.DB.VBAS5.expanded().size(), 0u);
  EXPECT_EQ(A.DB.VBAS6.size(), 0u);
  // With no points and no elements only the constant 1 of the work size is left, and NELE1 is
  // likewise 1, so the frontal block keeps one column.
  EXPECT_EQ(A.L.MWORK, 1);
  EXPECT_EQ(A.S.EQUAT.extent(2), 1);
}

TEST(DatabaseLayout, OverflowingSizeStopsWithAllocationDiagnostic) {
  Analysis A;
  // 20 * 19 * 2000000000 is 7.6e11, far beyond a 32-bit int.
  test::set_sizes(A, test::kACOP3D, 10, 2000000000);  // MWORK = 20*19*NELEM + ...
  try {
    OTABR01(A, Family::Solid3D);
    FAIL() << "no stop";
  } catch (const RunStop& s) {
    EXPECT_NE(s.message.find("ALLOCATION TOO LARGE: MWORK"), std::string::npos) << s.message;
  }
  // The stop has to come before the record store is allocated.
  EXPECT_FALSE(A.DB.VBAS5.allocated());
}

TEST(DatabaseLayout, BeamFamilyLaysOutItsOwnStores) {
  Analysis A;
  EXPECT_THROW(OTABR01(A, Family::Beam3D), RunStop);
}

}  // namespace
}  // namespace tavro
