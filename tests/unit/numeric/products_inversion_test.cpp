#include "numeric/products_inversion.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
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

void expect_matrix(const Array2<double>& a,
                   std::initializer_list<std::initializer_list<double>> rows, double tol = 0.0) {
  long i = 0;
  for (const auto& r : rows) {
    ++i;
    long j = 0;
    for (double v : r) {
      ++j;
      if (tol == 0.0) {
        EXPECT_EQ(a(i, j), v) << a.name() << "(" << i << "," << j << ")";
      } else {
        EXPECT_NEAR(a(i, j), v, tol) << a.name() << "(" << i << "," << j << ")";
      }
    }
  }
}

TEST(Products, SecondOperandOfPromatEntersTransposed) {
  auto B = rows_matrix("B", {{1, 2}, {3, 4}});
  auto C = rows_matrix("C", {{1, 0}, {1, 1}});
  auto A = square("A", 2);
  PROMAT(A, B, C, 2, 2, 2);
  expect_matrix(A, {{1, 3}, {3, 7}});
  PROMA1(A, B, C, 2, 2, 2);  // plain product: [[1,2],[3,4]] [[1,0],[1,1]]
  expect_matrix(A, {{3, 2}, {7, 4}});
  PROMAD_V3D(A, C, B, 2, 2, 2);
  expect_matrix(A, {{1, 2}, {4, 6}});
}

TEST(Products, RectangularShapesAndEmptySums) {
  // (2x3)(3x1) by hand: [1 2 3; 4 5 6] (1, 0, -1) = (-2, -2).
  auto B = rows_matrix("B", {{1, 2, 3}, {4, 5, 6}});
  auto C = rows_matrix("C", {{1}, {0}, {-1}});
  auto A = rows_matrix("A", {{9}, {9}});
  PROMA1(A, B, C, 2, 1, 3);
  expect_matrix(A, {{-2}, {-2}});

  PROMA1(A, B, C, 2, 1, 0);  // K = 0: zeros over M x N
  expect_matrix(A, {{0}, {0}});
  A(1, 1) = 5;
  PROMA1(A, B, C, 0, 1, 3);  // M = 0: untouched
  EXPECT_EQ(A(1, 1), 5);
}

// A product written over its own factor keeps the entry-by-entry meaning:
// A(i, j) is cleared, then summed term by term from the factor as it
// stands. With B = [1 2; 3 4] and A = C = I, by hand: A(1,1) = 0,
// A(1,2) = 2 A(2,2) = 2, A(2,1) = 0, and A(2,2) first 3 A(1,2) = 6, then
// 6 + 4 A(2,2) = 30, the entry read back after its first term.
TEST(Products, AProductOverItsOwnFactorKeepsTheEntryOrder) {
  auto B = rows_matrix("B", {{1, 2}, {3, 4}});
  auto A = rows_matrix("A", {{1, 0}, {0, 1}});
  PROMA1(A, B, A, 2, 2, 2);
  expect_matrix(A, {{0, 2}, {0, 30}});
}

TEST(Products, TransposedProductAndDotProduct) {
  auto B = rows_matrix("B", {{1, 2}, {3, 4}});
  auto A = square("A", 2);
  PROMATT(A, B, B, 2, 2, 2);  // B^T B
  expect_matrix(A, {{10, 14}, {14, 20}});
  PROMATT_V3D(A, B, rows_matrix("C", {{1, 0}, {0, 1}}), 2, 2, 2);
  expect_matrix(A, {{1, 3}, {2, 4}});

  double s = 7;
  PRODOT(s, vector_of("V1", {1, 2, 3}), vector_of("V2", {4, -5, 6}), 3);
  EXPECT_EQ(s, 12);
  PRODOT_V3D(s, vector_of("V1", {1}), vector_of("V2", {1}), 0);
  EXPECT_EQ(s, 0);
}

TEST(Products, OperandTooSmallForTheSizesStops) {
  auto B = rows_matrix("BMATX", {{1, 2}, {3, 4}});
  auto A = square("A", 3);
  try {
    PROMA1(A, B, B, 3, 3, 3);
    FAIL() << "no stop";
  } catch (const RunStop& s) {
    EXPECT_NE(std::string(s.what()).find("BMATX"), std::string::npos) << s.what();
  }
}

TEST(GaussJordan, WorkedTwoByTwoLeavesIdentityInA) {
  Analysis An;
  auto A = rows_matrix("A", {{4, 7}, {2, 6}});
  auto B = square("B", 2);
  INGAUS_V2D(An, A, B, 2);
  expect_matrix(B, {{0.6, -0.7}, {-0.2, 0.4}}, 1e-15);
  expect_matrix(A, {{1, 0}, {0, 1}}, 1e-15);
}

TEST(GaussJordan, ZeroDiagonalIsNudgedNotReported) {
  Analysis An;
  auto A = rows_matrix("A", {{0, 1}, {1, 0}});
  auto B = square("B", 2);
  INGAUS_V3D(An, A, B, 2);
  expect_matrix(B, {{0, 1}, {1, -1.0e-15}}, 1e-15);

  auto Z = rows_matrix("Z", {{0}});
  auto Zi = square("ZI", 1);
  INGAUS_SH(An, Z, Zi, 1);
  EXPECT_EQ(Zi(1, 1), 9.999999963725062e14);

  auto E = square("E", 1);
  E(1, 1) = 3;
  INGAUS_B3D(An, E, Zi, 0);  // order 0: nothing
  EXPECT_EQ(E(1, 1), 3);
  EXPECT_EQ(Zi(1, 1), 9.999999963725062e14);
}

TEST(GaussJordan, InverseTimesMatrixIsIdentityOnRandomMatrices) {
  std::mt19937 gen(2024);
  Analysis An;
  for (long n = 1; n <= 9; ++n) {
    auto A = test::well_conditioned(gen, n);
    auto keep = A;
    auto B = square("B", n);
    INGAUS_V2D(An, A, B, static_cast<int>(n));
    auto P = square("P", n);
    PROMA1(P, keep, B, static_cast<int>(n), static_cast<int>(n), static_cast<int>(n));
    for (long i = 1; i <= n; ++i)
      for (long j = 1; j <= n; ++j) EXPECT_NEAR(P(i, j), i == j ? 1.0 : 0.0, 1e-13) << n;
  }
}

// A singular matrix ends the run through the member's family stop, with the
// inversion text and the pivot and limit in the listing's error block.
TEST(GaussJordan, SingularMatrixStopsWithTheInversionDiagnostic) {
  for (auto member : {&INGAUS_V2D, &INGAUS_V3D, &INGAUS_SH, &INGAUS_B3D}) {
    TempDir d;
    Analysis An;
    An.U.set_workdir(d.path().string());
    An.U.open(2, d.file("case.mec.sal"));
    auto A = rows_matrix("A", {{1, 2}, {2, 4}});
    auto B = square("B", 2);
    try {
      member(An, A, B, 2);
      FAIL() << "no stop";
    } catch (const RunStop& s) {
      EXPECT_TRUE(s.reported);
      EXPECT_EQ(s.status, 1);
    }
    EXPECT_EQ(An.C.ERRMSG, pad("  >>>> ERROR EN LA RUTINA DE INVERSION DE MATRICES", 64));
    const std::string listing = test::read_file(d.file("case.mec.sal"));
    EXPECT_NE(listing.find(" -->      " +
                           pad("  >>>> ERROR EN LA RUTINA DE INVERSION DE MATRICES", 64) + "\n"),
              std::string::npos)
        << listing;
    // Pivot 0 and the single-precision limit 1.0E-30.
    EXPECT_NE(listing.find("\n" + std::string(13, ' ') + "  0.0000E+00     0.1000E-29\n"),
              std::string::npos)
        << listing;
  }
}

TEST(SmallInverse, ClosedFormsMatchTheAdjugate) {
  Analysis An;
  auto AD = rows_matrix("AD", {{2, 1}, {5, 3}});
  auto AI = square("AINV", 2);
  INVMTX_SH(An, 2, AD, AI);
  expect_matrix(AI, {{3, -1}, {-5, 2}});
  expect_matrix(AD, {{2, 1}, {5, 3}});

  // det = 1, so the inverse is the adjugate, worked by hand.
  auto AD3 = rows_matrix("AD", {{1, 2, 3}, {0, 1, 4}, {5, 6, 0}});
  auto AI3 = square("AINV", 3);
  INVMTX_SH(An, 3, AD3, AI3);
  expect_matrix(AI3, {{-24, 18, 5}, {20, -15, -4}, {-5, 4, 1}});
}

TEST(SmallInverse, OtherOrdersComeBackBitForBit) {
  std::mt19937 gen(7);
  Analysis An;
  for (long n : {1, 4, 6}) {
    auto AD = test::well_conditioned(gen, n);
    const auto keep = AD;
    auto AI = square("AINV", n);
    INVMTX_SH(An, static_cast<int>(n), AD, AI);
    EXPECT_EQ(AD.storage(), keep.storage());
    auto P = square("P", n);
    PROMA1(P, AD, AI, static_cast<int>(n), static_cast<int>(n), static_cast<int>(n));
    for (long i = 1; i <= n; ++i)
      for (long j = 1; j <= n; ++j) EXPECT_NEAR(P(i, j), i == j ? 1.0 : 0.0, 1e-13);
  }
}

// An exactly singular matrix of order 2 or 3 stops instead of leaving the
// previous contents of AINV in use; the shell entry stops as its other
// orders do, through the constitutive block's error file.
TEST(SmallInverse, ZeroDeterminantStopsWithTheInversionDiagnostic) {
  for (int n : {2, 3}) {
    TempDir d;
    Analysis An;
    An.U.set_workdir(d.path().string());
    auto AD = n == 2 ? rows_matrix("AD", {{1, 2}, {2, 4}})
                     : rows_matrix("AD", {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    auto AI = square("AINV", n);
    EXPECT_THROW(INVMTX_SH(An, n, AD, AI), RunStop);
    const std::string err = test::read_file(d.file("ErrMsg.dat"));
    EXPECT_NE(err.find(" -->      " + pad(kInversionError, 64) + "\n" + std::string(13, ' ') +
                       "  0.0000D+00     0.1000D-29\n"),
              std::string::npos)
        << err;
  }
}

// The factorised solve against the Gauss-Jordan inverse on random systems
// of every order it takes, both ways: A x = b and A^T x = b hold to
// round-off and x is the inverse's product.
TEST(SmallFactor, SolvesAgreeWithTheInverse) {
  std::mt19937 gen(49);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  Analysis An;
  for (int n = 1; n <= SmallFactor::kMax; ++n)
    for (int trial = 0; trial < 3; ++trial) {
      auto A = test::well_conditioned(gen, n);
      const auto keep = A;
      SmallFactor f;
      f.factor(An, keep.data(), n, n, inversion_stop_V3D);
      ASSERT_EQ(f.order(), n);
      auto B = square("B", n);
      INGAUS_V3D(An, A, B, n);
      std::array<double, 6> b{};
      for (int i = 0; i < n; ++i) b[i] = u(gen);
      for (bool tr : {false, true}) {
        std::array<double, 6> x = b;
        f.solve(x.data(), tr);
        for (int i = 1; i <= n; ++i) {
          double ax = 0.0, binv = 0.0;
          for (int j = 1; j <= n; ++j) {
            ax += (tr ? keep(j, i) : keep(i, j)) * x[j - 1];
            binv += (tr ? B(j, i) : B(i, j)) * b[j - 1];
          }
          EXPECT_NEAR(ax, b[i - 1], 1e-13) << n << tr << i;
          EXPECT_NEAR(x[i - 1], binv, 1e-13) << n << tr << i;
        }
      }
      // Several right-hand sides at once, held with a leading dimension
      // above the order: A X = B to round-off, each column exactly the
      // one-column solve, the rows beyond the order untouched.
      constexpr long ldb = 7;
      const int ncols = n + 1;
      std::array<double, ldb * 7> X{};
      for (int k = 0; k < ncols; ++k)
        for (int i = 0; i < ldb; ++i) X[i + k * ldb] = i < n ? u(gen) : 99.0 + k;
      const auto Bcols = X;
      f.solve_columns(X.data(), ldb, ncols);
      for (int k = 0; k < ncols; ++k) {
        std::array<double, 6> x{};
        for (int i = 0; i < n; ++i) x[i] = Bcols[i + k * ldb];
        f.solve(x.data());
        for (int i = 1; i <= n; ++i) {
          double ax = 0.0;
          for (int j = 1; j <= n; ++j) ax += keep(i, j) * X[(j - 1) + k * ldb];
          EXPECT_NEAR(ax, Bcols[(i - 1) + k * ldb], 1e-13) << n << k << i;
          EXPECT_EQ(X[(i - 1) + k * ldb], x[i - 1]) << n << k << i;
        }
        for (int i = n; i < ldb; ++i) EXPECT_EQ(X[i + k * ldb], 99.0 + k);
      }
    }
}

// The nudge and the stop of the Gauss-Jordan inversion: a zero diagonal
// entry becomes 1.0E-15 (the solve is that of the nudged matrix, worked by
// hand for [[2, 1], [1, e]] and b = (3, 5): x2 = 7 / (2e - 1), which the
// matrix with its zero would give as -7); a pivot that the elimination
// brings to zero stops with the inversion text, the pivot and the limit.
TEST(SmallFactor, NudgesAndStopsAsTheInversion) {
  Analysis An;
  const auto Z = rows_matrix("Z", {{2, 1}, {1, 0}});
  SmallFactor f;
  f.factor(An, Z.data(), 2, 2, inversion_stop_V3D);
  std::array<double, 2> x{3.0, 5.0};
  f.solve(x.data());
  const double e = static_cast<double>(1.0e-15f);
  EXPECT_NEAR(x[1], 7.0 / (2.0 * e - 1.0), 2e-15);
  EXPECT_GT(std::fabs(x[1] + 7.0), 1e-14);
  EXPECT_NEAR(x[0], (3.0 * e - 5.0) / (2.0 * e - 1.0), 2e-15);

  TempDir d;
  An.U.set_workdir(d.path().string());
  An.U.open(2, d.file("case.mec.sal"));
  const auto S = rows_matrix("S", {{1, 2}, {2, 4}});
  EXPECT_THROW(f.factor(An, S.data(), 2, 2, inversion_stop_V2D), RunStop);
  EXPECT_EQ(An.C.ERRMSG, pad(kInversionError, 64));
  const std::string listing = test::read_file(d.file("case.mec.sal"));
  EXPECT_NE(listing.find("\n" + std::string(13, ' ') + "  0.0000E+00     0.1000E-29\n"),
            std::string::npos)
      << listing;
}

// The identity test of the mapping shortcuts: exact ones and zeros (a
// negative zero is a zero) over the leading block only.
TEST(IdentityMatrix, ExactOnesAndZerosOfTheLeadingBlock) {
  auto M = rows_matrix("M", {{1, -0.0, 7}, {0, 1, 7}, {7, 7, 7}});
  EXPECT_TRUE(identity_matrix(M, 2));
  EXPECT_FALSE(identity_matrix(M, 3));
  M(2, 1) = 1e-300;
  EXPECT_FALSE(identity_matrix(M, 2));
  M(2, 1) = 0.0;
  M(2, 2) = 1.0 + 1e-16 * 3;
  EXPECT_FALSE(identity_matrix(M, 2));
}

// The small matrix-vector product: a hand case over the leading 3 x 3 of a
// 4-row storage, and the words of a plain row loop (sums from 0 in column
// order) for the six- and four-component orders on mixed magnitudes, with
// negative zeros that such a sum turns into zeros.
TEST(SmallMatrixVector, HandCaseAndTheWordsOfTheRowLoop) {
  // Column-major 4 x 3: M = [1 2 3; 4 5 6; 7 8 9] in the first three rows.
  const std::array<double, 12> h{1, 4, 7, -1, 2, 5, 8, -1, 3, 6, 9, -1};
  const std::array<double, 3> x{1, -1, 2};
  std::array<double, 3> y{};
  small_matrix_vector(h.data(), 4, x.data(), y.data(), 3);
  EXPECT_EQ(y, (std::array<double, 3>{1 - 2 + 6, 4 - 5 + 12, 7 - 8 + 18}));

  std::mt19937 gen(7);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  for (int n : {6, 4}) {
    std::array<double, 49> m{};
    std::array<double, 6> v{}, out{}, row{};
    for (int trial = 0; trial < 20; ++trial) {
      for (double& a : m) a = u(gen) * std::pow(10.0, 12 * u(gen));
      for (double& a : v) a = u(gen) * std::pow(10.0, 12 * u(gen));
      if (trial == 0) {
        for (int j = 0; j < n; ++j) m[j * 7] = -0.0;  // row 1 all negative zeros
        v[1] = -0.0;
      }
      small_matrix_vector(m.data(), 7, v.data(), out.data(), n);
      for (int i = 0; i < n; ++i) {
        double s = 0.0;
        for (int j = 0; j < n; ++j) s += m[i + j * 7] * v[j];
        row[i] = s;
      }
      for (int i = 0; i < n; ++i) {
        EXPECT_EQ(out[i], row[i]) << n << " " << trial << " " << i;
        EXPECT_EQ(std::signbit(out[i]), std::signbit(row[i]));
      }
      if (trial == 0) {
        EXPECT_FALSE(std::signbit(out[0]));
      }
    }
  }
}

}  // namespace
}  // namespace tavro
