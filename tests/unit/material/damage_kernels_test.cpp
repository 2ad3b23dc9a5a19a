// The damage kernels: shares and norms of principal stresses, the softening
// functions, the directional tension and compression damage, the damage
// threshold chains and the damage tangents.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/stop.h"
#include "damage_fixture.h"
#include "material/surfaces/damage_directional.h"
#include "material/surfaces/damage_measures.h"
#include "material/surfaces/damage_tangents.h"
#include "material/surfaces/damage_threshold.h"

namespace tavro::test {
namespace {

TEST(DamageMeasures, SharesAndTensionWeightedNorm) {
  struct Case {
    std::array<double, 3> p;
    double n, rt, tau;
  };
  const Case cases[] = {
      {{1, 0, 0}, 10, 1.0, 10.0},                     // tension counts n times
      {{-1, 0, 0}, 10, 0.0, 1.0},                     // compression once
      {{2, -1, 0}, 3, 2.0 / 3.0, std::sqrt(5.0) * (3 * 2.0 / 3.0 + 1.0 / 3.0)},
      {{-2, -2, -2}, 5, 0.0, std::sqrt(12.0)},
      {{0, 0, 0}, 5, 0.5, 0.0},                       // no share defined: even split, norm 0
  };
  for (const Case& c : cases) {
    const PrincipalShares s = principal_shares(c.p.data(), 3);
    EXPECT_DOUBLE_EQ(s.RT, c.rt);
    EXPECT_DOUBLE_EQ(s.RT + s.RC, 1.0);
    EXPECT_DOUBLE_EQ(tension_weighted_norm(c.p, c.n), c.tau);
  }
}

TEST(DamageMeasures, SofteningSlopesAreTheDerivatives) {
  const double r0 = 2.0, h = 1e-6;
  for (double tau : {2.1, 3.0, 7.5}) {
    const Softening l = linear_softening(tau, r0, -0.4);
    const Softening e = exponential_softening(tau, r0, 1.3);
    EXPECT_NEAR(l.slope, (linear_softening(tau + h, r0, -0.4).d - linear_softening(tau - h, r0, -0.4).d) / (2 * h), 1e-8);
    EXPECT_NEAR(e.slope, (exponential_softening(tau + h, r0, 1.3).d - exponential_softening(tau - h, r0, 1.3).d) / (2 * h), 1e-8);
  }
  EXPECT_DOUBLE_EQ(linear_softening(2.0, 2.0, -0.4).d, 0.0);
  EXPECT_DOUBLE_EQ(exponential_softening(2.0, 2.0, 1.3).d, 0.0);
  // Linear law at -r0/H: d = 1.
  EXPECT_DOUBLE_EQ(linear_softening(5.0, 2.0, -0.4).d, 1.0);
}

TEST(DamageMeasures, PrincipalSplitSumsToTheStressAlongTheDyads) {
  const double s[6] = {3.0, -1.0, 2.0, 0.5, -0.7, 1.1};
  const PrincipalSplit p = principal_split(CVec(s, 6, "S"));
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(p.SGTEN[i] + p.SGCOM[i], s[i], 1e-14);
  // The tension part has the positive principal values only, so its trace is
  // their sum; the compression part's trace the negative ones.
  double pos = 0, neg = 0;
  for (double l : p.lambda) (l > 0 ? pos : neg) += l;
  EXPECT_NEAR(p.SGTEN[0] + p.SGTEN[1] + p.SGTEN[3], pos, 1e-12);
  EXPECT_NEAR(p.SGCOM[0] + p.SGCOM[1] + p.SGCOM[3], neg, 1e-12);
  // Uniaxial tension: all tension.
  const double u[6] = {4, 0, 0, 0, 0, 0};
  const PrincipalSplit q = principal_split(CVec(u, 6, "U"));
  EXPECT_NEAR(q.SGTEN[0], 4.0, 1e-14);
  for (double c : q.SGCOM) EXPECT_NEAR(c, 0.0, 1e-14);
}

// DTEN and DCOM: one table, each row a curve, its parameters, the state
// before and the expected damage, increment and threshold after.
TEST(DamageDirectional, CurvesBoundsAndThresholds) {
  auto s = [](double x) { return std::fabs(x) > 20 ? 0.0 : std::exp(x) / (std::exp(x) + std::exp(-x)); };
  const double E = 1000, G = 0.01, r0 = 1.0;
  const double H = -r0 * r0 / (2 * E * G);  // -0.05: linear limit tau = 20
  struct Case {
    bool tension;
    int curve;
    double a, b, c, tau, r, d, dd0;
    double want_d, want_r, want_tau;
  };
  const Case cases[] = {
      // tau not above r: nothing written, dd keeps the caller's value
      {true, 3, 0.5, 1, 0, 1.5, 1.5, 0.2, 9.0, 0.2, 1.5, 1.5},
      {false, 3, 0.5, 1, 0, 1.0, 1.2, 0.2, 9.0, 0.2, 1.2, 1.0},
      // linear: tension caps tau just below its limit; compression does not
      {true, 1, 0, 0, 0, 30.0, 1.0, 0.0, 0.0, (1 - r0 / (0.99999 * 20)) / (1 + H), 30.0, 0.99999 * 20},
      {false, 1, 0, 0, 0, 1e9, 1.0, 0.0, 0.0, 0.99999999, 1e9, 1e9},
      {false, 1, 0, 0, 0, 4.0, 1.0, 0.0, 0.0, (1 - 0.25) / (1 + H), 4.0, 4.0},
      // double logistic at tau = r0 (threshold below): 1 - s(5) for any c
      {true, 2, 2, 3, 0.3, 1.0, 0.5, 0.0, 0.0, 1 - s(5), 1.0, 1.0},
      {false, 2, 2, 3, 0.8, 1.0, 0.5, 0.0, 0.0, 1 - s(5), 1.0, 1.0},
      // both logistic terms beyond 20: d = 1, stored as the routine's bound
      {true, 2, 10, 10, 0.5, 10.0, 1.0, 0.0, 0.0, 0.999999999, 10.0, 10.0},
      {false, 2, 10, 10, 0.5, 10.0, 1.0, 0.0, 0.0, 0.99999999, 10.0, 10.0},
      // exponential with a = 0: 1 - r0/tau
      {true, 3, 0, 2, 0, 4.0, 1.0, 0.1, 0.0, 0.75, 4.0, 4.0},
      // unknown curve: damage back to 0
      {true, 7, 0, 0, 0, 4.0, 1.0, 0.3, 0.0, 0.0, 4.0, 4.0},
      // compression damage below 1e-8 is stored as 0 (a = 1: d = 1 - exp(b(1 - tau)))
      {false, 3, 1, 1, 0, 1.0 + 5e-9, 1.0, 0.0, 0.0, 0.0, 1.0 + 5e-9, 1.0 + 5e-9},
  };
  for (const Case& c : cases) {
    DamagePoint p(true, E, 0.2, {});
    const int first = c.tension ? 95 : 98;
    p.set(c.tension ? 51 : 94, c.curve);
    p.set(first, c.a);
    p.set(first + 1, c.b);
    p.set(first + 2, c.c);
    double tau = c.tau, r = c.r, d = c.d, dd = c.dd0;
    if (c.tension)
      DTEN(p.A, tau, r, r0, E, G, dd, d);
    else
      DCOM(p.A, tau, r, r0, E, G, dd, d);
    const std::string what = (c.tension ? "DTEN " : "DCOM ") + std::to_string(c.curve) + " tau " + std::to_string(c.tau);
    EXPECT_NEAR(d, c.want_d, 1e-12) << what;
    EXPECT_DOUBLE_EQ(r, c.want_r) << what;
    EXPECT_DOUBLE_EQ(tau, c.want_tau) << what;
    EXPECT_NEAR(dd, c.tau > c.r ? c.want_d - c.d : c.dd0, 1e-12) << what;
  }
}

// The general block's threshold chain.
TEST(DamageThreshold, GeneralBlockCurvesAndCapacity) {
  Analysis A;
  double sig = 0, S = 0;
  DAEQF2(1.0, 30.0, sig, S);
  EXPECT_EQ(sig, 0.0);
  EXPECT_EQ(S, -30.0);
  DAEQF2(0.25, 30.0, sig, S);
  EXPECT_DOUBLE_EQ(sig, 22.5);
  DAEQF1(A, 1.0, 30.0, 0.0, 0, sig, S);  // no switch: A = 20
  EXPECT_DOUBLE_EQ(sig, 30.0 * std::pow(2.718281, -20.0));
  EXPECT_DOUBLE_EQ(S, -20.0 * sig);
  DAEQF1(A, 0.5, 30.0, 30.0 * std::exp(-10.0), 1, sig, S);  // A = 10
  EXPECT_NEAR(sig, 30.0 * std::pow(2.718281, -5.0), 1e-12);
  // The other curve types compute nothing.
  sig = 7.0;
  DACURV(A, 0.5, 30.0, 0.0, 0, 3, sig, S);
  EXPECT_EQ(sig, 7.0);

  TempDir dir;
  A.U.set_workdir(dir.path().string());
  EXPECT_THROW(DAEQF1(A, 0.5, 30.0, 30.0 * std::exp(-4.0), 1, sig, S), RunStop);
  EXPECT_NE(read_file(dir.file("ErrMsg.dat")).find("sigma-lim incorrecto"), std::string::npos);
}

TEST(DamageThreshold, DavariInUniaxialTensionFollowsTheTensionCurve) {
  // P7 = 30, linear tension curve, exponential compression curve; Gf = 0.5,
  // Gc = 50, FRACL = 0.1 (used whatever the point volume).
  DamagePoint p(true, 1000, 0.2, {{7, 30}, {8, 1}, {14, 2}, {13, 0.5}, {19, 50}});
  p.A.GB.ELVAR(1) = 0.1;
  const double s[6] = {20, 0, 0, 0, 0, 0};
  double kappa = 0.2, r = 0;
  const double psi0 = 0.4, dd = 0.05;
  DAVARI(p.A, CVec(s, 6, "S"), 1.0, 8.0, 20.0, psi0, dd, kappa, r);
  const double gf = 0.5 / 0.1;
  EXPECT_DOUBLE_EQ(kappa, 0.2 + (1.0 / gf) * psi0 * dd);
  EXPECT_DOUBLE_EQ(r, (1 - kappa) * 30.0);
  // Hydrostatic compression: the compression curve alone, gc consumed.
  const double c[6] = {-5, -5, 0, -5, 0, 0};
  kappa = 0.0;
  DAVARI(p.A, CVec(c, 6, "C"), 1.0, 8.0, 20.0, psi0, dd, kappa, r);
  EXPECT_DOUBLE_EQ(kappa, (1.0 / 500.0) * psi0 * dd);
  EXPECT_DOUBLE_EQ(r, 30.0 * std::pow(2.718281, -20.0 * kappa));
  // The capacity never passes 1.
  kappa = 0.95;
  DAVARI(p.A, CVec(s, 6, "S"), 1.0, 8.0, 20.0, 1.0, 1.0, kappa, r);
  EXPECT_EQ(kappa, 1.0);
  EXPECT_EQ(r, 0.0);
}

TEST(DamageThreshold, LengthRulesAndLimit) {
  DamagePoint p(true, 1000, 0.2, {{7, 30}, {8, 1}, {14, 1}, {13, 0.5}, {19, 50}});
  p.A.GB.ELVAR(1) = 0.0;
  // The crack band comes from the element (volume 27), not from the point
  // (volume 8): the cube root of the element volume in 3D, the square root
  // of the element area in a shell.
  p.A.GB.CLENG = 27.0;
  EXPECT_DOUBLE_EQ(damage_length(p.A, 8.0, 1.0), 3.0);
  p.A.GB.NTYPE = 7;
  p.A.GB.CLENG = 4.0;
  EXPECT_DOUBLE_EQ(damage_length(p.A, 8.0, 1.0), 2.0);
  p.A.GB.NTYPE = 6;
  // An element not measured yet takes the point's own volume.
  p.A.GB.CLENG = 0.0;
  EXPECT_DOUBLE_EQ(damage_length(p.A, 8.0, 1.0), 2.0);
  p.A.GB.ELVAR(1) = 0.1;
  EXPECT_DOUBLE_EQ(damage_length(p.A, 8.0, 1.0), 0.1);
  p.A.GB.NTYPE = 2;
  EXPECT_DOUBLE_EQ(damage_length(p.A, 8.0, 1.0), 8.0);
  p.A.GB.NTYPE = 6;
  // Lmax = 2 E gc / P7^2 with gc = Gc / length: a length of 10 gives 11.1
  // (below the limit), 12 gives 9.26 (beyond it).
  p.A.GB.ELVAR(1) = 12.0;
  TempDir dir;
  p.A.U.set_workdir(dir.path().string());
  const double s[6] = {20, 0, 0, 0, 0, 0};
  double kappa = 0, r = 0;
  EXPECT_THROW(DAVARI(p.A, CVec(s, 6, "S"), 1.0, 8.0, 20.0, 0.1, 0.1, kappa, r), RunStop);
  EXPECT_NE(read_file(dir.file("ErrMsg.dat")).find("CHARACTERISTIC LENGTH OF THE ELEMENT BEYOND LIMIT"),
            std::string::npos);
}

// The 2D chain: power curves, the tension curve's sigma0 = P7/P20, the
// modulus of the threshold and the exponent check.
TEST(DamageThreshold, TwoDimensionalCurves) {
  DamagePoint p(false, 1000, 0.2, {{7, 30}, {20, 10}, {10, 2}, {16, 2}, {12, 0}, {18, 0}, {13, 0.5}, {19, 50}});
  double sig = 0, X = 0;
  DAEQF1_V2D(p.A, 0.5, 3.0, 2.0, 0.0, 0, sig, X);
  EXPECT_DOUBLE_EQ(sig, 3.0 * (1 - 0.25));
  EXPECT_EQ(X, -3.0);
  DAEQF1_V2D(p.A, 0.5, 3.0, 1.0, -1.5, 1, sig, X);
  EXPECT_DOUBLE_EQ(sig, 3.0 - 0.75);
  // Uniaxial tension: r = sigma_t = 3 (1 - kappa^2), H = X RT / sigma_t r = X.
  const double t[2] = {1.0, 0.0};
  const PrincipalShares s = principal_shares(t, 2);
  double r = 0, H = 0;
  DAEQUI_V2D(p.A, s, 0.5, r, H);
  EXPECT_DOUBLE_EQ(r, 2.25);
  EXPECT_DOUBLE_EQ(H, -3.0);
  // At kappa = 1 the tension curve is at zero stress: its modulus term drops.
  DAEQUI_V2D(p.A, s, 1.0, r, H);
  EXPECT_EQ(r, 0.0);
  EXPECT_EQ(H, 0.0);
  // Capacity with the energies scaled by the parts over |F|.
  FractureEnergies g;
  double kappa = 0.0, Z = 1.0;
  p.A.C.NTYPE = 3;
  p.A.E.VAREL(1) = 0.5;
  DECAPA_V2D(p.A, s, 2.0, 0.3, 0.1, g, kappa, Z);
  EXPECT_EQ(Z, 0.0);
  EXPECT_DOUBLE_EQ(g.GFT, 0.5 / 0.5 * 10 * 1.0 / 2.0);
  EXPECT_DOUBLE_EQ(kappa, 1.0 / g.GFT * 0.3 * 0.1);

  TempDir dir;
  p.A.U.set_workdir(dir.path().string());
  p.A.U.open(2, dir.file("listing.txt"));
  EXPECT_THROW(DAEQF1_V2D(p.A, 0.5, 3.0, 0.0, 0.0, 0, sig, X), RunStop);
  EXPECT_NE(read_file(dir.file("listing.txt")).find("EXPONENTE Q DEBE SER MAYOR A CERO"), std::string::npos);
}

// DARIGI: the rank-one term, the secant, and the mapping tensors both on the row.
TEST(DamageTangents, DarigiCases) {
  DamagePoint p(true, 1000, 0.2, {});
  const double sig[6] = {3, -1, 2, 0.5, -0.7, 1.1};
  const double vf[6] = {0.2, 0.4, -0.1, 0.3, 0.05, -0.6};
  std::array<double, 36> out{};
  struct Case {
    double d, c;
    bool diagonal;
  };
  for (const Case& k : {Case{0.0, 0.7, false}, Case{0.3, 0.0, false}, Case{0.4, 0.25, true}}) {
    M6 a = p.ident, e = p.ident;
    if (k.diagonal)
      for (int i = 1; i <= 6; ++i) {
        at(a, i, i) = 1.0 + 0.1 * i;
        at(e, i, i) = 2.0 - 0.2 * i;
      }
    DARIGI(p.A, CVec(sig, 6, "SIGMA"), k.d, k.c, CMat(p.dmatx.data(), 6, 6, "D"), CMat(e.data(), 6, 6, "AEMX"),
           CMat(a.data(), 6, 6, "ASMTI"), CMat(p.f.data(), 3, 3, "F"), CVec(vf, 6, "VECTF"), Vec(out));
    for (int i = 1; i <= 6; ++i)
      for (int j = 1; j <= 6; ++j) {
        const double dplas = (1 - k.d) * p.D(i, j) - k.c * sig[i - 1] * vf[j - 1];
        EXPECT_NEAR(out[static_cast<std::size_t>((i - 1) * 6 + j - 1)], at(a, i, i) * at(e, i, i) * dplas, 1e-12)
            << i << ' ' << j;
      }
  }
}

TEST(DamageTangents, DarigiPlaneStressWritesNineEntries) {
  DamagePoint p(false, 1000, 0.25, {});
  std::array<double, 16> out;
  out.fill(-9.0);
  const double r[4] = {};
  DARIGI_V2D(p.A, CMat(p.dmatx.data(), 4, 4, "D"), Vec(out), CVec(r, 4, "R"), 0.25,
             CMat(p.ident.data(), 4, 4, "ASMTI"), CMat(p.ident.data(), 4, 4, "AEMX"), CMat(p.f.data(), 3, 3, "F"));
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) EXPECT_DOUBLE_EQ(out[static_cast<std::size_t>((i - 1) * 3 + j - 1)], 0.75 * p.D(i, j));
  for (int k = 9; k < 16; ++k) EXPECT_EQ(out[static_cast<std::size_t>(k)], -9.0);
}

TEST(DamageTangents, DarinuRefusesTheExponentialLawWithAGivenSlope) {
  DamagePoint p(true, 1000, 0.2, {{30, 1}, {31, 1}, {51, 2}, {53, 1}, {54, 0.01}});
  TempDir dir;
  p.A.U.set_workdir(dir.path().string());
  std::array<double, 36> out{};
  p.strain({0.002, 0, 0, 0, 0, 0});
  EXPECT_THROW(DARINU(p.A, CVec(p.sigma), CVec(p.strat), 0.1, 0.01, CMat(p.dmatx.data(), 6, 6, "D"),
                      CMat(p.ident.data(), 6, 6, "AEMX"), CMat(p.ident.data(), 6, 6, "ASMTI"),
                      CMat(p.f.data(), 3, 3, "F"), Vec(out)),
               RunStop);
  const std::string err = read_file(dir.file("ErrMsg.dat"));
  EXPECT_NE(err.find("IT IS NOT POSSIBLE WITH AN PROPS(NUMAT,53)=0"), std::string::npos);
  EXPECT_NE(err.find("0.7000D+01"), std::string::npos);
}

}  // namespace
}  // namespace tavro::test
