#include "material/elastic/anisotropy_mapping.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/fpmode.h"
#include "elastic_fixture.h"
#include "material/laws/elastic_tangent.h"

namespace tavro::test {
namespace {

// A non-symmetric N x N matrix by columns, entry (i, j) = i + 10 j / 7.
template <int N>
std::array<double, N * N> sample() {
  std::array<double, N * N> m{};
  for (int i = 1; i <= N; ++i)
    for (int j = 1; j <= N; ++j) m[(j - 1) * N + i - 1] = i + 10.0 * j / 7.0;
  return m;
}
template <int N>
std::array<double, N * N> diagonal(const double* d) {
  std::array<double, N * N> m{};
  for (int i = 0; i < N; ++i) m[i * (N + 1)] = d[i];
  return m;
}
// The array seen as an N x N matrix.
template <int N>
CMat M(const std::array<double, N * N>& a) {
  return CMat(a, N, N);
}

// Diagonal maps scale rows and columns: every order from 1 to 6 (the
// unrolled orders 4 and 6 and the others) gives P(i, j) = a_i D(i, j) b_j
// exactly, each entry being one product of products plus zeros.
template <int N>
void check_diagonal_maps() {
  const auto D = sample<N>();
  const double a[6] = {2.0, 0.5, -1.25, 3.0, 0.75, -4.0}, b[6] = {1.5, -0.25, 8.0, 0.125, -2.0, 5.0};
  const auto S = diagonal<N>(a), E = diagonal<N>(b);
  std::array<double, 36> dmatp{};
  ANISOT(N, M<N>(D), M<N>(E), M<N>(E), M<N>(S), M<N>(S), dmatp);
  for (int i = 1; i <= N; ++i)
    for (int j = 1; j <= N; ++j)
      EXPECT_EQ(dmatp[(i - 1) * N + j - 1], a[i - 1] * D[(j - 1) * N + i - 1] * b[j - 1])
          << "order " << N << " entry " << i << "," << j;
}

TEST(Anisot, DiagonalMapsScaleRowsAndColumnsAtEveryOrder) {
  check_diagonal_maps<1>();
  check_diagonal_maps<2>();
  check_diagonal_maps<3>();
  check_diagonal_maps<4>();
  check_diagonal_maps<5>();
  check_diagonal_maps<6>();
}

TEST(Anisot, IdentityMappingReturnsTheMatrixRowByRow) {
  const auto D = sample<6>();
  const double ones[6] = {1, 1, 1, 1, 1, 1};
  const auto I = diagonal<6>(ones);
  std::array<double, 36> dmatp{};
  ANISOT(6, M<6>(D), M<6>(I), M<6>(I), M<6>(I), M<6>(I), dmatp);
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) EXPECT_EQ(dmatp[(i - 1) * 6 + j - 1], D[(j - 1) * 6 + i - 1]);
}

// Identity mappings give what the triple product gives: each entry 0.0 +
// D(i, j), so a -0.0 of the matrix comes back as +0.0.
TEST(Anisot, IdentityMappingTurnsNegativeZerosPositiveAsTheProductDoes) {
  auto D = sample<6>();
  D[1] = -0.0;
  D[7 * 5] = -0.0;
  const double ones[6] = {1, 1, 1, 1, 1, 1};
  const auto I = diagonal<6>(ones);
  std::array<double, 36> dmatp{};
  ANISOT(6, M<6>(D), M<6>(I), M<6>(I), M<6>(I), M<6>(I), dmatp);
  EXPECT_EQ(dmatp[6], 0.0);  // entry (2, 1), row by row
  EXPECT_FALSE(std::signbit(dmatp[6]));
  EXPECT_FALSE(std::signbit(dmatp[35]));
  // The same through a diagonal map that only looks like the identity.
  const double near[6] = {1, 1, 1, 1, 1, std::nextafter(1.0, 2.0)};
  const auto N = diagonal<6>(near);
  ANISOT(6, M<6>(D), M<6>(N), M<6>(N), M<6>(I), M<6>(I), dmatp);
  EXPECT_FALSE(std::signbit(dmatp[6]));
  EXPECT_EQ(dmatp[35], 0.0);
}

TEST(Anisot, DiagonalTensorsScaleRowsAndColumns) {
  const auto D = sample<6>();
  const double a[6] = {2, 3, 0.5, 4, 1.5, 5}, e[6] = {0.25, 2, 3, 1, 6, 0.5};
  std::array<double, 36> dmatp{}, junk{};
  junk.fill(99.0);  // AEMXI and ASMT are not read
  const auto De = diagonal<6>(e), Da = diagonal<6>(a);
  ANISOT(6, M<6>(D), M<6>(De), M<6>(junk), M<6>(junk), M<6>(Da), dmatp);
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j)
      EXPECT_DOUBLE_EQ(dmatp[(i - 1) * 6 + j - 1], a[i - 1] * D[(j - 1) * 6 + i - 1] * e[j - 1]);
}

TEST(Anisot, GeneralTensorsGiveTheTripleProduct) {
  const auto D = sample<4>();
  std::array<double, 16> S{}, E{};
  for (int k = 0; k < 16; ++k) {
    S[k] = 0.1 * k - 0.5;
    E[k] = 1.0 / (k + 1.0);
  }
  std::array<double, 16> dmatp{};
  ANISOT(4, M<4>(D), M<4>(E), M<4>(E), M<4>(S), M<4>(S), dmatp);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      double want = 0.0;
      for (int g = 0; g < 4; ++g)
        for (int k = 0; k < 4; ++k) want += S[g * 4 + i] * D[k * 4 + g] * E[j * 4 + k];
      EXPECT_NEAR(dmatp[i * 4 + j], want, 1e-13);
    }
}

TEST(Anisot2D, CopiesTheLeadingBlockOfTheElementType) {
  const auto D = sample<4>();
  const double a[4] = {2, 3, 0.5, 4}, e[4] = {0.25, 2, 3, 1};
  std::array<double, 16> dmatp{};
  dmatp.fill(-1.0);
  const auto De = diagonal<4>(e), Da = diagonal<4>(a);
  ANISOT_V2D(3, M<4>(D), M<4>(De), M<4>(D), M<4>(D), M<4>(Da), dmatp);
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j)
      EXPECT_DOUBLE_EQ(dmatp[(i - 1) * 3 + j - 1], a[i - 1] * D[(j - 1) * 4 + i - 1] * e[j - 1]);
  for (int k = 9; k < 16; ++k) EXPECT_EQ(dmatp[k], -1.0);
  ANISOT_V2D(4, M<4>(D), M<4>(De), M<4>(D), M<4>(D), M<4>(Da), dmatp);
  EXPECT_DOUBLE_EQ(dmatp[15], a[3] * D[15] * e[3]);
}

}  // namespace
}  // namespace tavro::test

namespace tavro::test {
namespace {

// The elastic tangent: small strain maps only; under finite strain the
// tangent flag drops and, by the stress and tangent options, DMATX is pulled
// back with F^-1 on each index. With F = diag(2, 1, 1) the pull-back divides
// an entry by 2 for every index 1 among its four tensor indices.
class ElasticTangent : public ElasticTest {
 protected:
  // Lame matrix (lambda 0.4, mu 0.4) of order n, by columns.
  template <int N>
  SmallMatrix<N> lame() {
    SmallMatrix<N> D;
    for (int i = 1; i <= N; ++i)
      for (int j = 1; j <= N; ++j) {
        const bool normal_i = i != 3 && i != 5 && i != 6, normal_j = j != 3 && j != 5 && j != 6;
        if (normal_i && normal_j) D(i, j) = i == j ? 1.2 : 0.4;
      }
    for (int i : {3, 5, 6})
      if (i <= N) D(i, i) = 0.4;
    return D;
  }
  // Number of indices 1 in the tensor pairs of Voigt components i and j.
  static int ones(int i, int j) {
    static constexpr int count[7] = {0, 2, 0, 1, 0, 1, 0};  // 11, 22, 12, 33, 13, 23
    return count[i] + count[j];
  }
  Matrix3 stretch() {
    Matrix3 F = Matrix3::identity();
    F(1, 1) = 2.0;
    return F;
  }
};

TEST_F(ElasticTangent, GeneralBlockFollowsTheFiniteStrainOptions) {
  struct Case {
    int LARGE, KSTRM, KTMOD;
    bool pulled, flag_cleared;
  };
  const Case cases[] = {
      {0, 2, 2, false, false},  // small strain: map only
      {1, 1, 2, false, true},   {1, 1, 1, false, true},  {1, 3, 1, false, true},
      {1, 3, 2, true, true},    {1, 2, 1, true, true},   {1, 2, 2, true, true},
  };
  const Matrix6 I = Matrix6::identity();
  for (const Case& c : cases) {
    GeneralBlock& B = A.GB;
    B.LARGE = c.LARGE;
    B.KSTRM = c.KSTRM;
    B.KTMOD = c.KTMOD;
    B.NTENS = 6;
    Matrix6 D = lame<6>();
    std::array<double, 36> dmatp{};
    double flag = 1.0;
    ELRIGI(A, D.view(), stretch().view(), I.view(), I.view(), I.view(), I.view(), dmatp, flag);
    EXPECT_EQ(flag, c.flag_cleared ? 0.0 : 1.0);
    const Matrix6 L = lame<6>();
    for (int i = 1; i <= 6; ++i)
      for (int j = 1; j <= 6; ++j) {
        const double want = c.pulled ? L(i, j) / std::pow(2.0, ones(i, j)) : L(i, j);
        EXPECT_NEAR(D(i, j), want, 1e-15) << i << j;
        EXPECT_NEAR(dmatp[(i - 1) * 6 + j - 1], want, 1e-15) << i << j;
      }
  }
}

TEST_F(ElasticTangent, MappingAppliesAfterThePullBack) {
  GeneralBlock& B = A.GB;
  B.LARGE = 1;
  B.KSTRM = 2;
  B.NTENS = 6;
  Matrix6 D = lame<6>(), ASMTI, AEMX;
  for (int i = 1; i <= 6; ++i) {
    ASMTI(i, i) = i;
    AEMX(i, i) = 1.0 / (i + 1.0);
  }
  std::array<double, 36> dmatp{};
  double flag = 1.0;
  ELRIGI(A, D.view(), stretch().view(), AEMX.view(), AEMX.view(), ASMTI.view(), ASMTI.view(),
         dmatp, flag);
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j)
      EXPECT_NEAR(dmatp[(i - 1) * 6 + j - 1], i * D(i, j) / (j + 1.0), 1e-15);
}

// Small strain with the mappings handed as views of the shared identity
// storage, with identities held elsewhere, and with DMATP the storage of
// DMATX itself: all give ANISOT's product to the bit (a -0.0 entry of DMATX
// comes out +0.0), and so does a DMATX with an infinite or a NaN entry,
// whose NaN the product spreads over its row and column.
TEST_F(ElasticTangent, SharedIdentityViewsGiveTheProductsBits) {
  GeneralBlock& B = A.GB;
  B.LARGE = 0;
  B.NTENS = 6;
  const Matrix6 I = Matrix6::identity();
  const auto bits = [](double x) { return std::bit_cast<std::uint64_t>(x); };
  EXPECT_TRUE(is_reference_identity(reference_identity("AEMX"), 6));
  EXPECT_FALSE(is_reference_identity(I.view(), 6));
  for (int odd : {0, 1, 2}) {
    const bool infinite = odd != 0;
    Matrix6 D = lame<6>();
    D(2, 5) = -0.0;
    if (odd == 1) D(4, 1) = std::numeric_limits<double>::infinity();
    if (odd == 2) D(3, 6) = std::numeric_limits<double>::quiet_NaN();
    TrapsMasked masked;  // the product of the infinite entry
    std::array<double, 36> want{};
    ANISOT(6, D.view(), I.view(), I.view(), I.view(), I.view(), Vec(want.data(), 36, "W"));
    for (int road = 0; road < 3; ++road) {
      Matrix6 d = D;
      std::array<double, 36> dmatp{};
      double flag = 1.0;
      const CMat id = reference_identity("ASMTI");
      if (road == 0) ELRIGI(A, d.view(), stretch().view(), id, id, id, id, dmatp, flag);
      if (road == 1) ELRIGI(A, d.view(), stretch().view(), I.view(), I.view(), I.view(), I.view(), dmatp, flag);
      if (road == 2) ELRIGI(A, d.view(), stretch().view(), id, id, id, id, Vec(d.a.data(), 36, "DMATP"), flag);
      const double* got = road == 2 ? d.a.data() : dmatp.data();
      for (int k = 0; k < 36; ++k) EXPECT_EQ(bits(got[k]), bits(want[k])) << road << " " << k << " " << infinite;
      EXPECT_EQ(flag, 1.0);
    }
  }
  EXPECT_EQ(bits(0.0), bits([&] {
              Matrix6 D = lame<6>();
              D(2, 5) = -0.0;
              std::array<double, 36> dmatp{};
              double flag = 1.0;
              const CMat id = reference_identity("AEMX");
              ELRIGI(A, D.view(), stretch().view(), id, id, id, id, dmatp, flag);
              return dmatp[(2 - 1) * 6 + 5 - 1];
            }()));
}

TEST_F(ElasticTangent, PlaneFormUsesTheFamilyOptionsAndTheElementComponents) {
  A.C.family = Family::Solid2D;
  A.C.NSTRE = 4;
  A.C.LARGE = 1;
  A.C.KSTRM = 2;
  A.C.KTMOD = 2;
  const Matrix4 I = Matrix4::identity();
  Matrix4 D = lame<4>();
  std::array<double, 16> dmatp{};
  double flag = 1.0;
  ELRIGI_V2D(A, D.view(), dmatp, I.view(), I.view(), I.view(), I.view(), flag, stretch().view());
  EXPECT_EQ(flag, 0.0);
  const Matrix4 L = lame<4>();
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 4; ++j)
      EXPECT_NEAR(dmatp[(i - 1) * 4 + j - 1], L(i, j) / std::pow(2.0, ones(i, j)), 1e-15);
  // Small strain, plane stress: the flag stays and only the 3 x 3 block is written.
  A.C.LARGE = 0;
  A.C.NSTRE = 3;
  dmatp.fill(-1.0);
  flag = 1.0;
  D = L;
  ELRIGI_V2D(A, D.view(), dmatp, I.view(), I.view(), I.view(), I.view(), flag, stretch().view());
  EXPECT_EQ(flag, 1.0);
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(dmatp[(i - 1) * 3 + j - 1], L(i, j));
  for (int k = 9; k < 16; ++k) EXPECT_EQ(dmatp[k], -1.0);
}

}  // namespace
}  // namespace tavro::test
