// Hardening of the plasticity toolkit: the curves of both roads, the
// capacities, the angle laws and the internal-variable update.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "material/surfaces/hardening_curves.h"
#include "material/surfaces/plastic_update.h"
#include "surfaces_fixture.h"

namespace tavro {
namespace {

// A 3D block point of a material with the given hardening type and properties.
SurfaceSet block_material(Analysis& A, int nhard, std::initializer_list<std::pair<int, double>> p,
                          double fracl = 0.0, double cleng = 8.0) {
  test::Codes c;
  c.nhard = nhard;
  test::set_material(A, c, p);
  test::set_block_point(A, 6, 6);
  A.GB.ELVAR(1) = fracl;
  A.GB.CLENG = cleng;
  return block_set(A);
}

// Strain road, one curve by property 8: worked values.
TEST(SurfacesHardening, StrainRoadCurves) {
  struct Case {
    const char* what;
    std::initializer_list<std::pair<int, double>> props;
    double k, sigth, hmod;
  };
  const double e06 = std::pow(kCurveE, -0.6);
  const Case cases[] = {
      {"linear S0 + H k", {{7, 250}, {8, 1}, {9, 1}, {10, 1}, {20, 1}, {11, 20000}, {12, 1}},
       0.01, 450, 20000},
      {"power q = 2, M = 2", {{7, 250}, {8, 1}, {9, 2}, {10, 2}, {20, 1}, {11, 1000}, {12, 1}},
       0.1, 282, 800},
      {"power at k = 0, q = 2", {{7, 250}, {8, 1}, {9, 2}, {10, 2}, {20, 1}, {11, 1000}, {12, 1}},
       0.0, 250, 0},
      {"power at k = 0, q = 1", {{7, 250}, {8, 1}, {9, 1}, {10, 1}, {20, 1}, {11, 500}, {12, 1}},
       0.0, 250, 500},
      {"power at k = 0, q = 1/2 (capped)",
       {{7, 250}, {8, 1}, {9, 1}, {10, 1}, {20, 2}, {11, 10}, {12, 1}},
       0.0, 250, 10 * 0.5 * 1000},
      // Fracture energy 100 over FRACL 2: g = 50; HMOD = -S0^2/(2g) = -1.
      {"computed slope", {{7, 10}, {8, 1}, {9, 1}, {10, 1}, {20, 1}, {12, 0}, {13, 100}},
       5.0, 5, -1},
      {"computed slope, floored", {{7, 10}, {8, 1}, {9, 1}, {10, 1}, {20, 1}, {12, 0}, {13, 100}},
       9.9, 10 * static_cast<double>(0.02f), -1},
      // b = S0/g = 0.2.
      {"exponential", {{7, 10}, {8, 2}, {12, 0}, {13, 100}}, 3.0, 10 * e06, -0.04 * 50 * e06},
  };
  for (const Case& c : cases) {
    Analysis A;
    const SurfaceSet S = block_material(A, 3, c.props, 2.0);
    double sigth = -1, hmod = -1;
    if (S.prop(8) == 1.0)
      PLEQS1(A, S, 1.0, c.k, sigth, hmod);
    else
      PLEQS2(A, S, 1.0, c.k, sigth, hmod);
    EXPECT_NEAR(sigth, c.sigth, 1e-12 * std::fabs(c.sigth)) << c.what;
    EXPECT_NEAR(hmod, c.hmod, 1e-12 * std::fabs(c.hmod) + 1e-300) << c.what;
  }
}

// Curve by points from the material's own row of the input curve.
TEST(SurfacesHardening, CurveByPoints) {
  for (bool plane : {false, true}) {
    Analysis A;
    const SurfaceSet S0 = block_material(A, 3, {{7, 100}, {8, 5}, {9, 3}});
    A.W.XEPS.allocate(1, 3);
    A.W.YSIG.allocate(1, 3);
    const double x[] = {0, 0.1, 0.3}, y[] = {100, 200, 220};
    for (int j = 1; j <= 3; ++j) {
      A.W.XEPS(1, j) = x[j - 1];
      A.W.YSIG(1, j) = y[j - 1];
    }
    test::set_2d_point(A, 4);
    const SurfaceSet S = plane ? set_2d(A) : S0;
    const double ks[] = {-1, 0.1, 0.2, 0.5}, sig[] = {100, 200, 210, 220}, h[] = {0, 1000, 100, 0};
    for (int i = 0; i < 4; ++i) {
      double sigth, hmod;
      PLEQS3(A, S, ks[i], 3, sigth, hmod);
      EXPECT_NEAR(sigth, sig[i], 1e-12) << ks[i];
      EXPECT_NEAR(hmod, h[i], 1e-9) << ks[i];
    }
  }
}

// The strain road through the update: the selector 3 runs no curve (the
// threshold stays, no slope); the increment is sigma . DP / F.
TEST(SurfacesHardening, StrainRoadUpdate) {
  for (double p8 : {1.0, 3.0}) {
    Analysis A;
    const SurfaceSet S = block_material(
        A, 3, {{7, 250}, {8, p8}, {9, 1}, {10, 1}, {20, 1}, {11, 20000}, {12, 1}});
    auto st = test::point_state(250);
    std::array<double, 6> sig{300, 0, 0, 0, 0, 0}, dp{0.002, -0.001, 0, -0.001, 0, 0},
        vg{1, -0.5, 0, -0.5, 0, 0};
    PointInvariants I;
    I.DFDCT = -1;
    PlasticUpdate u{CVec(sig), CVec(dp), CVec(vg), 300.0, 1.0, 1.0, 2, 0.0};
    PLVARI(A, S, u, Vec(st.data(), 17, "ivars"), I);
    EXPECT_NEAR(st[0], 0.002, 1e-15);  // dk = sigma . DP / F
    EXPECT_NEAR(st[3], p8 == 1.0 ? 250 + 20000 * 0.002 : 250, 1e-10);
    // A = HMOD (HCAPA . VECTG) = HMOD * 1.
    EXPECT_NEAR(st[4], p8 == 1.0 ? 20000 : 0, 1e-10);
  }
}

// Zero yield value: no increment on either strain road, and A = HMOD.
TEST(SurfacesHardening, ZeroYieldGivesNoIncrement) {
  Analysis A;
  const SurfaceSet S = block_material(A, 3, {});
  std::array<double, 6> sig{0, 0, 0, 0, 0, 0}, dp{1, 1, 1, 1, 1, 1}, h{};
  double k = 0.5, dk = -1;
  PLEPSI(S, CVec(sig), CVec(dp), 0.0, 1.0, k, Vec(h), dk);
  EXPECT_EQ(k, 0.5);
  EXPECT_EQ(dk, 0.0);
  PLEPSI_E(S, CVec(sig), CVec(dp), 0.0, 3.0, 1.0, 2, k, Vec(h), dk);
  EXPECT_EQ(k, 0.5);
  double a;
  PLHARD(S, -1.0, 0.0, 0.0, CVec(dp), 7.0, CVec(h), a);
  EXPECT_EQ(a, 7.0);
}

// Two-sided strain road: tension from P7/P20, compression from P7.
TEST(SurfacesHardening, TwoSidedCurves) {
  Analysis A;
  // Tension: power law q = 1, imposed coefficient -5; compression:
  // exponential with G = 100 over the crack band cbrt(CLENG DETF) = 2.
  const SurfaceSet S = block_material(
      A, 2, {{7, 20}, {20, 2}, {8, 1}, {10, 1}, {11, -5}, {12, 1}, {14, 2}, {18, 0}, {19, 100}});
  double sigth, hmod;
  PLEQUI_E(A, S, 1.0, 0.5, 0.25, 0.75, sigth, hmod);
  const double e = std::pow(kCurveE, -0.2);
  EXPECT_NEAR(sigth, 20 * e * 0.75 + 7.5 * 0.25 * 2, 1e-12);
  EXPECT_NEAR(hmod, -8 * e * 0.75 + -5 * 0.25 * 2, 1e-12);
  // Purely tensile at k = 0: R0 times the tensile start, property 7.
  PLEQUI_E(A, S, 1.0, 0.0, 1.0, 0.0, sigth, hmod);
  EXPECT_NEAR(sigth, 20.0, 1e-13);

  // Parabola then exponential: the peak, and the switch at 2 KPEAK.
  double dc, sc;
  PLEQS3_E(A, S, 1.0, 0.1, 10, 0, 0, 0.1, 15, dc, sc);
  EXPECT_NEAR(sc, 15, 1e-12);
  EXPECT_NEAR(dc, 0, 1e-12);
  const double w = (20.0 / 3 + 60.0 / 3) * 0.1;
  PLEQS3_E(A, S, 1.0, 0.2, 10, 100 + w, 0, 0.1, 15, dc, sc);
  EXPECT_NEAR(sc, 10, 1e-12);
  EXPECT_NEAR(dc, -0.04 * 50, 1e-9);
  // The power law of this road returns its coefficient as the slope.
  PLEQS1_E(A, S, 1.0, 0.3, 10, 2, 0, 1, 7.0, dc, sc);
  EXPECT_EQ(dc, 7.0);
  EXPECT_NEAR(sc, 10 + 7 * 0.09, 1e-14);
}

// Dissipation road curves: start at S0, peaks, residual values beyond 1.
TEST(SurfacesHardening, DissipationCurves) {
  Analysis A;
  const SurfaceSet S = block_material(A, 1, {});
  double d, s;
  PLEQF1(0.25, 10, d, s);
  EXPECT_EQ(s, 7.5);
  EXPECT_EQ(d, -10);
  PLEQF1(1.0001, 10, d, s);
  EXPECT_EQ(s, 1e-11);
  for (int type : {3, 4}) {
    auto curve = [&](double k) {
      if (type == 3)
        PLEQF2(k, 10, 15, 0.3, d, s);
      else
        PLEQF3(k, 10, 15, 0.3, d, s);
    };
    curve(0.0);
    EXPECT_NEAR(s, 10, 1e-12) << type;
    curve(0.3);
    EXPECT_NEAR(s, 15, 1e-12) << type;
    EXPECT_NEAR(d, 0, 1e-9) << type;
    curve(1.0001);
    EXPECT_EQ(s, -1e-11);
    EXPECT_EQ(d, 0.0);
    // Slope against a central difference away from the peak.
    for (double k : {0.1, 0.6}) {
      curve(k + 1e-6);
      const double sp = s;
      curve(k - 1e-6);
      const double sm = s;
      curve(k);
      EXPECT_NEAR(d, (sp - sm) / 2e-6, 1e-5 * (1 + std::fabs(d))) << type << " " << k;
    }
  }
  PLEQF3(1.0, 10, 15, 0.3, d, s);
  EXPECT_NEAR(s, 0, 1e-12);
  // Square root with the computed slope: S0 sqrt(1 - k), zero at k = 1.
  double slope = 0;
  PLEQF4(A, S, 0.75, 10, slope, 0, 4.0, d, s);
  EXPECT_NEAR(s, 5, 1e-12);
  EXPECT_NEAR(d, -10, 1e-12);
  EXPECT_EQ(slope, -12.5);
  PLEQF4(A, S, 1.0, 10, slope, 0, 4.0, d, s);
  EXPECT_EQ(s, 0.0);
  EXPECT_EQ(d, 0.0);
  slope = -12.5;  // an imposed slope equal to Amin is accepted
  PLEQF4(A, S, 0.75, 10, slope, 1, 4.0, d, s);
  EXPECT_NEAR(s, 5, 1e-12);
  PLEQF4(A, S, 0.5, 10, slope, 1, 0.0, d, s);  // no fracture energy
  EXPECT_EQ(s, 1e-11);
  slope = -12.6;
  const std::string text = test::stop_text(A, [&] { PLEQF4(A, S, 0.5, 10, slope, 1, 4.0, d, s); });
  EXPECT_NE(text.find(" >>>>  ERROR !!! -- pend. impuesta debe ser > "), std::string::npos);
}

// The mixer: weights, and a side at a zero curve value adds no slope.
TEST(SurfacesHardening, DissipationMixer) {
  Analysis A;
  // Tension linear, compression parabola-cubic with its peak at 0.5.
  const SurfaceSet S =
      block_material(A, 1, {{7, 10}, {8, 2}, {14, 4}, {15, 0.5}, {16, 12}});
  double sigth, hmod;
  PLEQUI(A, S, 0.2, 1.0, 1.0, 1.0, 0.0, sigth, hmod);
  EXPECT_NEAR(sigth, 8.0, 1e-14);
  EXPECT_NEAR(hmod, -10.0, 1e-14);
  PLEQUI(A, S, 1.0, 1.0, 1.0, 0.5, 0.5, sigth, hmod);  // both sides at 0
  EXPECT_EQ(sigth, 0.0);
  EXPECT_EQ(hmod, 0.0);
  A.GB.MATPROPS(8, 1) = 7;
  const std::string text =
      test::stop_text(A, [&] { PLEQUI(A, block_set(A), 0.2, 1, 1, 1, 0, sigth, hmod); });
  EXPECT_NE(text.find("NINDI MUST HAVE VALUES FROM 1 TO 4, ERROR IN PLCURV"), std::string::npos);
}

// Capacities of types 1 to 4 through the update: purely tensile stress
// with a plastic strain increment along it.
TEST(SurfacesHardening, DissipationTypes) {
  // An element of volume 8 in 3D: the crack band CHLEN = 2 for every type.
  // gt = 10/2 = 5, gc = 20/2 = 10.
  const std::initializer_list<std::pair<int, double>> props = {
      {1, 1000}, {7, 10}, {8, 2}, {14, 2}, {13, 10}, {19, 20}, {20, 2}};
  std::array<double, 6> sig{10, 0, 0, 0, 0, 0}, dp{0.05, 0, 0, 0, 0, 0},
      vg{1, -0.5, 0, -0.5, 0, 0};
  struct Case {
    int type, iflag;
    double dk;
  };
  const Case cases[] = {
      {1, 2, 10 * 0.05 / 5},        // sigma . DP / gt
      {1, 1, 0.0},                  // first pass: CAPAP unchanged
      {4, 2, 10 * 0.05 * 0.25 / 5},  // (|F/R0| / SABS)^2 = 1/4 with F = 10
      {2, 2, 0.05},                 // HFAC = R0 RT / GFT = 1, GFT = R0 SPOS / F = 2
      {2, 1, 0.0},
  };
  for (const Case& c : cases) {
    Analysis A;
    const SurfaceSet S = block_material(A, c.type, props);
    auto st = test::point_state(10);
    PointInvariants I;
    I.DFDCT = -1;
    PlasticUpdate u{CVec(sig), CVec(dp), CVec(vg), 10.0, 8.0, 1.0, c.iflag, 0.0};
    PLVARI(A, S, u, Vec(st.data(), 17, "ivars"), I);
    EXPECT_NEAR(st[0], c.dk, 1e-15) << c.type << " " << c.iflag;
    const double k = st[0];
    // Threshold: tension side linear for types 1, 4 from P7; type 2 takes
    // the two-sided exponential of the tension block (S0 = P7/R0 = 5).
    if (c.type != 2) {
      EXPECT_NEAR(st[3], (1 - k) * 10, 1e-12) << c.type;
    }
    EXPECT_NEAR(A.FC.KEEP_BLOCK.GFTC(1), c.type == 2 ? 2.0 : 5.0, 1e-14) << c.type;
  }
}

// The length limit: the stop comes exactly at CHLEN^2 = 2 P19 P1 / P7^2.
TEST(SurfacesHardening, CharacteristicLengthLimit) {
  for (double p19 : {0.2, 0.2000001}) {
    Analysis A;
    const SurfaceSet S = block_material(A, 1, {{1, 1000}, {7, 10}, {13, 1}, {19, p19}});
    double gt, gc;
    if (p19 == 0.2) {
      const std::string text = test::stop_text(
          A, [&] { capacity_energies(A, S, CapacityLength::Volume, 2.0, gt, gc); });
      EXPECT_NE(text.find("CHARACTERISTIC LENGTH OF THE ELEMENT BEYOND LIMIT"), std::string::npos);
    } else {
      capacity_energies(A, S, CapacityLength::Volume, 2.0, gt, gc);
      EXPECT_NEAR(gc, p19 / 2, 1e-16);
    }
  }
  // The 2D family stops through its listing with its own text.
  Analysis A;
  block_material(A, 1, {{1, 1000}, {7, 10}, {13, 1}, {19, 0.2}});
  test::set_2d_point(A, 4);
  double gt, gc;
  const std::string text = test::stop_text(
      A, [&] { capacity_energies(A, set_2d(A), CapacityLength::Leng, 2.0, gt, gc); });
  EXPECT_NE(text.find("LONG. CARCTERISTICA DEL ELEMENTO MAYOR QUE EL LIMITE"), std::string::npos);
}

// Tension and compression weights; a zero stress weighs both halves.
TEST(SurfacesHardening, StressWeights) {
  Analysis A;
  const SurfaceSet S = block_material(A, 1, {});
  std::array<double, 6> t{10, 0, 0, 0, 0, 0}, c{-10, 0, 0, 0, 0, 0}, z{};
  StressWeights w = stress_weights(A, S, CVec(t));
  EXPECT_NEAR(w.SABS, 10, 1e-13);
  EXPECT_NEAR(w.RT, 1.0, 1e-15);
  EXPECT_NEAR(w.RC, 0.0, 1e-15);
  w = stress_weights(A, S, CVec(c));
  EXPECT_NEAR(w.RC, 1.0, 1e-15);
  w = stress_weights(A, S, CVec(z));
  EXPECT_EQ(w.RT, 0.5);
  EXPECT_EQ(w.RC, 0.5);
}

// Friction angle: 0 at k = 0 (no slope there), the peak at k = 0.8 with
// zero slope; the slope against a central difference; the dilatancy law.
TEST(SurfacesHardening, FrictionAndDilatancyAngles) {
  Analysis A;
  const double phip = 0.5, psip = 0.2;
  const SurfaceSet S = block_material(A, 1, {{6, phip}, {5, psip}});
  double phi, dphi;
  PLANFI(S, 0.0, phi, dphi);
  EXPECT_EQ(phi, 0.0);
  EXPECT_EQ(dphi, 0.0);
  PLANFI(S, 0.8, phi, dphi);
  EXPECT_NEAR(phi, phip, 1e-15);
  EXPECT_NEAR(dphi, 0.0, 1e-15);
  for (double k : {0.3, 1.5}) {
    double p1, p2, d;
    PLANFI(S, k + 1e-7, p1, d);
    PLANFI(S, k - 1e-7, p2, d);
    PLANFI(S, k, phi, dphi);
    EXPECT_NEAR(dphi, (p1 - p2) / 2e-7, 1e-6) << k;
  }
  double psi, dpsi;
  const double fcv = std::asin((std::sin(phip) - std::sin(psip)) / (1 - std::sin(phip) * std::sin(psip)));
  PLANSI(S, 0.45, 3.0, psi, dpsi);
  EXPECT_NEAR(psi, 0.45 - fcv, 1e-15);
  EXPECT_EQ(dpsi, 3.0);
  PLANSI(S, fcv / 2, 3.0, psi, dpsi);
  EXPECT_EQ(psi, 0.0);
  Analysis B;
  const SurfaceSet T = block_material(B, 1, {{6, 0.3}, {5, 0.3}});
  PLANSI(T, 0.25, 0.0, psi, dpsi);
  EXPECT_NEAR(psi, 0.25, 1e-15);
}

// Curve and exponent faults stop with the set's texts.
TEST(SurfacesHardening, CurveFaults) {
  Analysis A;
  SurfaceSet S = block_material(A, 3, {{7, 10}, {8, 1}, {10, 0}, {20, 1}, {12, 1}});
  double s, h;
  EXPECT_NE(test::stop_text(A, [&] { PLEQS1(A, S, 1.0, 0.5, s, h); })
                .find("  >>>> ERROR AT PLEQS1  *** Q RATIO MUST BE HIGHER THAN ZERO"),
            std::string::npos);
  test::set_2d_point(A, 4);
  S = set_2d(A);
  A.M.PROPS(1, 12) = 1;
  const std::string t = test::stop_text(A, [&] { PLEQS2(A, S, 1.0, 0.5, s, h); });
  EXPECT_NE(t.find("LA PENDIENTE DEBE SER CALCULADA AUTOMATICAMENTE"), std::string::npos);
  EXPECT_NE(t.find("  >>>> DETENIDO EN LA RUTINA PLEQS2"), std::string::npos);
}

}  // namespace
}  // namespace tavro
