// Law 2 at one integration point: the sub-stepped forward integration.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "law_point_fixture.h"
#include "material/laws/substep_return.h"

namespace tavro {
namespace {

using test::kG;
using test::kH;
using test::kHardening;
using test::LawPoint;
using V6 = test::V6;

// The stresses the package is called at; with `elastic` the double clears
// the yield normal, so that every sub-step is elastic.
struct Recorder {
  std::vector<V6> stresses;
  bool elastic = false;
};
Recorder* g_recorder = nullptr;
void recording(Analysis& A, const SurfaceSet& S, YieldCall& y) {
  V6 s{};
  for (int i = 1; i <= S.nvec; ++i) s[i - 1] = y.SIGMA(i);
  g_recorder->stresses.push_back(s);
  yield_package(A, S, y);
  if (g_recorder->elastic)
    for (int i = 1; i <= S.nvec; ++i) y.VECTF(i) = 0.0;
}
void run_recorded(LawPoint& p, Recorder& r) {
  g_recorder = &r;
  LawCall L = p.call();
  substep_return(p.A, p.plane ? set_2d(p.A) : block_set(p.A), L, recording);
  g_recorder = nullptr;
}

// A stress increment from zero along a fixed direction scaled to the
// trial yield value `f` (Von Mises, threshold 250).
void increment(LawPoint& p, double f) {
  const V6 dir{0.001, -0.0002, 0.0003, -0.0001, 0, 0};
  p.strain(dir);
  const double scale = f / p.von_mises(p.sigma);
  for (int i = 0; i < p.n; ++i) {
    p.sigma[i] *= scale;
    p.sgtot[i] = p.stres[i] = p.sigma[i];
    p.strat[i] *= scale;
  }
}

// FPREV = 0.5 k and F = 1.5 k: R = 0.5, five sub-steps of 0.1 DESIG from
// PRESG + 0.5 DESIG.
TEST(LawsSubstep, FractionAndSubsteps) {
  LawPoint p(false, {}, {{1, test::kE}, {2, test::kNu}, {7, 250}, {8, 3}});
  increment(p, 1.5 * 250);
  p.fprev = 0.5 * 250;
  Recorder r;
  r.elastic = true;
  run_recorded(p, r);
  ASSERT_EQ(r.stresses.size(), 6u);
  for (std::size_t k = 0; k < 6; ++k)
    for (int i = 0; i < 6; ++i)
      EXPECT_NEAR(r.stresses[k][i], (0.5 + 0.1 * k) * p.sigma[i], 1e-12 * 375) << k << " " << i;
}

// The sub-step count: e = 0.3 k gives 3, e < k/8 gives 1; a threshold far
// below the excess stops at the cap.
TEST(LawsSubstep, SubstepCount) {
  struct Case {
    double f, k;
    std::size_t calls;
  };
  for (const Case& c : {Case{1.3 * 250, 250, 4}, Case{1.1 * 250, 250, 2},
                        Case{250 + 1.0, 1e-9, kMaxSubsteps + 1}}) {
    LawPoint p(false, {}, {{1, test::kE}, {2, test::kNu}, {7, c.k}, {8, 3}});
    increment(p, c.f);
    p.fprev = c.k;
    Recorder r;
    run_recorded(p, r);
    EXPECT_EQ(r.stresses.size(), c.calls) << c.f;
  }
}

// A proportional increment with linear hardening: the radial return; the
// stress ends on the threshold, FPREV = k.
TEST(LawsSubstep, ProportionalIncrementIsTheRadialReturn) {
  for (bool plane : {false, true}) {
    LawPoint p(plane, {}, kHardening);
    increment(p, 420);
    p.run(2);
    const double dl = (420 - 250) / (3 * kG + kH);
    EXPECT_NEAR(p.rec[0], dl, 1e-10) << plane;
    EXPECT_NEAR(p.rec[3], 250 + kH * dl, 1e-8);
    EXPECT_NEAR(p.von_mises(p.sgtot), p.rec[3], 1e-8);
    EXPECT_NEAR(p.fprev, p.rec[3], 1e-8);
    EXPECT_EQ(p.rec[8], 0.0);
    EXPECT_EQ(p.plvol, 2.0);
  }
}

// Perfect plasticity along a curved path: the forward steps drift outside
// and the stress is scaled back onto k, FPREV = k.
TEST(LawsSubstep, ScaledBackOntoTheThreshold) {
  LawPoint p(false, {}, {{1, test::kE}, {2, test::kNu}, {7, 250}, {8, 3}});
  const double s0 = 250 / std::sqrt(3.0);
  p.presg = {0, 0, s0, 0, 0, 0};  // pure shear on the surface
  p.fprev = 250;
  p.sigma = {300, 0, s0, 0, 0, 0};
  for (int i = 0; i < 6; ++i) p.sgtot[i] = p.sigma[i], p.stres[i] = p.sigma[i] - p.presg[i];
  p.run(2);
  EXPECT_NEAR(p.von_mises(p.sgtot), 250, 1e-9);
  EXPECT_DOUBLE_EQ(p.fprev, 250);
}

// Elastic ends: below the threshold, and below FPREV of a point that was plastic.
TEST(LawsSubstep, ElasticEnds) {
  for (double fprev : {0.0, 300.0}) {
    LawPoint p(false, {}, {{1, test::kE}, {2, test::kNu}, {7, 250}, {8, 3}});
    increment(p, fprev == 0.0 ? 200 : 290);
    p.fprev = fprev;
    p.run(2);
    EXPECT_EQ(p.sgtot, p.sigma);
    EXPECT_EQ(p.rec[8], 1.0);
    EXPECT_NEAR(p.fprev, fprev == 0.0 ? 200 : 290, 1e-9);
  }
}

// 2D: after every sub-step the fourth component is 0 in plane stress and
// nu (s1 + s2) for element type 4.
TEST(LawsSubstep, OutOfPlaneStress) {
  for (int type : {3, 4}) {
    LawPoint p(true, {}, kHardening);
    test::set_2d_point(p.A, type);
    increment(p, 400);
    Recorder r;
    run_recorded(p, r);
    ASSERT_GT(r.stresses.size(), 2u);
    for (std::size_t k = 1; k < r.stresses.size(); ++k) {
      const V6& s = r.stresses[k];
      EXPECT_DOUBLE_EQ(s[3], type == 3 ? 0.0 : test::kNu * (s[0] + s[1])) << type << " " << k;
    }
  }
}

// A plastic call without a threshold stops with the law's message.
TEST(LawsSubstep, ZeroThresholdStops) {
  for (bool plane : {false, true}) {
    LawPoint p(plane, {}, {{1, test::kE}, {2, test::kNu}, {7, 0}, {8, 3}});
    increment(p, 100);
    const std::string text = test::stop_text(p.A, [&] { p.run(2); });
    EXPECT_NE(text.find("DETENIDO EN -ECUAB-"), std::string::npos) << plane;
  }
}

}  // namespace
}  // namespace tavro
