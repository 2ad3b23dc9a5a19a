/*
 * Sizes small models from a handful of counts, allocates their arrays and checks which arrays
 * exist, how large they are and what they hold at the start. A test fills an Analysis with
 * set_sizes, then runs OTABR01 for the lengths and ALOKA for the arrays, in that order. Settings
 * that set_sizes does not take, such as IRENUM and max_gauss, go in before OTABR01; tests that
 * need none of them call lay_out instead. The expected extents are written out as numbers, so a
 * change in a sizing rule shows up as a mismatch here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup_fixture.h"

namespace tavro {
namespace {

using test::TypeWord;

// Dimensions count from 1, as in the arrays themselves. The caller passes the rank, and the result
// compares as one vector, so a failure prints the whole shape.
template <typename Arr>
std::vector<long> extents(const Arr& a, int rank) {
  std::vector<long> e;
  for (int d = 1; d <= rank; ++d) e.push_back(a.extent(d));
  return e;
}
using V = std::vector<long>;

// An array without elements passes too, so a test that needs room to be there has to check the
// size separately.
template <typename Arr>
bool all_zero(const Arr& a) {
  for (const auto& v : a.storage())
    if (v != 0) return false;
  return true;
}

// NPOIN 5, NELEM 4, NMATS 3, NMATC 2, MCOMP 2, NFASE 1.
struct ExtentCase {
  // One expected shape can serve several arrays: lcpro also holds for LOCMA, estif for EMASA, and
  // the first extent of estif for the rows of ELOAD and RLOADM. An empty spdflag means that
  // SPDFLAG must not be allocated.
  TypeWord type;
  V coord, lcpro, spdflag, elcod, shapen, deriv, cartd, matno, estif;
};

// COORD has one node more than NPOIN, 5 + 1 = 6, and the 3D family puts the coordinate direction
// first. The third extent of LCPRO is NMATS = 3 in 2D and NMATS + 2 = 5 in 3D and shell. The
// element matrices are square over nodes times degrees of freedom: 8 x 3 = 24, 20 x 3 = 60 and 6 x
// 6 = 36.
const ExtentCase kExtents[] = {
    {test::kMEC2D, {6, 2}, {2, 2, 3}, {}, {2, 8}, {8}, {2, 8}, {2, 8}, {2}, {24, 24}},
    {test::kACOP3D, {3, 6}, {2, 2, 5}, {2, 2, 6}, {3, 20}, {20}, {3, 20}, {3, 20}, {3}, {60, 60}},
    {test::kSHELL, {6, 3}, {2, 2, 5}, {2, 2, 6}, {3, 6}, {6}, {2, 6}, {2, 6}, {2}, {36, 36}},
};

TEST(FirstAllocation, ExtentsPerFamily) {
  for (const ExtentCase& c : kExtents) {
    SCOPED_TRACE(c.type.word);
    Analysis A;
    test::set_sizes(A, c.type, 5, 4, 3, 2, 2);
    // LCONE gets its NPOIN rows only under this renumbering; with another value the 5 x 50
    // expected below would be 0 x 50.
    A.C.IRENUM = 1;
    OTABR01(A, c.type.family);
    ALOKA(A, c.type.family);
    const ModelArrays& M = A.M;
    const ElementWork& E = A.E;
    EXPECT_EQ(extents(M.COORD, 2), c.coord);
    EXPECT_EQ(extents(M.LCPRO, 3), c.lcpro);
    EXPECT_EQ(extents(M.LOCMA, 3), c.lcpro);
    EXPECT_EQ(M.SPDFLAG.allocated(), !c.spdflag.empty());
    // The extents are read only once the array is known to exist, since the 2D case has none.
    if (M.SPDFLAG.allocated()) {
      EXPECT_EQ(extents(M.SPDFLAG, 3), c.spdflag);
    }
    // PARTV keeps NMATS = 3 as its third extent in all three cases, without the two extra places
    // that LCPRO has in 3D and shell.
    EXPECT_EQ(extents(M.PARTV, 3), (V{2, 2, 3}));
    EXPECT_EQ(extents(M.PROPS, 2), (V{3, 100}));
    EXPECT_EQ(extents(M.LCONE, 2), (V{5, 50}));
    EXPECT_EQ(M.FELEM.size(), 4u);
    EXPECT_EQ(M.ACTIV.size(), 1u);
    EXPECT_EQ(extents(E.ELCOD, 2), c.elcod);
    EXPECT_EQ(extents(E.SHAPEN, 1), c.shapen);
    EXPECT_EQ(extents(E.DERIV, 2), c.deriv);
    EXPECT_EQ(extents(E.CARTD, 2), c.cartd);
    EXPECT_EQ(extents(E.MATNO, 1), c.matno);
    EXPECT_EQ(extents(E.ESTIF, 2), c.estif);
    EXPECT_EQ(extents(E.EMASA, 2), c.estif);
    EXPECT_EQ(extents(E.ELOAD, 2), (V{c.estif[0], 3}));
    EXPECT_EQ(extents(E.RLOADM, 2), (V{c.estif[0], 3}));
    EXPECT_EQ(E.VAREL.size(), 5u);
    EXPECT_EQ(E.PRESC.size(), static_cast<std::size_t>(c.type.MDOFN));
    EXPECT_EQ(A.C.NOUTP.size(), 4u);
  }
}

TEST(FirstAllocation, FamilyOnlyArrays) {
  struct Case {
    TypeWord type;
    // Each flag stands for a group of arrays that come and go together: smooth for those seen here
    // with the shell alone, solid for those with 3D alone, layers for those shared by 3D and
    // shell, fibre for those shared by 2D and shell.
    bool ngliber, smooth, solid, layers, fibre, tloadt, thermal, euler;
  };
  const Case cases[] = {
      {test::kMEC2D, true, false, false, false, true, true, true, false},
      {test::kMEC3D, false, false, true, true, false, false, false, true},
      {test::kSHELL, true, true, false, true, true, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type.word);
    Analysis A;
    test::lay_out(A, c.type, 5, 4, 3, 2, 2);
    const ModelArrays& M = A.M;
    const ElementWork& E = A.E;
    EXPECT_EQ(M.NGLIBER.allocated(), c.ngliber);
    EXPECT_EQ(M.SMOBEND.allocated(), c.smooth);
    EXPECT_EQ(M.SMOSHEAR.allocated(), c.smooth);
    EXPECT_EQ(M.THLAY.allocated(), c.smooth);
    EXPECT_EQ(E.ELCODLO.allocated(), c.smooth);
    EXPECT_EQ(M.NGAUSF.allocated(), c.solid);
    EXPECT_EQ(M.ELECOM.allocated(), c.solid);
    EXPECT_EQ(M.FER.allocated(), c.solid);
    EXPECT_EQ(M.XTEMPS.allocated(), c.solid);
    EXPECT_EQ(M.NUCOMF.allocated(), c.layers);
    EXPECT_EQ(M.TYLAY.allocated(), c.layers);
    EXPECT_EQ(M.MAEULER.allocated(), c.layers);
    EXPECT_EQ(M.TYCOM.allocated(), c.fibre);
    EXPECT_EQ(M.FIBUCK.allocated(), c.fibre);
    EXPECT_EQ(E.TLOADT.allocated(), c.tloadt);
    EXPECT_EQ(E.ELOADT.allocated(), c.thermal);
    EXPECT_EQ(E.RLOADT.allocated(), c.thermal);
    EXPECT_EQ(E.EAEULER.allocated(), c.euler);
  }
}

TEST(FirstAllocation, SolidAndShellTableExtents) {
  Analysis A;
  test::lay_out(A, test::kMEC3D, 5, 4, 3, 2, 2);
  EXPECT_EQ(extents(A.M.ELECOM, 2), (V{2, 4}));
  EXPECT_EQ(extents(A.M.XTEMPE, 2), (V{20, 3}));
  EXPECT_EQ(extents(A.M.MAEULER, 2), (V{3, 3}));
  EXPECT_EQ(extents(A.M.LAEULER, 3), (V{2, 2, 3}));
  Analysis S;
  test::lay_out(S, test::kSHELL, 5, 4, 3, 2, 2);
  // THLAY has one column more than MCOMP, 2 + 1 = 3, while ZHLAY has just two.
  EXPECT_EQ(extents(S.M.THLAY, 2), (V{2, 3}));
  EXPECT_EQ(extents(S.M.ZHLAY, 2), (V{2, 2}));
  EXPECT_EQ(extents(S.M.SMOBEND, 2), (V{5, 3}));
  EXPECT_EQ(extents(S.M.SMOSHEAR, 2), (V{5, 2}));
  EXPECT_EQ(extents(S.M.FIBUCK, 3), (V{2, 2, 6}));
  EXPECT_EQ(extents(S.M.NGLIBER, 2), (V{5, 2}));
}

// The renumbering work takes room only for the renumbering asked for: the
// node connections of the renumbering by trials NPOIN x MCONE words, the
// lists of the level-structure renumbering MWORK words, all zero.
TEST(FirstAllocation, RenumberingWorkOnlyForTheRenumberingAskedFor) {
  for (const test::TypeWord& t : {test::kMEC2D, test::kMEC3D}) {
    for (int irenum : {0, 1, 2}) {
      SCOPED_TRACE(std::string(t.word) + " " + std::to_string(irenum));
      Analysis A;
      test::set_sizes(A, t, 5, 4);
      A.C.IRENUM = irenum;
      OTABR01(A, t.family);
      ALOKA(A, t.family);
      // Without this renumbering only the node extent drops to 0; the 50 connections stay in the
      // shape, so the array is empty but still has rank 2.
      EXPECT_EQ(extents(A.M.LCONE, 2), (V{irenum == 1 ? 5 : 0, 50}));
      EXPECT_EQ(A.M.IWORK.size(), irenum == 2 ? static_cast<std::size_t>(A.L.MWORK) : 0u);
      // MWORK is worked out whichever renumbering is chosen, and must exceed three words per node,
      // here 15; only the allocation of IWORK depends on IRENUM.
      EXPECT_GT(A.L.MWORK, 3 * 5);
      EXPECT_EQ(A.M.NUMCO.size(), 5u);
      EXPECT_TRUE(all_zero(A.M.LCONE) && all_zero(A.M.IWORK));
    }
  }
}

TEST(FirstAllocation, EverythingStartsZeroAndTextsBlank) {
  Analysis A;
  test::set_sizes(A, test::kACOP2D, 5, 4, 3, 2, 2);
  A.C.IRENUM = 1;
  OTABR01(A, Family::Solid2D);
  ALOKA(A, Family::Solid2D);
  const ModelArrays& M = A.M;
  const ElementWork& E = A.E;
  EXPECT_TRUE(all_zero(M.COORD) && all_zero(M.LPNTN) && all_zero(M.NGLIBER) && all_zero(M.LCONE));
  EXPECT_TRUE(all_zero(M.IWORK) && all_zero(M.PROPS) && all_zero(M.NTINT) && all_zero(M.LCPRO));
  EXPECT_TRUE(all_zero(M.LOCMA) && all_zero(M.PARTV) && all_zero(M.FIBUCK) && all_zero(M.DENSV));
  EXPECT_TRUE(all_zero(E.ESTIF) && all_zero(E.TLOADT) && all_zero(E.ELOADT) && all_zero(E.RLOADT));
  EXPECT_TRUE(all_zero(E.LNODS) && all_zero(E.POSGP) && all_zero(E.EDISP) && all_zero(E.CARTD));
  EXPECT_EQ(E.TLOADT.size(), 24u);
  EXPECT_EQ(extents(E.ELOADT, 2), (V{24, 3}));
  // Text entries start as blanks at full width, so they are compared as strings and not through
  // all_zero.
  EXPECT_EQ(M.TYCOM(2), "  ");
  Analysis S;
  // MCOMP = 2 makes layer 2 of composite 1 a valid entry to read.
  test::lay_out(S, test::kSHELL, 2, 1, 1, 1, 2);
  EXPECT_EQ(S.M.TYLAY(1, 2), std::string(64, ' '));
}

TEST(FirstAllocation, NoNodesAndNegativeCountsClampAtZero) {
  struct Case {
    TypeWord type;
    int npoin;
    V coord;
  };
  // The extra node of COORD is added before clamping: NPOIN 0 leaves one node, -1 leaves none, and
  // -7 gives -6, which becomes 0. The arrays sized by NPOIN itself are empty in all six cases.
  const Case cases[] = {
      {test::kMEC2D, 0, {1, 2}},   {test::kMEC3D, 0, {3, 1}},  {test::kSHELL, 0, {1, 3}},
      {test::kMEC2D, -1, {0, 2}},  {test::kMEC3D, -1, {3, 0}}, {test::kSHELL, -7, {0, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type.word) + " NPOIN " + std::to_string(c.npoin));
    Analysis A;
    test::set_sizes(A, c.type, c.npoin, 1);
    OTABR01(A, c.type.family);
    ALOKA(A, c.type.family);
    EXPECT_EQ(extents(A.M.COORD, 2), c.coord);
    EXPECT_EQ(A.M.LPNTN.size(), 0u);
    EXPECT_EQ(A.M.LPNINV.size(), 0u);
    EXPECT_EQ(A.M.NUMCO.size(), 0u);
    EXPECT_EQ(A.M.LCONE.size(), 0u);
    EXPECT_EQ(A.M.NGLIBER.size(), 0u);
    EXPECT_GE(A.M.LPNTN.upper(), 0);  // clamped, not a negative upper bound
  }
}

TEST(FirstAllocation, MaterialCountsClamp) {
  struct Case {
    int nmats, nmatc, mcomp;
    // key3d is NMATS + 2 clamped at zero, so NMATS = -1 still leaves one place while PROPS already
    // has no rows. thlay is MCOMP + 1, which gives 1 for MCOMP = 0.
    long key3d, thlay;
  };
  // Third extent of LCPRO and LOCMA in 3D and shell: NMATS + 2, clamped.
  const Case cases[] = {{0, 2, 1, 2, 2}, {-1, 2, 1, 1, 2}, {-2, 2, 1, 0, 2}, {3, 2, 0, 5, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nmats);
    Analysis A;
    test::lay_out(A, test::kSHELL, 3, 1, c.nmats, c.nmatc, c.mcomp);
    EXPECT_EQ(A.M.LCPRO.extent(3), c.key3d);
    EXPECT_EQ(A.M.LOCMA.extent(3), c.key3d);
    EXPECT_EQ(A.M.PROPS.extent(1), std::max(0, c.nmats));
    EXPECT_EQ(A.M.PROPS.extent(2), 100);
    EXPECT_EQ(A.M.THLAY.extent(2), c.thlay);
  }
  // With NMATC = 0 the tables kept per composite hold nothing, even though the material and layer
  // counts are positive.
  Analysis A;
  test::lay_out(A, test::kMEC3D, 3, 1, 2, 0, 2);
  EXPECT_EQ(A.M.NUCOM.size(), 0u);
  EXPECT_EQ(A.M.ELECOM.size(), 0u);
  EXPECT_EQ(A.M.LCPRO.size(), 0u);
  EXPECT_EQ(A.M.FER.size(), 0u);
}

// The integration-rule arrays hold the three entries of the longest rule
// list (a triangle or tetrahedron rule of two or three points writes three),
// and a larger order of the element cards when there is one.
TEST(FirstAllocation, RuleArraysHoldTheLongestRule) {
  struct Case {
    TypeWord type;
    int max_gauss;
    long extent;
  };
  // The expected extent is the larger of 3 and max_gauss, so orders 0 to 3 give 3 and order 4
  // gives 4.
  const Case cases[] = {
      {test::kMEC2D, 0, 3}, {test::kMEC2D, 2, 3}, {test::kMEC2D, 1, 3}, {test::kSHELL, 3, 3},
      {test::kSHELL, 0, 3}, {test::kMEC3D, 0, 3}, {test::kMEC3D, 1, 3}, {test::kMEC3D, 4, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type.word) + " " + std::to_string(c.max_gauss));
    Analysis A;
    test::set_sizes(A, c.type, 3, 1);
    A.L.max_gauss = c.max_gauss;
    OTABR01(A, c.type.family);
    ALOKA(A, c.type.family);
    EXPECT_EQ(A.E.POSGP.extent(), c.extent);
    EXPECT_EQ(A.E.WEIGP.extent(), c.extent);
  }
}

TEST(FirstAllocation, OutOfRangeNamesTheArray) {
  Analysis A;
  test::lay_out(A, test::kMEC3D, 3, 1);
  try {
    // With NPOIN = 3 the 3D COORD is 3 x 4, so node index 4 is still valid and 5 is the first one
    // outside. The access must throw RunStop; if it returns, FAIL ends the test.
    A.M.COORD(1, 5) = 1.0;
    FAIL();
  } catch (const RunStop& s) {
    EXPECT_NE(s.message.find("COORD(1,5)"), std::string::npos) << s.message;
  }
}

}  // namespace
}  // namespace tavro
