// The fatigue step in the plasticity laws: with the interval's fatigue
// switch on, law 1 (through the yield package) and law 2 (its own trial
// step) divide the Von Mises value by the factor of the S-N curve, so a
// point yields once s / FATFAC reaches the yield stress.
#include <gtest/gtest.h>

#include <cmath>

#include "law_point_fixture.h"

namespace tavro {
namespace {

using test::kHardening;
using test::kNu;
using test::LawPoint;

// R = 0 imposed, stress level s above the endurance limit sigma_u / 1.26 of
// the strength sigma_u = 250 (property 7, also the yield stress): the S-N
// curve gives NF = 10^(7 (ln(s/su) / ln(1/1.26))^(1/4)) and the factor after N
// cycles is (s/su)^((log10 N / log10 NF)^8), equal to s/su at N = NF.
double factor(double s, double N) {
  const double su = 250.0;
  const double nf = std::pow(10.0, 7.0 * std::pow(std::log(s / su) / std::log(1 / 1.26), 0.25));
  return std::pow(s / su, std::pow(std::log10(N) / std::log10(nf), 8.0));
}

TEST(LawsFatigue, YieldingStartsAtTheReducedStrength) {
  struct Case {
    double cycles;  // 0: fatigue off
    bool yields;
  };
  const double s = 225.0;  // 0.9 sigma_u: NF is about 5.7e5 cycles
  // 1e5 cycles: factor 0.966, s / factor 233 < 250; 1e6: factor 0.863, 261 > 250.
  const Case cases[] = {{0.0, false}, {1.0e5, false}, {1.0e6, true}};
  for (int code : {1, 2})
    for (bool plane : {false, true})
      for (const Case& c : cases) {
        LawPoint p(plane, {.ntint = code}, kHardening);
        const double on = c.cycles > 0 ? 1.0 : 0.0;
        p.A.GB.FATDAT(1) = p.A.C.TCYCL = on;
        p.A.GB.FATDAT(2) = p.A.C.CYCLE = c.cycles;
        p.A.GB.FATDAT(3) = p.A.C.FATR = 0.0;
        p.A.GB.ITER = p.A.C.ITER = 2;
        const double x = s / test::kE;
        p.strain({x, -kNu * x, 0, -kNu * x, 0, 0});
        p.run(code);
        EXPECT_EQ(p.rec[8], c.yields ? 0.0 : 1.0) << code << plane << c.cycles;
        if (!c.yields) {
          EXPECT_EQ(p.sgtot, p.sigma);
          if (code == 1) {  // the package keeps factor times threshold
            const double phi = c.cycles > 0 ? factor(s, c.cycles) : 1.0;
            EXPECT_NEAR(p.rec[11], phi * 250.0, 1e-9) << plane << c.cycles;
          }
        } else {
          EXPECT_GT(p.plwork, 0.0);
          EXPECT_LT(p.von_mises(p.sgtot), s);
        }
      }
}

}  // namespace
}  // namespace tavro
