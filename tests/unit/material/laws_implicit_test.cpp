// Laws 8 and 10 at one integration point: the implicit return of both roads.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "law_point_fixture.h"
#include "material/laws/implicit_return.h"

namespace tavro {
namespace {

using test::kG;
using test::kH;
using test::kHardening;
using test::LawPoint;
using V6 = test::V6;

// The Von Mises value of six components (the last two zero for a 2D point).
double von_mises6(const V6& s) {
  const double m = (s[0] + s[1] + s[3]) / 3.0;
  const double a = s[0] - m, b = s[1] - m, d = s[3] - m;
  return std::sqrt(1.5 * (a * a + b * b + d * d) + 3.0 * (s[2] * s[2] + s[4] * s[4] + s[5] * s[5]));
}

// Von Mises with linear hardening: the radial return
// dlambda = (sigma_vm,trial - k) / (3G + H), k = kn + H dlambda, for both
// laws and both roads. The hardening variable ends at its entry value plus
// dlambda, although every package call receives the whole plastic strain.
TEST(LawsImplicit, RadialReturn) {
  for (int code : {8, 10})
    for (bool plane : {false, true}) {
      LawPoint p(plane, {}, kHardening);
      p.rec[0] = 0.002;
      p.rec[3] = 250 + kH * 0.002;
      p.strain({0.004, -0.0005, 0.0, -0.0004, 0.0, 0.0});
      const double trial = p.von_mises(p.sigma), k0 = p.rec[3];
      p.run(code);
      const double dl = (trial - k0) / (3 * kG + kH);
      EXPECT_NEAR(p.rec[0], 0.002 + dl, 1e-10) << code << plane;
      EXPECT_NEAR(p.rec[3], k0 + kH * dl, 1e-10 * k0);
      EXPECT_NEAR(p.von_mises(p.sgtot), p.rec[3], 1e-10 * k0);
      EXPECT_EQ(p.rec[8], 0.0);
      const double ep = std::sqrt(2.0 / 3.0 *
                                  (p.strap[0] * p.strap[0] + p.strap[1] * p.strap[1] +
                                   p.strap[3] * p.strap[3] + 2 * p.strap[2] * p.strap[2] / 4));
      EXPECT_NEAR(ep, dl, 1e-10);
      EXPECT_EQ(p.plvol, 0.0);
      EXPECT_NEAR(p.epsvol, 2.0 * (0.002 + dl), 1e-12);
    }
}

// A softening curve (exponential from 250, fracture energy 5): every
// return law ends on the closest point of the curve it follows, in 3D and
// in plane strain. The radial return's conditions, whatever the curve: the
// stress on the surface of the threshold the call leaves (slot 4, the
// curve at the call's plastic strain, slot 1), its deviator along the
// trial's, and the multiplier (the equivalent plastic strain of the call)
// equal to (F_trial - F) / 3G.
TEST(LawsImplicit, SofteningReturnsEndOnTheClosestPoint) {
  const V6 strains[] = {{0.004, -0.0005, 0.0, -0.0004, 0.0, 0.0},
                        {0.0012, 0.009, -0.004, 0.002, 0.0011, -0.003},
                        {-0.006, 0.002, 0.007, 0.001, 0.0, 0.0}};
  for (int code : {1, 8, 9, 10})
    for (bool plane : {false, true})
      for (const V6& e : strains) {
        const std::string where = std::to_string(code) + (plane ? " plane" : " 3D");
        LawPoint p(plane, {}, {{1, test::kE}, {2, test::kNu}, {37, test::kE}, {7, 250}, {8, 2},
                               {12, 0}, {13, 5.0}, {20, 1}});
        p.strain(e);
        const double trial = von_mises6(p.sigma);
        p.run(code);
        const double k = p.rec[3], f = von_mises6(p.sgtot);
        ASSERT_LT(k, 250.0) << where;  // softened
        EXPECT_NEAR(f, k, 1e-6 * k) << where;
        EXPECT_NEAR(p.rec[0], (trial - f) / (3 * kG), 1e-6 * p.rec[0]) << where;
        const double ms = (p.sgtot[0] + p.sgtot[1] + p.sgtot[3]) / 3,
                     mt = (p.sigma[0] + p.sigma[1] + p.sigma[3]) / 3;
        for (int i = 0; i < p.n; ++i) {
          const bool normal = i == 0 || i == 1 || i == 3;
          EXPECT_NEAR(p.sgtot[i] - (normal ? ms : 0), (p.sigma[i] - (normal ? mt : 0)) * f / trial,
                      1e-6 * k)
              << where << " " << i;
        }
      }
}

// The elastic branch: the trial stress, flag 1, the elastic tangent.
TEST(LawsImplicit, ElasticCall) {
  for (int code : {8, 10}) {
    LawPoint p(false, {}, kHardening);
    p.strain({0.0005, 0, 0, 0, 0, 0});
    p.run(code);
    EXPECT_EQ(p.sgtot, p.sigma);
    EXPECT_EQ(p.rec[8], 1.0);
    EXPECT_EQ(p.strap, V6{});
    for (int i = 0; i < 36; ++i) EXPECT_EQ(p.rec[16 + i], p.D[i]);
  }
}

// A threshold below 4e-5 is replaced by 0.1 in the return: a shear stress
// ends on the Von Mises value 0.1 (single precision), not on 2e-5. (A state dominated by
// its mean stress defeats law 10's difference step, which follows the
// stress components, not their deviator.)
TEST(LawsImplicit, ThresholdFloor) {
  for (int code : {8, 10})
    for (bool plane : {false, true}) {
      LawPoint p(plane, {}, {{1, test::kE}, {2, test::kNu}, {7, 2e-5}, {8, 3}});
      p.strain({0, 0, 2e-6, 0, 0, 0});
      p.run(code);
      const double vm = p.von_mises(p.sgtot), floor = static_cast<double>(0.1f);
      // Law 10's last pass may land inside the floor: the test is one-sided.
      if (code == 8) {
        EXPECT_NEAR(vm, floor, 1e-9) << plane;
      } else {
        EXPECT_LT(vm, floor + 1e-9) << plane;
        EXPECT_GT(vm, 0.9 * floor) << plane;
      }
    }
}

// The algorithmic tangent (tangent code 2) against the difference tangent
// of the law, near and well past the first yield.
TEST(LawsImplicit, AlgorithmicTangentIsTheDifferenceTangent) {
  test::Codes c;
  c.nmatx = 2;
  const V6 dir{1.0, -0.2, 0.15, -0.3, 0.1, -0.05};
  for (int code : {8, 10})
    for (bool plane : {false, true})
      for (double beyond : {1.01, 1.5}) {
        LawPoint probe(plane, c, kHardening);
        probe.strain(dir);
        V6 e;
        for (int i = 0; i < 6; ++i) e[i] = 250.0 / probe.von_mises(probe.sigma) * beyond * dir[i];
        LawPoint p(plane, c, kHardening);
        p.strain(e);
        p.run(code);
        ASSERT_EQ(p.rec[8], 0.0);
        const int n = p.n;
        for (int j = 0; j < n; ++j) {
          const double h = 1e-7;
          V6 ep = e, em = e;
          ep[j] += h;
          em[j] -= h;
          LawPoint q(plane, c, kHardening), r(plane, c, kHardening);
          q.strain(ep);
          q.run(code);
          r.strain(em);
          r.run(code);
          for (int i = 0; i < n; ++i) {
            const double num = (q.sgtot[i] - r.sgtot[i]) / (2 * h);
            // DMATP is stored row by row.
            EXPECT_NEAR(p.rec[p.nvar() + i * n + j], num, (code == 8 ? 1e-5 : 1e-4) * test::kE)
                << code << plane << beyond << i << j;
          }
        }
      }
}

// An isotropic elastic matrix has its bracket applied in closed form; a
// coupling of 1e-300 between a normal and a shear component takes the
// factorised road instead at no visible change of the matrix. Both roads
// give the same stress, plastic strain, internal variables and algorithmic
// tangent to round-off, for states with all six components and returns
// from just past the surface to far beyond it (the radial return's
// multiplier (q - k) / (3G + H) checks the stress of each).
TEST(LawsImplicit, IsotropicBracketMatchesTheFactorisation) {
  test::Codes c;
  c.nmatx = 2;
  const V6 dirs[] = {{1.0, -0.2, 0.15, -0.3, 0.1, -0.05}, {-0.4, 0.9, -0.6, 0.2, 0.7, 0.3}};
  for (const V6& dir : dirs)
    for (double beyond : {1.001, 1.5, 20.0}) {
      LawPoint probe(false, c, kHardening);
      probe.strain(dir);
      V6 e;
      for (int i = 0; i < 6; ++i) e[i] = 250.0 / von_mises6(probe.sigma) * beyond * dir[i];
      LawPoint iso(false, c, kHardening), lu(false, c, kHardening);
      iso.strain(e);
      lu.strain(e);
      lu.D[4 * 6 + 0] = 1e-300;  // D(1, 5): after the trial stress is formed
      const double q = von_mises6(iso.sigma);
      iso.run(8);
      lu.run(8);
      ASSERT_EQ(iso.rec[8], 0.0);
      const double dl = (q - 250.0) / (3 * kG + kH);
      EXPECT_NEAR(iso.rec[0], dl, 1e-12 * (1 + dl)) << beyond;
      EXPECT_NEAR(von_mises6(iso.sgtot), 250.0 + kH * dl, 1e-9 * q) << beyond;
      for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(iso.sgtot[i], lu.sgtot[i], 1e-12 * q) << beyond << i;
        EXPECT_NEAR(iso.strap[i], lu.strap[i], 1e-15 + 1e-12 * std::fabs(lu.strap[i]));
      }
      for (int k = 0; k < 16; ++k) EXPECT_NEAR(iso.rec[k], lu.rec[k], 1e-12 * (1 + std::fabs(lu.rec[k])));
      for (int k = 16; k < 52; ++k) EXPECT_NEAR(iso.rec[k], lu.rec[k], 1e-11 * test::kE) << beyond << k;
    }
}

// A package double that keeps the yield value above the threshold.
void never_on_surface(Analysis& A, const SurfaceSet& S, YieldCall& y) {
  yield_package(A, S, y);
  if (y.IFLAG == 2) y.YIELD = y.ivars(4) + 100.0;
}

struct Limit {
  const ImplicitRoad* road;
  bool plane;
  const char* text;
  const char* last;       // the last pass of the replayed log
  const char* past_last;  // one more
};

TEST(LawsImplicit, PassLimits) {
  const Limit limits[] = {
      {&kAnalyticReturn, false, "  >>>>  >>>>  DETENIDO EN -ECUAD- ", nullptr, nullptr},
      {&kNumericalReturn, false, "  >>>>  >>>>  DETENIDO EN -ECUAF- ", nullptr, nullptr},
      {&kAnalyticReturn, true, "DETENIDO EN -ECUAD-", " NKONT=500 ", " NKONT=501 "},
      {&kNumericalReturn, true, "DETENIDO EN -ECUAF-", " NKONT= 60 ", " NKONT= 61 "},
  };
  for (const Limit& l : limits) {
    LawPoint p(l.plane, {}, kHardening);
    p.A.C.NOUTP.allocate(4);
    p.A.C.NOUTP(4) = 1;
    p.strain({0.004, 0, 0, 0, 0, 0});
    const std::string text = test::stop_text(p.A, [&] {
      LawCall L = p.call();
      implicit_return(p.A, l.plane ? set_2d(p.A) : block_set(p.A), *l.road, L, never_on_surface);
    });
    EXPECT_NE(text.find(l.text), std::string::npos) << l.text;
    if (!l.plane) continue;
    EXPECT_NE(text.find("## NO HAY CONVERGENCIA - INTEGRA. ECUA. CONSTITUTIVA"), std::string::npos);
    EXPECT_NE(text.find(" NKONT=  2 "), std::string::npos);
    EXPECT_EQ(text.find(" NKONT=  1 "), std::string::npos);
    EXPECT_NE(text.find(l.last), std::string::npos) << l.text;
    EXPECT_EQ(text.find(l.past_last), std::string::npos) << l.text;
  }
}

// f = 0 where the analytic H divides by it, and a zero Newton denominator,
// end with the law's stop.
void zero_yield(Analysis& A, const SurfaceSet& S, YieldCall& y) {
  yield_package(A, S, y);
  if (y.IFLAG == 2) y.YIELD = 0.0;
}
void flat_surface(Analysis& A, const SurfaceSet& S, YieldCall& y) {
  yield_package(A, S, y);
  if (y.IFLAG == 2) {
    for (int i = 1; i <= S.nvec; ++i) y.VECTF(i) = 0.0;
    y.ivars(5) = 0.0;
  }
}

TEST(LawsImplicit, UndefinedStepsStop) {
  for (PackageFn fn : {zero_yield, flat_surface}) {
    LawPoint p(false, {}, kHardening);
    p.strain({0.004, 0, 0, 0, 0, 0});
    const std::string text = test::stop_text(p.A, [&] {
      LawCall L = p.call();
      implicit_return(p.A, block_set(p.A), kAnalyticReturn, L, fn);
    });
    EXPECT_NE(text.find("DETENIDO EN -ECUAD-"), std::string::npos);
  }
}

}  // namespace
}  // namespace tavro
