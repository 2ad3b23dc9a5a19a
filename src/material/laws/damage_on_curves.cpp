/*
 * Runs law 5 for both families in one body. The yield package turns the trial stress into tau,
 * which decides between loading and unloading. Loading iterates on the threshold in slot 4 and the
 * damage increment until they agree, then builds a tangent; unloading keeps the damage and takes
 * the elastic tangent. Both paths end by scaling the trial stress by 1 - d and storing the state.
 */
#include "material/laws/damage_on_curves.h"

#include <array>
#include <cmath>

#include "base/stops.h"
#include "material/laws/damage_common.h"
#include "material/laws/package_call.h"
#include "material/surfaces/damage_tangents.h"
#include "material/surfaces/damage_threshold.h"
#include "material/surfaces/yield_package.h"
#include "numeric/block_helpers.h"

namespace tavro {

namespace {

const char kPassLimit[] = "  >>>>  >>>>  DETENIDO EN -DEGRAB- ";
constexpr int kPassLimitCount = 600;

void damage_on_curves(Analysis& A, LawCall& L, bool block) {
  const GeneralBlock& B = A.GB;
  const Control& C = A.C;
  const int n = L.n;
  const double toler = block ? B.TOLER : C.TOLER;
  const int kresl = block ? B.KRESL : C.KRESL;
  Vec iv = L.ivars;

  // General-block loading clears the flag even when the elastic tangent is used; 2D loading clears
  // it here just before DARIGI_V2D.
  L.flag() = 1.0;
  double d = iv(6), psi = iv(7), r = iv(8), q = iv(10);
  double W = 0.0;
  for (int i = 1; i <= n; ++i) W = W + 0.5 * L.STRAT(i) * L.SIGMA(i);

  // Yield value (after the package's strength reductions) and flow vectors.
  std::array<double, 6> vf{}, vg{}, dv{}, dp{};
  const SurfaceSet S = block ? block_set(A) : set_2d(A);
  YieldCall y = package_call(S, L, dp.data(), vf.data(), vg.data(), dv.data());
  yield_package_reduced(A, S, y);
  const double tau = y.YIELD;

  // The general block tests against the largest value reached, the 2D family
  // against the current threshold.
  const double ref = block ? r : iv(4);
  // The margin is relative to the reference: with TOLER 1 and a reference of 200, tau loads the
  // point from 200.02 upward.
  if (std::fabs(tau) - std::fabs(ref) >= std::fabs(toler * 0.0001 * ref)) {
    double kappa_prev = iv(4);
    r = tau;
    double dd = (1.0 - kappa_prev / tau) - d;
    double dstar = d, qp = q;
    for (int pass = 1;; ++pass) {
      // Restarts from the capacity at entry, so that repeated passes do not pile up their changes;
      // q takes the result after convergence.
      qp = q;
      if (block) {
        double kappa = iv(4);
        DAVARI(A, L.SGTOT, L.DETF, L.GPVOL, tau, W, dd, qp, kappa);
        iv(4) = kappa;
      } else {
        double h5 = iv(5), kappa = iv(4);
        DAVARI_V2D(A, h5, L.SGTOT, qp, kappa, y.VECTG, y.I.DFDCT, y.I.DFDFI, tau, W, dd);
        iv(5) = h5;
        iv(4) = kappa;
      }
      // A threshold of 150 with tau = 200 gives dstar = 0.25; from d = 0.1 the next pass gets dd =
      // 0.15.
      dstar = 1.0 - iv(4) / tau;
      dd = dstar - d;
      if (pass >= kPassLimitCount) {
        if (block) ENDSERROR(A, kPassLimit, B.IELEM, B.IGAUS);
        runend(A, Family::Solid2D, kPassLimit, C.IELEM, C.IGAUS);
      }
      // Here the tolerance is absolute, in the units of the threshold, unlike the relative loading
      // test above.
      if (std::fabs(iv(4) - kappa_prev) <= toler) break;
      kappa_prev = iv(4);
    }
    q = qp;
    // Damage does not heal: a dstar at or below the entry value leaves d as it was.
    if (dd > 0.0 && dstar <= 1.0) d = dstar;
    const double dpsi = W * dd;
    psi = psi + dpsi;
    if (block) {
      L.PLWORK = L.PLWORK + L.DETF * L.GPVOL * dpsi;
      L.flag() = 0.0;
    }

    if (kresl <= 1) {
      undamaged_tangent(A, L, block);
    } else if (block) {
      // Slope of d = 1 - kappa/tau at the threshold reached, along the
      // gradient of the yield value in strain.
      PROVEC(L.DMATX, y.VECTF, 1, n);
      // With kappa held, the derivative of 1 - kappa/tau is kappa/tau^2: 150 and 200 give 0.00375.
      DARIGI(A, L.SIGMA, d, iv(4) / (tau * tau), L.DMATX, L.AEMX, L.ASMTI, L.F, y.VECTF, L.DMATP);
    } else {
      L.flag() = 0.0;
      DARIGI_V2D(A, L.DMATX, L.DMATP, L.ivars, d, L.ASMTI, L.AEMX, L.F);
    }
  } else {
    // The general block keys this law's pull-back on KTMOD.
    unloading_tangent(A, L, block, block ? B.KTMOD : C.KSTRM);
  }

  for (int i = 1; i <= n; ++i) L.SGTOT(i) = (1.0 - d) * L.SIGMA(i);
  // The 2D law keeps no energy account.
  if (block) {
    const double V = L.DETF * L.GPVOL;
    L.EPSVOL = L.EPSVOL + V * d;
    if (d > 0.0) L.PLVOL = L.PLVOL + V;
    iv(7) = psi;
  }
  iv(6) = d;
  iv(8) = r;
  iv(10) = q;
}

}  // namespace

void DEGRAB(Analysis& A, LawCall& L) { damage_on_curves(A, L, true); }
void DEGRAB_V2D(Analysis& A, LawCall& L) { damage_on_curves(A, L, false); }

}  // namespace tavro
