#include "material/laws/substep_return.h"

#include <array>
#include <cmath>

#include "base/stops.h"
#include "material/laws/iterative_return.h"
#include "material/surfaces/fatigue.h"
#include "material/surfaces/invariants.h"
#include "material/surfaces/plastic_tangent.h"
#include "numeric/block_stop.h"

namespace tavro {

namespace {

const char* const kStopText = "  >>>>  >>>>  DETENIDO EN -ECUAB- ";

// A plastic call needs a positive threshold: the sub-step count and the
// radial scaling divide by it.
[[noreturn]] void no_threshold(Analysis& A, const SurfaceSet& S) {
  if (!S.is2d()) ENDSERROR(A, kStopText, A.GB.IELEM, A.GB.IGAUS);
  A.U.write(2, "## UMBRAL PLASTICO NULO O NEGATIVO - INTEGRA. ECUA. CONSTITUTIVA");
  A.C.ERRMSG = kStopText;
  runend_at_point(A, Family::Solid2D, A.C.IELEM, A.C.IGAUS);
}

}  // namespace

void substep_return(Analysis& A, const SurfaceSet& S, LawCall& L, PackageFn package) {
  const int n = S.nvec, ns = S.nsum;
  const double toler = S.is2d() ? A.C.TOLER : A.GB.TOLER;
  std::array<double, 6> dsig{}, dp{}, vf{}, vg{}, dv{}, deepp_local{};
  const Vec DEEPP = S.is2d() ? L.DEEPP : Vec(deepp_local.data(), n, "DEEPP");
  for (int i = 1; i <= n; ++i) {
    dsig[i - 1] = L.STRES(i);
    DEEPP(i) = 0.0;
  }
  Vec iv = L.ivars;

  // Trial yield value over the strength factor: the fatigue step (threshold
  // slot 4, strength property 7), in 2D then the temperature step.
  PointInvariants I;
  if (S.is2d())
    PLINVA_V2D(A, L.SIGMA, iv(2), I, S.prop(32), L.STRAP, L.F);
  else
    PLINVA(A, L.SIGMA, L.STRAP, L.F, iv(2), I);
  const double factor =
      strength_factor(A, S.is2d(), iv(4), I.YIELD, S.prop(7), I.SMEAN, 7, L.ETAGP, L.XIGP);
  // The yield value with its sign, here and in FPREV: a confined state of a
  // pressure-sensitive surface (f far below zero) is elastic, and is no
  // "previous plastic state" for the next call.
  const double f = I.YIELD / factor;
  const double kappa = iv(4), tol = std::fabs(toler * 1.0e-4 * kappa);
  double e, ratio;
  if (L.FPREV - kappa < 0.0) {
    e = f - std::fabs(kappa);
    ratio = e / (f - L.FPREV);
  } else {
    e = f - std::fabs(L.FPREV);
    ratio = 1.0;
  }

  if (tol > e) {
    elastic_end(A, S, 6, L);
    for (int i = ns + 1; i <= n; ++i) L.SGTOT(i) = L.SIGMA(i);
    L.FPREV = f;
  } else {
    if (kappa <= 0.0) no_threshold(A, S);
    L.flag() = 0.0;
    const double steps = e * 8.0 / kappa + 1.0;
    const int m = steps >= kMaxSubsteps ? kMaxSubsteps : static_cast<int>(steps);
    for (int i = 1; i <= n; ++i) {
      L.SGTOT(i) = L.PRESG(i) + (1.0 - ratio) * dsig[i - 1];
      dsig[i - 1] = ratio * dsig[i - 1] / m;
    }
    YieldCall y = package_call(S, L, dp.data(), vf.data(), vg.data(), dv.data());
    y.SIGMA = L.SGTOT;
    y.KFLUX = 2;
    y.IFLAG = 1;
    package(A, S, y);
    y.I.SIDE = four_parameter_side(y.I);  // the sub-steps stay on one side
    y.IFLAG = 2;
    const int nd = S.is2d() ? ns : n;
    for (int k = 1; k <= m; ++k) {
      double s = 0.0;
      for (int i = 0; i < n; ++i) s += vf[i] * dsig[i];
      const double dl = std::max(0.0, y.ABETA * s);
      for (int i = 1; i <= n; ++i) {
        dp[i - 1] = dl * vg[i - 1];
        DEEPP(i) = DEEPP(i) + dp[i - 1];
      }
      for (int i = 1; i <= n; ++i) {
        double ds = 0.0;
        if (i <= nd)
          for (int j = 1; j <= nd; ++j) ds += L.DMATX(i, j) * dp[j - 1];
        L.SGTOT(i) = L.SGTOT(i) + dsig[i - 1] - ds;
      }
      if (S.is2d() && S.ntype == 3) L.SGTOT(4) = 0.0;
      if (S.is2d() && S.ntype == 4) L.SGTOT(4) = S.prop(2) * (L.SGTOT(1) + L.SGTOT(2));
      package(A, S, y);
    }
    // A stress left outside the threshold is scaled back onto it (the
    // surfaces are of degree one in the stress).
    const double fa = y.YIELD;
    const double scale = fa - std::fabs(iv(4)) > 0.0 ? iv(4) / fa : 1.0;
    for (int i = 1; i <= n; ++i) L.SGTOT(i) = scale * L.SGTOT(i);
    L.FPREV = fa * scale;
    if ((S.is2d() ? A.C.KRESL : A.GB.KRESL) > 1) {
      TangentCall t{L.STRAT, L.STRAP, L.F, L.DMATX, L.AEMX, L.AEMXI, L.ASMT, L.ASMTI, y.ABETA,
                    y.VECTF, y.VECTG, y.DVECT, iv, y.YIELD, L.SGTOT};
      if (S.is2d()) {
        std::array<double, 16> dplas{};
        PLRIGI_V2D(A, t, L.DMATP, Mat(dplas.data(), 4, 4, "DPLAS"));
      } else {
        PLRIGI(A, t, L.DMATP, L.flag());
      }
    }
  }
  close_call(S, DEEPP, true, L);
}

void ECUAB(Analysis& A, LawCall& L) { substep_return(A, block_set(A), L); }
void ECUAB_V2D(Analysis& A, LawCall& L) { substep_return(A, set_2d(A), L); }

}  // namespace tavro
