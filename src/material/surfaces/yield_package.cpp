#include "material/surfaces/yield_package.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "kinematics/push_forward.h"
#include "material/elastic/anisotropy_mapping.h"
#include "material/surfaces/fatigue.h"
#include "material/surfaces/flow_products.h"
#include "material/surfaces/flow_vectors.h"
#include "material/surfaces/plastic_update.h"
#include "numeric/block_helpers.h"

namespace tavro {

namespace {

constexpr double kSameAngle = static_cast<double>(0.001f);
using Pair = double __attribute__((vector_size(16)));
const double kSqrt3 = std::sqrt(3.0);

// Steps common to both packages: invariants, strength factor, yield value
// over the factor and the strength scale, and (when asked) the flow
// vectors. Returns the squared length of the potential normal as formed.
// The copy test: equal codes, angles within `tol`, and with `ratios` the
// strength ratios of the two surfaces too.
double yield_and_flow(Analysis& A, const SurfaceSet& S, YieldCall& y, bool form, double tol,
                      bool ratios, double& fatfac) {
  Vec iv = y.ivars;
  fatfac = 1.0;
  yield_invariants(A, S, S.ncrit, y.SIGMA, y.STRAP, y.FGRAD, iv(2),
                   S.is2d() ? y.HKINE : S.prop(32), y.I);
  y.YIELD = y.I.YIELD;
  // Fatigue (threshold slot 4, strength property 7), then the 2D temperature step.
  fatfac = strength_factor(A, S.is2d(), iv(4), y.YIELD, S.prop(7), y.I.SMEAN, 7, y.XI, y.ETA);
  y.YIELD = y.YIELD / fatfac;
  const double s11 = iv(11);
  if (s11 < 1.0) y.YIELD = y.YIELD / s11;

  double anorm = 0.0;
  if (!form) return anorm;
  SurfaceSet F = S;
  F.fatfac = fatfac;
  // Von Mises vectors (codes 2 and 7) read neither the angle nor the ratios.
  auto von_mises = [](int code) { return code == 2 || code == 7; };
  const SurfaceShape shape =
      von_mises(S.ncrit) ? SurfaceShape{iv(2), 0, 0, 0, 0, S.ncrit} : yield_shape(S, iv(2));
  flow_vector(F, shape, y.I, y.FGRAD, y.VECTF, anorm);
  const bool same = (von_mises(S.ncrit) && von_mises(S.ncrip)) ||
                    (S.ncrit == S.ncrip && std::fabs(iv(2) - iv(3)) <= tol &&
                     (!ratios || std::fabs(S.prop(20) - S.prop(26)) <= tol));
  if (same)
    for (int i = 1; i <= S.nvec; ++i) y.VECTG(i) = y.VECTF(i);
  else
    flow_vector(F, potential_shape(S, iv(3)), y.I, y.FGRAD, y.VECTG, anorm);
  if (s11 < 1.0)
    for (int i = 1; i <= S.nvec; ++i) y.VECTF(i) = y.VECTF(i) / s11;
  return anorm;
}

// The lean road of yield_and_flow: the Von Mises surface and potential of a
// block solid (six components) under small strain with isotropic hardening
// and no fatigue. The same sums in the same order as the general road (the
// strength factor is 1 there; the Lode angle and J3, which neither the
// value nor the normal of this surface reads, are left out).
bool lean_von_mises(const Analysis& A, const SurfaceSet& S) {
  return !S.is2d() && S.ntype == 6 && S.nvec == 6 && S.nsum == 6 && S.ncrit == 2 &&
         S.ncrip == 2 && S.large == 0 && S.ntint != 3 && S.fatsw == 0 && !fatigue_on(A, false);
}

void von_mises_yield_and_flow(YieldCall& y, bool form) {
  (void)y.SIGMA(6), (void)y.ivars(11);
  const double* s = y.SIGMA.data();
  PointInvariants& I = y.I;
  std::array<double, 6>& D = I.DEVIA;
  const double sm = (s[0] + s[1] + s[3]) / 3.0;
  D = {s[0] - sm, s[1] - sm, s[2], s[3] - sm, s[4], s[5]};
  double j2 = D[2] * D[2] + 0.5 * (D[1] * D[1] + D[3] * D[3] + D[0] * D[0]);
  j2 = j2 + D[4] * D[4] + D[5] * D[5];
  I.SMEAN = sm;
  I.VARJ2 = j2;
  I.STEFF = std::sqrt(j2);
  I.YIELD = I.STEFF * kSqrt3;
  I.DFDFI = 0.0;
  I.DFDCT = -1.0;
  y.YIELD = I.YIELD;
  const double s11 = y.ivars.data()[10];
  if (s11 < 1.0) y.YIELD = y.YIELD / s11;
  if (!form) return;
  (void)y.VECTF(6), (void)y.VECTG(6);
  double* f = y.VECTF.data();
  double* g = y.VECTG.data();
  if (I.STEFF != 0.0) {
    // The general sum c1 v1 + c2 v2 + c3 v3 with c1 = c3 = 0: 0 + c2 v2,
    // v the deviator over 2 STEFF, doubled on the shears (components 3, 5
    // and 6; a factor 1 elsewhere changes no word). Two components to a
    // pair of lanes.
    const double t = 2.0 * I.STEFF;
    const Pair den = {t, t}, root = {kSqrt3, kSqrt3}, zero = {0.0, 0.0};
    const Pair shear[3] = {{1.0, 1.0}, {2.0, 1.0}, {2.0, 2.0}};
    for (int k = 0; k < 3; ++k) {
      Pair d;
      std::memcpy(&d, D.data() + 2 * k, sizeof d);
      const Pair r = zero + root * (d / den * shear[k]);
      std::memcpy(f + 2 * k, &r, sizeof r);
    }
  }
  std::copy_n(f, 6, g);
  if (s11 < 1.0)
    for (int i = 0; i < 6; ++i) f[i] = f[i] / s11;
}

// g := 0 + g (a negative zero becomes a zero) when every component is
// finite: z stays 0 unless a component is infinite or a NaN (0 times either
// is a NaN). K > 0 fixes the count at compile time.
template <int K>
bool zero_plus(double* g, int count) {
  if constexpr (K > 0 && K % 2 == 0) {
    // Two components to a pair of lanes: a sum of signed zeros is a zero
    // in any order, and a NaN anywhere stays a NaN.
    const Pair zero = {0.0, 0.0};
    Pair z = zero;
    for (int i = 0; i < K; i += 2) {
      Pair p;
      std::memcpy(&p, g + i, sizeof p);
      z = z + zero * p;
    }
    if (z[0] + z[1] != 0.0) return false;
    for (int i = 0; i < K; i += 2) {
      Pair p;
      std::memcpy(&p, g + i, sizeof p);
      p = zero + p;
      std::memcpy(g + i, &p, sizeof p);
    }
    return true;
  } else {
    double z = 0.0;
    for (int i = 0; i < count; ++i) z = z + 0.0 * g[i];
    if (z != 0.0) return false;
    for (int i = 0; i < count; ++i) g[i] = 0.0 + g[i];
    return true;
  }
}

// Potential normal into the real space: push-forward, anisotropy mapping,
// back-transformation and the length formed with it.
void map_potential_normal(Analysis& A, const SurfaceSet& S, YieldCall& y, double anorm) {
  const int hi = S.is2d() ? 5 : 6;
  const bool pushed = S.large != 0 && S.kstrm == 2 && S.ntype >= 3 && S.ntype <= hi;
  auto transform = [&](CMat G, int mode) {
    if (S.is2d())
      PFB_STR(A, Family::Solid2D, y.VECTG, G, mode);
    else
      PFB_STR(A, y.VECTG, G, mode, S.nvec, S.ntype);
  };
  if (S.is2d() && S.ncrip == 6) transform(y.GMAT3, 3);
  if (pushed) transform(y.FGRAD, 4);
  // An identity mapping leaves each finite component as the product's sums
  // from 0 do: 0 + VECTG(i).
  const int n = S.nvec;
  // Once one identity has left the vector finite and free of negative
  // zeros, a second one leaves it as it is.
  bool settled = false;
  auto map = [&](CMat M, int mode, int& identity) {
    // The block hands an isotropic material's tensors as views of the one
    // identity storage: known without comparing the entries.
    if (identity < 0)
      identity = is_reference_identity(M, n) || (n <= 6 && identity_matrix(M, n)) ? 1 : 0;
    if (identity == 1) {
      if (settled) return;
      (void)y.VECTG(n);
      double* g = y.VECTG.data();
      settled = n == 6   ? zero_plus<6>(g, n)
                : n == 4 ? zero_plus<4>(g, n)
                         : zero_plus<0>(g, n);
      if (settled) return;
    }
    settled = false;
    PROVEC(M, y.VECTG, mode, n);
  };
  map(y.ASMT, 2, y.asmt_identity);
  map(y.AEMX, 1, y.aemx_identity);
  // The 2D set restores the length whenever KSTRM is not 3; the block only
  // under finite strain.
  if (S.large != 0 && pushed) transform(y.FGRAD, 3);
  if ((S.large != 0 || S.is2d()) && S.kstrm != 3) NORVEC(y.VECTG, anorm, S.nvec);
}

}  // namespace

void yield_products(const SurfaceSet& S, YieldCall& y) {
  flow_products(S, y.DMATX, y.VECTF, y.VECTG, y.ivars(5), y.ivars(11), y.ABETA, y.DVECT);
}

double MATTEMP1_V2D(Analysis&, double, double, int) { return 1.0; }

void yield_package(Analysis& A, const SurfaceSet& S, YieldCall& y) {
  const bool form = y.KFLUX == 2;
  SurfaceKeep& K = *S.keep;
  if (S.is2d())
    for (int i = 1; i <= 4; ++i) K.VECTG1(i) = y.VECTG(i);
  double fatfac = 1.0, anorm = 0.0;
  if (y.lean < 0) y.lean = lean_von_mises(A, S) ? 1 : 0;
  if (y.lean == 1)
    von_mises_yield_and_flow(y, form);
  else
    anorm = yield_and_flow(A, S, y, form, kSameAngle, true, fatfac);
  // Vectors taken as they come in were mapped when they were formed.
  if (form) map_potential_normal(A, S, y, anorm);

  Vec vg = y.VECTG;
  if (S.is2d()) {
    for (int i = 1; i <= 4; ++i) K.VECTG1(i) = y.VECTG(i);
    vg = Vec(K.VECTG1);
  }
  PlasticUpdate u{y.SIGMA, y.DP, vg, y.YIELD, y.DVOLU, y.DETF, y.IFLAG, y.CAPA0, y.implicit};
  PLVARI(A, S, u, y.ivars, y.I);
  y.ivars(12) = fatfac * y.ivars(4);
  if (y.products) yield_products(S, y);
}

void yield_package_reduced(Analysis& A, const SurfaceSet& S, YieldCall& y) {
  const int iter = S.is2d() ? A.C.ITER : A.GB.ITER;
  // The 2D copy test compares the angles in double precision.
  double fatfac;
  yield_and_flow(A, S, y, y.KFLUX == 2 || iter == 1, S.is2d() ? 0.001 : kSameAngle, false, fatfac);
}

}  // namespace tavro
