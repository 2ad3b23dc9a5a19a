#include "material/elastic/anisotropy_mapping.h"

#include <array>

#include "elastic_fixture.h"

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

TEST(Anisot, IdentityMappingReturnsTheMatrixRowByRow) {
  const auto D = sample<6>();
  const double ones[6] = {1, 1, 1, 1, 1, 1};
  const auto I = diagonal<6>(ones);
  std::array<double, 36> dmatp{};
  ANISOT(6, D, I, I, I, I, dmatp);
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) EXPECT_EQ(dmatp[(i - 1) * 6 + j - 1], D[(j - 1) * 6 + i - 1]);
}

TEST(Anisot, DiagonalTensorsScaleRowsAndColumns) {
  const auto D = sample<6>();
  const double a[6] = {2, 3, 0.5, 4, 1.5, 5}, e[6] = {0.25, 2, 3, 1, 6, 0.5};
  std::array<double, 36> dmatp{}, junk{};
  junk.fill(99.0);  // AEMXI and ASMT are not read
  ANISOT(6, D, diagonal<6>(e), junk, junk, diagonal<6>(a), dmatp);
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
  ANISOT(4, D, E, E, S, S, dmatp);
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
  ANISOT_V2D(3, D, diagonal<4>(e), D, D, diagonal<4>(a), dmatp);
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j)
      EXPECT_DOUBLE_EQ(dmatp[(i - 1) * 3 + j - 1], a[i - 1] * D[(j - 1) * 4 + i - 1] * e[j - 1]);
  for (int k = 9; k < 16; ++k) EXPECT_EQ(dmatp[k], -1.0);
  ANISOT_V2D(4, D, diagonal<4>(e), D, D, diagonal<4>(a), dmatp);
  EXPECT_DOUBLE_EQ(dmatp[15], a[3] * D[15] * e[3]);
}

}  // namespace
}  // namespace tavro::test
