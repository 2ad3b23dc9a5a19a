// Work arrays of the constitutive steps and the in-place product on them.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <limits>

#include "core/fpmode.h"
#include "core/stop.h"
#include "material/driver/work_arrays.h"

namespace tavro::test {
namespace {

// v := M v by hand for a 3 x 3 rotation about z by a right angle and a
// stretch of 2 along z: (1, 2, 3) goes to (-2, 1, 6).
TEST(DriverWorkArrays, MapVectorFormsTheProductInPlace) {
  const std::array<double, 9> m{0, 1, 0, -1, 0, 0, 0, 0, 2};  // by columns
  std::array<double, 3> v{1, 2, 3};
  map_vector(CMat(m.data(), 3, 3, "M"), Vec(v.data(), 3, "v"), 3);
  EXPECT_EQ(v, (std::array<double, 3>{-2, 1, 6}));
}

// The same bits as PROVEC for every order up to the scratch's and beyond it
// (the fallback), and nothing touched for order 0.
TEST(DriverWorkArrays, MapVectorAgreesWithProvec) {
  for (int n : {0, 1, 4, 6, 7, 9}) {
    std::array<double, 81> m{};
    std::array<double, 9> a{}, b{};
    for (int k = 0; k < n * n; ++k) m[k] = 1.0 / (k + 3) - 0.1 * (k % 4);
    for (int i = 0; i < 9; ++i) a[i] = b[i] = 0.3 * i - 1.0 / (i + 7);
    std::array<double, 9> c = a;
    for (double& x : c) x = -2.0 * x;
    std::array<double, 9> d = c;
    map_vector<6>(CMat(m.data(), n, n, "M"), Vec(a.data(), n, "v"), n);
    PROVEC(CMat(m.data(), n, n, "M"), Vec(b.data(), n, "v"), 1, n);
    EXPECT_EQ(a, b) << "order " << n;
    // Several vectors at once: each as on its own.
    std::array<double, 9> a2{}, c2 = c;
    for (int i = 0; i < 9; ++i) a2[i] = 0.3 * i - 1.0 / (i + 7);
    map_vectors<6>(CMat(m.data(), n, n, "M"), {Vec(a2.data(), n, "v"), Vec(c2.data(), n, "w")}, n);
    PROVEC(CMat(m.data(), n, n, "M"), Vec(d.data(), n, "w"), 1, n);
    EXPECT_EQ(a2, b) << "order " << n;
    EXPECT_EQ(c2, d) << "order " << n;
  }
}

// Matrices with zero entries (an identity with zeros of either sign, one
// with a tiny extra entry, one with zeros in every other place, a nearly
// identical one with a row of zeros and a denormal entry) give
// PROVEC's bits for vectors holding signed zeros, denormals and extreme
// magnitudes (a product that copied the vector for the identity would keep
// a -0.0 the sums turn into +0.0), and for vectors with an infinite or NaN
// entry (0 * inf spreads NaN over the whole product).
TEST(DriverWorkArrays, ZeroEntriesKeepTheBitsOfTheSums) {
  constexpr double big = std::numeric_limits<double>::max();
  constexpr double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::array<std::array<double, 4>, 6> vectors{{{-0.0, 0.0, 1.5, -2.25},
                                                     {-0.0, -0.0, -0.0, 5e-320},
                                                     {1.0, -big, -0.0, 3.0},
                                                     {-5e-324, 0.0, big, -0.0},
                                                     {-0.0, inf, 2.0, -1.0},
                                                     {1.0, -0.0, -nan, 4.0}}};
  const auto bits = [](const std::array<double, 4>& v) {
    std::array<std::uint64_t, 4> b{};
    for (int i = 0; i < 4; ++i) b[i] = std::bit_cast<std::uint64_t>(v[i]);
    return b;
  };
  for (int variant = 0; variant < 5; ++variant) {
    std::array<double, 16> m{};
    for (int i = 0; i < 4; ++i) m[i * 5] = 1.0;
    if (variant == 1) m[1] = m[14] = -0.0;  // negative zeros off the diagonal
    if (variant == 2) m[7] = 1e-300;        // not the identity
    if (variant == 3)
      for (int k = 0; k < 16; ++k) m[k] = k % 2 ? (k % 3 ? 0.0 : -0.0) : 0.7 / (k + 1) - 0.2;
    if (variant == 4) {
      m[1] = 5.5511151231257827e-17, m[4] = -8.3266726846886741e-17;
      m[15] = 1.0000000000000002, m[13] = -4.9e-324;
      m[2] = m[6] = m[10] = -0.0, m[14] = 0.0;  // row 3 all zeros
    }
    // The products of the infinite and NaN entries would trap.
    TrapsMasked masked;
    for (const auto& v : vectors) {
      std::array<double, 4> a = v, b = v, c = v;
      map_vectors<6>(CMat(m.data(), 4, 4, "M"), {Vec(a.data(), 4, "v"), Vec(c.data(), 4, "w")}, 4);
      PROVEC(CMat(m.data(), 4, 4, "M"), Vec(b.data(), 4, "v"), 1, 4);
      EXPECT_EQ(bits(a), bits(b)) << "variant " << variant << " first " << v[0];
      EXPECT_EQ(bits(c), bits(b)) << "variant " << variant << " first " << v[0];
      if (variant != 0) continue;
      // The identity known to the caller: the same bits.
      std::array<double, 4> d = v;
      map_vectors<6>(CMat(m.data(), 4, 4, "M"), {Vec(d.data(), 4, "v")}, 4, true);
      EXPECT_EQ(bits(d), bits(b)) << "identity known, first " << v[0];
    }
  }
}

// The identity known at order 6 (and 5, which takes no fixed order): each
// vector of signed zeros, denormals, extremes, an infinity or a NaN (in any
// place) comes out as PROVEC leaves it.
TEST(DriverWorkArrays, KnownIdentityKeepsTheBitsOfTheProduct) {
  constexpr double big = std::numeric_limits<double>::max();
  constexpr double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::array<std::array<double, 6>, 5> vectors{{{-0.0, 0.0, 1.5, -2.25, -0.0, 7.0},
                                                     {-0.0, -0.0, -5e-324, 5e-320, -0.0, -0.0},
                                                     {1.0, -big, -0.0, 3.0, big, -1e-300},
                                                     {-0.0, 2.0, -1.0, 4.0, 1.0, -inf},
                                                     {1.0, -0.0, 4.0, -nan, 2.0, -0.0}}};
  TrapsMasked masked;  // PROVEC's products of the infinite and NaN entries
  for (int n : {6, 5}) {
    std::array<double, 36> m{};
    for (int i = 0; i < n; ++i) m[i * (n + 1)] = 1.0;
    for (const auto& v : vectors) {
      std::array<double, 6> a = v, b = v;
      map_vectors<6>(CMat(m.data(), n, n, "M"), {Vec(a.data(), n, "v")}, n, true);
      PROVEC(CMat(m.data(), n, n, "M"), Vec(b.data(), n, "v"), 1, n);
      for (int i = 0; i < 6; ++i)
        EXPECT_EQ(std::bit_cast<std::uint64_t>(a[i]), std::bit_cast<std::uint64_t>(b[i]))
            << "order " << n << " entry " << i << " first " << v[0];
    }
  }
}

// A 2 x 2 block held row by row with rows 3 words apart: words 2, 3 then
// 5, 6 of the record; a block running past the record's end stops, and so
// does a matrix too small for it.
TEST(DriverWorkArrays, ReadRowsTakesABlockRowByRow) {
  Array1<double> rec("VB4");
  rec.allocate(10);
  for (int k = 1; k <= 10; ++k) rec(k) = k;
  std::array<double, 4> m{};
  read_rows(rec, 2, 3, 2, Mat(m.data(), 2, 2, "M"));
  EXPECT_EQ(m, (std::array<double, 4>{2, 5, 3, 6}));  // by columns
  EXPECT_THROW(read_rows(rec, 9, 3, 2, Mat(m.data(), 2, 2, "M")), RunStop);
  EXPECT_THROW(read_rows(rec, 1, 3, 2, Mat(m.data(), 1, 2, "M")), RunStop);
}

// A 2 x 2 block written row by row from a leading dimension of 3 (by
// columns 1, 2, -, 3, 4, -): 1, 3, 2, 4; read back, the same block; a
// matrix too small for the order stops.
TEST(DriverWorkArrays, WriteRowsIsTheInverseOfReadRows) {
  const std::array<double, 6> m{1, 2, -1, 3, 4, -1};
  Array1<double> rec("VB2");
  rec.allocate(6);
  write_rows(CMat(m.data(), 3, 2, "M"), 2, &rec(2));
  EXPECT_EQ(rec(1), 0.0);
  EXPECT_EQ(rec(2), 1.0);
  EXPECT_EQ(rec(3), 3.0);
  EXPECT_EQ(rec(4), 2.0);
  EXPECT_EQ(rec(5), 4.0);
  EXPECT_EQ(rec(6), 0.0);
  std::array<double, 4> back{};
  read_rows(rec, 2, 2, 2, Mat(back.data(), 2, 2, "B"));
  EXPECT_EQ(back, (std::array<double, 4>{1, 2, 3, 4}));
  EXPECT_THROW(write_rows(CMat(m.data(), 1, 2, "M"), 2, &rec(2)), RunStop);
}

// Order 6, the block's own: a matrix held with 7 rows written row by row
// and a record block with rows 9 words apart read back, each entry (a -0.0
// among them) where the subscripts put it, with its bits; copy_matrix moves
// a whole contiguous matrix and one with another leading dimension alike.
TEST(DriverWorkArrays, OrderSixBlocksMoveEntryByEntry) {
  std::array<double, 42> m;
  for (int k = 0; k < 42; ++k) m[k] = k % 7 == 3 ? -0.0 : 10.0 * (k % 7) + k / 7;  // 10 i + j
  const auto bits = [](double x) { return std::bit_cast<std::uint64_t>(x); };
  Array1<double> rec("VB2");
  rec.allocate(60);
  write_rows(CMat(m.data(), 7, 6, "M"), 6, &rec(3));
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) EXPECT_EQ(bits(rec(3 + i * 6 + j)), bits(m[i + j * 7])) << i << j;
  EXPECT_EQ(rec(2), 0.0);
  EXPECT_EQ(rec(39), 0.0);
  Array1<double> wide("VB4");
  wide.allocate(60);
  for (int k = 1; k <= 60; ++k) wide(k) = k == 14 ? -0.0 : k;
  std::array<double, 42> back;
  back.fill(-1.0);
  read_rows(wide, 2, 9, 6, Mat(back.data(), 7, 6, "B"));
  for (int i = 0; i < 6; ++i) {
    for (int j = 0; j < 6; ++j) EXPECT_EQ(bits(back[i + j * 7]), bits(wide(2 + i * 9 + j))) << i << j;
    EXPECT_EQ(back[6 + i * 7], -1.0);
  }
  std::array<double, 36> whole{}, a{}, b{};
  for (int k = 0; k < 36; ++k) whole[k] = k == 5 ? -0.0 : k + 0.5;
  copy_matrix(CMat(whole.data(), 6, 6, "W"), Mat(a.data(), 6, 6, "A"), 6);
  for (int k = 0; k < 36; ++k) EXPECT_EQ(bits(a[k]), bits(whole[k])) << k;
  copy_matrix(CMat(m.data(), 7, 6, "M"), Mat(b.data(), 6, 6, "B"), 6);
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) EXPECT_EQ(bits(b[i + j * 6]), bits(m[i + j * 7]));
}

// copy_vector of order 6 moves each word with its bits (a -0.0, a NaN with
// a payload, a denormal) and touches no word beyond the view; a target that
// overlaps its source one word on takes the entry-by-entry copy, which
// carries the first word along.
TEST(DriverWorkArrays, OrderSixVectorsMoveWordByWord) {
  const auto bits = [](double x) { return std::bit_cast<std::uint64_t>(x); };
  const double payload = std::bit_cast<double>(0x7ff8000000000123ULL);
  const std::array<double, 6> v{-0.0, payload, 4.9e-324, -1.5, 1e300, 2.0};
  std::array<double, 8> w;
  w.fill(7.0);
  copy_vector(CVec(v.data(), 6, "V"), Vec(w.data() + 1, 6, "W"), 6);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(bits(w[i + 1]), bits(v[i])) << i;
  EXPECT_EQ(w[0], 7.0);
  EXPECT_EQ(w[7], 7.0);
  std::array<double, 7> s{1, 2, 3, 4, 5, 6, 7};
  copy_vector(CVec(s.data(), 6, "S"), Vec(s.data() + 1, 6, "T"), 6);
  EXPECT_EQ(s, (std::array<double, 7>{1, 1, 1, 1, 1, 1, 1}));
}

// The identity known for several vectors at once, one of them holding an
// infinity: each vector comes out as PROVEC leaves it on its own (NaN over
// the infinite one, 0 + e over the others, -0.0 turned +0.0).
TEST(DriverWorkArrays, KnownIdentityOverSeveralVectorsKeepsEachProduct) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  std::array<double, 36> m{};
  for (int i = 0; i < 6; ++i) m[i * 7] = 1.0;
  const std::array<double, 6> u{-0.0, 1.5, -2.0, 0.0, 5e-324, -0.0}, w{1.0, -0.0, inf, 2.0, -3.0, 4.0};
  for (bool with_infinity : {false, true}) {
    std::array<double, 6> a = u, b = with_infinity ? w : u, pa = u, pb = b;
    TrapsMasked masked;
    map_vectors<6>(CMat(m.data(), 6, 6, "M"), {Vec(a.data(), 6, "v"), Vec(b.data(), 6, "w")}, 6, true);
    PROVEC(CMat(m.data(), 6, 6, "M"), Vec(pa.data(), 6, "v"), 1, 6);
    PROVEC(CMat(m.data(), 6, 6, "M"), Vec(pb.data(), 6, "w"), 1, 6);
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(std::bit_cast<std::uint64_t>(a[i]), std::bit_cast<std::uint64_t>(pa[i])) << i;
      EXPECT_EQ(std::bit_cast<std::uint64_t>(b[i]), std::bit_cast<std::uint64_t>(pb[i])) << i;
    }
    EXPECT_EQ(std::bit_cast<std::uint64_t>(a[0]), std::bit_cast<std::uint64_t>(0.0));
  }
}

// A scratch view is the zeroed one's shape: a view beyond the order stops.
TEST(DriverWorkArrays, ScratchViewsAreCheckedAsZeroedOnes) {
  ScratchMatrix<6> s;
  WorkMatrix<6> z;
  EXPECT_EQ(z.view(6, "Z")(6, 6), 0.0);
  const Mat m = s.view(2, "S");
  m(2, 2) = 5.0;
  EXPECT_EQ(m(2, 2), 5.0);
  EXPECT_THROW(m(3, 1), RunStop);
  EXPECT_THROW(s.view(7, "S"), RunStop);
  ScratchVector<4> v;
  EXPECT_THROW(v.view(5, "V"), RunStop);
}

}  // namespace
}  // namespace tavro::test
