// The shell family's own forms of laws 0 and 4 against hand calculations.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "material/laws/shell_laws.h"
#include "surfaces_fixture.h"

namespace tavro {
namespace {

using V6 = std::array<double, 6>;

// E = 2e5, f0 = 200, n = 1, Gf = 1 over lc = 2 (CLEN2 = 4): A = 1 / (E n^2
// (Gf / lc) / f0^2 - 1/2) = 1 / (2.5 - 0.5) = 0.5. A stress of norm 500
// (300, 400 on components 1 and 4) from r = 200 damages to
// d = 1 - (200 / 500) exp(0.5 (1 - 2.5)) = 1 - 0.4 exp(-0.75).
TEST(ShellLaws, Law4DamagesOnTheStressNormAndKeepsItsDamageOnUnloading) {
  Analysis A;
  test::set_material(A, {}, {{1, 2e5}, {30, 200.0}, {31, 1.0}, {54, 1.0}});
  std::array<double, 17> rec{};
  rec[7] = 200.0;  // slot 8: r = f0
  const double d = 1.0 - 0.4 * std::exp(-0.75);
  V6 s{300, 0, 0, 400, 0, 0};
  DEGRAA_SH(A, Vec(s), 0.0, 0.0, 4.0, Vec(rec));
  EXPECT_NEAR(rec[5], d, 1e-15);
  EXPECT_EQ(rec[7], 500.0);
  EXPECT_NEAR(s[0], (1 - d) * 300, 1e-12);
  EXPECT_NEAR(s[3], (1 - d) * 400, 1e-12);
  // Unloading to half, and reloading to the same norm: the damage stays.
  for (double f : {0.5, 1.0}) {
    V6 u{300 * f, 0, 0, 400 * f, 0, 0};
    DEGRAA_SH(A, Vec(u), 0.0, 0.0, 4.0, Vec(rec));
    EXPECT_NEAR(rec[5], d, 1e-15) << f;
    EXPECT_EQ(rec[7], 500.0) << f;
    EXPECT_NEAR(u[3], (1 - d) * 400 * f, 1e-12) << f;
  }
  // Law 0 leaves the stress as it came.
  V6 t{1, 2, 3, 4, 5, 6};
  ECUA0_SH(A, Vec(t));
  EXPECT_EQ(t, (V6{1, 2, 3, 4, 5, 6}));
}

}  // namespace
}  // namespace tavro
