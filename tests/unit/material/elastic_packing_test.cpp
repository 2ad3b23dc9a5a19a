/*
 * Checks how plane stiffness matrices move between column-stored arrays and packed row-by-row
 * vectors, and how such matrices are inverted. The packing tests number each entry by its row and
 * column, so a misplaced word shows which entry it came from. The inversion tests run on an
 * analysis set to the 2D solid family, and also look at the input afterwards and at the listing of
 * a stopped run.
 */
#include "material/elastic/packing_2d.h"

#include <array>

#include "elastic_fixture.h"

namespace tavro::test {
namespace {

// A 4 x 4 matrix by columns with entry (i, j) = 10 i + j.
std::array<double, 16> numbered() {
  std::array<double, 16> m{};
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 4; ++j) m[(j - 1) * 4 + i - 1] = 10.0 * i + j;
  return m;
}

TEST(Compon2D, PackAndUnpackBothForms) {
  std::array<double, 16> m = numbered(), back{};
  std::array<double, 16> full{};
  // The fourth argument picks the form, 1 for the full matrix and 0 for the upper triangle; the
  // last picks the direction, 2 to pack and 1 to unpack.
  COMPON_V2D(4, full, m, 1, 2);
  EXPECT_EQ(full[1], 12.0);  // row by row: (1,2) second
  EXPECT_EQ(full[4], 21.0);
  std::array<double, 10> upper{};
  COMPON_V2D(4, upper, m, 0, 2);
  const double want[10] = {11, 12, 13, 14, 22, 23, 24, 33, 34, 44};
  for (int k = 0; k < 10; ++k) EXPECT_EQ(upper[k], want[k]);
  // Unpacking the upper triangle mirrors it.
  COMPON_V2D(4, upper, back, 0, 1);
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 4; ++j)
      EXPECT_EQ(back[(j - 1) * 4 + i - 1], 10.0 * std::min(i, j) + std::max(i, j));
  COMPON_V2D(4, full, back, 1, 1);
  EXPECT_EQ(back, m);
}

TEST(Compon2D, IdentityFullFormAndOtherKinds) {
  std::array<double, 16> id{}, v{};
  for (int i = 0; i < 4; ++i) id[i * 5] = 1.0;
  COMPON_V2D(4, v, id, 1, 2);
  for (int k = 1; k <= 16; ++k) EXPECT_EQ(v[k - 1], (k == 1 || k == 6 || k == 11 || k == 16) ? 1.0 : 0.0);
  std::array<double, 16> m = numbered(), w{};
  w.fill(5.0);
  // Direction 3 is neither pack nor unpack, so the 5.0 fill and the matrix must both survive.
  COMPON_V2D(4, w, m, 1, 3);
  EXPECT_EQ(m, numbered());
  for (double x : w) EXPECT_EQ(x, 5.0);
}

TEST(Compon2D, LowerOrderUsesTheCornerOfTheArray) {
  std::array<double, 16> m = numbered();
  std::array<double, 6> upper{};
  // Columns stay 4 apart although the order is 3: entry (1,2) is m[4] = 12, while a spacing of 3
  // would fetch m[3] = 41.
  COMPON_V2D(3, upper, m, 0, 2);
  const double want[6] = {11, 12, 13, 22, 23, 33};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(upper[k], want[k]);
}

TEST(Compon2D, OrderAboveFourOrShortVectorStops) {
  std::array<double, 16> m{}, v{};
  EXPECT_THROW(COMPON_V2D(5, v, m, 1, 2), RunStop);
  // The upper triangle of order 4 needs 4 + 3 + 2 + 1 = 10 words, one more than this.
  std::array<double, 9> shortv{};
  EXPECT_THROW(COMPON_V2D(4, shortv, m, 0, 2), RunStop);
}

class Invert2D : public ElasticTest {
 protected:
  Invert2D() { A.C.family = Family::Solid2D; }
};

TEST_F(Invert2D, DiagonalInverseKeepsTheInput) {
  std::array<double, 16> a{}, ainv{}, work{};
  const double d[4] = {2, 4, 5, 8};
  for (int i = 0; i < 4; ++i) a[i * 5] = d[i];
  const auto original = a;
  INVERT_V2D(A, 4, a, ainv, work);
  EXPECT_EQ(a, original);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_EQ(ainv[j * 4 + i], i == j ? 1.0 / d[i] : 0.0);
}

TEST_F(Invert2D, GeneralMatrixAndZeroDiagonalGuard) {
  // [[4, 7], [2, 6]] by columns; inverse [[0.6, -0.7], [-0.2, 0.4]].
  std::array<double, 4> a{4, 2, 7, 6}, ainv{}, work{};
  INVERT_V2D(A, 2, a, ainv, work);
  const double want[4] = {0.6, -0.2, -0.7, 0.4};
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(ainv[k], want[k], 1e-15);
  // A zero diagonal entry is taken as 1.0E-15: diag(0, 2) inverts to diag(1/1.0E-15, 0.5).
  std::array<double, 4> z{0, 0, 0, 2};
  INVERT_V2D(A, 2, z, ainv, work);
  // The guard value is a single-precision literal, so the expected quotient is built from the same
  // literal rather than from a double 1.0e-15.
  EXPECT_DOUBLE_EQ(ainv[0], 1.0 / sp(1.0e-15f));
  EXPECT_EQ(ainv[3], 0.5);
  EXPECT_EQ(z[0], 0.0);  // restored
}

TEST_F(Invert2D, VanishingPivotStopsThroughTheFamilyRoutine) {
  std::array<double, 4> a{1, 2, 2, 4}, ainv{}, work{};
  // No diagonal entry is zero at the start, but eliminating the first column leaves 4 - 2 * 2 / 1
  // = 0 as the second pivot.
  const std::string text = stop_listing([&] { INVERT_V2D(A, 2, a, ainv, work); });
  EXPECT_NE(text.find("  >>>> ERROR EN LA RUTINA DE INVERSION DE MATRICES"), std::string::npos)
      << text;
  EXPECT_NE(text.find("0.0000E+00"), std::string::npos) << text;
}

}  // namespace
}  // namespace tavro::test
