/*
 * Checks small matrix-vector products whose last two arguments are a mode and an order. Mode 1
 * gives the product, mode 2 multiplies each entry by its row sum, and mode 3 gives zeros. Matrices
 * are stored by columns; the PROVEC calls overwrite their vector, while PROVEC1_V3D fills a
 * separate one.
 */
#include "residual/products.h"

#include <gtest/gtest.h>

#include <array>

namespace tavro {
namespace {

// A 4 x 4 array by columns: (i, j) = 10 i + j, symmetric part added.
std::array<double, 16> full4() {
  std::array<double, 16> m{};
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 4; ++j) m[(j - 1) * 4 + i - 1] = 1.0 + i * j + (i == j ? 3.0 : 0.0);
  return m;
}

TEST(Products, MatrixTimesVectorInPlaceOnTheLeadingBlock) {
  const auto m = full4();
  std::array<double, 4> v{1.0, -2.0, 0.5, 9.0};
  PROVEC_V2D(CMat(m, 4, 4), Vec(v), 1, 3);
  // Rows 1..3 of the leading 3 x 3 block; entry 4 untouched.
  for (int i = 1; i <= 3; ++i) {
    double want = 0;
    // A copy of the input, since v already holds the result; row 1 gives 5*1 - 3*2 + 4*0.5 = 1.
    const double x[3] = {1.0, -2.0, 0.5};
    for (int j = 1; j <= 3; ++j) want += m[(j - 1) * 4 + i - 1] * x[j - 1];
    EXPECT_DOUBLE_EQ(v[i - 1], want) << i;
  }
  EXPECT_EQ(v[3], 9.0);
}

TEST(Products, RowSumModeEqualsTheProductOnlyForDiagonalMatrices) {
  std::array<double, 9> diag{2, 0, 0, 0, -3, 0, 0, 0, 5};
  std::array<double, 3> a{1, 2, 3}, b{1, 2, 3};
  PROVEC_V3D(CMat(diag, 3, 3), Vec(a), 1, 3);
  PROVEC_SH(CMat(diag, 3, 3), Vec(b), 2, 3);
  EXPECT_EQ(a, b);
  std::array<double, 9> sym{2, 1, 0, 1, 2, 1, 0, 1, 2};
  std::array<double, 3> c{1, 2, 3}, d{1, 2, 3};
  PROVEC_B3D(CMat(sym, 3, 3), Vec(c), 1, 3);
  PROVEC_B3D(CMat(sym, 3, 3), Vec(d), 2, 3);
  // Row 1 is 2*1 + 1*2 = 4, against 1*(2 + 1) = 3 by row sum.
  EXPECT_EQ(c, (std::array<double, 3>{4, 8, 8}));
  EXPECT_EQ(d, (std::array<double, 3>{3, 8, 9}));  // each entry times its row sum
}

TEST(Products, OtherModeZeroesAndNoOrderChangesNothing) {
  const auto m = full4();
  std::array<double, 4> v{1, 2, 3, 4}, w{1, 2, 3, 4};
  PROVEC_V2D(CMat(m, 4, 4), Vec(v), 3, 4);
  EXPECT_EQ(v, (std::array<double, 4>{0, 0, 0, 0}));
  PROVEC_V2D(CMat(m, 4, 4), Vec(w), 1, 0);
  EXPECT_EQ(w, (std::array<double, 4>{1, 2, 3, 4}));
}

TEST(Products, SeparateResultLeavesTheVector) {
  // The 7s expose a result added to r instead of replacing it: row 1 must be 2 - 1 = 1, not 8.
  std::array<double, 4> sym{2, 1, 1, 3}, e{1, -1}, r{7, 7};
  PROVEC1_V3D(CVec(e.data(), 2, "EVECT"), CMat(sym, 2, 2), Vec(r.data(), 2, "RVECT"), 1, 2);
  EXPECT_EQ(r[0], 1.0);
  EXPECT_EQ(r[1], -2.0);
  EXPECT_EQ(e[0], 1.0);
  EXPECT_EQ(e[1], -1.0);
}

}  // namespace
}  // namespace tavro
