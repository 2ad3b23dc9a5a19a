#include "material/laws/deviatoric_split.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "material/laws/iterative_return.h"
#include "material/surfaces/fatigue.h"
#include "material/surfaces/plastic_tangent.h"
#include "material/surfaces/yield_package.h"

namespace tavro {

namespace {

const char kStopText[] = "  >>>>  >>>>  DETENIDO EN -ECUAC- ";

using V6 = std::array<double, 6>;

bool is_shear(int i) { return i == 3 || i == 5 || i == 6; }

// q = sqrt(3/2 s : s), the Von Mises equivalent of a deviator s (tensor shears).
double equivalent(const std::array<double, 6>& s, int n) {
  double ss = 0.0;
  for (int i = 1; i <= n; ++i) ss += (is_shear(i) ? 2.0 : 1.0) * s[i - 1] * s[i - 1];
  return std::sqrt(1.5 * ss);
}

// The plastic flow of the deviator s: the engineering vector of
// N = 3/2 s / q, whose equivalent sqrt(2/3 N : N) is 1, so that a multiplier
// dg adds dg to the equivalent plastic strain. False when s vanishes.
bool flow_direction(const std::array<double, 6>& s, int n, V6& dir) {
  const double q = equivalent(s, n);
  if (!(q > 0.0)) return false;
  for (int i = 1; i <= n; ++i) dir[i - 1] = (is_shear(i) ? 3.0 : 1.5) * s[i - 1] / q;
  return true;
}

// The return of one call: the trial, the plastic strain and threshold at
// entry, and the yield excess at a multiplier along a flow direction.
struct SplitReturn {
  Analysis& A;
  const SurfaceSet& S;
  LawCall& L;
  SplitInvariantsFn invariants;
  int n, nc;
  double c = 1.0, kappa0 = 0.0, h = 0.0, tol = 0.0;
  int evaluations = 0;
  V6 sigma0{}, strap0{}, ddir{};  // trial stress, plastic strain at entry, D dir

  // Stress, plastic strain and invariants at multiplier dg along `dir`;
  // returns f / c - kappa(dg).
  double excess(double dg, const V6& dir, PointInvariants& I) {
    if (++evaluations > kSplitPassLimit)
      return_stop(A, S, {kStopText, true, 0, false}, I.YIELD / c, kappa0 + h * dg);
    for (int i = 1; i <= n; ++i) {
      L.SGTOT(i) = i <= nc ? sigma0[i - 1] - dg * ddir[i - 1] : sigma0[i - 1];
      L.STRAP(i) = strap0[i - 1] + dg * dir[i - 1];
    }
    invariants(A, S, L.SGTOT, L.STRAP, L.F, L.ivars(2), I);
    return I.YIELD / c - (kappa0 + h * dg);
  }

  void set_direction(const V6& dir) {
    for (int i = 1; i <= nc; ++i) {
      double s = 0.0;
      for (int j = 1; j <= nc; ++j) s += L.DMATX(i, j) * dir[j - 1];
      ddir[i - 1] = s;
    }
  }

  // The multiplier along `dir` that brings the excess within the
  // tolerance: each pass keeps a bracket [lo, hi] with the excess positive
  // at lo and negative at hi and takes the regula falsi point inside it
  // (Illinois weights), so that no pass overshoots the surface beyond the
  // bracket; the first estimate is the radial return's e / (3G + K32 + h),
  // doubled until the surface is passed.
  double multiplier(const V6& dir, double e0, double modulus, PointInvariants& I) {
    set_direction(dir);
    double lo = 0.0, glo = e0, hi = 0.0, ghi = 0.0;
    double x = e0 / modulus;
    for (int doubling = 0;; ++doubling) {  // a point beyond the surface
      // No surface within 2^60 radial estimates: the return cannot end.
      if (doubling > 60) return_stop(A, S, {kStopText, true, 0, false}, I.YIELD / c, kappa0);
      const double g = excess(x, dir, I);
      if (std::fabs(g) < tol) return x;
      if (g < 0.0) {
        hi = x;
        ghi = g;
        break;
      }
      lo = x;
      glo = g;
      x *= 2.0;
    }
    int side = 0;
    for (;;) {
      x = (lo * ghi - hi * glo) / (ghi - glo);
      const double g = excess(x, dir, I);
      if (std::fabs(g) < tol) return x;
      if (g > 0.0) {
        lo = x;
        glo = g;
        if (side == 1) ghi *= 0.5;
        side = 1;
      } else {
        hi = x;
        ghi = g;
        if (side == -1) glo *= 0.5;
        side = -1;
      }
    }
  }
};

}  // namespace

void split_invariants(Analysis& A, const SurfaceSet& S, CVec SIGMA, CVec STRAP, CMat F,
                      double FRICA, PointInvariants& I) {
  yield_invariants(A, S, S.ncrit, SIGMA, STRAP, F, FRICA, S.prop(32), I);
}

void deviatoric_split_return(Analysis& A, const SurfaceSet& S, LawCall& L,
                             SplitInvariantsFn invariants) {
  const bool plane = S.is2d();
  Vec iv = L.ivars;
  SplitReturn R{A, S, L, invariants, S.nvec, plane ? S.nsum : S.nvec};
  const int n = R.n;
  const double G = 0.5 * S.prop(1) / (S.prop(2) + 1.0), k32 = S.prop(32);
  R.kappa0 = iv(4);
  R.h = iv(5);
  R.tol = std::fabs((plane ? A.C.TOLER : A.GB.TOLER) * 1.0e-4 * R.kappa0);
  for (int i = 1; i <= n; ++i) {
    R.sigma0[i - 1] = L.SIGMA(i);
    R.strap0[i - 1] = L.STRAP(i);
  }
  const Vec DEEPP = plane ? L.DEEPP : Vec(nullptr, 0, "DEEPP");
  for (int i = 1; i <= DEEPP.size(); ++i) DEEPP(i) = 0.0;

  // Trial: the strength factor of the point divides the yield value.
  PointInvariants I;
  invariants(A, S, L.SIGMA, L.STRAP, L.F, iv(2), I);
  double f = I.YIELD;
  R.c = strength_factor(A, plane, R.kappa0, f, S.prop(7), I.SMEAN, 7, L.ETAGP, L.XIGP);
  const double e0 = f / R.c - R.kappa0, q_trial = equivalent(I.DEVIA, n);
  const double w = L.DETF * L.GPVOL;
  V6 dir{};
  if (e0 < R.tol || !flow_direction(I.DEVIA, n, dir)) {
    // Elastic: the trial stands, and so does the elastic tangent that the
    // dispatcher left.
    for (int i = 1; i <= n; ++i) L.SGTOT(i) = L.SIGMA(i);
    iv(12) = R.c * R.kappa0;
    L.EPSVOL = L.EPSVOL + w * iv(1);
    if (iv(1) > 0.0) L.PLVOL = L.PLVOL + w;
    return;
  }

  // Plastic: the deviatoric flow at the return's end state. Along the
  // trial's direction first (the radial return of an isotropic material);
  // where the end state turns the deviator (plane stress, a condensed
  // elastic matrix), again along the end state's direction, from the trial.
  L.flag() = 0.0;
  const double modulus = std::max(3.0 * G + k32 + R.h, G);
  double dg = 0.0;
  for (int turn = 1;; ++turn) {
    dg = R.multiplier(dir, e0, modulus, I);
    V6 next{};
    if (!flow_direction(I.DEVIA, n, next)) break;
    double change = 0.0, size = 0.0;
    for (int i = 0; i < n; ++i) {
      change = std::max(change, std::fabs(next[i] - dir[i]));
      size = std::max(size, std::fabs(dir[i]));
    }
    if (change <= 1.0e-10 * size || turn >= 50) break;
    dir = next;
  }

  // The accumulated equivalent plastic strain and the threshold.
  iv(1) = iv(1) + dg;
  iv(4) = R.kappa0 + R.h * dg;
  iv(12) = R.c * iv(4);
  V6 dep{};
  for (int i = 1; i <= n; ++i) {
    dep[i - 1] = L.STRAP(i) - R.strap0[i - 1];
    if (i <= DEEPP.size()) DEEPP(i) = dep[i - 1];
  }

  // Tangent, with the plastic modulus h + K32 of the threshold and the back
  // stress. The radial return's own (algorithmic) matrix where the elastic
  // matrix is the whole one: D_t - 2G tb n n, D_t = D - 2G (1 - t) I_dev,
  // t = 1 - 3G dg / q_trial, tb = 1 / (1 + (h + K32) / 3G) - (1 - t), n the
  // unit deviator; written as the continuum form over D_t with the factor
  // tb / (3G t^2). Else (plane stress) the continuum matrix over D.
  const int kresl = plane ? A.C.KRESL : A.GB.KRESL;
  if (kresl > 1) {
    std::array<double, 36> dt_s{};
    const Mat DT(dt_s.data(), n, n, "DMATX");
    for (int j = 1; j <= n; ++j)
      for (int i = 1; i <= n; ++i) DT(i, j) = L.DMATX(i, j);
    const double t = 1.0 - 3.0 * G * dg / q_trial;
    const double tb = 1.0 / (1.0 + (R.h + k32) / (3.0 * G)) - (1.0 - t);
    const bool algorithmic = R.nc == n && t > 0.0 && tb > 0.0;
    if (algorithmic)
      for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
          double dev = 0.0;
          if (is_shear(i) || is_shear(j))
            dev = i == j ? 0.5 : 0.0;
          else
            dev = (i == j ? 1.0 : 0.0) - 1.0 / 3.0;
          DT(i, j) -= 2.0 * G * (1.0 - t) * dev;
        }
    V6 dv{};
    double adg = 0.0;
    for (int i = 1; i <= n; ++i) {
      double s = 0.0;
      for (int j = 1; j <= n; ++j) s += DT(i, j) * dir[j - 1];
      dv[i - 1] = s;
      if (i <= R.nc) adg += dir[i - 1] * s;
    }
    const double abeta = algorithmic ? tb / (3.0 * G * t * t) : 1.0 / (R.h + k32 + adg);
    const CVec VECTF(dir.data(), n, "VECTF"), DVECT(dv.data(), n, "DVECT");
    const TangentCall t_call{L.STRAT, L.STRAP, L.F, DT,     L.AEMX, L.AEMXI, L.ASMT, L.ASMTI,
                             abeta,   VECTF,   VECTF, DVECT, iv,    I.YIELD, L.SGTOT};
    if (plane) {
      std::array<double, 16> dplas{};
      PLRIGI_V2D(A, t_call, L.DMATP, Mat(dplas.data(), 4, 4, "DPLAS"));
    } else {
      PLRIGI(A, t_call, L.DMATP, L.flag());
    }
  }

  for (int i = 1; i <= n; ++i) L.PLWORK = L.PLWORK + w * L.SGTOT(i) * dep[i - 1];
  L.EPSVOL = L.EPSVOL + w * iv(1);
  if (iv(1) > 0.0) L.PLVOL = L.PLVOL + w;
}

void ECUAC(Analysis& A, LawCall& L) { deviatoric_split_return(A, block_set(A), L); }

void ECUAC_V2D(Analysis& A, LawCall& L) { deviatoric_split_return(A, set_2d(A), L); }

}  // namespace tavro
