#include <gtest/gtest.h>

#include <climits>

#include "setup/band_arrays.h"
#include "setup_fixture.h"

namespace tavro {
namespace {

template <typename Arr>
bool all_zero(const Arr& a) {
  for (const auto& v : a.storage())
    if (v != 0) return false;
  return true;
}

TEST(DofArrays, ModeOneCreatesZeroedArraysAndGmresVectors) {
  Analysis A;
  test::lay_out(A, test::kMEC2D, 400, 10);
  A.C.NTOTV = 1000;
  ALOKA2(A, Family::Solid2D, 1);
  const DofArrays& G = A.G;
  EXPECT_EQ(G.IFFIX.extent(1), 1000);
  EXPECT_EQ(G.IFFIX.extent(2), 2);
  EXPECT_EQ(G.IFFIXT.extent(2), 2);
  EXPECT_EQ(G.DDISP.extent(2), 3);
  EXPECT_EQ(G.TDISPM.extent(1), 1000);
  EXPECT_EQ(G.DISPM.extent(2), 3);
  EXPECT_EQ(G.TDISPT.extent(1), 400);
  EXPECT_EQ(G.TDISPT.extent(2), 3);
  for (const auto* v : {&G.FIXEM, &G.FIXED, &G.FIXWO, &G.ASDIS, &G.STFOR, &G.TOFOR})
    EXPECT_EQ(v->size(), 1000u);
  EXPECT_EQ(G.IPERM.size(), 1000u);
  EXPECT_EQ(G.FIXEMT.size(), 1000u);
  EXPECT_EQ(A.C.NPM.extent(1), 500);
  EXPECT_EQ(A.C.NPM.extent(2), 2);
  EXPECT_TRUE(all_zero(G.IFFIX) && all_zero(G.TDISP) && all_zero(G.IPERM) && all_zero(G.TDISPT));
  EXPECT_TRUE(all_zero(G.FIXEMT) && all_zero(G.STFOR) && all_zero(A.C.NPM));
  // Whatever the solver code: the layout of one Krylov vector, 2 NTOTV + 7.
  EXPECT_EQ(A.S.gmres_work_size, 2007);
  EXPECT_EQ(A.S.X.size(), 1000u);
  EXPECT_EQ(A.S.WORK.size(), 2007u);
  EXPECT_FALSE(G.STIFFG.allocated());
}

TEST(DofArrays, ShellFixityHasSixColumns) {
  Analysis A;
  test::lay_out(A, test::kSHELL, 4, 1);
  A.C.NTOTV = 24;
  ALOKA2(A, Family::Shell, 1);
  EXPECT_EQ(A.G.IFFIX.extent(2), 6);
  EXPECT_EQ(A.G.IFFIXT.extent(2), 2);
}

// The work vector holds the layout the GMRES solver uses for the Krylov
// dimension that was read: n(m+1) + m(m+1)/2 + 4m + 2.
TEST(DofArrays, GmresWorkFollowsKrylovDimension) {
  EXPECT_EQ(gmres_work_length(1000, 1), 2007);
  EXPECT_EQ(gmres_work_length(1000, 5), 1000 * 6 + 15 + 20 + 2);
  EXPECT_EQ(gmres_work_length(0, 1), 7);
  Analysis A;
  test::lay_out(A, test::kMEC3D, 4, 1);
  A.C.NTOTV = 12;
  A.C.NKRYLO = 30;
  ALOKA2(A, Family::Solid3D, 1);
  EXPECT_EQ(A.S.WORK.size(), static_cast<std::size_t>(12 * 31 + 465 + 120 + 2));
  EXPECT_THROW(gmres_work_length(LONG_MAX / 2, 3), RunStop);
}

TEST(DofArrays, OtherModesDoNothing) {
  Analysis A;
  test::lay_out(A, test::kMEC2D, 4, 1);
  A.C.NTOTV = 8;
  ALOKA2(A, Family::Solid2D, 0);
  ALOKA2(A, Family::Solid2D, 3);
  EXPECT_FALSE(A.G.IFFIX.allocated());
  EXPECT_FALSE(A.G.STIFFG.allocated());
  EXPECT_EQ(A.C.MBAND, 600);
}

// Three nodes in a row, elements (1,2) and (2,3), equations numbered by node.
struct Chain {
  Analysis A;
  Chain(const test::TypeWord& t, int ntype, int dofs) {
    test::lay_out(A, t, 3, 2);
    test::put_element(A, 1, 1, ntype, 1, {1, 2});
    test::put_element(A, 2, 1, ntype, 1, {2, 3});
    test::put_nodes(A, dofs);
    ALOKA2(A, t.family, 1);
    number_free({});
  }
  // Equation numbers in node order, skipping the restrained nodes.
  void number_free(std::initializer_list<int> restrained) {
    const int dofs = A.C.NTOTV / 3;
    int eq = 0;
    for (int n = 1; n <= 3; ++n) {
      bool fixed = false;
      for (int r : restrained) fixed = fixed || r == n;
      // Degrees of freedom of the node that now carries number n.
      for (int k = 1; k <= dofs; ++k) A.G.IPERM((n - 1) * dofs + k) = fixed ? 0 : ++eq;
    }
    A.C.NEQ = eq;
  }
};

TEST(BandMatrix, MeasuredWidthPerFamily) {
  // Spread of free equation numbers inside an element d, NBAND as the band
  // bookkeeping leaves it (2D and shell: d + 1 before; 3D: 0 in a first interval).
  struct Case {
    test::TypeWord type;
    int ntype, dofs, nband, mband, rows;
  };
  const Case cases[] = {
      {test::kMEC2D, 3, 2, 4, 4 + 3, 6},               // m = 2d + 1
      {test::kMEC3D, 6, 3, 0, 2 * 5 + 5, 9},           // 2m + 5
      {test::kSHELL, 7, 6, 12, 12 + 11 + 100, 18},     // m + 100, NEQ rows
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type.word);
    Chain ch(c.type, c.ntype, c.dofs);
    Analysis& A = ch.A;
    A.C.NBAND = c.nband;
    ALOKA2(A, c.type.family, 2);
    EXPECT_EQ(A.C.MBAND, c.mband);
    EXPECT_EQ(A.G.STIFFG.extent(1), c.rows);
    EXPECT_EQ(A.G.STIFFG.extent(2), c.mband);
    EXPECT_EQ(A.G.ELOADG.size(), static_cast<std::size_t>(c.rows));
    EXPECT_EQ(A.C.IELEM, 3);
  }
}

// STIFFG holds the columns its solver uses: 3D chain, spread 5 (NBAND 6),
// MBAND 2 x 5 + 5 = 15 in a first interval.
TEST(BandMatrix, ColumnsOfTheSolverInUse) {
  struct Case {
    int ksolv, columns;
  };
  const Case cases[] = {{2, 11}, {3, 1}, {4, 6}, {5, 6}, {0, 15}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ksolv);
    Chain ch(test::kMEC3D, 6, 3);
    Analysis& A = ch.A;
    A.C.KSOLV = c.ksolv;
    ALOKA2(A, Family::Solid3D, 2);
    EXPECT_EQ(A.C.MBAND, 15);
    EXPECT_EQ(A.G.STIFFG.extent(1), 9);
    EXPECT_EQ(A.G.STIFFG.extent(2), c.columns);
  }
  // Never beyond MBAND, so a band too wide for it still stops at the check;
  // without free equations one column (the diagonal) at most.
  EXPECT_EQ(band_columns(4, 700, 600), 600);
  EXPECT_EQ(band_columns(2, 400, 600), 600);
  EXPECT_EQ(band_columns(2, -1, 7), 1);
  EXPECT_EQ(band_columns(4, -1, 0), 0);
}

TEST(BandMatrix, ShellRowsAreTheFreeEquations) {
  Chain ch(test::kSHELL, 7, 6);
  Analysis& A = ch.A;
  ch.number_free({3});
  A.C.NBAND = 12;  // element 1 spreads over equations 1..12
  ALOKA2(A, Family::Shell, 2);
  EXPECT_EQ(A.C.MBAND, 12 + 11 + 100);
  EXPECT_EQ(A.G.STIFFG.extent(1), 12);
  EXPECT_EQ(A.G.ELOADG.size(), 12u);
}

// A later load interval with another numbering gets a new, zeroed band matrix
// of the new width.
TEST(BandMatrix, ModeTwoProvidesTheMatrixAgain) {
  Chain ch(test::kMEC2D, 3, 2);
  Analysis& A = ch.A;
  A.C.NBAND = 4;
  ALOKA2(A, Family::Solid2D, 2);
  ASSERT_EQ(A.C.MBAND, 7);
  A.G.STIFFG(6, 7) = 3.5;
  A.G.ELOADG(6) = 1.0;

  // Renumber: old node 2 becomes 3 and old 3 becomes 2, so element (1,2)
  // spans new nodes 1 and 3: equations 1, 2, 5, 6, spread 5.
  A.M.LPNTN(2) = 3;
  A.M.LPNTN(3) = 2;
  A.M.LPNINV(2) = 3;
  A.M.LPNINV(3) = 2;
  A.C.NBAND = 6;
  ALOKA2(A, Family::Solid2D, 2);
  EXPECT_EQ(A.C.MBAND, 6 + 5);
  EXPECT_EQ(A.G.STIFFG.extent(1), 6);
  EXPECT_EQ(A.G.STIFFG.extent(2), 11);
  EXPECT_TRUE(all_zero(A.G.STIFFG));
  EXPECT_TRUE(all_zero(A.G.ELOADG));
}

TEST(BandMatrix, RestrainedDegreesOfFreedomAddNothing) {
  Chain ch(test::kMEC2D, 3, 2);
  Analysis& A = ch.A;
  A.C.NBAND = 2;
  ch.number_free({1, 2});  // element 1 fully restrained; element 2 spans 1..2
  ALOKA2(A, Family::Solid2D, 2);
  EXPECT_EQ(A.C.MBAND, 2 + 1);

  // A single free degree of freedom adds its diagonal column NBAND.
  for (int i = 1; i <= 6; ++i) A.G.IPERM(i) = 0;
  A.G.IPERM(6) = 1;
  A.C.NBAND = 1;
  ALOKA2(A, Family::Solid2D, 2);
  EXPECT_EQ(A.C.MBAND, 1);
}

TEST(BandMatrix, NoElementsOrNoFreeEquations) {
  struct Case {
    test::TypeWord type;
    int ntype, dofs, mband;
  };
  for (const Case& c : {Case{test::kMEC2D, 3, 2, 0}, Case{test::kMEC3D, 6, 3, 5},
                        Case{test::kSHELL, 7, 6, 100}}) {
    SCOPED_TRACE(c.type.word);
    Analysis A;
    test::lay_out(A, c.type, 2, 0);
    A.C.NTOTV = 4;
    ALOKA2(A, c.type.family, 1);
    ALOKA2(A, c.type.family, 2);
    EXPECT_EQ(A.C.MBAND, c.mband);
    EXPECT_EQ(A.G.STIFFG.extent(2), c.mband);
    EXPECT_EQ(A.C.IELEM, 1);

    Chain ch(c.type, c.ntype, c.dofs);
    ch.number_free({1, 2, 3});
    ch.A.C.NBAND = 9;
    ALOKA2(ch.A, c.type.family, 2);
    EXPECT_EQ(ch.A.C.MBAND, c.mband);
  }
}

TEST(BandMatrix, FrontalMarksAndUnknownTypeCodes) {
  Chain ch(test::kMEC2D, 3, 2);
  Analysis& A = ch.A;
  // A negative stored node (frontal destination mark) names the same node.
  A.DB.VBAS5.set(1, A.L.LENFISU + 2, -2);
  // A code the type table does not know keeps the count of the element before.
  A.DB.VBAS5.set(2, A.L.LERLOAD + 2, 99);
  A.C.NBAND = 4;
  ALOKA2(A, Family::Solid2D, 2);
  EXPECT_EQ(A.C.MBAND, 7);

  // Unknown from the first element on: the current count NDOFN holds.
  A.DB.VBAS5.set(1, A.L.LERLOAD + 2, 99);
  A.C.NDOFN = 1;  // first degree of freedom of each node: equations 1, 3, 5
  A.C.NBAND = 0;
  ALOKA2(A, Family::Solid2D, 2);
  EXPECT_EQ(A.C.MBAND, 2);
}

TEST(BandMatrix, NodeOutsideTheStoreStops) {
  Chain ch(test::kMEC2D, 3, 2);
  ch.A.DB.VBAS5.set(2, ch.A.L.LENFISU + 2, 0);  // a missing node inside NNODE
  try {
    ALOKA2(ch.A, Family::Solid2D, 2);
    FAIL();
  } catch (const RunStop& s) {
    EXPECT_NE(s.message.find("VBAS6"), std::string::npos) << s.message;
  }
}

}  // namespace
}  // namespace tavro
