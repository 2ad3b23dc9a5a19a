/*
 * Checks the copying between working arrays and their interval copies, and the transfer of run
 * data into the control area. The TERMEC routines take a mode: 1 brings the copies into the
 * working arrays and 2 saves the working arrays into the copies. Each test fills one side, calls
 * the routine and reads the other side. BEGINS is run once per family on the same RunData, since
 * what it copies or resets depends on the family.
 */
#include "input/interval/interval_copies.h"

#include <gtest/gtest.h>

#include "input/interval/control_copy.h"

namespace tavro {
namespace {

// Working arrays and interval copies of a 3-freedom model with two listed nodes.
struct Copies {
  Analysis A;
  // A negative count is kept in NVFIX as given, but the node lists are sized as empty.
  explicit Copies(int iffix_cols = 2, int nvfix = 2) {
    Control& C = A.C;
    C.NTOTV = 3;
    C.NVFIX = nvfix;
    A.H.FACTD.allocate(kHistoryRows);
    A.H.FACTDM.allocate(kHistoryRows);
    A.B.NOFIX.allocate(std::max(nvfix, 0));
    A.B.NOFIXM.allocate(std::max(nvfix, 0));
    A.G.FIXEM.allocate(3);
    A.B.FIXEMM.allocate(3);
    // The working flags may have more columns than their copy, which has two here. A save must
    // then stop at the second column.
    A.G.IFFIX.allocate(3, iffix_cols);
    A.B.IFFIXM.allocate(3, 2);
    A.G.TDISP.allocate(3, 3);
    A.G.TDISPM.allocate(3, 3);
  }
};

TEST(IntervalCopies, RestoreBringsTheCopiesIntoTheWorkingArrays) {
  Copies c;
  Analysis& A = c.A;
  // The first and last rows are set so that a loop one row short at either end is noticed.
  A.H.FACTDM(1) = 0.5, A.H.FACTDM(kHistoryRows) = 2.5;
  A.C.FACTOM = 1.25;
  // A value unlike FACTOM, so the check fails if the restore skips it.
  A.C.FACTO = 9;
  A.B.NOFIXM(1) = 4, A.B.NOFIXM(2) = 7;
  for (int i = 1; i <= 3; ++i) {
    A.B.FIXEMM(i) = 0.1 * i;
    A.B.IFFIXM(i, 1) = i % 2, A.B.IFFIXM(i, 2) = 1 - i % 2;
    for (int j = 1; j <= 3; ++j) A.G.TDISPM(i, j) = 10 * i + j;
  }
  int mode = 1;
  TERMECV3D(A, mode);
  EXPECT_EQ(mode, 1);
  EXPECT_EQ(A.H.FACTD(1), 0.5);
  EXPECT_EQ(A.H.FACTD(kHistoryRows), 2.5);
  EXPECT_EQ(A.C.FACTO, 1.25);
  EXPECT_EQ(A.B.NOFIX(1), 4);
  EXPECT_EQ(A.B.NOFIX(2), 7);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(A.G.FIXEM(i), 0.1 * i);
    EXPECT_EQ(A.G.IFFIX(i, 1), i % 2);
    EXPECT_EQ(A.G.IFFIX(i, 2), 1 - i % 2);
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(A.G.TDISP(i, j), 10 * i + j);
  }
}

TEST(IntervalCopies, SaveLeavesTheStepTableAndOnlyTwoShellFixityColumns) {
  Copies c(6);
  Analysis& A = c.A;
  A.H.FACTD(3) = 4.0;
  A.C.FACTO = 3.5;
  A.B.NOFIX(2) = 5;
  A.G.FIXEM(3) = -2;
  A.G.IFFIX(2, 2) = 1;
  // Column 6 has no place in the two-column copy, so the save has to leave it alone.
  A.G.IFFIX(2, 6) = 1;
  A.G.TDISP(3, 3) = 0.75;
  int mode = 2;
  TERMEC_SH(A, mode);
  // The step table goes one way only: mode 1 restores it, but mode 2 does not save it.
  EXPECT_EQ(A.H.FACTDM(3), 0.0);
  EXPECT_EQ(A.C.FACTOM, 3.5);
  EXPECT_EQ(A.B.NOFIXM(2), 5);
  EXPECT_EQ(A.B.FIXEMM(3), -2);
  EXPECT_EQ(A.B.IFFIXM(2, 2), 1);
  EXPECT_EQ(A.G.TDISPM(3, 3), 0.75);
}

TEST(IntervalCopies, NoListedNodeStillCopiesThePerFreedomArrays) {
  for (int nvfix : {0, -3}) {
    Copies c(2, nvfix);
    c.A.B.FIXEMM(2) = 8;
    int mode = 1;
    TERMEC_V2D(c.A, mode);
    EXPECT_EQ(c.A.G.FIXEM(2), 8);
  }
}

TEST(ControlCopy, RunDataGoIntoTheControlAreaByFamily) {
  RunData D;
  // Each source entry gets its own number, so a value copied from a neighbouring position shows up
  // at once.
  for (int k = 1; k <= 14; ++k) D.run_record(k) = 100 + k;
  for (int k = 1; k <= 28; ++k) D.ICONT(k) = k;
  D.WORDS(1) = "SHELL", D.WORDS(2) = "START1", D.WORDS(3) = "A TITLE";
  for (int k = 1; k <= 21; ++k) D.FILES(k) = "f" + std::to_string(k);

  struct Case {
    Family f;
    int mdofn, nfase, ifreq, icoup;
    double total1;
  };
  // The first three families set IFREQ to 0, ICOUP to 1 and the total time to zero. The 3D solid
  // takes entries 28 and 19 and keeps its total of 5. NFASE is entry 26 except for the beam, which
  // gets 0.
  const Case cases[] = {
      {Family::Solid2D, 3, 26, 0, 1, 0.0},
      {Family::Shell, 6, 26, 0, 1, 0.0},
      {Family::Beam3D, 6, 0, 0, 1, 0.0},
      {Family::Solid3D, 3, 26, 28, 19, 5.0},  // the 3D main's own copy
  };
  for (const Case& c : cases) {
    Analysis A;
    A.C.TOTAL1 = 5.0;
    A.C.TIMES[static_cast<int>(TimeCat::Input)] = 5.0;
    A.C.TIMES[static_cast<int>(TimeCat::Output)] = 5.0;
    A.C.IUNIF = 1;
    BEGINS(A, c.f, D);
    const Control& C = A.C;
    EXPECT_EQ(C.family, c.f);
    EXPECT_EQ(C.INCR1, 101);
    EXPECT_EQ(C.ILOAD1, 103);
    EXPECT_EQ(C.NCALL, 104);
    EXPECT_EQ(C.NOUTS, 105);
    EXPECT_EQ(C.NOUTC, 106);
    EXPECT_EQ(C.LUSAL, 107);
    EXPECT_EQ(C.LULOG, 108);
    EXPECT_EQ(C.LBASE, 114);
    EXPECT_EQ(C.WORDS(3), "A TITLE");
    // Listed in the order of ICONT, so the k-th field must equal k.
    const int copied[] = {C.IPATH, C.LARGE, C.ISIME, C.KTMOD, C.KSTRM, C.NPOIN, C.NELEM,
                          C.NMATC, C.NMATS, C.NINCM, C.IMASS, C.KSOLV, C.IRENUM, C.ISMOO,
                          C.MCOMP, C.MTRAP, C.MVERT};
    for (int k = 1; k <= 17; ++k) EXPECT_EQ(copied[k - 1], k);
    EXPECT_EQ(C.NKRYLO, 21);
    EXPECT_EQ(C.NITER, 22);
    EXPECT_EQ(C.GMTOL, 23);
    EXPECT_EQ(C.IPRGM, 24);
    EXPECT_EQ(C.MNODE, 25);
    EXPECT_EQ(C.NFASE, c.nfase);
    EXPECT_EQ(C.IFREQ, c.ifreq);
    EXPECT_EQ(C.ICOUP, c.icoup);
    EXPECT_EQ(C.CRA(20), "f20");
    EXPECT_EQ(C.CB, "f21");
    EXPECT_EQ(C.IFIRST, 1);
    EXPECT_EQ(C.IUNIF, 0);
    EXPECT_EQ(C.IFIELD, 1);
    EXPECT_EQ(C.MDOFN, c.mdofn);
    EXPECT_EQ(C.TOTAL1, c.total1);
    // The input time is cleared or kept together with TOTAL1, while the output time keeps its
    // value in each family.
    EXPECT_EQ(C.TIMES[static_cast<int>(TimeCat::Input)], c.total1);
    EXPECT_EQ(C.TIMES[static_cast<int>(TimeCat::Output)], 5.0);
  }
}

}  // namespace
}  // namespace tavro
