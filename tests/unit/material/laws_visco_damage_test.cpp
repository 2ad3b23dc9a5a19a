// The visco-damage law (code 11) at one point of each road: the damage of
// an instantaneous step against the exponential softening of law 4, the
// relaxation of the damaged point against the closed form of the viscous
// recurrence, a fully damaged point, the fatigue step and the length stop.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/stop.h"
#include "damage_fixture.h"
#include "material/laws/isotropic_damage.h"
#include "material/laws/visco_damage.h"
#include "material/surfaces/fatigue.h"

namespace tavro::test {
namespace {

constexpr double kE = 1000.0, kNu = 0.2, kF0 = 1.0, kGf = 0.0025, kEp = 400.0, kTau = 2.0;

// Strain of the uniaxial stress s along 1 (block: lateral -nu s/E in 22 and
// 33; 2D plane stress: in 22).
V6 uniaxial(bool block, double s) {
  return block ? V6{s / kE, -kNu * s / kE, 0, -kNu * s / kE, 0, 0} : V6{s / kE, -kNu * s / kE, 0, 0, 0, 0};
}

// Law 11 with f0 = 1, n = 1, Gf = 0.0025 (property 13), Ep, tau; r starts at f0.
DamagePoint law11(bool block, int code = 6) {
  return DamagePoint(block, kE, kNu, {{13, kGf}, {30, kF0}, {31, 1.0}, {49, kEp}, {50, kTau}}, code,
                     {{8, kF0}});
}

LawFn fn(bool block) { return block ? VISDAM : VISDAM_V2D; }

// One step of the law to total strain e over dt from the last result.
void step(DamagePoint& p, const V6& e, double dt) {
  (p.block ? p.A.GB.DTIME : p.A.C.DTIME) = dt;
  p.presg = p.sgtot;
  for (int i = 0; i < 6; ++i) p.stran[i] = e[i] - p.strat[i];
  p.slot(9) = 0.0;
  p.run(fn(p.block), e);
  EXPECT_EQ(p.slot(9), 1.0);
}

// Uniaxial stress s = 3 f0 in one step with dt = 0: the answer of law 4 with
// the same fracture energy, (1 - d) E eps with d = 1 - exp(A (1 - s/f0)) f0/s,
// A = 1 / (E Gf / (lc f0^2) - 1/2) = 0.5. The characteristic length is the
// fracture length, or the crack band of the element without one (3D: the
// cube root of the volume CLENG 8; 2D: the square root of the area CLENG 4;
// lc 2, Gf doubled keeps A). Criterion 2 (Von Mises) gives the same tau in uniaxial stress.
// Held, the stress relaxes as (1 - d) (s* + (s - s*) e^k), the recurrence of
// the viscous step with the elastic part scaled; d, r and psi stay.
TEST(ViscoDamageLaw, InstantDamageThenRelaxation) {
  struct Case {
    bool block;
    int code;
    double fracl, cleng, Gf;
  };
  const double s = 3.0, A = 1.0 / (kE * kGf - 0.5);
  const double d = 1.0 - std::exp(A * (1.0 - s)) / s;
  const double dt = kTau / 10, e = std::exp(-dt / kTau), h = dt / (2 * kTau);
  const double sstar = s * (1 - (kEp / kE) * h / std::tanh(h));
  const Case cases[] = {{true, 6, 1.0, 0.0, kGf},  {false, 6, 1.0, 0.0, kGf}, {true, 2, 1.0, 0.0, kGf},
                        {false, 2, 1.0, 0.0, kGf}, {true, 6, 0.0, 8.0, 2 * kGf}, {false, 6, 0.0, 4.0, 2 * kGf}};
  for (const Case& c : cases) {
    DamagePoint p = law11(c.block, c.code);
    p.set(13, c.Gf);
    (c.block ? p.A.GB.ELVAR(1) : p.A.E.VAREL(1)) = c.fracl;
    p.A.GB.CLENG = p.A.C.CLENG = c.cleng;
    step(p, uniaxial(c.block, s), 0.0);
    EXPECT_NEAR(p.slot(6), d, 1e-14) << c.block << c.code;
    EXPECT_NEAR(p.sgtot[0], (1 - d) * s, 1e-12);
    EXPECT_NEAR(p.sigma[0], p.sgtot[0], 0.0);
    for (int i = 1; i < p.n; ++i) EXPECT_NEAR(p.sgtot[i], 0.0, 1e-12) << i;
    EXPECT_NEAR(p.slot(8), s, 1e-14);
    const double r = p.slot(8);
    EXPECT_NEAR(p.slot(4), (1 - d) * s, 1e-14);
    EXPECT_EQ(p.slot(12), p.slot(4));  // no fatigue: factor 1
    // The energy dissipated from the threshold f0 = 1 to s = 3 along the
    // curve d(t) = 1 - exp(A (1 - t)) / t, the undamaged density t^2 / 2E:
    // int t^2 d'(t) dt = -exp(A (1 - t)) (t + 2 / A), in closed form.
    auto F = [&](double t) { return -std::exp(A * (1 - t)) * (t + 2 / A); };
    const double psi = (F(s) - F(1.0)) / (2 * kE);
    EXPECT_NEAR(p.slot(7), psi, 1e-6 * psi);
    EXPECT_NEAR(p.acc[1], psi, 1e-6 * psi);
    EXPECT_NEAR(p.acc[0], d, 1e-14);
    EXPECT_EQ(p.acc[2], 1.0);

    // The same step through law 4 (its fracture energy is property 54).
    DamagePoint q(c.block, kE, kNu, {{30, kF0}, {31, 1.0}, {51, 2}, {54, c.Gf}}, c.code, {{8, kF0}});
    (c.block ? q.A.GB.ELVAR(1) : q.A.E.VAREL(1)) = c.fracl;
    q.A.GB.CLENG = q.A.C.CLENG = c.cleng;
    // Both laws take the crack band of the element.
    q.run(c.block ? DEGRAA : DEGRAA_V2D, uniaxial(c.block, s));
    EXPECT_NEAR(p.sgtot[0], q.sgtot[0], 1e-12);

    for (int k = 1; k <= 20; ++k) {
      step(p, uniaxial(c.block, s), dt);
      EXPECT_NEAR(p.sgtot[0], (1 - d) * (sstar + (s - sstar) * std::pow(e, k)), 1e-12) << k;
      EXPECT_NEAR(p.slot(6), d, 1e-14);
      EXPECT_EQ(p.slot(8), r);
      EXPECT_EQ(p.acc[1], 0.0);
      EXPECT_NEAR(p.slot(7), psi, 1e-6 * psi);
    }
  }
}

// Edge cases of the step, both roads: below the threshold the law is law 6;
// a fully damaged point keeps only the decayed stored stress e STRSG; an
// all-zero stress has tau = 0 and leaves the point alone.
TEST(ViscoDamageLaw, UndamagedFullyDamagedAndZeroStress) {
  const double dt = 0.6, e = std::exp(-dt / kTau), a = kEp * dt / (2 * kE * kTau);
  for (bool block : {true, false}) {
    {
      DamagePoint p = law11(block);
      p.sgtot = {0.5, 0.1, 0.0, 0.05, 0.0, 0.0};  // stored stress
      p.strat = uniaxial(block, 0.4);
      step(p, uniaxial(block, 0.8), dt);  // trial tau 0.8 < f0
      EXPECT_EQ(p.slot(6), 0.0);
      const double x1 = 0.8 / kE, x0 = 0.4 / kE;
      EXPECT_NEAR(p.sgtot[0], e * 0.5 + kE * ((1 - a) * x1 - (1 + a) * e * x0), 1e-12);
      EXPECT_NEAR(p.sgtot[1], e * 0.1, 1e-12);
      EXPECT_EQ(p.acc[1], 0.0);
      EXPECT_EQ(p.acc[2], 0.0);
    }
    {
      DamagePoint p = law11(block);
      p.slot(6) = 1.0;
      p.slot(8) = 50.0;
      p.sgtot = {2.0, -1.0, 0.5, 0.25, 0.0, 0.0};
      const V6 stored = p.sgtot;
      step(p, uniaxial(block, 5.0), dt);
      for (int i = 0; i < p.n; ++i) EXPECT_NEAR(p.sgtot[i], e * stored[i], 1e-14) << i;
      EXPECT_EQ(p.acc[0], 1.0);
      EXPECT_EQ(p.acc[2], 1.0);
    }
    {
      DamagePoint p = law11(block);
      step(p, V6{}, dt);
      EXPECT_EQ(p.slot(6), 0.0);
      EXPECT_EQ(p.slot(4), 0.0);
      EXPECT_EQ(p.slot(8), kF0);
      for (int i = 0; i < p.n; ++i) EXPECT_EQ(p.sgtot[i], 0.0);
    }
  }
}

// Fatigue on (R = 0 imposed, 1e7 cycles) at s = 0.8 f0, just above the
// endurance limit: the factor is s^((7 / log10 NF)^8). The 2D law divides tau
// by it and damages; the block law tests the undivided tau and stays intact;
// both keep factor times threshold in slot 12.
TEST(ViscoDamageLaw, FatigueFactor) {
  const double s = 0.8, nf = cycles_to_failure(kF0, s, 0.0);
  const double phi = std::pow(s, std::pow(7.0 / std::log10(nf), 8.0));
  ASSERT_LT(s / phi, 1.1);
  ASSERT_GT(s / phi, kF0);
  for (bool block : {true, false}) {
    DamagePoint p = law11(block);
    p.A.GB.FATDAT(1) = p.A.C.TCYCL = 1.0;
    p.A.GB.FATDAT(2) = p.A.C.CYCLE = 1.0e7;
    p.A.GB.FATDAT(3) = p.A.C.FATR = 0.0;
    p.A.GB.ITER = p.A.C.ITER = 2;
    step(p, uniaxial(block, s), 0.0);
    const double tau = block ? s : s / phi;
    const double d = block ? 0.0 : 1.0 - std::exp(0.5 * (1 - tau)) / tau;
    EXPECT_NEAR(p.slot(6), d, 1e-12) << block;
    EXPECT_NEAR(p.slot(4), (1 - d) * tau, 1e-12) << block;
    EXPECT_NEAR(p.slot(12), phi * p.slot(4), 1e-12) << block;
  }
}

// E n^2 (Gf / lc) / f0^2 at or below 1/2 has an infinite or negative
// softening constant: the run stops with the length text, lc and the largest
// admissible length 2 E n^2 Gf / f0^2.
TEST(ViscoDamageLaw, ElementTooLargeForItsFractureEnergyStops) {
  for (bool block : {true, false}) {
    DamagePoint p = law11(block);
    p.set(13, 2.25e-4);
    (block ? p.A.GB.ELVAR(1) : p.A.E.VAREL(1)) = 0.5;  // E Gf / lc = 0.45
    TempDir dir;
    p.A.U.set_workdir(dir.path().string());
    p.A.U.open(2, dir.file("listing.txt"));
    EXPECT_THROW(step(p, uniaxial(block, 0.5), 0.0), RunStop);
    p.A.U.flush_all();
    const std::string text = read_file(dir.file(block ? "ErrMsg.dat" : "listing.txt"));
    EXPECT_NE(text.find(block ? "CHARACTERISTIC LENGTH OF THE ELEMENT BEYOND LIMIT"
                              : "LONG. CARCTERISTICA DEL ELEMENTO MAYOR QUE EL LIMITE"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(block ? "0.5000D+00     0.4500D+00" : "0.5000E+00     0.4500E+00"), std::string::npos)
        << text;
  }
}

}  // namespace
}  // namespace tavro::test
