// The scalar and tension-compression damage laws at one point: onset,
// closed-form softening, unloading, dissipation, the length stops and the
// tangents against finite differences of the law itself.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "core/stop.h"
#include "damage_fixture.h"
#include "material/laws/damage_on_curves.h"
#include "material/laws/isotropic_damage.h"
#include "material/laws/tension_compression_damage.h"
#include "material/surfaces/fatigue.h"

namespace tavro::test {
namespace {

constexpr double kE = 1000.0, kNu = 0.2;

// Strain of the uniaxial stress s along 1 (lateral contraction -nu s/E).
V6 uniaxial(double s, double E = kE, double nu = kNu) {
  return {s / E, -nu * s / E, 0, -nu * s / E, 0, 0};
}
// Plane stress: the four 2D components, out-of-plane strain not used.
V6 uniaxial_2d(double s, double E = kE, double nu = kNu) { return {s / E, -nu * s / E, 0, 0, 0, 0}; }

// Law 4 with the tension-weighted norm, exponential softening: f0 = 1,
// n as given, Gf = 0.0025 over FRACL = 1 (A = 0.5 for n = 1).
DamagePoint law4(bool block, double n = 1.0, int code = 6) {
  return DamagePoint(block, kE, kNu, {{30, 1.0}, {31, n}, {51, 2}, {54, 0.0025}}, code, {{8, 1.0}});
}

TEST(DamageLaw4, BelowTheDamageStressTheLawIsElastic) {
  for (bool block : {true, false}) {
    DamagePoint p = law4(block, 10.0);
    p.run(block ? DEGRAA : DEGRAA_V2D, block ? uniaxial(0.09) : uniaxial_2d(0.09));
    for (int i = 0; i < p.n; ++i) EXPECT_NEAR(p.sgtot[i], p.sigma[i], 1e-15);
    EXPECT_EQ(p.slot(6), 0.0);
    EXPECT_NEAR(p.slot(4), 0.9, 1e-12);  // tau = n sigma
    EXPECT_EQ(p.slot(9), 1.0);
    EXPECT_EQ(p.acc[0] + p.acc[1] + p.acc[2], 0.0);
    EXPECT_DOUBLE_EQ(p.tangent(1, 1), p.D(1, 1));
  }
}

// Criterion 6: tension damages from f0/n, compression from f0.
TEST(DamageLaw4, PrincipalNormOnsetInTensionAndCompression) {
  const double n = 4.0;
  struct Case {
    double s;
    bool damaged;
  };
  for (const Case c : {Case{0.999 / n, false}, Case{1.001 / n, true}, Case{-0.999, false}, Case{-1.001, true}}) {
    DamagePoint p = law4(true, n);
    p.run(DEGRAA, uniaxial(c.s));
    EXPECT_EQ(p.slot(6) > 0.0, c.damaged) << c.s;
    EXPECT_EQ(p.slot(9), c.damaged ? 0.0 : 1.0) << c.s;
  }
}

// Uniaxial tension, n = 1: sigma = f0 exp(A (1 - E eps / f0)), A = 1 / (E Gf / (lc f0^2) - 1/2),
// in both roads; unloading runs to the origin on (1 - d) E with d and psi kept.
TEST(DamageLaw4, ExponentialSofteningAndUnloading) {
  const double A = 1.0 / (kE * 0.0025 / 1.0 - 0.5);
  for (bool block : {true, false}) {
    DamagePoint p = law4(block);
    auto strain = [&](double s) { return block ? uniaxial(s) : uniaxial_2d(s); };
    double psi = 0.0;
    for (double s : {1.5, 3.0, 4.0}) {
      p.run(block ? DEGRAA : DEGRAA_V2D, strain(s));
      EXPECT_NEAR(p.sgtot[0], std::exp(A * (1.0 - s)), 1e-12) << s;
      EXPECT_NEAR(p.sgtot[1], 0.0, 1e-12);
      EXPECT_GT(p.slot(7), psi);
      EXPECT_NEAR(p.acc[1], p.slot(7) - psi, 1e-15);
      psi = p.slot(7);
    }
    const double d = p.slot(6), r = p.slot(8);
    p.run(block ? DEGRAA : DEGRAA_V2D, strain(2.0));
    EXPECT_EQ(p.slot(6), d);
    EXPECT_EQ(p.slot(8), r);
    EXPECT_EQ(p.slot(7), psi);
    EXPECT_EQ(p.acc[1], 0.0);
    EXPECT_DOUBLE_EQ(p.acc[0], d);
    EXPECT_EQ(p.acc[2], 1.0);
    EXPECT_NEAR(p.sgtot[0], (1.0 - d) * 2.0, 1e-12);
    EXPECT_DOUBLE_EQ(p.tangent(1, 1), p.D(1, 1));  // the undamaged mapped matrix
  }
}

// Loading to full softening dissipates Gf / lc per unit volume, whatever
// the step: each step integrates the energy over its own damage (the part
// beyond s = 40, exp(-19.5) 44 / 2E, is below 1e-10).
TEST(DamageLaw4, DissipationConvergesToTheSpecificFractureEnergy) {
  auto dissipated = [](double step) {
    DamagePoint p = law4(true);
    double sum = 0.0;
    for (double s = step; s <= 40.0 + 1e-9; s += step) {
      p.run(DEGRAA, uniaxial(s));
      sum += p.acc[1];
    }
    return sum;
  };
  const double g = 0.0025;
  for (double step : {2.0, 0.5, 0.1}) EXPECT_NEAR(dissipated(step), g, 1e-4 * g) << step;
}

// Linear law: the general block lowers tau to 0.99999 of its limit (d just
// below 1); the 2D family stops.
TEST(DamageLaw4, LinearLawBeyondItsLimit) {
  const double g = 0.0025, H = -1.0 / (2.0 * kE * g), limit = -1.0 / H;  // limit 5
  DamagePoint p(true, kE, kNu, {{30, 1.0}, {31, 1.0}, {51, 1}, {54, g}});
  p.slot(8) = 1.0;
  p.run(DEGRAA, uniaxial(3.0));
  EXPECT_NEAR(p.slot(6), (1.0 - 1.0 / 3.0) / (1.0 + H), 1e-14);
  EXPECT_NEAR(p.sgtot[0], 3.0 * (1.0 - p.slot(6)), 1e-12);  // on the line 2 (1 - tau/5)... times 3
  p.run(DEGRAA, uniaxial(6.0));
  const double low = 0.99999 * limit;
  EXPECT_NEAR(p.slot(6), (1.0 - 1.0 / low) / (1.0 + H), 1e-14);
  EXPECT_LT(p.slot(6), 1.0);
  EXPECT_EQ(p.slot(8), 6.0);
  EXPECT_NEAR(p.slot(4), (1.0 - p.slot(6)) * low, 1e-15);

  DamagePoint q(false, kE, kNu, {{30, 1.0}, {31, 1.0}, {51, 1}, {54, g}});
  q.slot(8) = 1.0;
  TempDir dir;
  q.A.U.set_workdir(dir.path().string());
  q.A.U.open(2, dir.file("listing.txt"));
  EXPECT_THROW(q.run(DEGRAA_V2D, uniaxial_2d(6.0)), RunStop);
  EXPECT_NE(read_file(dir.file("listing.txt")).find("MODELO NO DEFINIDO DETENIDO EN DEGRAA->REVISAR DATOS"),
            std::string::npos);
}

// The length stops: lc >= 2 E n^2 (Gf/lc)/f0^2 as written, and an element
// too large for its fracture energy (softening constant infinite or
// negative) with lc and the largest admissible length.
// Fatigue on (R = 0 imposed, 1e7 cycles): the law divides its equivalent
// stress by the factor, so damage starts at FATFAC f0. Below the endurance
// limit e f0 (e = 1/1.26) the factor is 1 - 0.26 s / f0 and the point stays
// elastic; just above it the S-N road gives s^((7 / log10 NF)^8) and the point
// damages on the exponential law with tau = s / FATFAC.
TEST(DamageLaw4, FatigueLowersTheDamageStress) {
  struct Case {
    double s;
    bool fatigue, damaged;
  };
  for (bool block : {true, false})
    for (const Case c : {Case{0.78, true, false}, Case{0.80, true, true}, Case{0.80, false, false}}) {
      DamagePoint p = law4(block);
      const double on = c.fatigue ? 1.0 : 0.0;
      p.A.GB.FATDAT(1) = p.A.C.TCYCL = on;
      p.A.GB.FATDAT(2) = p.A.C.CYCLE = 1.0e7;
      p.A.GB.FATDAT(3) = p.A.C.FATR = 0.0;
      p.A.GB.ITER = p.A.C.ITER = 2;
      p.run(block ? DEGRAA : DEGRAA_V2D, block ? uniaxial(c.s) : uniaxial_2d(c.s));
      const double nf = cycles_to_failure(1.0, c.s, 0.0);
      const double phi = !c.fatigue ? 1.0
                         : c.s <= 1 / 1.26 ? 1 - 0.26 * c.s
                                            : std::pow(c.s, std::pow(7.0 / std::log10(nf), 8.0));
      const double tau = c.s / phi;
      EXPECT_EQ(p.slot(6) > 0.0, c.damaged) << block << ' ' << c.s;
      const double d = c.damaged ? 1 - std::exp(0.5 * (1 - tau)) / tau : 0.0;
      EXPECT_NEAR(p.slot(6), d, 1e-10) << block << ' ' << c.s;
      EXPECT_NEAR(p.slot(4), (1 - d) * tau, 1e-10) << block << ' ' << c.s;
      EXPECT_NEAR(p.slot(12), phi * p.slot(4), 1e-12) << block << ' ' << c.s;
    }
}

TEST(DamageLaw4, LengthStops) {
  struct Case {
    double lc, Gf;
    std::string v1, v2;
  };
  // Gf 0.0025, lc 10: lambda = 0.5 <= lc. Gf 2.25e-4, lc 0.5: lambda = 0.9 > lc, but
  // the length limit 2 E Gf / f0^2 = 0.45 is below lc.
  const Case cases[] = {{10.0, 0.0025, "0.1000D+02", "0.5000D+00"}, {0.5, 2.25e-4, "0.5000D+00", "0.4500D+00"}};
  for (const Case& c : cases) {
    DamagePoint p(true, kE, kNu, {{30, 1.0}, {31, 1.0}, {51, 2}, {54, c.Gf}});
    p.A.GB.ELVAR(1) = c.lc;
    TempDir dir;
    p.A.U.set_workdir(dir.path().string());
    EXPECT_THROW(p.run(DEGRAA, uniaxial(0.5)), RunStop);
    const std::string err = read_file(dir.file("ErrMsg.dat"));
    EXPECT_NE(err.find("CHARACTERISTIC LENGTH OF THE ELEMENT BEYOND LIMIT"), std::string::npos) << c.lc;
    EXPECT_NE(err.find(c.v1 + "     " + c.v2), std::string::npos) << err;

    DamagePoint q(false, kE, kNu, {{30, 1.0}, {31, 1.0}, {51, 2}, {54, c.Gf}});
    q.A.E.VAREL(1) = c.lc;
    q.A.U.open(2, dir.file("listing.txt"));
    EXPECT_THROW(q.run(DEGRAA_V2D, uniaxial_2d(0.5)), RunStop);
    EXPECT_NE(read_file(dir.file("listing.txt")).find("LONG. CARCTERISTICA DEL ELEMENTO MAYOR QUE EL LIMITE"),
              std::string::npos);
  }
}

TEST(DamageLaw4, ExponentialLawWithAGivenSlopeStops) {
  DamagePoint p(true, kE, kNu, {{30, 1.0}, {31, 1.0}, {51, 2}, {52, 10}, {53, 1}, {54, 0.0025}});
  p.slot(8) = 1.0;
  TempDir dir;
  p.A.U.set_workdir(dir.path().string());
  EXPECT_NO_THROW(p.run(DEGRAA, uniaxial(0.5)));
  EXPECT_THROW(p.run(DEGRAA, uniaxial(1.5)), RunStop);
  EXPECT_NE(read_file(dir.file("ErrMsg.dat")).find("IT IS NOT POSSIBLE WITH AN PROPS(NUMAT,53)=0"), std::string::npos);
}

// Energy norm: a non-positive product of strain and stress has no norm.
TEST(DamageLaw4, EnergyNormWithoutPositiveEnergyIsZero) {
  const double f0 = 1.0 / std::sqrt(kE);  // the energy norm's threshold carries sqrt(E)
  DamagePoint p(true, kE, kNu, {{30, f0}, {31, 1.0}, {51, 2}, {54, 0.0025}}, 7, {{8, f0}});
  p.strain(uniaxial(5.0));
  for (double& s : p.sigma) {
    s = -s;
  }
  p.sgtot = p.sigma;
  LawCall L = p.law();
  DEGRAA(p.A, L);
  EXPECT_EQ(p.slot(4), 0.0);
  EXPECT_EQ(p.slot(6), 0.0);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(p.sgtot[i], p.sigma[i]);
}

// With the tangent switch at 2 the law's tangent is the derivative of its
// stress: analytic for the energy and shear norms, by perturbation for the
// principal norm.
TEST(DamageLaw4, TangentMatchesFiniteDifferencesOfTheLaw) {
  struct Case {
    int code;
    V6 strain;
    double tol;
  };
  const Case cases[] = {
      {7, {0.004, -0.001, 0.002, 0.0005, 0.001, -0.0015}, 1e-5},
      {8, {0.0005, 0.0002, 0.004, -0.0003, 0.002, -0.003}, 1e-5},
      {6, {0.004, -0.001, 0.002, 0.0005, 0.001, -0.0015}, 2e-3},
  };
  for (const Case& c : cases) {
    // Energy norm: the threshold carries sqrt(E) (f0 = 1 / sqrt(E)).
    const double f0 = c.code == 7 ? 1.0 / std::sqrt(kE) : 1.0;
    auto point = [&] {
      return DamagePoint(true, kE, kNu, {{30, f0}, {31, 1.0}, {51, 2}, {54, 0.0025}}, c.code, {{8, f0}}, 2);
    };
    DamagePoint p = point();
    p.run(DEGRAA, c.strain);
    ASSERT_GT(p.slot(6), 0.05) << c.code;
    const double h = 1e-8;
    for (int j = 1; j <= 6; ++j) {
      V6 ep = c.strain, em = c.strain;
      ep[j - 1] += h;
      em[j - 1] -= h;
      DamagePoint a = point(), b = point();
      a.run(DEGRAA, ep);
      b.run(DEGRAA, em);
      for (int i = 1; i <= 6; ++i) {
        const double fd = (a.sgtot[i - 1] - b.sgtot[i - 1]) / (2 * h);
        EXPECT_NEAR(p.tangent(i, j), fd, c.tol * kE) << "code " << c.code << " entry " << i << ' ' << j;
      }
    }
  }
}

// --- Law 19

// ft = 2, fc = 20, Gf = 0.01 (A+ = 1/(E g/ft^2 - 1/2) = 0.5), Gc = 1; thresholds
// as the point initialisation sets them.
DamagePoint law19() {
  return DamagePoint(true, kE, kNu, {{10, 2.0}, {30, 20.0}, {54, 0.01}, {19, 1.0}}, 6,
                     {{8, 2.0 / std::sqrt(kE)},
                      {14, std::sqrt((0.21421351468937933 * 1.7320508075688772) * (20.0 / 3.0))}});
}

TEST(DamageLaw19, OnsetInTensionAtFtAndInCompressionAtFc) {
  struct Case {
    double s;
    bool tension, compression;
  };
  for (const Case c : {Case{1.999, false, false}, Case{2.001, true, false}, Case{-19.99, false, false},
                       Case{-20.01, false, true}}) {
    // Damage is evaluated when a threshold moves (the compression curve
    // starts slightly below zero).
    DamagePoint p = law19();
    const double rt = p.slot(8), rc = p.slot(14);
    p.slot(9) = 0.5;
    p.run(DEGRAC, uniaxial(c.s));
    EXPECT_EQ(p.slot(8) > rt, c.tension) << c.s;
    EXPECT_EQ(p.slot(14) > rc, c.compression) << c.s;
    EXPECT_EQ(p.slot(6) > 0, c.tension) << c.s;
    EXPECT_EQ(p.slot(9), c.tension || c.compression ? 0.0 : 0.5) << c.s;  // never set to 1
  }
  // Hydrostatic compression: no compression measure at any pressure.
  DamagePoint p = law19();
  p.run(DEGRAC, {-1.0, -1.0, 0, -1.0, 0, 0});
  EXPECT_EQ(p.slot(13), 0.0);
  EXPECT_EQ(p.slot(4), 0.0);
}

// Uniaxial compression s: tau- / r0- = sqrt(s / fc); the curve
// d = 1 - (1 - A)/x - A exp(B (1 - x)) dips to about -0.0012 near x = 1.027
// (not clipped) and reaches 1 near x = 2.968.
TEST(DamageLaw19, CompressionCurve) {
  const double Ac = 3.7627, Bc = 0.7097;
  auto curve = [&](double x) { return 1.0 - (1.0 - Ac) / x - Ac * std::exp(Bc * (1.0 - x)); };
  for (double x : {1.027, 1.5, 2.0, 2.968, 3.5}) {
    DamagePoint p = law19();
    p.run(DEGRAC, uniaxial(-20.0 * x * x));
    EXPECT_NEAR(p.slot(13), std::min(1.0, curve(x)), 1e-9) << x;
    EXPECT_NEAR(p.sgtot[0], -20.0 * x * x * (1.0 - p.slot(13)), 1e-9) << x;
  }
  EXPECT_NEAR(curve(1.027), -0.0012, 0.0001);
  EXPECT_NEAR(curve(2.968), 1.0, 0.001);
}

// Uniaxial tension: tau+ = sigma / sqrt(E); sigma = ft exp(A (1 - eps E / ft));
// stepping to full softening dissipates Gf / lc, in fine steps and in steps
// of the strength itself (each step integrates the energy over its damage).
TEST(DamageLaw19, TensionSofteningAndDissipation) {
  const double A = 0.5;
  for (double step : {0.05, 2.0}) {
    DamagePoint p = law19();
    double sum = 0.0;
    for (double s = step; s <= 90.0 + 1e-9; s += step) {
      p.run(DEGRAC, uniaxial(s));
      sum += p.acc[1];
      if (s > 2.0) {
        ASSERT_NEAR(p.sgtot[0], 2.0 * std::exp(A * (1.0 - s / 2.0)), 1e-9) << s;
      }
    }
    EXPECT_NEAR(sum, 0.01, 1e-4 * 0.01) << step;
    EXPECT_NEAR(p.slot(7), sum, 1e-12);
  }
}

TEST(DamageLaw19, TensionEnergyTooLowForTheElementStops) {
  // E g / ft^2 = 0.4 <= 1/2: no softening constant; lc = 1, admissible length 0.8.
  DamagePoint p(true, kE, kNu, {{10, 2.0}, {30, 20.0}, {54, 0.0016}, {19, 1.0}});
  p.slot(8) = 2.0 / std::sqrt(kE);
  p.slot(14) = 1e9;
  TempDir dir;
  p.A.U.set_workdir(dir.path().string());
  EXPECT_THROW(p.run(DEGRAC, uniaxial(3.0)), RunStop);
  const std::string err = read_file(dir.file("ErrMsg.dat"));
  EXPECT_NE(err.find("CHARACTERISTIC LENGTH OF THE ELEMENT BEYOND LIMIT"), std::string::npos);
  EXPECT_NE(err.find("0.1000D+01     0.8000D+00"), std::string::npos) << err;
}

}  // namespace
}  // namespace tavro::test

namespace tavro::test {
namespace {

// --- Yield criteria as damage measures (law 4 codes 1-4, law 18)

constexpr double kThirty = 0.5235987755982988;  // 30 degrees

TEST(DamageLaw4, VonMisesOnsetAndTangent) {
  for (bool block : {true, false}) {
    for (double s : {0.999, 1.001, -0.999, -1.001}) {
      DamagePoint p(block, kE, kNu, {{30, 1.0}, {31, 1.0}, {51, 2}, {54, 0.0025}}, 2, {{8, 1.0}});
      p.run(block ? DEGRAA : DEGRAA_V2D, block ? uniaxial(s) : uniaxial_2d(s));
      EXPECT_EQ(p.slot(6) > 0.0, std::fabs(s) > 1.0) << block << ' ' << s;
    }
  }
  // Analytic tangent (flow vector of the criterion times DMATX) against
  // central differences of the law.
  for (int code : {2, 3}) {
    const V6 e0{0.004, -0.001, 0.002, 0.0005, 0.001, -0.0015};
    auto point = [&] {
      return DamagePoint(true, kE, kNu, {{30, 1.0}, {31, 1.0}, {51, 2}, {54, 0.0025}, {20, 2.0}}, code,
                         {{8, 1.0}, {2, kThirty}}, 2);
    };
    DamagePoint p = point();
    p.run(DEGRAA, e0);
    ASSERT_GT(p.slot(6), 0.05) << code;
    const double h = 1e-8;
    for (int j = 1; j <= 6; ++j) {
      V6 ep = e0, em = e0;
      ep[j - 1] += h;
      em[j - 1] -= h;
      DamagePoint a = point(), b = point();
      a.run(DEGRAA, ep);
      b.run(DEGRAA, em);
      for (int i = 1; i <= 6; ++i)
        EXPECT_NEAR(p.tangent(i, j), (a.sgtot[i - 1] - b.sgtot[i - 1]) / (2 * h), 1e-5 * kE)
            << "code " << code << " entry " << i << ' ' << j;
    }
  }
}

// Law 18: exponential-with-hyperbola curves (type 3, a = 0: d = 1 - r0/tau)
// on both sides; f0 = 1, n = 3, Gf = 0.01 (lc = 1 well below its limit).
DamagePoint law18(int code, double n = 3.0, std::map<int, double> extra = {}) {
  std::map<int, double> props{{30, 1.0}, {31, n}, {54, 0.01}, {51, 3}, {95, 0.0}, {96, 1.0},
                              {94, 3}, {98, 0.0}, {99, 1.0}, {20, 3.0}};
  for (const auto& [k, v] : extra) props[k] = v;
  return DamagePoint(true, kE, kNu, props, code, {{2, kThirty}, {8, 1.0}, {14, 1.0}, {15, 1.0}, {16, 1.0}});
}

TEST(DamageLaw18, OnsetWhereTheCriterionReachesF0) {
  struct Case {
    int code;
    double s;
    bool tension, compression;
  };
  // Von Mises: both sides at f0. Mohr-Coulomb with R = 3: tension at f0/3.
  // Compression damage brings the tension curve along at once (it passes
  // both the tension damage and 1e-8).
  const Case cases[] = {{2, 0.999, false, false},  {2, 1.001, true, false},  {2, -0.999, false, false},
                        {2, -1.001, true, true},   {3, 0.999 / 3, false, false}, {3, 1.001 / 3, true, false},
                        {3, -0.999, false, false}, {3, -1.001, true, true}};
  for (const Case& c : cases) {
    DamagePoint p = law18(c.code);
    p.run(DEGRA18, uniaxial(c.s));
    EXPECT_EQ(p.slot(6) > 0, c.tension) << c.code << ' ' << c.s;
    EXPECT_EQ(p.slot(13) > 0, c.compression) << c.code << ' ' << c.s;
    EXPECT_EQ(p.slot(9), c.tension || c.compression ? 0.0 : 1.0);
  }
}

// Curve 3 with a = 0 gives d = 1 - r0/tau: in uniaxial tension (Von Mises,
// tau = sigma) the stress holds at f0 however far the strain goes; unloading
// keeps both damages; a pure compression point keeps full tension stiffness.
TEST(DamageLaw18, TensionCurveHoldsTheStressAndUnloads) {
  DamagePoint p = law18(2);
  double psi = 0.0;
  for (double s : {1.5, 2.0, 4.0}) {
    p.run(DEGRA18, uniaxial(s));
    EXPECT_NEAR(p.sgtot[0], 1.0, 1e-12) << s;
    EXPECT_NEAR(p.slot(6), 1.0 - 1.0 / s, 1e-12);
    EXPECT_EQ(p.slot(13), 0.0);
    EXPECT_GT(p.slot(7), psi);
    EXPECT_NEAR(p.acc[1], p.slot(7) - psi, 1e-15);
    psi = p.slot(7);
  }
  const double d = p.slot(6);
  p.run(DEGRA18, uniaxial(2.0));
  EXPECT_EQ(p.slot(6), d);
  EXPECT_EQ(p.slot(7), psi);
  EXPECT_EQ(p.acc[1], 0.0);
  EXPECT_NEAR(p.sgtot[0], 2.0 * 0.25, 1e-12);
  // Compression after tension damage: the compressive principal stress is
  // carried in full.
  p.run(DEGRA18, uniaxial(-0.5));
  EXPECT_NEAR(p.sgtot[0], -0.5, 1e-12);
}

// Equal triaxial tension runs the tension curve only; with n <= 2 there is
// no middle band; a compressed point damages in compression first.
TEST(DamageLaw18, ChoiceOfTheDamageVariable) {
  {
    // Mohr-Coulomb under equal triaxial tension: theta = 1.
    DamagePoint p = law18(3, 3.0);
    p.run(DEGRA18, {0.01, 0.01, 0, 0.01, 0, 0});
    EXPECT_GT(p.slot(6), 0.0);
    EXPECT_EQ(p.slot(13), 0.0);
  }
  {
    // theta about 0.07 with n = 2 (no middle band): the compression curve.
    DamagePoint p = law18(2, 2.0);
    p.run(DEGRA18, {0.001, -0.003, 0, 0, 0, 0});
    EXPECT_GT(p.slot(13), 0.0);
  }
  {
    // theta = 1/2 with n = 3: middle band, w = theta > 0.1, tension only.
    DamagePoint p = law18(2, 3.0);
    p.run(DEGRA18, uniaxial(1.0) );
    const V6 shear{0, 0, 0.006, 0, 0, 0};  // principal values +-tau: theta = 1/2
    p.run(DEGRA18, shear);
    EXPECT_GT(p.slot(6), 0.0);
    EXPECT_EQ(p.slot(13), 0.0);
  }
}

TEST(DamageLaw18, LengthStops) {
  TempDir dir;
  // Undamaged below f0: no length test even for a large element.
  DamagePoint p = law18(2, 3.0, {{54, 1e-6}});
  p.A.U.set_workdir(dir.path().string());
  EXPECT_NO_THROW(p.run(DEGRA18, uniaxial(0.5)));
  EXPECT_THROW(p.run(DEGRA18, uniaxial(1.5)), RunStop);
  EXPECT_NE(read_file(dir.file("ErrMsg.dat")).find("LONG. CARCTERISTICA DEL ELEMENTO MAYOR QUE EL LIMITE"),
            std::string::npos);
  // Linear curve: 2 E n^2 g / f0^2 = 0.9 <= 1 with lc = 0.5 below it.
  DamagePoint q = law18(2, 1.0, {{51, 1}, {54, 2.25e-4}});
  q.A.GB.ELVAR(1) = 0.5;
  q.A.U.set_workdir(dir.path().string());
  EXPECT_THROW(q.run(DEGRA18, uniaxial(1.5)), RunStop);
  EXPECT_NE(read_file(dir.file("ErrMsg.dat")).find("0.5000D+00     0.4500D+00"), std::string::npos);
}

}  // namespace
}  // namespace tavro::test

namespace tavro::test {
namespace {

// --- Law 5: Von Mises, linear curves from P7 = 1 (2D: power curves with
// the automatic slope and Q = 1, the same line), Gf = 0.01 over lc = 1.
DamagePoint law5(bool block) {
  return DamagePoint(block, kE, kNu,
                     {{7, 1.0}, {8, 1}, {14, 1}, {10, 1}, {16, 1}, {12, 0}, {18, 0}, {13, 0.01}, {19, 1.0},
                      {20, 1.0}},
                     2, {{4, 1.0}, {8, 1.0}, {11, 1.0}});
}
void set_toler(DamagePoint& p, bool block, double toler) {
  if (block) {
    p.A.GB.TOLER = toler;
    p.A.GB.INTSCH(1) = 5;
  } else {
    p.A.C.TOLER = toler;
    p.A.M.NTINT(1) = 5;
    p.A.C.CLENG = 1.0;
  }
}

// Uniaxial tension: the stress is the threshold P7 (1 - q) and the energy
// dissipated q Gf / lc, at every step, to the pass tolerance.
TEST(DamageLaw5, UniaxialTensionFollowsTheCurve) {
  for (bool block : {true, false}) {
    DamagePoint p = law5(block);
    set_toler(p, block, 1e-10);
    double psi = 0.0;
    for (double s = 1.2; s <= 8.0; s += 0.4) {
      p.run(block ? DEGRAB : DEGRAB_V2D, block ? uniaxial(s) : uniaxial_2d(s));
      const double q = p.slot(10);
      ASSERT_GT(q, 0.0) << s;
      EXPECT_NEAR(p.sgtot[0], 1.0 * (1.0 - q), 1e-9) << block << ' ' << s;
      EXPECT_NEAR(p.slot(4), 1.0 * (1.0 - q), 1e-9);
      if (block) {
        EXPECT_NEAR(p.slot(7), q * 0.01, 1e-9) << s;
        EXPECT_NEAR(p.acc[1], p.slot(7) - psi, 1e-15);
        psi = p.slot(7);
      } else {
        EXPECT_EQ(p.slot(7), 0.0);  // the 2D law keeps no energy account
        EXPECT_EQ(p.acc[1], 0.0);
      }
    }
    // Unloading keeps every variable and returns (1 - d) sigma. (The 2D law
    // tests against the threshold itself, so there a smaller stress above
    // the threshold is a loading call.)
    if (!block) continue;
    const double d = p.slot(6), q = p.slot(10), k = p.slot(4);
    p.run(block ? DEGRAB : DEGRAB_V2D, block ? uniaxial(2.0) : uniaxial_2d(2.0));
    EXPECT_EQ(p.slot(6), d);
    EXPECT_EQ(p.slot(10), q);
    EXPECT_EQ(p.slot(4), k);
    EXPECT_EQ(p.slot(9), 1.0);
    EXPECT_NEAR(p.sgtot[0], (1 - d) * 2.0, 1e-12);
  }
}

TEST(DamageLaw5, PassLimitStops) {
  DamagePoint p = law5(true);
  set_toler(p, true, 1e-300);
  // At tau = 1.01 with W / gf = 0.999 the passes contract by 0.989 only:
  // far from converged to 1e-300 after 599 passes.
  p.set(13, 1.01 * 1.01 / (2.0 * kE * 0.999));
  TempDir dir;
  p.A.U.set_workdir(dir.path().string());
  EXPECT_THROW(p.run(DEGRAB, uniaxial(1.01)), RunStop);
  EXPECT_NE(read_file(dir.file("ErrMsg.dat")).find(">>>>  >>>>  DETENIDO EN -DEGRAB-"), std::string::npos);
}

}  // namespace
}  // namespace tavro::test
