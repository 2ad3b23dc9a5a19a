// The plastic and thermal strains taken off the elastic stress.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>

#include "core/stop.h"
#include "material/driver/law_state.h"

namespace tavro::test {
namespace {

// STRES - D (STRAP + STRANT) by hand for order 2: (10, 20) - [[2, 1], [0.5,
// 4]] (1 + 0.5, -2 + 0.25) = (10 - 3 + 1.75, 20 - 0.75 + 7) = (8.75, 26.25);
// D held with a leading dimension of 3.
TEST(DriverLawState, InelasticStrainsComeOffTheStress) {
  std::array<double, 2> stres{10.0, 20.0};
  const std::array<double, 6> d{2.0, 0.5, -9.0, 1.0, 4.0, -9.0};  // by columns
  const std::array<double, 2> strap{1.0, -2.0}, strant{0.5, 0.25};
  remove_inelastic_strains(Vec(stres.data(), 2, "STRES"), CMat(d.data(), 3, 2, "DMANX"),
                           CVec(strap.data(), 2, "STRAP"), CVec(strant.data(), 2, "STRANT"), 2);
  EXPECT_EQ(stres, (std::array<double, 2>{8.75, 26.25}));
  EXPECT_THROW(remove_inelastic_strains(Vec(stres.data(), 2, "STRES"),
                                        CMat(d.data(), 3, 2, "DMANX"),
                                        CVec(strap.data(), 1, "STRAP"),
                                        CVec(strant.data(), 2, "STRANT"), 2),
               RunStop);
}

// The stress sharing storage with the plastic strain: each term reads the
// plastic strain as the terms before it have left it (an entry's own too),
// for order 3: s = p = (1, 2, 3), D every entry 1 with diagonal 2, thermal
// 0: s1 = 1 - 2 * 1 = -1, -1 - 2 = -3, -3 - 3 = -6; s2 = 2 + 6 = 8,
// 8 - 2 * 8 = -8, -8 - 3 = -11; s3 = 3 + 6 = 9, 9 + 11 = 20, 20 - 2 * 20
// = -20.
TEST(DriverLawState, StressSharingThePlasticStrainReadsItAsItChanges) {
  std::array<double, 3> s{1.0, 2.0, 3.0};
  std::array<double, 9> d;
  d.fill(1.0);
  d[0] = d[4] = d[8] = 2.0;
  const std::array<double, 3> thermal{};
  remove_inelastic_strains(Vec(s.data(), 3, "STRES"), CMat(d.data(), 3, 3, "DMANX"),
                           CVec(s.data(), 3, "STRAP"), CVec(thermal.data(), 3, "STRANT"), 3);
  EXPECT_EQ(s, (std::array<double, 3>{-6.0, -11.0, -20.0}));
}

// Orders 6 and 5 (entries in pairs, and one left over), D held with 7
// rows: each entry s_i - d_i1 (p_1 + q_1) - ... - d_in (p_n + q_n) taken
// term by term in that order, to the bit.
TEST(DriverLawState, InelasticStrainsComeOffEachEntryInTermOrder) {
  for (int n : {6, 5}) {
    std::array<double, 42> d;
    for (int k = 0; k < 42; ++k) d[k] = 1.0 / (k + 2) - 0.1 * (k % 3);
    std::array<double, 6> s, p, q;
    for (int i = 0; i < 6; ++i) {
      s[i] = 100.0 / (i + 3);
      p[i] = 1e-3 * (i - 2.5);
      q[i] = i == 2 ? -0.0 : 1e-4 / (i + 1);
    }
    std::array<double, 6> want = s;
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) want[i] = want[i] - d[i + j * 7] * (p[j] + q[j]);
    remove_inelastic_strains(Vec(s.data(), n, "STRES"), CMat(d.data(), 7, n, "DMANX"),
                             CVec(p.data(), n, "STRAP"), CVec(q.data(), n, "STRANT"), n);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(s[i], want[i]) << n << " " << i;
  }
}

// The order-6 trial state on separate storage by hand: PRESG = STRSG,
// STRES - STRSG, and SIGMA = SGTOT = STRSG + that increment, entry by entry
// with the bits of the scalar sums (a -0.0 - 0.0 stays -0.0, -0.0 + +0.0
// gives +0.0, increments near the ends of the range and of the precision
// survive).
TEST(DriverLawState, OrderSixTrialStateTakesTheScalarSums) {
  const std::array<double, 6> sg{-0.0, 0.0, 1.0e-300, 1.0e300, 2.0, -3.5};
  const std::array<double, 6> st0{-0.0, -0.0, -1.0e-300, -1.0e300, 2.0 + 4.4e-16, 1.25};
  std::array<double, 6> st = st0, pr{}, si{}, to{};
  trial_over_stored_apart6(sg.data(), st.data(), pr.data(), si.data(), to.data());
  const auto bits = [](double x) { return std::bit_cast<std::uint64_t>(x); };
  const std::array<double, 6> inc{0.0, -0.0, -2.0e-300, -2.0e300, 4.440892098500626e-16, 4.75};
  for (int i = 0; i < 6; ++i) {
    const double d = st0[i] - sg[i];
    EXPECT_EQ(bits(d), bits(inc[i])) << i;
    EXPECT_EQ(bits(pr[i]), bits(sg[i])) << i;
    EXPECT_EQ(bits(st[i]), bits(d)) << i;
    EXPECT_EQ(bits(si[i]), bits(sg[i] + d)) << i;
    EXPECT_EQ(bits(to[i]), bits(si[i])) << i;
  }
  EXPECT_EQ(si[5], 1.25);
  EXPECT_EQ(bits(si[0]), bits(0.0));
}

}  // namespace
}  // namespace tavro::test
