// The fatigue reduction of strength on both roads: the S-N curve's fixed
// points, the factor at failure and below the endurance limit, the stress
// history's peaks, valleys and ratio clamps, and the guarded edges (no
// cycles yet, zero mean stress, a level above the strength).
#include <gtest/gtest.h>

#include <cmath>

#include "base/analysis.h"
#include "material/surfaces/fatigue.h"

namespace tavro {
namespace {

constexpr double kSu = 200.0;                    // uniaxial strength
constexpr double kEndurance = 0.7936507936507936;  // R = 0

// One point on one road: control values and history words in the road's own
// fields, one call of the road's fatigue step.
struct FatiguePoint {
  Analysis A;
  bool plane;
  FatiguePoint(bool plane_, int ifati, double fatri, double cycnt) : plane(plane_) {
    A.GB.IFATI = A.C.IFATI = ifati;
    A.GB.FATDAT(1) = A.C.TCYCL = 1.0;
    A.GB.FATDAT(2) = A.C.CYCLE = cycnt;
    A.GB.FATDAT(3) = A.C.FATR = fatri;
    set_first(false);
  }
  void set_first(bool first) {
    const int it = first ? 1 : 2;
    A.GB.ITER = A.C.ITER = it;
    A.GB.INCR = A.C.INCR = 1;
    A.GB.ILOAD = A.C.ILOAD = 1;
  }
  void cycles(double n) { A.GB.FATDAT(2) = A.C.CYCLE = n; }
  double call(double yield, double sigth = 1e9, double smean = 1.0) {
    if (plane) {
      STRFAT_V2D(A, sigth, yield, kSu, smean);
      returned = yield;
      return A.FC.FATFAC;
    }
    double f = 0;
    STRFAT(A, sigth, yield, kSu, smean, f);
    returned = yield;
    return f;
  }
  double ratio() const { return plane ? A.FC.fatigue.FATRA : A.GB.FATPT(1); }
  double beta() const { return plane ? A.FC.fatigue.FATBE : A.GB.FATPT(7); }
  bool failed() const { return plane ? A.FC.fatigue.KFATF == 1 : A.GB.FATPT(5) == 1.0; }
  void history(double mx, double mn, double p1, double p2) {
    if (plane) {
      auto& H = A.FC.fatigue;
      H.FATMX = mx, H.FATMN = mn, H.FATP1 = p1, H.FATP2 = p2;
    } else {
      A.GB.FATPT(2) = mx, A.GB.FATPT(3) = mn, A.GB.FATPT(4) = p1, A.GB.FATPT(6) = p2;
    }
  }
  double returned = 0;
};

TEST(FatigueCurve, FixedPointsOfTheSNCurve) {
  struct Case {
    double s, R, nf, tol;
  };
  const Case cases[] = {
      {kEndurance * kSu, 0.0, 1.0e7, 1e-6},
      {0.99 * kSu, 0.0, 1572.5177, 1e-4},
      {kSu, 0.0, 1.0, 0.0},
      {1.5 * kSu, 0.3, 1.0, 0.0},  // above the strength: fails in one cycle
      {(0.5 / 3.3 + kEndurance) * kSu, 0.5, 1.0e7, 1e-6},
  };
  for (const Case& c : cases) EXPECT_NEAR(cycles_to_failure(kSu, c.s, c.R), c.nf, c.tol) << c.s;
  // Both roads' curve routines read the ratio from the point's words.
  Analysis A;
  A.GB.FATPT(1) = 0.0;
  double nf = 0;
  WOHLERCM(A, kSu, 0.99 * kSu, nf);
  A.FC.FATSA = 0.99 * kSu;
  EXPECT_NEAR(nf, 1572.5177, 1e-4);
  EXPECT_NEAR(WOHLER(A, kSu), 1572.5177, 1e-4);
}

TEST(FatigueStep, ImposedRatioTable) {
  struct Case {
    const char* what;
    int ifati;
    double fatri, s, cycnt, fatfac, tol;
    bool failed;
  };
  // R = 0: at 0.99 su the cycles to failure are 1572.5177, where the factor
  // equals s / su; below the endurance limit the factor at 1e7 cycles is
  // 1 - ((su - se) / se) s / su (0.87 at s = su / 2); no cycle, no reduction.
  const Case cases[] = {
      {"failure reached", 0, 0.0, 0.99 * kSu, 1572.518, 0.99, 1e-6, true},
      {"short of failure", 0, 0.0, 0.99 * kSu, 1572.0, 0.99, 1e-3, false},
      {"constant-ratio road", 1, 0.0, 0.99 * kSu, 1572.518, 0.99, 1e-6, true},
      {"endurance road", 0, 0.0, 0.5 * kSu, 1.0e7, 1 - (1 - kEndurance) / kEndurance * 0.5, 1e-12, false},
      {"at the endurance limit", 0, 0.0, kEndurance * kSu, 1.0e7, kEndurance, 1e-9, false},
      {"one cycle", 0, 0.0, 0.99 * kSu, 1.0, 1.0, 0.0, false},
      {"no cycle", 0, 0.0, 0.99 * kSu, 0.0, 1.0, 0.0, false},
      {"above the strength", 0, 0.0, 1.2 * kSu, 100.0, 1.0, 0.0, true},
  };
  for (bool plane : {false, true})
    for (const Case& c : cases) {
      FatiguePoint P(plane, c.ifati, c.fatri, c.cycnt);
      const double f = P.call(c.s);
      EXPECT_NEAR(f, c.fatfac, c.tol) << c.what << ' ' << plane;
      EXPECT_EQ(P.failed(), c.failed) << c.what << ' ' << plane;
      EXPECT_TRUE(std::isfinite(f)) << c.what;
    }
}

// Once failed, beta is frozen and the factor keeps falling with the cycles;
// at or above the threshold beta is kept too.
TEST(FatigueStep, FrozenBetaKeepsDecaying) {
  for (bool plane : {false, true}) {
    FatiguePoint P(plane, 0, 0.0, 2000.0);
    const double f1 = P.call(0.99 * kSu);
    ASSERT_TRUE(P.failed());
    const double b = P.beta();
    P.cycles(4000.0);
    const double f2 = P.call(0.5 * kSu);
    EXPECT_EQ(P.beta(), b);
    EXPECT_LT(f2, f1);
    EXPECT_NEAR(f2, std::exp(-b * std::pow(std::log10(4000.0), 8.0)), 1e-15);
    FatiguePoint Q(plane, 0, 0.0, 1.0e7);
    Q.call(0.5 * kSu);
    const double bq = Q.beta();
    Q.call(0.9 * kSu, 0.8 * kSu);  // at or beyond the threshold
    EXPECT_EQ(Q.beta(), bq);
  }
}

// History road (|FATRI| = 9999): 0, 10, 5, 10 with a positive mean stress
// record the peak 10 (R = 0), then the valley 5 (R = 0.5); the level on the
// curve is the last peak.
TEST(FatigueStep, HistoryPeaksAndValleys) {
  for (bool plane : {false, true})
    for (double fatri : {9999.0, -9999.0}) {
      FatiguePoint P(plane, 0, fatri, 100.0);
      P.set_first(true);
      P.call(0.0);
      P.set_first(false);
      P.call(10.0);
      P.call(5.0);
      EXPECT_EQ(P.ratio(), 0.0) << plane;
      P.call(10.0);
      EXPECT_EQ(P.ratio(), 0.5) << plane;
      // Negative mean stress: the signed value is negative, the returned one positive.
      P.call(10.0, 1e9, -3.0);
      EXPECT_EQ(P.returned, 10.0);
      if (plane) {
        EXPECT_EQ(P.A.FC.FATSA, 10.0);
      }
    }
}

TEST(FatigueStep, HistoryRatioClampsAndZeroMean) {
  struct Case {
    double mx, mn, ratio;
  };
  const Case cases[] = {{10.0, 9.0, static_cast<double>(0.68f)}, {10.0, -30.0, -1.0}, {10.0, 4.0, 0.4}};
  for (bool plane : {false, true}) {
    for (const Case& c : cases) {
      FatiguePoint P(plane, 0, 9999.0, 100.0);
      P.history(c.mx, c.mn, 7.0, 7.0);  // no new peak or valley at 7
      P.call(7.0);
      EXPECT_EQ(P.ratio(), c.ratio) << c.mn;
    }
    // A zero mean stress counts as positive: the first call's peak is +10.
    FatiguePoint P(plane, 0, 9999.0, 100.0);
    P.set_first(true);
    const double f = P.call(10.0, 1e9, 0.0);
    EXPECT_TRUE(std::isfinite(f));
    EXPECT_EQ(plane ? P.A.FC.fatigue.FATMX : P.A.GB.FATPT(2), 10.0);
  }
}

// The factor from the curve written out: m = 4 * 2^(2R), e = R/3.3 + 1/1.26,
// E = 8 * 2^(2R); below e*su beta = -ln(1 - ((1 - e)/e) s/su) / 7^E, else
// beta = -ln(s/su) / (log10 NF)^E with NF = 10^(7 (ln(s/su)/ln e)^(1/m));
// FATFAC = exp(-beta (log10 N)^E).
double hand_factor(double R, double s, double cycles) {
  const double e = R / 3.3 + 1.0 / 1.26, m = 4.0 * std::pow(2.0, 2.0 * R);
  const double E = 8.0 * std::pow(2.0, 2.0 * R), x = s / kSu;
  double beta = 0;
  if (x <= e) {
    beta = -std::log(1.0 - (1.0 - e) / e * x) / std::pow(7.0, E);
  } else {
    const double nf = std::pow(10.0, 7.0 * std::pow(std::log(x) / std::log(e), 1.0 / m));
    beta = -std::log(x) / std::pow(std::log10(nf), E);
  }
  return std::exp(-beta * std::pow(std::log10(cycles), E));
}

// Fatigue never strengthens: an imposed ratio above 0.68 (where the
// endurance ratio would pass 1) is cut to 0.68 as the history's is, so the
// factor stays at or below 1 on every road and at every level, and equals
// the factor at 0.68; ratios from -1 to 0.68 keep the curve's factor.
TEST(FatigueStep, AnImposedRatioNeverRaisesTheStrength) {
  const double cut = static_cast<double>(0.68f);
  for (bool plane : {false, true})
    for (int ifati : {0, 1})
      for (double R : {0.7, 0.9, 1.0})
        for (double s : {0.1 * kSu, 0.6 * kSu, 0.95 * kSu})
          for (double n : {1e4, 1e5, 1e6, 1e7, 1e8}) {
            FatiguePoint P(plane, ifati, R, n);
            const double f = P.call(s);
            FatiguePoint Q(plane, ifati, cut, n);
            EXPECT_LE(f, 1.0) << R << ' ' << s << ' ' << n;
            EXPECT_GT(f, 0.0);
            EXPECT_EQ(P.ratio(), cut);
            EXPECT_EQ(f, Q.call(s)) << R << ' ' << s << ' ' << n;
          }
  struct Case {
    double R, s, n;
  };
  const Case kept[] = {{0.0, 0.5 * kSu, 1e6},  {0.5, 0.6 * kSu, 1e8},  {0.3, 0.95 * kSu, 1e3},
                       {-1.0, 0.3 * kSu, 1e7}, {0.68, 0.99 * kSu, 30.0}, {-0.5, 0.9 * kSu, 1e4}};
  for (bool plane : {false, true})
    for (const Case& c : kept) {
      FatiguePoint P(plane, 0, c.R, c.n);
      const double f = P.call(c.s);
      EXPECT_NEAR(f, hand_factor(c.R, c.s, c.n), 1e-12) << c.R << ' ' << c.s;
      EXPECT_LE(f, 1.0);
    }
}

}  // namespace
}  // namespace tavro
