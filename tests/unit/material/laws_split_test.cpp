// Law 3: the return on the deviatoric parts, checked against the radial
// return of Von Mises with linear isotropic and kinematic hardening, the
// accumulation of the equivalent plastic strain on a reversal, its strict
// acceptance whatever K34, and its pass limit.
#include <gtest/gtest.h>

#include <cmath>

#include "law_point_fixture.h"
#include "material/laws/deviatoric_split.h"

namespace tavro {
namespace {

using test::kE;
using test::kG;
using test::kNu;
using test::LawPoint;
using test::V6;

constexpr double kS0 = 250.0;

struct Hardening {
  double h, k32;  // isotropic slope (property 33) and kinematic modulus (32)
};

struct SplitPoint : LawPoint {
  SplitPoint(bool plane_2d, const Hardening& hd, double k34)
      : LawPoint(plane_2d, {.ntint = 3},
                 {{1, kE}, {2, kNu}, {7, kS0}, {32, hd.k32}, {33, hd.h}, {34, k34}}) {
    rec[4] = hd.h;  // slot 5 starts at property 33
    (plane_2d ? A.C.TOLER : A.GB.TOLER) = 1.0;
  }
};

// One increment de from the point's last result: the stored stress is the
// last SGTOT, the trial adds D de.
void increment(LawPoint& p, const V6& de) {
  for (int i = 0; i < p.n; ++i) {
    double s = 0;
    for (int j = 0; j < p.n; ++j) s += p.D[j * p.n + i] * de[j];
    p.presg[i] = p.sgtot[i];
    p.stres[i] = s;
    p.sigma[i] = p.sgtot[i] = p.presg[i] + s;
    p.stran[i] = de[i];
    p.strat[i] += de[i];
  }
}

double eq_plastic(const LawPoint& p) {
  double s = 0;
  for (int i = 0; i < p.n; ++i) s += p.strap[i] * p.strap[i];
  return std::sqrt(2.0 / 3.0 * s);
}

// Von Mises of a stress of six components (order 11, 22, 12, 33, 13, 23).
double von_mises6(const V6& x) {
  const double m = (x[0] + x[1] + x[3]) / 3;
  const double j2 = 0.5 * ((x[0] - m) * (x[0] - m) + (x[1] - m) * (x[1] - m) + (x[3] - m) * (x[3] - m)) +
                    x[2] * x[2] + x[4] * x[4] + x[5] * x[5];
  return std::sqrt(3 * j2);
}

// Von Mises of the stress less the back stress (2/3) K32 STRAP.
double shifted_von_mises(const LawPoint& p, double k32) {
  V6 x{};
  for (int i = 0; i < p.n; ++i) x[i] = p.sgtot[i] - 2.0 / 3.0 * k32 * p.strap[i];
  return p.von_mises(x);
}

// Uniaxial strain increments keep the deviator on one ray: the return must
// give the radial one, dep = (f_trial - kappa_n) / (3G + K32 + h), in both
// families and for isotropic, mixed and kinematic hardening, ending on the
// threshold within the tolerance from either side.
TEST(LawsSplit, UniaxialStrainPathIsTheRadialReturn) {
  const Hardening cases[] = {{20000, 0}, {10000, 10000}, {0, 20000}};
  const double steps[] = {0.002, 0.001, 0.0015};
  for (bool plane : {false, true})
    for (const Hardening& hd : cases) {
      SplitPoint p(plane, hd, 0.25);
      double epsvol = 0.0;
      for (double de : steps) {
        increment(p, {de, 0, 0, 0, 0, 0});
        const double trial = shifted_von_mises(p, hd.k32);
        const double ep_n = eq_plastic(p), kappa_n = p.rec[3], h = p.rec[4];
        const double dep = std::max(0.0, (trial - kappa_n) / (3 * kG + hd.k32 + h));
        const V6 sigma = p.sigma;
        p.run(3);
        const double kappa = kappa_n + h * dep, tol = 1e-4 * kappa;
        const double slack = 1.01 * tol / (3 * kG + hd.k32 + h);
        EXPECT_NEAR(eq_plastic(p) - ep_n, dep, slack) << plane << hd.h;
        EXPECT_NEAR(p.rec[0], eq_plastic(p), 1e-12);  // one direction: sum = norm
        EXPECT_NEAR(p.rec[3], kS0 + h * p.rec[0], 1e-12 * kappa);
        EXPECT_EQ(p.rec[4], h);  // the slope stays
        EXPECT_NEAR(shifted_von_mises(p, hd.k32), p.rec[3], 1.01 * tol) << plane << hd.h;
        // Volumetric part elastic; the deviator loses 3G dep on sigma11 - sigma22.
        EXPECT_NEAR(p.sgtot[0] + p.sgtot[1] + p.sgtot[3], sigma[0] + sigma[1] + sigma[3], 1e-9);
        EXPECT_NEAR(p.sgtot[0] - p.sgtot[1], sigma[0] - sigma[1] - 3 * kG * dep, 3 * kG * slack);
        EXPECT_EQ(p.rec[8], 0.0);
        EXPECT_EQ(p.rec[11], p.rec[3]);  // c kappa with c = 1
        epsvol += 2.0 * p.rec[0];
      }
      EXPECT_GT(p.plwork, 0.0);
      EXPECT_NEAR(p.epsvol, epsvol, 1e-12);
      EXPECT_EQ(p.plvol, 2.0 * 3);
    }
}

// A reversal: stretched past yield, then compressed. The equivalent plastic
// strain accumulates (it does not fall with the norm of the plastic
// strain), so that the isotropic threshold keeps growing while the point
// flows back; the return of the reversal is again the radial one.
TEST(LawsSplit, ReversalAccumulatesThePlasticStrain) {
  for (bool plane : {false, true}) {
    const Hardening hd{10000, 10000};
    SplitPoint p(plane, hd, 0.25);
    increment(p, {0.004, 0, 0, 0, 0, 0});
    p.run(3);
    const double ep1 = p.rec[0];
    EXPECT_GT(ep1, 0.0);
    increment(p, {-0.008, 0, 0, 0, 0, 0});
    const double trial = shifted_von_mises(p, hd.k32), kappa_n = p.rec[3];
    p.run(3);
    const double dep = (trial - kappa_n) / (3 * kG + hd.k32 + hd.h);
    EXPECT_NEAR(p.rec[0], ep1 + dep, 1e-4 * kappa_n / (3 * kG)) << plane;
    EXPECT_GT(p.rec[0], eq_plastic(p) + 1e-4) << plane;  // more than the norm
    EXPECT_NEAR(p.rec[3], kS0 + hd.h * p.rec[0], 1e-9 * p.rec[3]);
    EXPECT_NEAR(shifted_von_mises(p, hd.k32), p.rec[3], 1.01e-4 * p.rec[3]) << plane;
    EXPECT_LT(p.sgtot[0], 0.0);
  }
}

// K34 no longer steers the return: over two decades it ends on the same
// state, on the threshold within the tolerance (no state inside the surface
// is taken as converged).
TEST(LawsSplit, AnswerDoesNotDependOnK34) {
  for (bool plane : {false, true}) {
    V6 reference{};
    for (double k34 : {0.01, 0.1, 1.0}) {
      SplitPoint p(plane, {20000, 0}, k34);
      (plane ? p.A.C.TOLER : p.A.GB.TOLER) = 0.01;
      increment(p, {0.003, -0.0004, 0.0011, 0.0002, 0.0005, -0.0003});
      p.run(3);
      EXPECT_LT(std::fabs(von_mises6(p.sgtot) - p.rec[3]), 0.01 * 1e-4 * p.rec[3]) << k34;
      if (k34 == 0.01) reference = p.sgtot;
      for (int i = 0; i < p.n; ++i) EXPECT_EQ(p.sgtot[i], reference[i]) << k34 << ' ' << i;
    }
  }
}

// An increment that stays below the threshold is accepted at its first
// pass: elastic stress, no plastic strain, the elastic tangent kept.
TEST(LawsSplit, IncrementBelowTheThresholdIsElastic) {
  for (bool plane : {false, true}) {
    SplitPoint p(plane, {20000, 0}, 0.25);
    increment(p, {0.0005, -0.0002, 0.0003, 0, 0.0001, 0});
    for (int k = 0; k < p.n * p.n; ++k) p.rec[p.nvar() + k] = 1.0 + k;
    p.run(3);
    EXPECT_EQ(p.sgtot, p.sigma);
    EXPECT_EQ(p.strap, V6{});
    EXPECT_EQ(p.rec[3], kS0);
    for (int k = 0; k < p.n * p.n; ++k) EXPECT_EQ(p.rec[p.nvar() + k], 1.0 + k);
    EXPECT_EQ(p.epsvol, 0.0);
    EXPECT_EQ(p.plvol, 0.0);
  }
}

// Fatigue on (R = 0 imposed, 1e7 cycles): below the endurance limit the
// strength factor is c = 1 - 0.26 f / sigma0, and an accepted state keeps
// c kappa in slot 12.
TEST(LawsSplit, FatigueFactorScalesSlot12) {
  for (bool plane : {false, true}) {
    SplitPoint p(plane, {20000, 0}, 0.25);
    p.A.GB.FATDAT(1) = p.A.C.TCYCL = 1.0;
    p.A.GB.FATDAT(2) = p.A.C.CYCLE = 1.0e7;
    p.A.GB.FATDAT(3) = p.A.C.FATR = 0.0;
    p.A.GB.ITER = p.A.C.ITER = 2;
    increment(p, {0.5 * kS0 / (2 * kG), 0, 0, 0, 0, 0});  // f = 125
    const double f = p.von_mises(p.sigma);
    p.run(3);
    EXPECT_NEAR(p.rec[11], (1 - 0.26 * f / kS0) * kS0, 1e-9) << plane;
    EXPECT_EQ(p.strap, V6{});
  }
}

// The tangent of a plastic call is the radial return's own: the
// derivative of the returned stress with respect to the strain (central
// differences of the law from the same state), for isotropic and mixed
// hardening, in the block and in plane strain.
TEST(LawsSplit, TangentIsTheDerivativeOfTheReturn) {
  for (bool plane : {false, true})
    for (const Hardening& hd : {Hardening{20000, 0}, Hardening{10000, 10000}}) {
      const V6 e{0.003, -0.0004, 0.0011, 0.0002, 0.0005, -0.0003};
      auto returned = [&](const V6& strain, std::array<double, 53>* rec) {
        SplitPoint p(plane, hd, 0.25);
        if (plane) test::set_2d_point(p.A, 4);
        (plane ? p.A.C.TOLER : p.A.GB.TOLER) = 1e-6;
        p.strain(strain);
        p.run(3);
        if (rec != nullptr) *rec = p.rec;
        return p.sgtot;
      };
      std::array<double, 53> rec{};
      returned(e, &rec);
      const int n = plane ? 4 : 6, nvar = plane ? 17 : 16;
      for (int j = 0; j < n; ++j) {
        const double h = 1e-7;
        V6 ep = e, em = e;
        ep[j] += h;
        em[j] -= h;
        const V6 sp = returned(ep, nullptr), sm = returned(em, nullptr);
        for (int i = 0; i < n; ++i) {
          const double fd = (sp[i] - sm[i]) / (2 * h);
          EXPECT_NEAR(rec[nvar + i * n + j], fd, 1e-4 * kE) << plane << ' ' << i << ' ' << j;
        }
      }
    }
}

// A path with every shear component ends on the threshold with finite
// values and leaves the plastic tangent; the slope of slot 5 stays and the
// threshold follows the accumulated equivalent plastic strain.
TEST(LawsSplit, MixedPathEndsOnTheThreshold) {
  for (bool plane : {false, true}) {
    SplitPoint p(plane, {20000, 0}, 0.25);
    const V6 steps[] = {{0.0015, -0.0005, 0.001, 0.0002, 0.0008, -0.0006},
                        {0.0004, 0.0001, 0.0006, -0.0002, 0.0003, 0.0002}};
    for (const V6& de : steps) {
      increment(p, de);
      const double h0 = p.rec[4];
      for (int k = 0; k < p.n * p.n; ++k) p.rec[p.nvar() + k] = 0.0;
      p.run(3);
      for (int i = 0; i < p.n; ++i)
        EXPECT_TRUE(std::isfinite(p.sgtot[i]) && std::isfinite(p.strap[i])) << plane << i;
      EXPECT_NEAR(p.rec[3], p.rec[0] * h0 + kS0, 1e-12 * p.rec[3]) << plane;
      EXPECT_EQ(p.rec[4], h0) << plane;
      EXPECT_GT(p.rec[0], 0.0);
      EXPECT_GT(p.rec[p.nvar()], 0.0) << plane;  // D11 of the plastic tangent
      EXPECT_LT(std::fabs(von_mises6(p.sgtot) - p.rec[3]), 1e-4 * p.rec[3]) << plane;
    }
  }
}

// Invariant routines that the return cannot bring onto the threshold: a
// yield value always 100 above it (no multiplier reaches the surface), and
// one that jumps across it (the bracket never closes within the tolerance).
// The return stops, through ErrMsg.dat in the block and the listing report
// in 2D.
int g_calls = 0;
const double* g_threshold = nullptr;
void high_yield(Analysis& A, const SurfaceSet& S, CVec SIGMA, CVec STRAP, CMat F, double FRICA,
                PointInvariants& I) {
  split_invariants(A, S, SIGMA, STRAP, F, FRICA, I);
  I.YIELD = *g_threshold + 100.0;
  ++g_calls;
}
void jumping_yield(Analysis& A, const SurfaceSet& S, CVec SIGMA, CVec STRAP, CMat F, double FRICA,
                   PointInvariants& I) {
  split_invariants(A, S, SIGMA, STRAP, F, FRICA, I);
  I.YIELD = *g_threshold + (STRAP(1) < 1e-3 ? 100.0 : -100.0);
  ++g_calls;
}

TEST(LawsSplit, ReturnsThatCannotEndStop) {
  for (SplitInvariantsFn fn : {high_yield, jumping_yield})
    for (bool plane : {false, true}) {
      SplitPoint p(plane, {0, 0}, 0.25);  // a threshold that does not rise
      p.strain({0.004, 0, 0, 0, 0, 0});
      g_calls = 0;
      g_threshold = &p.rec[3];
      const std::string text = test::stop_text(p.A, [&] {
        LawCall L = p.call();
        deviatoric_split_return(p.A, plane ? set_2d(p.A) : block_set(p.A), L, fn);
      });
      // The jump: the trial and every pass up to the limit.
      if (fn == jumping_yield) {
        EXPECT_EQ(g_calls, kSplitPassLimit + 1);
      }
      EXPECT_NE(text.find("  >>>>  >>>>  DETENIDO EN -ECUAC- "), std::string::npos);
      if (plane) {
        EXPECT_NE(text.find("## NO HAY CONVERGENCIA - INTEGRA. ECUA. CONSTITUTIVA"),
                  std::string::npos);
        EXPECT_NE(text.find("   IELEM =     7"), std::string::npos);
      }
      for (int i = 0; i < p.n; ++i) EXPECT_TRUE(std::isfinite(p.strap[i]));
    }
}

}  // namespace
}  // namespace tavro
