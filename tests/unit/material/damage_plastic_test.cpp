// Plasticity combined with damage (laws 12 and 13) at one point, against
// law 8 alone.
#include <gtest/gtest.h>

#include <cmath>

#include "law_point_fixture.h"
#include "material/laws/plastic_damage.h"

namespace tavro {
namespace {

using test::kHardening;
using test::LawPoint;
using V6 = test::V6;

const V6 kPlastic{0.004, -0.0005, 0.0, -0.0004, 0.0, 0.0};

// With no damage (law 4: a damage stress far above the stress; law 5: a
// largest stress reached far above it) both laws give law 8's result; the
// block keeps the elastic tangent and the flag.
TEST(DamagePlastic, WithoutDamageBothLawsAreLaw8) {
  for (int code : {12, 13})
    for (bool plane : {false, true}) {
      // (The 2D law 5 tests against the shared threshold, slot 4, which law
      // 8 holds at its yield stress: there law 13 always damages a plastic point.)
      if (code == 13 && plane) continue;
      LawPoint ref(plane, {}, kHardening);  // law 8 on its own
      ref.strain(kPlastic);
      ref.run(8);
      test::Codes c;
      c.ntint = code;
      LawPoint p(plane, c, kHardening);
      p.A.M.PROPS(1, 30) = 1e4;
      p.A.M.PROPS(1, 31) = 1.0;
      p.A.M.PROPS(1, 51) = 2.0;
      p.A.M.PROPS(1, 54) = 1e6;
      p.A.E.VAREL.allocate(5);
      p.A.E.VAREL(1) = 1.0;
      if (!plane)
        for (int k : {30, 31, 51, 54}) p.A.GB.MATPROPS(k, 1) = p.A.M.PROPS(1, k);
      p.rec[7] = 1e9;  // slot 8: no damage for either law
      p.strain(kPlastic);
      p.run(code);
      EXPECT_EQ(p.rec[5], 0.0);
      for (int i = 0; i < p.n; ++i) EXPECT_NEAR(p.sgtot[i], ref.sgtot[i], 1e-9) << code << plane << i;
      for (int i = 0; i < p.n; ++i) EXPECT_NEAR(p.strap[i], ref.strap[i], 1e-12) << code << plane << i;
      if (!plane) {
        EXPECT_EQ(p.rec[8], 1.0);
        // The tangent block is left as the dispatcher filled it (here zeros).
        for (int i = 0; i < 36; ++i) EXPECT_EQ(p.rec[16 + i], 0.0);
      } else {
        EXPECT_EQ(p.rec[8], ref.rec[8]);
      }
    }
}

// Law 12 with damage: (1 - d) times law 8's stress for the undamaged trial stress.
TEST(DamagePlastic, Law12DamagesThePlasticStress) {
  for (bool plane : {false, true}) {
    LawPoint ref(plane, {}, kHardening);
    ref.strain(kPlastic);
    ref.run(8);
    test::Codes c;
    c.ntint = 12;
    c.ncrit = 2;
    LawPoint p(plane, c, kHardening);
    for (const auto& [k, v] : {std::pair{30, 200.0}, {31, 1.0}, {51, 2.0}, {54, 1.0}}) {
      p.A.M.PROPS(1, k) = v;
      if (!plane) p.A.GB.MATPROPS(k, 1) = v;
    }
    p.rec[7] = 200.0;
    p.A.E.VAREL.allocate(5);
    p.A.E.VAREL(1) = 1.0;
    p.strain(kPlastic);
    p.run(12);
    const double d = p.rec[5];
    ASSERT_GT(d, 0.0) << plane;
    for (int i = 0; i < p.n; ++i) EXPECT_NEAR(p.sgtot[i], (1 - d) * ref.sgtot[i], 1e-9) << plane << i;
  }
}

}  // namespace
}  // namespace tavro
