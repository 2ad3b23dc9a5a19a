#include "material/laws/deviatoric_split.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "kinematics/push_forward.h"
#include "material/laws/iterative_return.h"
#include "material/surfaces/fatigue.h"
#include "material/surfaces/flow_products.h"
#include "material/surfaces/flow_vectors.h"
#include "material/surfaces/plastic_tangent.h"
#include "material/surfaces/yield_package.h"
#include "numeric/block_helpers.h"

namespace tavro {

namespace {

const char kStopText[] = "  >>>>  >>>>  DETENIDO EN -ECUAC- ";
constexpr double kAccept = static_cast<double>(1.0e-4f);

using V6 = std::array<double, 6>;

// Deviator in the order 11, 22, 12, 33, 13, 23: the normal components 1, 2
// and 4 lose their mean, the shears stay.
void deviator(CVec x, int n, V6& out) {
  double sum = 0.0;
  for (int i : {1, 2, 4})
    if (i <= n) sum += x(i);
  const double mean = sum / 3.0;
  for (int i = 1; i <= n; ++i) out[i - 1] = (i == 1 || i == 2 || i == 4) ? x(i) - mean : x(i);
}

// Weight of component i in the energy norm (the in-plane engineering shear
// counts half).
double weight(int i) { return i == 3 ? 0.5 : 1.0; }

}  // namespace

void split_invariants(Analysis& A, const SurfaceSet& S, CVec SIGMA, CVec STRAP, CMat F,
                      double FRICA, PointInvariants& I) {
  yield_invariants(A, S, S.ncrit, SIGMA, STRAP, F, FRICA, S.prop(32), I);
}

void deviatoric_split_return(Analysis& A, const SurfaceSet& S, LawCall& L,
                             SplitInvariantsFn invariants) {
  const bool plane = S.is2d();
  const int n = S.nvec;                  // block NTENS, 2D NSTR1
  const int nc = plane ? S.nsum : n;     // corrected components (2D NSTRE)
  Vec iv = L.ivars;
  const double G = 0.5 * S.prop(1) / (S.prop(2) + 1.0);
  const double sigma0 = S.prop(7), k32 = S.prop(32), k34 = S.prop(34);
  // Both families keep the slope of the entry for the whole call: a slope
  // re-read every pass would compound its own update (by 2^(1/4) a pass in
  // pure shear) and make kappa depend on the pass count.
  const double h = iv(5), kappa0 = iv(4);
  const double H = k32 + h;
  const double tol_factor = std::fabs((plane ? A.C.TOLER : A.GB.TOLER) * 1.0e-4);

  V6 depre{}, delte{}, sdev{}, desig{}, vf{}, vg{}, dv{}, deepp_local{};
  deviator(L.PRESG, n, depre);
  deviator(L.STRAN, n, delte);
  const Vec DEEPP = plane ? L.DEEPP : Vec(deepp_local.data(), n, "DEEPP");
  for (int i = 1; i <= n; ++i) {
    DEEPP(i) = 0.0;
    desig[i - 1] = L.STRES(i);  // the call's stress increment
  }
  const Vec VECTF(vf.data(), n, "VECTF"), VECTG(vg.data(), n, "VECTG");
  const Vec DVECT(dv.data(), n, "DVECT");
  if (plane) L.flag() = 1.0;

  for (int pass = 1;; ++pass) {
    L.flag() = 0.0;
    PointInvariants I;
    invariants(A, S, L.SIGMA, L.STRAP, L.F, iv(2), I);
    double f = I.YIELD;
    const double kappa = iv(4);
    const double c = strength_factor(A, S.is2d(), kappa, f, sigma0, I.SMEAN, 7, L.ETAGP, L.XIGP);
    f = f / c;

    // Residuals of the pass and their energy norm.
    const double excess = f - kappa;
    const bool reached = excess < tol_factor * std::fabs(kappa);
    const double e = H != 0.0 ? excess / H : 0.0;
    double s = 0.0;
    for (int i = 1; i <= n; ++i) s += I.DEVIA[i - 1] * delte[i - 1];
    // d and q share their denominator; q = 3G d s / e is formed without
    // the e that d carries, so that f on the threshold gives q finite.
    const double den = (k34 * H / (3.0 * G) + e) * f;
    const double d = den != 0.0 ? e / den : 0.0;
    const double q = den != 0.0 ? 3.0 * G * s / den : 0.0;
    const double r = (kappa - kappa0) - d * s;
    deviator(L.SIGMA, n, sdev);
    double W = G * r * r;
    for (int i = 1; i <= n; ++i) {
      const double om = sdev[i - 1] - depre[i - 1] + q * I.DEVIA[i - 1] -
                        2.0 * G * weight(i) * delte[i - 1];
      W = W + om * weight(i) * om;
    }

    if (W <= kAccept || reached) {
      iv(12) = c * kappa;
      for (int i = 1; i <= n; ++i) L.SGTOT(i) = L.SIGMA(i);
      // A first pass forms no flow vectors: the elastic tangent stands.
      const int kresl = plane ? A.C.KRESL : A.GB.KRESL;
      if (kresl > 1 && L.flag() == 0.0 && pass > 1) {
        double abeta = 0.0;
        flow_products(S, L.DMATX, VECTF, VECTG, iv(5), iv(11), abeta, DVECT);
        std::array<double, 16> dplas{};
        const TangentCall t{L.STRAT, L.STRAP, L.F,   L.DMATX, L.AEMX, L.AEMXI,
                            L.ASMT,  L.ASMTI, abeta, VECTF,   VECTG,  DVECT,
                            iv,      f,       L.SGTOT};
        if (plane)
          PLRIGI_V2D(A, t, L.DMATP, Mat(dplas.data(), 4, 4, "DPLAS"));
        else
          PLRIGI(A, t, L.DMATP, L.flag());
      }
      const double w = L.DETF * L.GPVOL;
      for (int i = 1; i <= n; ++i) L.PLWORK = L.PLWORK + w * L.SGTOT(i) * DEEPP(i);
      L.EPSVOL = L.EPSVOL + w * iv(1);
      if (iv(1) > 0.0) L.PLVOL = L.PLVOL + w;
      return;
    }
    if (pass >= kSplitPassLimit || k34 * H == 0.0)
      return_stop(A, S, {kStopText, true, 0, false}, f, kappa);

    // Flow direction: the yield normal mapped into the real space and
    // rescaled to the length it had as first formed.
    SurfaceSet Sf = S;
    Sf.fatfac = c;
    double len2 = 0.0;
    flow_vector(Sf, yield_shape(S, iv(2)), I, L.F, VECTF, len2);
    for (int i = 1; i <= n; ++i) VECTG(i) = VECTF(i);
    if (plane && S.ncrip == 6) PFB_STR(A, Family::Solid2D, VECTG, L.RMATC, 3);
    PROVEC(L.ASMT, VECTG, 2, n);
    PROVEC(L.AEMX, VECTG, 1, n);
    NORVEC(VECTG, len2, n);

    // Plastic strain of the pass along the deviator; f = 0 gives none.
    double s2 = 0.0;
    for (int i = 1; i <= nc; ++i) s2 += I.DEVIA[i - 1] * desig[i - 1];
    const double lambda =
        f != 0.0 ? 9.0 / (4.0 * f * f * k34 * H) * std::max(e, 0.0) * std::max(s2, 0.0) : 0.0;
    double sq = 0.0, gf = 0.0;
    for (int i = 1; i <= n; ++i) {
      DEEPP(i) = lambda * I.DEVIA[i - 1];
      L.STRAP(i) = L.STRAP(i) + DEEPP(i);
      sq += L.STRAP(i) * L.STRAP(i);
      gf += VECTG(i) * VECTF(i);
    }
    iv(1) = std::sqrt(2.0 / 3.0 * sq);
    iv(4) = iv(1) * h + sigma0;
    iv(5) = -I.DFDCT * h * std::sqrt(2.0 / 3.0 * gf);
    for (int i = 1; i <= nc; ++i) {
      double ds = 0.0;
      for (int j = 1; j <= nc; ++j) ds += L.DMATX(i, j) * DEEPP(j);
      desig[i - 1] -= ds;
      L.SIGMA(i) = L.SIGMA(i) - ds;
    }
  }
}

void ECUAC(Analysis& A, LawCall& L) { deviatoric_split_return(A, block_set(A), L); }

void ECUAC_V2D(Analysis& A, LawCall& L) { deviatoric_split_return(A, set_2d(A), L); }

}  // namespace tavro
