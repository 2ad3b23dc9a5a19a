/*
 * Checks the axial stress cap of two beam component laws, together with the equivalent stress and
 * the fatigue curve. A DissipatorPoint owns the storage, and call() wraps it in views, so a test
 * fills the arrays, runs a law and reads the results back from the same arrays and from A. Below
 * the threshold the trial stress passes through; beyond it the axial stress is cut back to the
 * threshold, the excess becomes plastic strain and the other components are released. Input
 * outside the domain of a formula must stop the run with a message in ERRMSG.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "base/analysis.h"
#include "material/laws/beam_dissipators.h"
#include "stop_of.h"

namespace tavro {
namespace {

// One component of a beam cell at a point: E = 200 (property 1), TOLER =
// 0.01, point volume 2 (DETF 1), the state record and vectors of the call.
struct DissipatorPoint {
  Analysis A;
  std::array<double, 6> sigma{}, sgtot{}, stres{}, presg{}, strat{}, stran{}, strap{}, vs{}, vn{};
  // Holds 12 leading entries followed by the 36 of DMATP, which is a view into the tail of this
  // same array.
  std::array<double, 48> ivars{};
  std::array<double, 9> unit{1, 0, 0, 0, 1, 0, 0, 0, 1};
  // All six matrices of the call view this one array, so a write through one would appear in the
  // others.
  std::array<double, 36> zero{};
  double fprev = 0;

  DissipatorPoint() {
    A.C.family = Family::Beam3D;
    A.M.PROPS.allocate(1, 100);
    A.M.PROPS(1, 1) = 200.0;
    A.M.PROPS(1, 7) = 3.5;
    A.C.NUMAT = 1;
    A.C.TOLER = 0.01;
    A.C.NSTRE = A.C.NSTR1 = 6;
  }

  // The views point into this object, so it must outlive the LawCall and must not be moved or
  // copied in its place while the call is in use.
  LawCall call() {
    const Mat Z(zero.data(), 6, 6, "ZERO");
    return LawCall{.n = 6,
                   .SIGMA = Vec(sigma.data(), 6, "SIGMA"),
                   .SGTOT = Vec(sgtot.data(), 6, "SGTOT"),
                   .STRES = Vec(stres.data(), 6, "STRES"),
                   .PRESG = Vec(presg.data(), 6, "PRESG"),
                   .STRAT = Vec(strat.data(), 6, "STRAT"),
                   .STRAN = Vec(stran.data(), 6, "STRAN"),
                   .STRAP = Vec(strap.data(), 6, "STRAP"),
                   .VSTRAT = Vec(vs.data(), 6, "VSTRAT"),
                   .VSTRAN = Vec(vn.data(), 6, "VSTRAN"),
                   .FPREV = fprev,
                   .DMATX = Z,
                   .DMANX = Z,
                   .AEMX = Z,
                   .AEMXI = Z,
                   .ASMT = Z,
                   .ASMTI = Z,
                   .F = CMat(unit.data(), 3, 3, "F"),
                   .GPVOL = 2.0,
                   .DETF = 1.0,
                   .EPSVOL = A.FC.EPSVOL,
                   .PLWORK = A.FC.PLWORK,
                   .PLVOL = A.FC.PLVOL,
                   .ivars = Vec(ivars.data(), 48, "VB2"),
                   .DMATP = Vec(ivars.data() + 12, 36, "DMATP")};
  }
};

// The signs of stress1 and dp follow the trial stress, while the threshold counts by magnitude.
// With a threshold of 0, even zero stress takes the yielding branch: there is no plastic
// increment, but components 2 to 6 are still released.
struct Case {
  const char* what;
  double sigma1, kappa, hardening;  // trial axial stress, threshold (slot 4), slot 1
  double stress1, dp;               // expected axial stress and plastic increment
  bool released;                    // components 2..6 set to 0
};

TEST(BeamDissipators, AxialCapTable) {
  // E = 200: an excess of 40 over the threshold is 0.2 of plastic strain.
  const std::vector<Case> cases = {
      {"below the threshold", 90.0, 100.0, 0.0, 90.0, 0.0, false},
      {"at the threshold", 100.0, 100.0, 0.0, 100.0, 0.0, false},
      {"within the tolerance above it", 100.0 + 1e-5, 100.0, 0.0, 100.0 + 1e-5, 0.0, false},
      {"beyond, tension", 140.0, 100.0, 0.5, 100.0, 0.2, true},
      {"beyond, compression", -140.0, 100.0, 0.0, -100.0, -0.2, true},
      {"negative threshold counts by magnitude", -140.0, -100.0, 0.0, -100.0, -0.2, true},
      {"zero threshold", 30.0, 0.0, 0.0, 0.0, 0.15, true},
      {"zero stress at zero threshold", 0.0, 0.0, 0.0, 0.0, 0.0, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // Both laws must give identical results for every row, each starting from a fresh point so
    // that no work or volume carries over.
    for (int code : {16, 17}) {
      DissipatorPoint p;
      p.sigma = {k.sigma1, 5.0, 6.0, 7.0, 8.0, 9.0};
      p.sgtot = p.sigma;
      // Nonzero starting values show that the axial plastic strain accumulates, for example 0.1 +
      // 0.2 = 0.3, while the other five are reset to 0 even on the elastic branch.
      p.strap = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6};
      p.ivars[0] = k.hardening;
      p.ivars[3] = k.kappa;
      LawCall L = p.call();
      code == 16 ? EQUA_DISIP_B3D(p.A, L) : EQUA_REINF_B3D(p.A, L);
      EXPECT_NEAR(p.sgtot[0], k.stress1, 1e-12);
      for (int i = 1; i < 6; ++i) EXPECT_EQ(p.sgtot[i], k.released ? 0.0 : p.sigma[i]);
      EXPECT_NEAR(p.strap[0], 0.1 + k.dp, 1e-15);
      for (int i = 1; i < 6; ++i) EXPECT_EQ(p.strap[i], 0.0);
      // Work of the capped stress on the plastic increment, weight 2.
      EXPECT_NEAR(p.A.FC.PLWORK, 2.0 * k.stress1 * k.dp, 1e-12);
      // Slot 1 is weighted by the point volume, so 0.5 gives 1.0. PLVOL instead takes the whole
      // volume of 2 as soon as slot 1 is positive.
      EXPECT_EQ(p.A.FC.EPSVOL, 2.0 * k.hardening);
      EXPECT_EQ(p.A.FC.PLVOL, k.hardening > 0.0 ? 2.0 : 0.0);
      EXPECT_EQ(p.ivars[3], k.kappa);  // the state is not changed
      EXPECT_EQ(p.ivars[0], k.hardening);
      // Property 1 is left in EMODU only when the yielding branch ran, which makes this a check of
      // the branch taken.
      EXPECT_EQ(p.A.C.EMODU, k.released ? 200.0 : 0.0);
    }
  }
}

TEST(BeamDissipators, ElasticBranchKeepsEntriesBeyondTheStressCount) {
  DissipatorPoint p;
  p.A.C.NSTRE = 2;
  p.sigma = {1, 2, 3, 4, 5, 6};
  // The negative entries are markers: with a stress count of 2 only the first two may be
  // overwritten. The axial stress of 1 stays under the threshold of 10, which keeps the call
  // elastic.
  p.sgtot = {0, 0, -3, -4, -5, -6};
  p.ivars[3] = 10.0;
  LawCall L = p.call();
  EQUA_DISIP_B3D(p.A, L);
  EXPECT_EQ(p.sgtot, (std::array<double, 6>{1, 2, -3, -4, -5, -6}));
}

TEST(BeamDissipators, ZeroModulusOnTheYieldingBranchStops) {
  DissipatorPoint p;
  p.A.M.PROPS(1, 1) = 0.0;
  // The threshold slot is still 0, so this stress yields, and the plastic increment would need 5
  // divided by a zero modulus.
  p.sigma[0] = 5.0;
  LawCall L = p.call();
  const RunStop s = test::stop_of([&] { EQUA_DISIP_B3D(p.A, L); });
  EXPECT_NE(p.A.C.ERRMSG.find("MODULO ELASTICO NULO"), std::string::npos);
}

TEST(BeamDissipators, VonMisesEquivalentStress) {
  DissipatorPoint p;
  std::array<double, 6> ebase{};
  double F = 0;
  // Uniaxial 11: |s|; pure shear 12: sqrt(3) tau; equal normal stresses: 0.
  const std::vector<std::pair<std::array<double, 6>, double>> cases = {
      {{-4, 0, 0, 0, 0, 0}, 4.0}, {{0, 0, 2, 0, 0, 0}, 2.0 * std::sqrt(3.0)}, {{5, 5, 0, 5, 0, 0}, 0.0}};
  for (const auto& [s, want] : cases) {
    FUNFLUE(p.A, F, CVec(s), Vec(ebase));
    EXPECT_NEAR(F, want, 1e-14);
  }
  // The vector started at zero, so this value must have been copied from property 7 by FUNFLUE.
  EXPECT_EQ(ebase[3], 3.5);
}

TEST(BeamDissipators, WohlerCurve) {
  DissipatorPoint p;
  // R = 0: beta = 4, b = ln(1/1.26); S/Su = 0.5.
  const double want = std::pow(10.0, 7.0 * std::pow(std::log(0.5) / std::log(1 / 1.26), 0.25));
  // The expected value is about 1.6e9, hence a tolerance relative to it.
  EXPECT_NEAR(WOHLER_B3D(p.A, 100.0, 50.0, 0.0), want, 1e-9 * want);
  // A maximum stress above the strength gives 1 instead of a stop.
  EXPECT_EQ(WOHLER_B3D(p.A, 100.0, 150.0, 0.0), 1.0);
  // Logarithms of non-positive numbers, and an endurance ratio of 1 or more.
  for (auto [su, smax, R] : std::vector<std::array<double, 3>>{
           {100.0, -50.0, 0.0}, {0.0, 50.0, 0.0}, {100.0, 50.0, -3.0}, {100.0, 50.0, 1.0}}) {
    // A fresh point for each case keeps the message of an earlier stop from satisfying the search
    // below.
    DissipatorPoint q;
    test::stop_of([&] { WOHLER_B3D(q.A, su, smax, R); });
    EXPECT_NE(q.A.C.ERRMSG.find("CURVA S-N FUERA DE SU DOMINIO"), std::string::npos);
  }
}

}  // namespace
}  // namespace tavro
