// Serial-parallel and NT layers of the general block: the managers with
// elastic components against the closed-form Voigt and Reuss moduli, the
// balance of a nonlinear pair against its own conditions and a
// forward-difference tangent, and the failures.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/stop.h"
#include "driver_fixture.h"
#include "kinematics/jacobians.h"
#include "material/composite/nt_layer_3d.h"
#include "material/composite/sp_balance.h"
#include "material/composite/sp_layer_3d.h"
#include "material/composite/sp_mixing.h"

namespace tavro::test {
namespace {

// Inverse of a 6 x 6 matrix by Gauss-Jordan with partial pivoting (the test's own).
M6 inverse6(M6 a) {
  M6 r{};
  for (int i = 1; i <= 6; ++i) at(r, i, i) = 1.0;
  for (int k = 1; k <= 6; ++k) {
    int p = k;
    for (int i = k + 1; i <= 6; ++i)
      if (std::fabs(at(a, i, k)) > std::fabs(at(a, p, k))) p = i;
    for (int j = 1; j <= 6; ++j) {
      std::swap(at(a, k, j), at(a, p, j));
      std::swap(at(r, k, j), at(r, p, j));
    }
    const double piv = at(a, k, k);
    for (int j = 1; j <= 6; ++j) {
      at(a, k, j) /= piv;
      at(r, k, j) /= piv;
    }
    for (int i = 1; i <= 6; ++i) {
      if (i == k) continue;
      const double f = at(a, i, k);
      for (int j = 1; j <= 6; ++j) {
        at(a, i, j) -= f * at(a, k, j);
        at(r, i, j) -= f * at(r, k, j);
      }
    }
  }
  return r;
}

M6 diag6(std::array<double, 6> d) {
  M6 m{};
  for (int i = 1; i <= 6; ++i) at(m, i, i) = d[static_cast<std::size_t>(i - 1)];
  return m;
}

// The constitutive record with the inverse of the stiffness in its slot.
std::array<double, 213> record_with_inverse(const M6& d) {
  std::array<double, 213> r = block_record(d, d);
  const M6 di = inverse6(d);
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) r[99 + (i - 1) * 6 + j - 1] = at(di, i, j);
  return r;
}

// A layer of the given type with the record layout words of the 3D family.
struct CompositeLayer : BlockLayer {
  CompositeLayer(Analysis& an, int ncomp, const char* type) : BlockLayer(an, ncomp) {
    GeneralBlock& B = A.GB;
    B.TYPELAY(1) = type;
    B.IPB1(1) = 6;
    B.IPB4(4) = 57;
    B.IPB4(7) = 99;
    B.NTSQ = 36;
    B.KSPCON = B.KNTCON = 1;
    B.SPCOMP.allocate(6, 1);
  }
  void flags(std::array<int, 6> f) {
    for (int k = 1; k <= 6; ++k) A.GB.SPCOMP(k, 1) = f[static_cast<std::size_t>(k - 1)];
  }
  double tangent(int i, int j) const { return VB2(16 + (i - 1) * 6 + j, 2, nc + 1); }
  double strain_of(int c, int i) const { return VB1(6 + i, 2, c); }
};

constexpr double kEm = 3000.0, kEf = 200000.0, kKm = 0.4, kKf = 0.6;
double voigt(double m, double f) { return kKm * m + kKf * f; }
double reuss(double m, double f) { return m * f / (kKm * f + kKf * m); }

struct SpCase : ::testing::Test {
  Analysis A;
  CompositeLayer lay{A, 2, "SP  "};
  void components(const M6& dm, const M6& df) {
    lay.set_record(1, block_record(dm, dm));
    lay.set_record(2, block_record(df, df));
    A.GB.VOLFMAT(1, 1) = kKm;
    A.GB.VOLFMAT(2, 1) = kKf;
  }
};

// Fibre along x, nu = 0: Voigt along x, Reuss across; matrix and fibre
// balanced in the first pass, with the mixing conditions on their strains.
TEST_F(SpCase, FibreAlongXGivesVoigtAlongAndReussAcross) {
  components(isotropic6(kEm, 0.0), isotropic6(kEf, 0.0));
  lay.flags({1, 0, 0, 0, 0, 0});
  for (int dir = 1; dir <= 6; ++dir) {
    V6 e{};
    e[static_cast<std::size_t>(dir - 1)] = 1.0e-3;
    lay.run(e);
    const bool shear = dir == 3 || dir == 5 || dir == 6;
    const double em = shear ? kEm / 2 : kEm, ef = shear ? kEf / 2 : kEf;
    const double want = dir == 1 ? voigt(em, ef) : reuss(em, ef);
    for (int i = 1; i <= 6; ++i)
      EXPECT_NEAR(lay.smstr[static_cast<std::size_t>(i - 1)], i == dir ? want * 1.0e-3 : 0.0,
                  1e-10 * want * 1.0e-3)
          << dir << " " << i;
    EXPECT_NEAR(lay.tangent(dir, dir), want, 1e-10 * want);
    // Serial strains mix to the layer's; parallel strains agree.
    const double m = lay.strain_of(1, dir), f = lay.strain_of(2, dir);
    if (dir == 1) {
      EXPECT_EQ(m, 1.0e-3);
      EXPECT_EQ(f, 1.0e-3);
    } else {
      EXPECT_NEAR(kKm * m + kKf * f, 1.0e-3, 1e-16);
      EXPECT_NEAR(em * m, ef * f, 1e-12 * em * m);
    }
    EXPECT_EQ(A.GB.KSPCON, 1);
  }
}

// Equal Poisson ratios: under uniaxial stress along the fibre both
// components contract alike, so the modulus along x stays Voigt's.
TEST_F(SpCase, EqualPoissonRatiosKeepVoigtAlongTheFibre) {
  components(isotropic6(kEm, 0.3), isotropic6(kEf, 0.3));
  lay.flags({1, 0, 0, 0, 0, 0});
  const V6 e{1.0e-3, -2.0e-4, 5.0e-4, 3.0e-4, -1.0e-4, 2.0e-4};
  lay.run(e);
  M6 C{};
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) at(C, i, j) = lay.tangent(i, j);
  EXPECT_NEAR(1.0 / at(inverse6(C), 1, 1), voigt(kEm, kEf), 1e-10 * kEf);
  // Linear components: the stress is the layer matrix times the strain.
  const V6 s = product(C, e);
  for (int i = 1; i <= 6; ++i)
    EXPECT_NEAR(lay.smstr[static_cast<std::size_t>(i - 1)], s[static_cast<std::size_t>(i - 1)],
                1e-9 * 121.2);
  // The layer record: variables mixed, the tangent flag a product.
  EXPECT_EQ(lay.VB2(9, 2, 3), 1.0);
}

// A fibre material turned a quarter turn about z lies along the layer's y:
// with y parallel it gives Voigt along y, and the stored tangent is the
// mixing of the turned matrices.
TEST_F(SpCase, TurnedFibreMaterialLiesAlongTheLayersY) {
  const M6 dm = isotropic6(kEm, 0.0);
  const M6 df = diag6({kEf, 15000.0, 5000.0, 15000.0, 5000.0, 6000.0});
  components(dm, df);
  A.GB.MATAEULER(1, 2) = 90.0;
  lay.flags({0, 1, 0, 0, 0, 0});
  V6 e{};
  e[1] = 1.0e-3;
  lay.run(e);
  EXPECT_NEAR(lay.smstr[1], voigt(kEm, kEf) * 1.0e-3, 1e-10 * kEf * 1e-3);
  const M6 turned = diag6({15000.0, kEf, 5000.0, 15000.0, 6000.0, 5000.0});
  M6 want{};
  CCOMP_SP3D(A, CMat(dm, 6, 6), CMat(turned, 6, 6), kKm, kKf,
             sp_selectors([](int k) { return k == 2 ? 1 : 0; }, 6), Mat(want, 6, 6));
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j)
      EXPECT_NEAR(lay.tangent(i, j), at(want, i, j), 1e-9 * kEf) << i << "," << j;
}

// A matrix whose converged tangent (taken when KRESL > 1 and its flag is 0)
// is far too stiff never balances: 160 passes, then the status word, zero
// outputs and no layer record.
TEST_F(SpCase, LayerThatCannotBalanceSetsTheStatusWord) {
  const M6 dm = isotropic6(kEm, 0.0);
  components(dm, isotropic6(kEf, 0.0));
  lay.flags({1, 0, 0, 0, 0, 0});
  A.GB.KRESL = 2;
  lay.VB2(9, 1, 1) = 0.0;
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) lay.VB2(16 + (i - 1) * 6 + j, 1, 1) = 1.0e6 * at(dm, i, j);
  lay.VB2(20, 2, 3) = -5.0;
  lay.run({0.0, 1.0e-3, 0.0, 0.0, 0.0, 0.0});
  EXPECT_EQ(A.GB.KSPCON, 2);
  for (double s : lay.smstr) EXPECT_EQ(s, 0.0);
  EXPECT_EQ(lay.sind1, 0.0);
  EXPECT_EQ(lay.VB2(20, 2, 3), -5.0);
}

// A pair that cannot be balanced by the steps given: exactly the pass limit
// is run, with one refresh per failed pass but the last.
TEST(SpBalance, PassLimitEndsTheIteration) {
  struct Never final : SpBalanceSteps {
    int evaluated = 0, refreshed = 0;
    void evaluate(CVec, CVec) override { ++evaluated; }
    bool balanced(Vec r) override {
      for (long i = 1; i <= r.size(); ++i) r(i) = 1.0;
      return false;
    }
    void refresh(Mat, Mat) override { ++refreshed; }
    void invert(int n, Mat, Mat JI) override {
      for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) JI(i, j) = 0.0;
    }
  };
  for (const SpBalancePolicy& p : {kBlockBalance, k2DBalance}) {
    Never steps;
    std::array<double, 36> cm{}, cf{};
    V6 eps{}, mt{}, ft{};
    const SpSelectors S = sp_fibre_split(6);
    EXPECT_EQ(sp_balance(p, steps, S, 0.5, 0.5, CVec(eps), Vec(mt), Vec(ft), Mat(cm, 6, 6),
                         Mat(cf, 6, 6)),
              0);
    EXPECT_EQ(steps.evaluated, p.pass_limit);
    EXPECT_EQ(steps.refreshed, p.pass_limit - 1);
  }
  EXPECT_EQ(kBlockBalance.pass_limit, 160);
  EXPECT_EQ(k2DBalance.pass_limit, 299);
}

// A nonlinear pair: sigma = D e (1 + a |e|^2), tangent D (1 + a|e|^2) + 2 a D e e^T.
struct Hardening {
  M6 D;
  double a;
  V6 stress(const V6& e) const {
    double q = 0.0;
    for (double x : e) q += x * x;
    V6 s = product(D, e);
    for (double& x : s) x *= 1.0 + a * q;
    return s;
  }
  M6 tangent(const V6& e) const {
    double q = 0.0;
    for (double x : e) q += x * x;
    const V6 de = product(D, e);
    M6 t{};
    for (int i = 1; i <= 6; ++i)
      for (int j = 1; j <= 6; ++j)
        at(t, i, j) = at(D, i, j) * (1.0 + a * q) +
                      2.0 * a * de[static_cast<std::size_t>(i - 1)] * e[static_cast<std::size_t>(j - 1)];
    return t;
  }
};

struct PairSteps final : SpBalanceSteps {
  Analysis& A;
  const Hardening &m, &f;
  const SpSelectors& S;
  V6 eps, sm{}, sf{}, em{}, ef{};
  PairSteps(Analysis& an, const Hardening& hm, const Hardening& hf, const SpSelectors& s, V6 e)
      : A(an), m(hm), f(hf), S(s), eps(e) {}
  void evaluate(CVec MSTRAT, CVec FSTRAT) override {
    for (int i = 1; i <= 6; ++i) {
      em[static_cast<std::size_t>(i - 1)] = MSTRAT(i);
      ef[static_cast<std::size_t>(i - 1)] = FSTRAT(i);
    }
    sm = m.stress(em);
    sf = f.stress(ef);
  }
  bool balanced(Vec r) override {
    int flag = 0;
    const M6 cm = m.tangent(em), cf = f.tangent(ef);
    CONVER_SP3D(flag, CVec(eps), CMat(cm, 6, 6), CVec(sm), CMat(cf, 6, 6), CVec(sf), r, S);
    return flag == 1;
  }
  void refresh(Mat CM, Mat CF) override {
    const M6 cm = m.tangent(em), cf = f.tangent(ef);
    for (int i = 1; i <= 6; ++i)
      for (int j = 1; j <= 6; ++j) {
        CM(i, j) = at(cm, i, j);
        CF(i, j) = at(cf, i, j);
      }
  }
  void invert(int n, Mat J, Mat JI) override { INVERT3D(A, n, J, JI); }
};

struct Balanced {
  V6 stress;
  M6 tangent;
  int passes;
};

// The layer as the block's manager forms it: predictor from the elastic
// matrices, balance, mixed stress and the stored tangent of the matrices
// held at the balance.
Balanced solve_layer(Analysis& A, const Hardening& m, const Hardening& f, const SpSelectors& S,
                     const V6& eps) {
  M6 cm = m.D, cf = f.D;
  V6 zero{}, mt{}, ft{};
  STRAPRED_SP3D(A, CVec(eps), CVec(zero), CVec(zero), Vec(mt), CMat(cm, 6, 6), CMat(cf, 6, 6), kKm,
                kKf, S);
  PairSteps steps(A, m, f, S, eps);
  const int passes = sp_balance(kBlockBalance, steps, S, kKm, kKf, CVec(eps), Vec(mt), Vec(ft),
                                Mat(cm, 6, 6), Mat(cf, 6, 6));
  Balanced b{{}, {}, passes};
  for (int i = 0; i < 6; ++i) b.stress[static_cast<std::size_t>(i)] = kKm * steps.sm[i] + kKf * steps.sf[i];
  CCOMP_SP3D(A, CMat(cm, 6, 6), CMat(cf, 6, 6), kKm, kKf, S, Mat(b.tangent, 6, 6));
  // Balance conditions of the returned strains.
  for (int p = 1; p <= S.NPAR; ++p) {
    const std::size_t k = static_cast<std::size_t>(S.par[static_cast<std::size_t>(p - 1)] - 1);
    EXPECT_NEAR(steps.em[k], eps[k], 1e-18);
    EXPECT_EQ(steps.ef[k], eps[k]);
  }
  double level = 0.0, diff = 0.0;
  for (int q = 1; q <= S.NSER; ++q) {
    const std::size_t k = static_cast<std::size_t>(S.ser[static_cast<std::size_t>(q - 1)] - 1);
    EXPECT_NEAR(kKm * steps.em[k] + kKf * steps.ef[k], eps[k], 1e-17);
    level += steps.sm[k] * steps.sm[k];
    diff += (steps.sm[k] - steps.sf[k]) * (steps.sm[k] - steps.sf[k]);
  }
  EXPECT_LE(std::sqrt(diff), 1.0e-4 * std::sqrt(level) * 1.01);
  return b;
}

TEST(SpBalance, NonlinearPairBalancesAndItsTangentIsTheDerivative) {
  Analysis A;
  const Hardening m{isotropic6(kEm, 0.3), 4.0e3}, f{isotropic6(kEf, 0.2), 1.0e2};
  for (const std::array<int, 6>& flags :
       {std::array<int, 6>{1, 0, 0, 0, 0, 0}, std::array<int, 6>{1, 1, 0, 0, 0, 1}}) {
    const SpSelectors S = sp_selectors([&](int k) { return flags[static_cast<std::size_t>(k - 1)]; }, 6);
    const V6 eps{2.0e-3, -3.0e-3, 4.0e-3, 1.0e-3, -2.0e-3, 3.0e-3};
    const Balanced b = solve_layer(A, m, f, S, eps);
    EXPECT_GT(b.passes, 1);
    for (int j = 1; j <= 6; ++j) {
      V6 e = eps;
      const double h = 1.0e-7;
      e[static_cast<std::size_t>(j - 1)] += h;
      const Balanced p = solve_layer(A, m, f, S, e);
      for (int i = 1; i <= 6; ++i) {
        const double fd = (p.stress[static_cast<std::size_t>(i - 1)] - b.stress[static_cast<std::size_t>(i - 1)]) / h;
        EXPECT_NEAR(at(b.tangent, i, j), fd, 1e-4 * at(b.tangent, 1, 1)) << i << "," << j;
      }
    }
  }
}

// NT layer: component 1 iso E1; fibre (2) and matrix (3); columns 4 and 5
// repeat the fibre and the matrix for the series pair.
struct NtCase : ::testing::Test {
  static constexpr double E1 = 5000.0, Ef = 230000.0, Em = 3500.0, num = 0.35;
  static constexpr double k1 = 0.2, k2 = 0.5, k3 = 0.3, r = 0.004, H = 0.5;
  Analysis A;
  CompositeLayer lay{A, 5, "NT  "};
  M6 D1 = isotropic6(E1, 0.25), D2 = isotropic6(Ef, 0.2), D3 = isotropic6(Em, num);

  NtCase() {
    GeneralBlock& B = A.GB;
    B.IDMATS(4, 1) = 2;
    B.IDMATS(5, 1) = 3;
    B.VOLFMAT(1, 1) = k1;
    B.VOLFMAT(2, 1) = k2;
    B.VOLFMAT(3, 1) = k3;
    B.MATPROPS.allocate(100, 5);
    B.MATPROPS(1, 2) = Ef;
    B.MATPROPS(32, 2) = r;
    B.MATPROPS(33, 2) = H;
    B.MATPROPS(1, 3) = Em;
    B.MATPROPS(2, 3) = num;
    const M6* d[5] = {&D1, &D2, &D3, &D2, &D3};
    for (int c = 1; c <= 5; ++c) lay.set_record(c, record_with_inverse(*d[c - 1]));
  }
  // The shear-lag parameter by hand.
  static double npar(double dmg) {
    const double Gm = Em / (2.0 * (1.0 + num));
    const double beta = std::sqrt(2.0 * Gm / (Ef * r * r * std::log(std::sqrt(k3 / k2 + 1.0))));
    return std::acosh(std::cosh(beta * H) / 3.0) * (1.0 - dmg) / (beta * H);
  }
  // k1 D1 + (k2 + k3)(n DV + (1 - n) DR).
  M6 layer_matrix(double n) const {
    const M6 s2 = inverse6(D2), s3 = inverse6(D3);
    M6 sr{}, dv{};
    for (std::size_t k = 0; k < 36; ++k) {
      dv[k] = (k2 * D2[k] + k3 * D3[k]) / (k2 + k3);
      sr[k] = (k2 * s2[k] + k3 * s3[k]) / (k2 + k3);
    }
    const M6 dr = inverse6(sr);
    M6 d{};
    for (std::size_t k = 0; k < 36; ++k) d[k] = k1 * D1[k] + (k2 + k3) * (n * dv[k] + (1.0 - n) * dr[k]);
    return d;
  }
};

TEST_F(NtCase, ShearLagParameter) {
  TempDir dir;
  A.U.set_workdir(dir.path().string());
  A.GB.ILAY = 1;
  const double n = CALNPAR(A, 0.0);
  EXPECT_NEAR(n, npar(0.0), 1e-13);
  EXPECT_GT(n, 0.0);
  EXPECT_LT(n, 1.0);
  EXPECT_EQ(A.GB.LAW, 3);
  EXPECT_NEAR(CALNPAR(A, 0.25), 0.75 * n, 1e-15);
  // Given shear modulus instead of the isotropic one.
  A.GB.MATPROPS(43, 3) = 1000.0;
  EXPECT_NE(CALNPAR(A, 0.0), n);
  // Too short a fibre: cosh(beta h) < 3.
  A.GB.MATPROPS(33, 2) = 1.0e-6;
  EXPECT_THROW(CALNPAR(A, 0.0), RunStop);
  EXPECT_NE(read_file(dir.file("ErrMsg.dat")).find("NT LAYER WITHOUT A REAL SHEAR-LAG PARAMETER"),
            std::string::npos);
}

TEST_F(NtCase, ElasticStressIsTheLayerMatrixTimesTheStrain) {
  const V6 e{1.0e-3, -2.0e-4, 5.0e-4, 3.0e-4, -1.0e-4, 2.0e-4};
  lay.run(e);
  EXPECT_EQ(A.GB.KNTCON, 1);
  const M6 D = layer_matrix(npar(0.0));
  const V6 s = product(D, e);
  for (int i = 1; i <= 6; ++i)
    EXPECT_NEAR(lay.smstr[static_cast<std::size_t>(i - 1)], s[static_cast<std::size_t>(i - 1)],
                1e-9 * std::fabs(s[0]))
        << i;
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j)
      EXPECT_NEAR(lay.tangent(i, j), at(D, i, j), 1e-9 * at(D, 1, 1)) << i << "," << j;
  // The plastic stress is the first component's share alone (zero here).
  for (double x : lay.smstp) EXPECT_EQ(x, 0.0);
  EXPECT_EQ(lay.VB2(9, 2, 6), 1.0);
}

TEST_F(NtCase, FullDamageWorksWhollyInSeries) {
  lay.VB2(6, 1, 5) = 1.0;
  const V6 e{1.0e-3, -2.0e-4, 5.0e-4, 3.0e-4, -1.0e-4, 2.0e-4};
  lay.run(e);
  const V6 s = product(layer_matrix(0.0), e);
  for (int i = 1; i <= 6; ++i)
    EXPECT_NEAR(lay.smstr[static_cast<std::size_t>(i - 1)], s[static_cast<std::size_t>(i - 1)],
                1e-9 * std::fabs(s[0]))
        << i;
}

// A series pair that cannot balance (the IZ part's converged tangent, taken
// when KRESL > 1 and its flag is 0, far too stiff): the status word, and the
// parallel phase's share left in the outputs; no layer record.
TEST_F(NtCase, PairThatCannotBalanceSetsTheStatusWord) {
  A.GB.KRESL = 2;
  lay.VB2(9, 1, 5) = 0.0;
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) lay.VB2(16 + (i - 1) * 6 + j, 1, 5) = 1.0e6 * at(D3, i, j);
  lay.VB2(20, 2, 6) = -5.0;
  const V6 e{1.0e-3, -2.0e-4, 5.0e-4, 3.0e-4, -1.0e-4, 2.0e-4};
  lay.run(e);
  EXPECT_EQ(A.GB.KNTCON, 2);
  const double n = npar(0.0);
  const V6 s1 = product(D1, e), s2 = product(D2, e), s3 = product(D3, e);
  for (int i = 0; i < 6; ++i)
    EXPECT_NEAR(lay.smstr[static_cast<std::size_t>(i)],
                k1 * s1[static_cast<std::size_t>(i)] +
                    n * (k2 * s2[static_cast<std::size_t>(i)] + k3 * s3[static_cast<std::size_t>(i)]),
                1e-9 * std::fabs(s2[0]));
  EXPECT_EQ(lay.VB2(20, 2, 6), -5.0);
}

}  // namespace
}  // namespace tavro::test
