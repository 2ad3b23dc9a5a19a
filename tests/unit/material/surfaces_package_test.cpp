// The yield-and-flow package, the flow products and the elasto-plastic
// tangent; the general-block/2D policy, one case per difference.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "material/elastic/anisotropy_mapping.h"
#include "material/surfaces/flow_products.h"
#include "material/surfaces/flow_vectors.h"
#include "material/surfaces/plastic_tangent.h"
#include "material/surfaces/yield_package.h"
#include "numeric/block_helpers.h"
#include "surfaces_fixture.h"

namespace tavro {
namespace {

using M6 = std::array<double, 36>;
using V6 = std::array<double, 6>;

constexpr double kE = 200000.0, kNu = 0.3;

M6 isotropic(int n, double E = kE, double nu = kNu) {
  M6 d{};
  const double lam = E * nu / ((1 + nu) * (1 - 2 * nu)), mu = E / (2 * (1 + nu));
  for (int i : {1, 2, 4})
    for (int j : {1, 2, 4})
      if (i <= n && j <= n) d[(j - 1) * n + i - 1] = lam + (i == j ? 2 * mu : 0);
  for (int i : {3, 5, 6})
    if (i <= n) d[(i - 1) * n + i - 1] = mu;
  return d;
}
M6 identity(int n) {
  M6 d{};
  for (int i = 0; i < n; ++i) d[i * n + i] = 1.0;
  return d;
}

// One point and its package call, for the block (3D) or the 2D family.
struct PackagePoint {
  Analysis A;
  bool plane;
  int n;
  M6 D, I = identity(6), ASMT, AEMX;
  std::array<double, 9> F = test::unit_f();
  V6 sig{}, strap{}, dp{}, vf{}, vg{}, dv{};
  std::array<double, 17> st;

  PackagePoint(bool plane_, test::Codes c, std::initializer_list<std::pair<int, double>> props,
               double threshold = 250.0)
      : plane(plane_), n(plane_ ? 4 : 6), D(isotropic(n)), ASMT(identity(n)), AEMX(identity(n)),
        st(test::point_state(threshold)) {
    test::set_material(A, c, props);
    if (plane) {
      test::set_2d_point(A, 4);
    } else {
      test::set_block_point(A, 6, 6);
    }
    A.GB.INTVAR.allocate(17);
  }
  YieldCall call(int kflux, int iflag) {
    YieldCall y{.SIGMA = CVec(sig.data(), n, "SIGMA"),
                .STRAP = CVec(strap.data(), n, "STRAP"),
                .FGRAD = CMat(F.data(), 3, 3, "F"),
                .DMATX = CMat(D.data(), n, n, "DMATX"),
                .ASMT = CMat(ASMT.data(), n, n, "ASMT"),
                .AEMX = CMat(AEMX.data(), n, n, "AEMX"),
                .GMAT3 = CMat(I.data(), 3, 3, "GMAT3"),
                .DP = CVec(dp.data(), n, "DP"),
                .VECTF = Vec(vf.data(), n, "VECTF"),
                .VECTG = Vec(vg.data(), n, "VECTG"),
                .DVECT = Vec(dv.data(), n, "DVECT"),
                .ivars = Vec(st.data(), 17, "ivars")};
    y.KFLUX = kflux;
    y.IFLAG = iflag;
    return y;
  }
  YieldCall run(int kflux = 2, int iflag = 1) {
    YieldCall y = call(kflux, iflag);
    if (plane)
      MODAUX_V2D(A, y);
    else
      MODAUX(A, y);
    return y;
  }
};

// Flow products: DVECT = D VECTF (plane stress drops component 4),
// ABETA the reciprocal denominator, 0 when the denominator vanishes.
TEST(SurfacesFlowProducts, DvectAndAbeta) {
  Analysis A;
  test::set_material(A, {}, {});
  test::set_block_point(A, 6, 6);
  SurfaceSet S = block_set(A);
  const M6 D = isotropic(6);
  const V6 a{1, -0.5, 0.3, -0.5, 0, 0.1}, b{0.9, -0.4, 0.3, -0.5, 0.2, 0.1};
  V6 dv{};
  double beta;
  flow_products(S, CMat(D.data(), 6, 6, "D"), CVec(a), CVec(b), 500.0, 0.5, beta, Vec(dv));
  double x = 1000.0;
  for (int i = 0; i < 6; ++i) {
    double s = 0;
    for (int j = 0; j < 6; ++j) s += D[j * 6 + i] * a[j];
    EXPECT_NEAR(dv[i], s, 1e-9);
    x += b[i] * s;
  }
  EXPECT_NEAR(beta, 1 / x, 1e-20);
  S.ntype = 3;
  flow_products(S, CMat(D.data(), 6, 6, "D"), CVec(a), CVec(b), 0.0, 1.0, beta, Vec(dv));
  EXPECT_EQ(dv[3], 0.0);
  const V6 z{};
  flow_products(S, CMat(D.data(), 6, 6, "D"), CVec(z), CVec(z), 0.0, 1.0, beta, Vec(dv));
  EXPECT_EQ(beta, 0.0);

  std::array<double, 4> v{3, 0, 4, 0};
  double p = 4.0;
  NORVEC(Vec(v), p, 4);
  EXPECT_EQ(p, 2.0);
  EXPECT_NEAR(std::hypot(v[0], v[2]), 2.0, 1e-15);
  EXPECT_NEAR(v[0] / v[2], 0.75, 1e-15);

  std::array<double, 16> m{};
  for (int k = 0; k < 16; ++k) m[k] = k + 1;  // column-major: M(i, j) = 4 (j-1) + i
  std::array<double, 4> w{1, 2, 3, 4}, out{-1, -1, -1, -9};
  PLPDXV_V2D(CVec(w), CMat(m.data(), 4, 4, "M"), Vec(out), 3);
  EXPECT_EQ(out[0], 1 * 1 + 5 * 2 + 9 * 3);
  EXPECT_EQ(out[3], -9);
  Control C;
  C.NTYPE = 4;
  PLPDXV_1_V2D(C, CVec(w), CMat(m.data(), 4, 4, "M"), Vec(out));
  EXPECT_EQ(out[1], 2 * 1 + 6 * 2 + 10 * 3 + 14 * 4);
  C.NTYPE = 3;
  PLPDXV_1_V2D(C, CVec(w), CMat(m.data(), 4, 4, "M"), Vec(out));
  EXPECT_EQ(out[1], 5 * 1 + 6 * 2 + 7 * 3);  // M^T: column 2 of M
  EXPECT_EQ(out[3], 0.0);
}

// Strength scale 1/2: the yield value and VECTF double, VECTG does not;
// slot 12 is slot 4 (no fatigue).
TEST(SurfacesPackage, StrengthScaleHalf) {
  for (bool plane : {false, true}) {
    test::Codes c;
    c.ncrit = 4;
    c.ncrip = 2;
    PackagePoint p(plane, c, {{7, 250}, {8, 3}, {20, 1}, {26, 1}});
    p.sig = {300, 20, 10, -40, 0, 0};
    p.st[1] = 0.3;
    const YieldCall y1 = p.run();
    const V6 vf1 = p.vf, vg1 = p.vg;
    p.st[10] = 0.5;
    const YieldCall y2 = p.run();
    EXPECT_NEAR(y2.YIELD, 2 * y1.YIELD, 1e-12);
    for (int i = 0; i < p.n; ++i) {
      EXPECT_NEAR(p.vf[i], 2 * vf1[i], 1e-14) << i;
      EXPECT_NEAR(p.vg[i], vg1[i], 1e-14) << i;
    }
    EXPECT_EQ(p.st[11], p.st[3]);
  }
}

// Fatigue on (R = 0 imposed, 1e6 cycles) at the Von Mises level s = 225 below
// the threshold 250 = property 7: both packages divide the yield value and
// VECTF by the factor (s/250)^((6 / log10 NF)^8) of the S-N curve
// (NF = 10^(7 (ln(s/250) / ln(1/1.26))^(1/4))); the full package keeps factor
// times threshold in slot 12.
TEST(SurfacesPackage, FatigueFactorDividesValueAndNormal) {
  const double s = 225.0;
  const double nf = std::pow(10.0, 7.0 * std::pow(std::log(s / 250.0) / std::log(1 / 1.26), 0.25));
  const double phi = std::pow(s / 250.0, std::pow(6.0 / std::log10(nf), 8.0));
  for (bool plane : {false, true})
    for (bool reduced : {false, true}) {
      PackagePoint p(plane, {}, {{7, 250}, {8, 3}});
      auto evaluate = [&](bool on) {
        p.A.GB.FATDAT(1) = p.A.C.TCYCL = on ? 1.0 : 0.0;
        p.A.GB.FATDAT(2) = p.A.C.CYCLE = 1.0e6;
        p.A.GB.FATDAT(3) = p.A.C.FATR = 0.0;
        p.A.GB.ITER = p.A.C.ITER = 2;
        p.sig = {s, 0, 0, 0, 0, 0};
        YieldCall y = p.call(2, 1);
        if (reduced)
          plane ? MODAUX_R_V2D(p.A, y) : MODAUX_R(p.A, y);
        else
          plane ? MODAUX_V2D(p.A, y) : MODAUX(p.A, y);
        return y.YIELD;
      };
      const double off = evaluate(false);
      const V6 vf_off = p.vf;
      EXPECT_NEAR(off, s, 1e-9);
      const double on = evaluate(true);
      EXPECT_NEAR(on, s / phi, 1e-9) << plane << reduced;
      for (int i = 0; i < p.n; ++i) EXPECT_NEAR(p.vf[i], vf_off[i] / phi, 1e-12) << plane << reduced << i;
      if (!reduced) {
        EXPECT_NEAR(p.st[11], phi * p.st[3], 1e-9) << plane;
      }
    }
}

// The potential copies the yield normal when codes, angles (within
// 0.001) and strength ratios agree.
TEST(SurfacesPackage, PotentialCopyTest) {
  for (double dang : {0.0009, 0.002}) {
    test::Codes c;
    c.ncrit = c.ncrip = 3;
    PackagePoint p(false, c, {{7, 250}, {8, 3}, {20, 3}, {26, 3}});
    p.sig = {300, 20, 10, -40, 5, 7};
    p.st[1] = 0.5;
    p.st[2] = 0.5 - dang;
    p.run();
    Analysis B;
    test::set_material(B, c, {{20, 3}});
    test::set_block_point(B, 6, 6);
    PointInvariants I;
    const std::array<double, 9> f = test::unit_f();
    PLINVA(B, CVec(p.sig), CVec(p.strap), CMat(f.data(), 3, 3, "F"), 0.5, I);
    V6 own{};
    double an;
    PLYIEL(B, 0.5 - dang, I, 1.0, 3, 0, 0, 0, 3, Vec(own), an);
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(p.vg[i], dang < 0.001 ? p.vf[i] : own[i]) << dang << " " << i;
    EXPECT_NE(own, p.vf);
  }
}

// Passes that take the vectors as they come (KFLUX not 2) neither form
// nor map them again: with a stress mapping that doubles every component,
// the incoming VECTG leaves as it came.
TEST(SurfacesPackage, IncomingVectorsAreNotMappedAgain) {
  PackagePoint p(false, {}, {{7, 250}, {8, 3}});
  p.sig = {300, 20, 10, -40, 5, 7};
  for (int i = 0; i < 6; ++i) p.ASMT[i * 6 + i] = 2.0;
  p.run(2, 1);
  const V6 formed = p.vg;
  p.sig = {-100, 50, 0, 0, 0, 0};
  p.run(1, 2);
  EXPECT_EQ(p.vg, formed);
}

// A Von Mises block solid under small strain: the value sqrt(3 J2) over
// the strength scale, the normal 3/2 s / sqrt(3 J2) (engineering shears
// 3 tau / sqrt(3 J2)) with only VECTF scaled, the hardening variable grown
// by (sigma . DP) / f, the threshold 250 + 100 k of the linear curve and a
// slope HCAPA . VECTG = 1 times 100. The same point under finite strain
// with the metric option (which a solid does not use) takes the general
// road: both leave every word the same. A stress without deviator has no
// normal: the incoming one stays.
TEST(SurfacesPackage, VonMisesSolidHandCase) {
  const std::vector<V6> stresses = {
      {300, 0, 0, 0, 0, 0}, {300, 20, 10, -40, 5, 7}, {-50, -50, 0, -50, 0, 0}};
  for (const V6& sig : stresses)
    for (double s11 : {1.0, 0.5}) {
      const std::initializer_list<std::pair<int, double>> props = {
          {7, 250}, {8, 1}, {9, 1}, {10, 1}, {20, 1}, {11, 100}, {12, 1}};
      PackagePoint p(false, {}, props), general(false, {}, props);
      for (PackagePoint* q : {&p, &general}) {
        q->A.GB.LARGE = q == &general ? 1 : 0;
        q->A.GB.KSTRM = 3;
        q->sig = sig;
        q->dp = {1e-4, -2e-5, 3e-5, -5e-5, 1e-5, 0};
        q->vf.fill(-3.0);
        q->st[0] = 0.02;
        q->st[10] = s11;
      }
      const YieldCall y[2] = {p.run(2, 2), general.run(2, 2)};
      const double s1 = sig[0], s2 = sig[1], s3 = sig[3];
      const double eq = std::sqrt(0.5 * ((s1 - s2) * (s1 - s2) + (s2 - s3) * (s2 - s3) +
                                         (s3 - s1) * (s3 - s1)) +
                                  3.0 * (sig[2] * sig[2] + sig[4] * sig[4] + sig[5] * sig[5]));
      EXPECT_NEAR(y[0].YIELD, eq / s11, 1e-12 * eq);
      if (eq == 0.0) {
        EXPECT_EQ(p.vg, (V6{-3, -3, -3, -3, -3, -3}));
      } else {
        const double m = (s1 + s2 + s3) / 3.0;
        const V6 n{1.5 * (s1 - m) / eq, 1.5 * (s2 - m) / eq, 3 * sig[2] / eq,
                   1.5 * (s3 - m) / eq, 3 * sig[4] / eq,     3 * sig[5] / eq};
        double work = 0.0;
        for (int i = 0; i < 6; ++i) {
          EXPECT_NEAR(p.vg[i], n[i], 1e-14) << i;
          EXPECT_NEAR(p.vf[i], n[i] / s11, 1e-14) << i;
          work += sig[i] * p.dp[i];
        }
        const double k = 0.02 + std::max(0.0, work / eq);
        EXPECT_NEAR(p.st[0], k, 1e-15);
        EXPECT_NEAR(p.st[3], 250.0 + 100.0 * k, 1e-12);
        EXPECT_NEAR(p.st[4], 100.0, 1e-12);
      }
      EXPECT_EQ(y[0].YIELD, y[1].YIELD);
      EXPECT_EQ(y[0].ABETA, y[1].ABETA);
      EXPECT_EQ(p.vf, general.vf);
      EXPECT_EQ(p.vg, general.vg);
      EXPECT_EQ(p.dv, general.dv);
      EXPECT_EQ(p.st, general.st);
    }
}

// The mappings of the potential normal of a Von Mises block solid: with
// both identities (held apart or as views of the one identity storage) the
// normal is the hand one, 3/2 s / sqrt(3 J2); a doubling mapping before or
// after an identity doubles it exactly.
TEST(SurfacesPackage, IdentityMappingsOfThePotentialNormal) {
  const V6 sig{300, 20, 10, -40, 5, 7};
  const double s1 = sig[0], s2 = sig[1], s3 = sig[3], m = (s1 + s2 + s3) / 3.0;
  const double eq = std::sqrt(0.5 * ((s1 - s2) * (s1 - s2) + (s2 - s3) * (s2 - s3) +
                                     (s3 - s1) * (s3 - s1)) +
                              3.0 * (sig[2] * sig[2] + sig[4] * sig[4] + sig[5] * sig[5]));
  const V6 hand{1.5 * (s1 - m) / eq, 1.5 * (s2 - m) / eq, 3 * sig[2] / eq,
                1.5 * (s3 - m) / eq, 3 * sig[4] / eq,     3 * sig[5] / eq};
  enum class Maps { Apart, Reference, DoubleFirst, DoubleSecond };
  V6 apart{};
  for (Maps maps : {Maps::Apart, Maps::Reference, Maps::DoubleFirst, Maps::DoubleSecond}) {
    PackagePoint p(false, {}, {{7, 250}, {8, 1}, {9, 1}, {10, 1}, {20, 1}, {11, 100}, {12, 1}});
    p.sig = sig;
    if (maps == Maps::DoubleFirst)
      for (int i = 0; i < 6; ++i) p.ASMT[i * 6 + i] = 2.0;
    if (maps == Maps::DoubleSecond)
      for (int i = 0; i < 6; ++i) p.AEMX[i * 6 + i] = 2.0;
    YieldCall y = p.call(2, 1);
    if (maps == Maps::Reference) y.ASMT = y.AEMX = reference_identity("I");
    MODAUX(p.A, y);
    const double scale = maps == Maps::DoubleFirst || maps == Maps::DoubleSecond ? 2.0 : 1.0;
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(p.vg[i], scale * hand[i], 1e-14) << i;
    if (maps == Maps::Apart) apart = p.vg;
    if (maps == Maps::Reference) {
      EXPECT_EQ(p.vg, apart);
    }
    if (scale == 2.0) {
      for (int i = 0; i < 6; ++i) EXPECT_EQ(p.vg[i], 2.0 * apart[i]) << i;
    }
  }
}

// The reduced package: vectors formed at KFLUX 2 or on the first
// iteration only; the point state untouched.
TEST(SurfacesPackage, ReducedPackage) {
  for (int iter : {1, 2}) {
    PackagePoint p(false, {}, {{7, 250}, {8, 1}, {9, 1}, {10, 1}, {20, 1}, {11, 100}, {12, 1}});
    p.A.GB.ITER = iter;
    p.sig = {300, 20, 10, -40, 5, 7};
    p.vf.fill(-3);
    const auto st0 = p.st;
    YieldCall y = p.call(1, 1);
    MODAUX_R(p.A, y);
    EXPECT_NEAR(y.YIELD, y.I.STEFF * std::sqrt(3.0), 1e-12);
    EXPECT_EQ(p.vf[0] == -3.0, iter == 2);
    EXPECT_EQ(p.st, st0);
  }
}

// The second of two materials: each set reads that material's own
// properties (a column of MATPROPS, a row of PROPS), sees a value changed
// in the table, and a number beyond the table stops the run.
TEST(SurfacesPolicy, PropertiesOfTheSecondMaterial) {
  Analysis A;
  test::set_block_point(A, 6, 6);
  test::set_2d_point(A, 4);
  GeneralBlock& G = A.GB;
  ModelArrays& M = A.M;
  for (Array1<int>* a : {&G.FLXCRIT, &G.POTSCH, &G.INTSCH, &G.HARTYP, &G.TYPEFLUX, &G.NMATX_M,
                         &M.NCRIT, &M.NCRIP, &M.NTINT, &M.NFLUG, &M.NHARD, &M.NMATX}) {
    a->allocate(2);
    a->fill(2);
  }
  G.MATPROPS.allocate(100, 2);
  M.PROPS.allocate(2, 100);
  for (int k = 1; k <= 100; ++k)
    for (int m = 1; m <= 2; ++m) {
      G.MATPROPS(k, m) = 1000 * m + k;
      M.PROPS(m, k) = -1000 * m - k;
    }
  G.LAW = A.C.NUMAT = 2;
  const SurfaceSet B = block_set(A), P = set_2d(A);
  for (int k : {1, 7, 100}) {
    EXPECT_EQ(B.prop(k), 2000 + k);
    EXPECT_EQ(P.prop(k), -2000 - k);
  }
  G.MATPROPS(7, 2) = 0.5;
  M.PROPS(2, 7) = -0.5;
  EXPECT_EQ(B.prop(7), 0.5);
  EXPECT_EQ(P.prop(7), -0.5);
  EXPECT_THROW(B.prop(101), RunStop);
  EXPECT_THROW(P.prop(0), RunStop);
}

// Tables of one and of two properties per material: the block's set reads
// each material's own column and stops the run past its last property.
TEST(SurfacesPolicy, PropertiesOfShortTables) {
  for (int rows : {1, 2}) {
    Analysis A;
    test::set_block_point(A, 6, 6);
    GeneralBlock& G = A.GB;
    for (Array1<int>* a : {&G.FLXCRIT, &G.POTSCH, &G.INTSCH, &G.HARTYP, &G.TYPEFLUX, &G.NMATX_M}) {
      a->allocate(3);
      a->fill(2);
    }
    G.MATPROPS.allocate(rows, 3);
    for (int k = 1; k <= rows; ++k)
      for (int m = 1; m <= 3; ++m) G.MATPROPS(k, m) = 10.0 * m + k;
    G.LAW = 3;
    const SurfaceSet B = block_set(A);
    EXPECT_EQ(B.prop(1), 31.0);
    if (rows == 2) {
      EXPECT_EQ(B.prop(2), 32.0);
    }
    EXPECT_THROW(B.prop(rows + 1), RunStop);
  }
}

// The policy rows, one case per difference between the general block and
// the 2D family.
TEST(SurfacesPolicy, SetsDifferAsDocumented) {
  // Material data: MATPROPS(k, LAW) against PROPS(NUMAT, k).
  Analysis A;
  test::set_material(A, {}, {{20, 3}});
  test::set_block_point(A, 6, 6);
  test::set_2d_point(A, 3);
  A.GB.MATPROPS(20, 1) = 5;
  EXPECT_EQ(block_set(A).prop(20), 5);
  EXPECT_EQ(set_2d(A).prop(20), 3);
  // Counts: NSTRM for both sums in the block; NSTR1 vectors, NSTRE sums in 2D.
  EXPECT_EQ(block_set(A).nvec, 6);
  EXPECT_EQ(block_set(A).nsum, 6);
  EXPECT_EQ(set_2d(A).nvec, 4);
  EXPECT_EQ(set_2d(A).nsum, 3);
  // Stops: ENDSERROR writes "ErrMsg.dat"; the 2D route writes the listing.
  const SurfaceSet B = block_set(A), P = set_2d(A);
  EXPECT_NE(test::stop_text(A, [&] { surface_stop(A, B, "BLOCK TEXT", "TEXTO 2D", 1, 2); })
                .find("BLOCK TEXT"),
            std::string::npos);
  EXPECT_NE(test::stop_text(A, [&] { surface_stop(A, P, "BLOCK TEXT", "TEXTO 2D", 1, 2); })
                .find("TEXTO 2D"),
            std::string::npos);
}

// J3 form: with the kinematic shift the deviator need not be traceless,
// and the two forms part.
TEST(SurfacesPolicy, ThirdInvariantForms) {
  test::Codes c;
  c.ntint = 3;
  Analysis A;
  test::set_material(A, c, {{32, 1000}});
  test::set_block_point(A, 5, 4);
  test::set_2d_point(A, 4);
  const std::array<double, 4> s{100, 20, 10, -40}, ep{0.01, 0.0, 0.0, 0.0};
  const auto f = test::unit_f();
  PointInvariants Ib, Ip;
  PLINVA(A, CVec(s), CVec(ep), CMat(f.data(), 3, 3, "F"), 0, Ib);
  PLINVA_V2D(A, CVec(s), 0, Ip, 1000, CVec(ep), CMat(f.data(), 3, 3, "F"));
  const auto& d = Ib.DEVIA;
  EXPECT_NEAR(Ib.VARJ3, d[3] * (d[3] * d[3] - Ib.VARJ2), 1e-6);
  EXPECT_NEAR(Ip.VARJ3, (d[0] * d[1] - d[2] * d[2]) * d[3], 1e-6);
  EXPECT_GT(std::fabs(Ib.VARJ3 - Ip.VARJ3), 1.0);
}

// Rescaling of the potential normal: the 2D set gives it back the length
// of the unnormalised vector whenever KSTRM is not 3, the block only under
// finite strain. Under law code 3 (unit length in the 2/3 norm) the two
// sets therefore part at small strain.
TEST(SurfacesPolicy, PotentialNormalRescaling) {
  test::Codes c;
  c.ntint = 3;
  double len[2];
  for (bool plane : {false, true}) {
    PackagePoint p(plane, c, {{7, 250}, {8, 3}});
    p.sig = {300, 20, 0, -40, 0, 0};
    p.run();
    double sq = 0;
    for (int i = 0; i < p.n; ++i) sq += p.vg[i] * p.vg[i];
    len[plane] = std::sqrt(sq);
  }
  const double unit = 1.0 / static_cast<double>(2.0f / 3.0f);  // unit in the 2/3 norm
  EXPECT_NEAR(len[0], std::sqrt(unit), 1e-14);
  EXPECT_NEAR(len[1], std::sqrt(1.5), 1e-14);  // ANORM of Von Mises, 1.5
  // With a shear component the two lengths differ.
  for (bool plane : {false, true}) {
    PackagePoint p(plane, c, {{7, 250}, {8, 3}});
    p.sig = {300, 20, 50, -40, 0, 0};
    p.run();
    double sq = 0;
    for (int i = 0; i < p.n; ++i) sq += p.vg[i] * p.vg[i];
    len[plane] = sq;
  }
  EXPECT_NEAR(len[0], unit, 1e-13);
  EXPECT_GT(len[1], 1.5 + 1e-3);
}

// Elasto-plastic tangent of a Von Mises point with hardening H.
struct TangentPoint {
  Analysis A;
  M6 D = isotropic(6), I = identity(6);
  V6 vf{}, vg{}, dv{}, strat{}, strap{};
  std::array<double, 17> st = test::point_state(250);
  std::array<double, 9> F = test::unit_f();
  double beta = 0;

  TangentPoint(test::Codes c, double H) {
    test::set_material(A, c, {{1, kE}, {2, kNu}, {37, kE}});
    test::set_block_point(A, 6, 6);
    PointInvariants Iv;
    const V6 s{300, 20, 30, -40, 15, -25};
    PLINVA(A, CVec(s), CVec(strap), CMat(F.data(), 3, 3, "F"), 0.4, Iv);
    double an;
    PLYIEL(A, 0.4, Iv, 1, 3, 0, 0, 0, c.ncrit, Vec(vf), an);
    PLYIEL(A, 0.3, Iv, 1, 3, 0, 0, 0, c.ncrip, Vec(vg), an);
    st[1] = 0.4;
    st[2] = c.ncrit == c.ncrip ? 0.4 : 0.3;
    st[4] = H;
    A.GB.INTVAR.allocate(17);
    A.GB.INTVAR(11) = 1.0;
    A.GB.INTVAR(5) = H;
    PLFLOW(A, CMat(D.data(), 6, 6, "D"), CVec(vf), CVec(vg), beta, Vec(dv));
  }
  M6 tangent() {
    M6 t{};
    double flag = 0;
    TangentCall tc{CVec(strat), CVec(strap), CMat(F.data(), 3, 3, "F"), CMat(D.data(), 6, 6, "D"),
                   CMat(I.data(), 6, 6, "AEMX"), CMat(I.data(), 6, 6, "AEMXI"),
                   CMat(I.data(), 6, 6, "ASMT"), CMat(I.data(), 6, 6, "ASMTI"), beta, CVec(vf),
                   CVec(vg), CVec(dv), CVec(st.data(), 17, "ivars"), 0.0, CVec(strat)};
    PLRIGI(A, tc, Vec(t), flag);
    return t;  // row by row
  }
};

TEST(SurfacesTangent, PerfectPlasticityIsNormalToTheSurface) {
  test::Codes c;
  c.ncrit = c.ncrip = 3;
  TangentPoint p(c, 0.0);
  const M6 t = p.tangent();
  for (int j = 0; j < 6; ++j) {
    double s = 0;
    for (int i = 0; i < 6; ++i) s += p.vf[i] * t[i * 6 + j];
    EXPECT_NEAR(s, 0.0, 1e-9 * kE) << j;
  }
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) EXPECT_NEAR(t[i * 6 + j], t[j * 6 + i], 1e-9 * kE);
}

TEST(SurfacesTangent, UniaxialModulusAndNonAssociatedFlow) {
  const double H = 22222.2;
  {
    // Uniaxial Von Mises state: the compliance C11 of the tangent is 1/E + 1/H.
    Analysis A;
    test::set_material(A, {}, {});
    test::set_block_point(A, 6, 6);
    M6 D = isotropic(6), I = identity(6), t{};
    V6 vf{1, -0.5, 0, -0.5, 0, 0}, dv{}, zero{};
    A.GB.INTVAR.allocate(17);
    A.GB.INTVAR(11) = 1.0;
    A.GB.INTVAR(5) = H;
    double beta, flag = 0;
    PLFLOW(A, CMat(D.data(), 6, 6, "D"), CVec(vf), CVec(vf), beta, Vec(dv));
    auto st = test::point_state(250);
    TangentCall tc{CVec(zero), CVec(zero), CMat(I.data(), 3, 3, "F"), CMat(D.data(), 6, 6, "D"),
                   CMat(I.data(), 6, 6, "AEMX"), CMat(I.data(), 6, 6, "AEMXI"),
                   CMat(I.data(), 6, 6, "ASMT"), CMat(I.data(), 6, 6, "ASMTI"), beta, CVec(vf),
                   CVec(vf), CVec(dv), CVec(st.data(), 17, "ivars"), 0.0, CVec(zero)};
    PLRIGI(A, tc, Vec(t), flag);
    M6 tc_cols{}, inv{};
    for (int i = 0; i < 6; ++i)
      for (int j = 0; j < 6; ++j) tc_cols[j * 6 + i] = t[i * 6 + j];
    INVMTX(A, 6, Mat(tc_cols.data(), 6, 6, "T"), Mat(inv.data(), 6, 6, "C"));
    EXPECT_NEAR(1.0 / inv[0], kE * H / (kE + H), 1e-6);
  }
  test::Codes c;
  c.ncrit = 3;
  c.ncrip = 4;
  TangentPoint p(c, 1000.0);
  const M6 t = p.tangent();
  double asym = 0;
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) asym = std::max(asym, std::fabs(t[i * 6 + j] - t[j * 6 + i]));
  EXPECT_GT(asym, 1.0);
}

// Large-strain term: the table's entries against the derivative of
// T = -(S E + E S) by central differences, and the worked cases.
TEST(SurfacesTangent, LargeStrainTerm) {
  Analysis A;
  test::set_material(A, {}, {{1, 200}, {2, 0.25}, {36, 0.1}, {37, 100}});
  test::set_block_point(A, 6, 6);
  const SurfaceSet S = block_set(A);
  const double G = 200 / 2.5, L = 200 * 0.25 / (1.25 * 0.5);
  auto stressT = [&](const V6& e) {
    const double E[3][3] = {{e[0], e[2] / 2, e[4] / 2}, {e[2] / 2, e[1], e[5] / 2},
                            {e[4] / 2, e[5] / 2, e[3]}};
    const double tr = e[0] + e[1] + e[3];
    double Sg[3][3], T[3][3];
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) Sg[i][j] = (i == j ? L * tr : 0) + 2 * G * E[i][j];
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        double s = 0;
        for (int k = 0; k < 3; ++k) s += Sg[i][k] * E[k][j] + E[i][k] * Sg[k][j];
        T[i][j] = -s;
      }
    return V6{T[0][0], T[1][1], T[0][1], T[2][2], T[0][2], T[1][2]};
  };
  const V6 e{0.01, -0.02, 0.03, 0.005, -0.015, 0.025};
  M6 m{};
  large_strain_term(S, CVec(e), Mat(m.data(), 6, 6, "DMATLARGE"));
  // Each entry is linear in the strain: (i, j) times e_i summed over i, with
  // the shear rows counted once, reproduces the j-th component of T up to a
  // factor 2 of the quadratic form (Euler's theorem on a quadratic).
  const V6 t = stressT(e);
  for (int j = 0; j < 6; ++j) {
    double s = 0;
    for (int i = 0; i < 6; ++i) s += m[j * 6 + i] * e[i];
    EXPECT_NEAR(s, 2 * t[j], 1e-12) << j;
  }
  // Uniaxial and shear cases of the table.
  const V6 u{1e-3, 0, 0, 0, 0, 0}, g{0, 0, 2e-3, 0, 0, 0};
  large_strain_term(S, CVec(u), Mat(m.data(), 6, 6, "DMATLARGE"));
  EXPECT_NEAR(m[0], -(8 * G + 4 * L) * 1e-3, 1e-15);
  EXPECT_NEAR(m[1], -2 * L * 1e-3, 1e-15);
  EXPECT_NEAR(m[2 * 6 + 2], -(2 * G + L) * 1e-3, 1e-15);
  EXPECT_NEAR(m[5 * 6 + 5], -L * 1e-3, 1e-15);
  large_strain_term(S, CVec(g), Mat(m.data(), 6, 6, "DMATLARGE"));
  EXPECT_NEAR(m[2 * 6 + 0], -(2 * G + L) * 2e-3, 1e-15);  // row 1, column 3
  EXPECT_NEAR(m[0 * 6 + 2], -2 * G * 2e-3, 1e-15);        // row 3, column 1
  EXPECT_EQ(m[3 * 6 + 2], 0.0);                           // row 3, column 4
  // The larger modulus chooses the constants; a zero Poisson ratio takes the other.
  A.GB.MATPROPS(2, 1) = 0.0;
  large_strain_term(block_set(A), CVec(u), Mat(m.data(), 6, 6, "DMATLARGE"));
  const double L2 = 200 * 0.1 / (1.1 * 0.8);
  EXPECT_NEAR(m[1], -2 * L2 * 1e-3, 1e-15);
  const V6 z{};
  large_strain_term(S, CVec(z), Mat(m.data(), 6, 6, "DMATLARGE"));
  for (double v : m) EXPECT_EQ(v, 0.0);
}

}  // namespace
}  // namespace tavro

namespace tavro {
namespace {

// 2D tangent: plane stress forms the tangent over three components; under
// finite strain with the metric option (KSTRM 3) the Von Mises value's
// derivative with respect to C enters doubled; at the first point of the
// element loop one trace record goes to unit 401.
TEST(SurfacesTangent, PlaneTangentMetricOptionAndTrace) {
  auto tangent = [](int ntype, int kstrm, std::array<double, 16>& dplas, std::array<double, 16>& dmatp,
                    const std::string& workdir) {
    Analysis A;
    A.U.set_workdir(workdir);
    test::set_material(A, {}, {{1, kE}, {2, kNu}, {37, kE}});
    test::set_2d_point(A, ntype);
    A.C.LARGE = kstrm == 3 ? 1 : 0;
    A.C.KSTRM = kstrm;
    A.C.KGAUS = 1;
    A.C.INCR = 3;
    A.C.ITER = 2;
    const M6 d6 = isotropic(4);
    std::array<double, 16> D{}, I{};
    for (int k = 0; k < 16; ++k) D[k] = d6[k];
    for (int i = 0; i < 4; ++i) I[i * 4 + i] = 1.0;
    const std::array<double, 4> s{300, 20, 30, -40}, vf{1, -0.2, 0.5, -0.6}, vg = vf, z{};
    std::array<double, 4> dv{};
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) dv[i] += D[j * 4 + i] * vf[j];
    const std::array<double, 9> F = test::unit_f();
    auto st = test::point_state(250);
    const double f0 = 290.0;
    TangentCall t{CVec(z), CVec(z), CMat(F.data(), 3, 3, "F"), CMat(D.data(), 4, 4, "D"),
                  CMat(I.data(), 4, 4, "AEMX"), CMat(I.data(), 4, 4, "AEMXI"),
                  CMat(I.data(), 4, 4, "ASMT"), CMat(I.data(), 4, 4, "ASMTI"), 1e-6, CVec(vf),
                  CVec(vg), CVec(dv), CVec(st.data(), 17, "ivars"), f0, CVec(s)};
    dplas.fill(-1);
    dmatp.fill(-1);
    PLRIGI_V2D(A, t, Vec(dmatp), Mat(dplas.data(), 4, 4, "DPLAS"));
    A.U.close_all();
    return std::array<double, 4>{dv[0], dv[1], dv[2], dv[3]};
  };
  test::TempDir dir;
  std::array<double, 16> p2, m2, p3, m3;
  const auto dv = tangent(4, 2, p2, m2, dir.path().string());
  tangent(4, 3, p3, m3, dir.path().string());
  // The metric term: d F / d C_k by a difference of F(C) = sqrt(3/2 tr(S C S C)),
  // S = sigma - p C^-1, p = tr(C sigma)/3, at C = I + 1e-7 e_k, from F0.
  const double s[3][3] = {{300, 30, 0}, {30, 20, 0}, {0, 0, -40}};
  const double delta = static_cast<double>(1.0e-7f);
  for (int k = 0; k < 4; ++k) {
    double c[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const int ij[4][2] = {{0, 0}, {1, 1}, {0, 1}, {2, 2}};
    c[ij[k][0]][ij[k][1]] += delta;
    if (k == 2) c[1][0] += delta;
    const double det = c[2][2] * (c[0][0] * c[1][1] - c[0][1] * c[1][0]);
    const double ci[3][3] = {{c[1][1] * c[2][2] / det, -c[0][1] * c[2][2] / det, 0},
                             {-c[1][0] * c[2][2] / det, c[0][0] * c[2][2] / det, 0},
                             {0, 0, 1 / c[2][2]}};
    double p = 0;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) p += c[i][j] * s[j][i];
    p /= 3;
    double sd[3][3], sc[3][3];
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) sd[i][j] = s[i][j] - p * ci[i][j];
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        sc[i][j] = 0;
        for (int l = 0; l < 3; ++l) sc[i][j] += sd[i][l] * c[l][j];
      }
    double tr = 0;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) tr += sc[i][j] * sc[j][i];
    const double phi = (std::sqrt(1.5 * tr) - 290.0) / delta;
    // DPLAS(1, k) = ABETA dg(1) (2 phi + DVECT(k)); the difference of the two runs.
    EXPECT_NEAR(p3[k * 4 + 0] - p2[k * 4 + 0], 1e-6 * dv[0] * 2 * phi, 1e-6 * std::fabs(dv[0] * phi))
        << k;
  }
  std::vector<std::string> trace;
  std::istringstream text(test::read_file(dir.file("fort.401")));
  for (std::string line; std::getline(text, line);) trace.push_back(line);
  ASSERT_EQ(trace.size(), 1u);  // each run starts the file afresh
  EXPECT_EQ(trace[0].substr(0, 8), " 3   2  ");
  EXPECT_EQ(trace[0].size(), 2u + 2 + 2 + 2 + 3 * 23);

  // Plane stress: three components; the fourth row and column untouched.
  std::array<double, 16> pp, mp;
  tangent(3, 2, pp, mp, dir.path().string());
  EXPECT_EQ(pp[3], -1.0);
  EXPECT_EQ(pp[12], -1.0);
  EXPECT_NE(pp[0], -1.0);
  EXPECT_EQ(mp[9], -1.0);  // DMATP holds the 3 x 3 block only
}

}  // namespace
}  // namespace tavro
