#include "numeric/block_helpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <random>

#include "core/fixed.h"
#include "numeric_test_util.h"
#include "test_support.h"

namespace tavro {
namespace {

using test::rows_matrix;
using test::square;
using test::TempDir;
using test::vector_of;

TEST(Compon, SymmetricStorageIsTheUpperTriangleRowByRow) {
  Array1<double> V("VECT");
  V.allocate(21);
  for (int i = 1; i <= 21; ++i) V(i) = i;
  auto D = square("DMAT", 6);
  COMPON(V, D, 21, 0, 1, 6);
  EXPECT_EQ(D(1, 6), 6);
  EXPECT_EQ(D(6, 1), 6);
  EXPECT_EQ(D(2, 2), 7);
  EXPECT_EQ(D(3, 5), 14);  // row 3 holds places 12..15
  EXPECT_EQ(D(5, 3), 14);
  EXPECT_EQ(D(6, 6), 21);

  D(6, 1) = -99;  // the lower triangle is not read back
  Array1<double> W("VECT");
  W.allocate(21);
  COMPON(W, D, 21, 0, 2, 6);
  EXPECT_EQ(W.storage(), V.storage());
}

TEST(Compon, FullStorageKeepsRowsAndColumnsApart) {
  auto D = rows_matrix("DMAT", {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
  Array1<double> V("VECT");
  V.allocate(9);
  COMPON(V, D, 9, 1, 2, 3);
  EXPECT_EQ(V.storage(), (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9}));

  auto E = square("DMAT", 3);
  COMPON(V, E, 9, 1, 1, 3);
  EXPECT_EQ(E.storage(), D.storage());

  // Unknown mode and empty order move nothing.
  V.fill(0);
  COMPON(V, D, 9, 1, 3, 3);
  COMPON(V, D, 9, 1, 2, 0);
  EXPECT_EQ(V.storage(), std::vector<double>(9, 0.0));
}

TEST(Compon, VectorShorterThanTheMatrixStops) {
  Array1<double> V("VECT");
  V.allocate(21);
  auto D = square("DMAT", 6);
  EXPECT_THROW(COMPON(V, D, 20, 0, 2, 6), RunStop);  // NVECT bounds VECT
}

TEST(Provec, ModesOneAndTwo) {
  auto M = rows_matrix("EMATR", {{1, 2}, {3, 4}});
  struct Case {
    std::initializer_list<double> v;
    int mode;
    std::vector<double> expect;
  };
  const Case cases[] = {
      {{1, 1}, 2, {3, 7}}, {{1, 1}, 1, {3, 7}}, {{1, 0}, 2, {3, 0}},
      {{1, 0}, 1, {1, 3}}, {{5, 6}, 9, {0, 0}},
  };
  for (const Case& c : cases) {
    auto v = vector_of("EVECT", c.v);
    auto before = v;
    auto r = vector_of("RVECT", {-1, -1});
    PROVEC1(v, M, r, c.mode, 2);
    EXPECT_EQ(r.storage(), c.expect) << "PROVEC1 mode " << c.mode;
    EXPECT_EQ(v.storage(), before.storage());
    PROVEC(M, v, c.mode, 2);
    EXPECT_EQ(v.storage(), c.expect) << "PROVEC mode " << c.mode;
  }
}

// Order 6, the material code's, on the leading block of a larger matrix:
// each entry is summed from +0.0 in column order. Row 1 holds terms whose
// sum depends on that order (1e16 + 1 rounds back to 1e16, so in order the
// row gives 2 where the exact sum is 3); row 2 only products -0.0, which
// from +0.0 give +0.0; rows 3..6 of column j hold i + j.
TEST(Provec, OrderSixSumsEachEntryInColumnOrderFromZero) {
  Array2<double> M("EMATR");
  M.allocate(8, 8);
  for (int i = 1; i <= 8; ++i)
    for (int j = 1; j <= 8; ++j) M(i, j) = i + j;
  const double row1[6] = {1e16, 1.0, -1e16, 1.0, 1.0, 0.5};
  for (int j = 1; j <= 6; ++j) M(1, j) = row1[j - 1], M(2, j) = -0.0;
  const CMat view(M.data(), 8, 6, "EMATR");
  auto e = vector_of("EVECT", {1, 1, 1, 1, 1, 0});  // every column but the last
  auto r = vector_of("RVECT", {-1, -1, -1, -1, -1, -1});
  PROVEC1(e, view, r, 1, 6);
  EXPECT_EQ(r(1), 2.0);
  EXPECT_EQ(std::bit_cast<std::uint64_t>(r(2)), 0u);  // +0.0
  for (int i = 3; i <= 6; ++i) EXPECT_EQ(r(i), 5.0 * i + 15.0) << i;  // sum over j = 1..5 of i + j
  // Mode 2: e(i) times row i's sum, formed as the sum of e(i) M(i, j).
  auto e2 = vector_of("EVECT", {1, 1, 2, -1, 0.5, -0.0});
  PROVEC1(e2, view, r, 2, 6);
  EXPECT_EQ(r(1), 2.5);  // 1e16 + 1 -> 1e16, - 1e16 -> 0, then 1 + 1 + 0.5
  EXPECT_EQ(std::bit_cast<std::uint64_t>(r(2)), 0u);
  EXPECT_EQ(r(3), 2.0 * (6 * 3 + 21));
  EXPECT_EQ(r(4), -(6 * 4 + 21.0));
  EXPECT_EQ(r(5), 0.5 * (6 * 5 + 21));
  EXPECT_EQ(std::bit_cast<std::uint64_t>(r(6)), 0u);  // -0.0 times positive terms, from +0.0
}

TEST(BlockInverse, IdentityAndLargerOrders) {
  Analysis An;
  auto I3 = rows_matrix("AD", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
  auto R3 = square("AINV", 3);
  INVMTX(An, 3, I3, R3);
  EXPECT_EQ(R3.storage(), I3.storage());

  std::mt19937 gen(11);
  auto AD = test::well_conditioned(gen, 6);
  const auto keep = AD;
  auto AI = square("AINV", 6);
  INVMTX(An, 6, AD, AI);
  EXPECT_EQ(AD.storage(), keep.storage());
  // The same elimination as INGAUS on a copy.
  auto copy = keep;
  auto B = square("B", 6);
  INGAUS(An, copy, B, 6);
  EXPECT_EQ(B.storage(), AI.storage());
}

// The block's stop writes only "ErrMsg.dat": eleven lines, the message in a
// field of 70 and the two numbers in D form.
TEST(BlockInverse, VanishingPivotWritesTheErrorFile) {
  TempDir d;
  Analysis An;
  An.U.set_workdir(d.path().string());
  An.U.open(2, d.file("case.mec.sal"));
  auto A = rows_matrix("A", {{1, 1}, {1, 1}});
  auto B = square("B", 2);
  EXPECT_THROW(INGAUS(An, A, B, 2), RunStop);
  const std::string stars = "     " + fx::rep("* ", 34);
  const std::string expect = "\n\n" + stars + "\n\n" + std::string(25, ' ') +
                             "AN ERROR HAS BEEN DETECTED :\n\n\n\n" + stars + "\n -->      " +
                             pad("  >>>> ERROR EN LA RUTINA DE INVERSION DE MATRICES", 64) + "\n" +
                             std::string(10, ' ') + "     0.0000D+00     0.1000D-29\n";
  EXPECT_EQ(test::read_file(d.file("ErrMsg.dat")), expect);
  An.U.flush_all();
  EXPECT_EQ(test::read_file(d.file("case.mec.sal")), "");
}

// The stop names the point and material the block has in process, for the
// listing line above the block and the console line the run writes.
TEST(BlockStop, NamesThePointAndMaterialInProcess) {
  TempDir d;
  Analysis An;
  An.U.set_workdir(d.path().string());
  try {
    ENDSERROR(An, " >>> BEFORE ANY POINT", 0.0, 0.0);
  } catch (const RunStop& s) {
    EXPECT_EQ(s.detail, "");
  }
  An.GB.IELEM = 7;
  An.GB.IGAUS = 2;
  An.GB.LAW = 3;
  try {
    ENDSERROR(An, " >>> AT A POINT", 1.0, 2.0);
    ADD_FAILURE() << "no stop";
  } catch (const RunStop& s) {
    EXPECT_FALSE(s.reported);
    EXPECT_EQ(s.detail, "ELEMENTO 7, PUNTO 2, MATERIAL 3");
  }
}

TEST(BlockStop, LaterErrorReplacesTheFileAndNumbersAreRightAligned) {
  TempDir d;
  Analysis An;
  An.U.set_workdir(d.path().string());
  EXPECT_THROW(
      ENDSERROR(An, pad("FIRST, A LONGER MESSAGE THAT FILLS MORE OF THE LINE", 64), 150.0, -0.5),
      RunStop);
  std::string err = test::read_file(d.file("ErrMsg.dat"));
  EXPECT_NE(err.find("\n" + std::string(10, ' ') + "     0.1500D+03    -0.5000D+00\n"),
            std::string::npos)
      << err;
  try {
    ENDSERROR(An, " >>> ERROR at VISCOK!! not for Static Cases", 0.0, 0.0);
  } catch (const RunStop& s) {
    // Left to the run's handler, which writes the same text and numbers in
    // the listing's error block.
    EXPECT_FALSE(s.reported);
    EXPECT_EQ(s.status, 1);
    EXPECT_EQ(s.message, pad(" >>> ERROR at VISCOK!! not for Static Cases", 64));
    EXPECT_EQ(s.value1, 0.0);
    EXPECT_EQ(s.value2, 0.0);
  }
  err = test::read_file(d.file("ErrMsg.dat"));
  EXPECT_EQ(err.find("FIRST"), std::string::npos);
  const std::string line10 = " -->" + std::string(6, ' ') +
                             " >>> ERROR at VISCOK!! not for Static Cases" + std::string(21, ' ');
  EXPECT_NE(err.find("\n" + line10 + "\n" + std::string(15, ' ') + "0.0000D+00" +
                     std::string(5, ' ') + "0.0000D+00\n"),
            std::string::npos)
      << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 11);
}

}  // namespace
}  // namespace tavro
