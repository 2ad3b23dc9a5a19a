// Whole-block tests for finite entries and the two-by-two transposes of the
// material kernels.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/fpmode.h"
#include "material/elastic/pair_moves.h"

namespace tavro::test {
namespace {

double from_bits(std::uint64_t u) { return std::bit_cast<double>(u); }

// Every count up to 9 (odd counts end on a single word), with the largest
// finite magnitudes, denormals and zeros of either sign, which are finite,
// and an infinity or a NaN of either sign (a signalling payload too) in
// each place, which is not: the answer is std::isfinite's over the words.
TEST(ElasticPairMoves, FiniteEntriesFindEveryInfiniteOrNaNWord) {
  const std::array<double, 9> finite{from_bits(0x7fefffffffffffffULL),
                                     from_bits(0xffefffffffffffffULL),
                                     5e-324,
                                     -0.0,
                                     0.0,
                                     -2.5,
                                     1e308,
                                     -5e-324,
                                     from_bits(0x7fe0000000000000ULL)};
  const std::array<double, 5> bad{std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN(),
                                  from_bits(0xfff8000000000001ULL), from_bits(0x7ff0000000000001ULL)};
  TrapsMasked masked;  // the reference's comparison of a signalling NaN
  for (int n = 0; n <= 9; ++n) {
    EXPECT_TRUE(finite_entries(finite.data(), n)) << n;
    for (int p = 0; p < n; ++p)
      for (double b : bad) {
        std::array<double, 9> v = finite;
        v[p] = b;
        bool reference = true;
        for (int i = 0; i < n; ++i) reference = reference && std::isfinite(v[i]);
        EXPECT_EQ(finite_entries(v.data(), n), reference) << n << " at " << p;
        if (n == 6) {
          EXPECT_FALSE(finite_entries<6>(v.data())) << p;
        }
      }
  }
  EXPECT_TRUE(finite_entries<6>(finite.data()));
  // Thirty-six words: the bad one last, then first.
  std::array<double, 36> m;
  for (int k = 0; k < 36; ++k) m[k] = finite[k % 9];
  EXPECT_TRUE(finite_entries<36>(m.data()));
  m[35] = bad[3];
  EXPECT_FALSE(finite_entries<36>(m.data()));
  m[35] = 1.0, m[0] = bad[1];
  EXPECT_FALSE(finite_entries<36>(m.data()));
}

// Order 6 held by columns 7 apart written by rows 8 apart: to[i * 8 + j]
// is from[i + j * 7] with its bits (a -0.0 kept), and the words between the
// rows keep their sentinel. With the zero added, each -0.0 comes out +0.0
// and every other word as it was.
TEST(ElasticPairMoves, TransposeMovesEveryEntryOfTheBlock) {
  std::array<double, 42> from;
  for (int k = 0; k < 42; ++k) from[k] = k % 5 == 0 ? -0.0 : 1.0 / (k + 1) - 0.3;
  for (bool plus_zero : {false, true}) {
    std::array<double, 48> to;
    to.fill(-7.0);
    if (plus_zero)
      transpose_pairs<6, true>(from.data(), 7, to.data(), 8);
    else
      transpose_pairs<6>(from.data(), 7, to.data(), 8);
    for (int i = 0; i < 6; ++i) {
      for (int j = 0; j < 6; ++j) {
        const double want = plus_zero ? 0.0 + from[i + j * 7] : from[i + j * 7];
        EXPECT_EQ(std::bit_cast<std::uint64_t>(to[i * 8 + j]), std::bit_cast<std::uint64_t>(want))
            << i << j << plus_zero;
      }
      EXPECT_EQ(to[i * 8 + 6], -7.0);
      EXPECT_EQ(to[i * 8 + 7], -7.0);
    }
  }
}

}  // namespace
}  // namespace tavro::test
