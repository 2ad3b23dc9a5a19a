#include "material/laws/isotropic_damage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "base/stops.h"
#include "material/laws/damage_common.h"
#include "material/laws/principal_stresses.h"
#include "material/surfaces/damage_measures.h"
#include "material/surfaces/damage_tangents.h"
#include "material/surfaces/fatigue.h"
#include "material/surfaces/flow_vectors.h"
#include "material/surfaces/yield_package.h"
#include "numeric/block_helpers.h"

namespace tavro {

namespace {

// Equivalent-stress codes of the general block.
enum Code { kPrincipalNorm = 6, kEnergyNorm = 7, kShearNorm = 8 };

// What differs between the general block and the 2D family.
struct DamageRoad {
  bool block;
};
constexpr DamageRoad kBlockRoad{true};
constexpr DamageRoad k2DRoad{false};

[[noreturn]] void stop(Analysis& A, const DamageRoad& road, const std::string& text, double v1,
                       double v2) {
  if (road.block) ENDSERROR(A, text, v1, v2);
  runend(A, Family::Solid2D, text, v1, v2);
}

// Equivalent stress tau and its strain gradient VECTF (left at zero where
// the tangent does not use it).
double equivalent_stress(Analysis& A, const DamageRoad& road, const LawCall& L, double ratio,
                         Vec VECTF) {
  const CVec S = L.SIGMA;
  const double angle = L.ivars(2);  // friction angle of the yield criteria
  if (!road.block) {
    const Control& C = A.C;
    if (A.M.NCRIT(C.NUMAT) < 5) {
      PointInvariants I;
      PLINVA_V2D(A, S, angle, I, A.M.PROPS(C.NUMAT, 32), L.STRAP, L.F);
      return I.YIELD;
    }
    double s1 = 0, s2 = 0, ang = 0;
    PRINSI_V2D(S(1), S(2), S(3), s1, s2, ang);
    return tension_weighted_norm({s1, s2, S(4)}, ratio);
  }
  const GeneralBlock& B = A.GB;
  const int n = L.n;
  const int code = B.FLXCRIT(B.LAW);
  if (code >= 1 && code <= 4) {
    // The yield function of the criterion; its flow vector times DMATX is the gradient.
    auto P = [&](int k) { return B.MATPROPS(k, B.LAW); };
    PointInvariants I;
    PLINVA(A, S, L.STRAP, L.F, angle, I);
    double anorm = 0.0;
    PLYIEL(A, angle, I, 1.0, P(20), P(23), P(24), P(25), code, VECTF, anorm);
    PROVEC(L.DMATX, VECTF, 1, n);
    return I.YIELD;
  }
  switch (code) {
    case kPrincipalNorm: {
      std::array<double, 6> p{};
      PRINSI(A, S, Vec(p));
      return tension_weighted_norm({p[0], p[1], p[2]}, ratio);
    }
    case kEnergyNorm: {
      // A non-positive energy product has no norm: tau = 0.
      double w = 0.0;
      PRODOT(w, L.STRAT, S, n);
      if (w <= 0.0) return 0.0;
      const double tau = std::sqrt(w);
      for (int i = 1; i <= n; ++i) VECTF(i) = S(i) / tau;
      return tau;
    }
    case kShearNorm: {
      const double tau = std::sqrt(S(3) * S(3) + S(5) * S(5) + S(6) * S(6));
      // Gradient: DMATX times d(tau)/d(sigma), which has only the shear entries.
      if (tau > 0.0) {
        for (int i = 1; i <= n; ++i)
          VECTF(i) = (L.DMATX(i, 3) * S(3) + L.DMATX(i, 5) * S(5) + L.DMATX(i, 6) * S(6)) / tau;
      }
      return tau;
    }
    default:
      ENDSERROR(A, " >>> DAMAGE CRITERION NOT AVAILABLE", B.FLXCRIT(B.LAW), B.LAW);
  }
}

void isotropic_damage(Analysis& A, LawCall& L, const DamageRoad& road) {
  const GeneralBlock& B = A.GB;
  const Control& C = A.C;
  auto P = [&](int k) { return road.block ? B.MATPROPS(k, B.LAW) : A.M.PROPS(C.NUMAT, k); };
  const int code = road.block ? B.FLXCRIT(B.LAW) : 6;
  const int kresl = road.block ? B.KRESL : C.KRESL;
  const int n = L.n;
  const int nstress = road.block ? n : C.NSTRE;
  Vec iv = L.ivars;

  L.flag() = 1.0;
  const double E = P(1), f0 = P(30), ratio = P(31), Gf = P(54);
  const bool linear = road.block ? P(51) == 1.0 : static_cast<int>(P(51)) == 1;
  const bool user_slope = static_cast<int>(P(53)) != 0;
  double d = iv(6), psi = iv(7), r = iv(8);
  const double V = L.DETF * L.GPVOL;

  // Characteristic length, specific fracture energy and its limits.
  double lc = 0.0;
  if (road.block)
    lc = B.ELVAR(1) != 0.0 ? B.ELVAR(1) : std::cbrt(V);
  else if (C.NTYPE == 1 || C.NTYPE == 2)
    lc = C.CLENG;
  else
    lc = A.E.VAREL(1) != 0.0 ? A.E.VAREL(1) : std::sqrt(C.CLENG * C.DETF);
  const double g = Gf / lc;
  const double lambda = 2.0 * E * ratio * ratio * g / (f0 * f0);
  if (lc >= lambda) length_limit_stop(A, road.block, lc, lambda);
  // The energy norm's threshold already carries E.
  const double modulus = road.block && code == kEnergyNorm ? 1.0 : E;
  const SofteningLaw law = isotropic_softening(linear, user_slope, E, P(52), modulus, f0, ratio, g);
  // An element too large for its fracture energy would soften with an
  // infinite or negative constant: the length must stay below 2 E n^2 Gf / f0^2.
  const double twice = 2.0 * modulus * g * ratio * ratio / (f0 * f0);
  if (!(linear && user_slope) && twice <= 1.0) length_limit_stop(A, road.block, lc, lc * twice);

  std::array<double, 6> vectf{};
  const Vec VECTF(vectf.data(), n, "VECTF");
  double tau = equivalent_stress(A, road, L, ratio, VECTF);
  // Strength factor: the fatigue step (threshold (1 - d) f0, mean stress of
  // the effective stress), in 2D then the temperature step.
  double mean = 0.0;
  for (int i : {1, 2, 4})
    if (i <= n) mean += L.SIGMA(i) / 3.0;
  const double strength =
      strength_factor(A, !road.block, (1.0 - d) * f0, tau, f0, mean, 30, L.ETAGP, L.XIGP);
  tau = tau / strength;

  double dpsi = 0.0;
  if (r <= tau) {
    if (road.block) L.flag() = 0.0;
    r = tau;
    const double d_old = d;
    double h = 0.0;
    if (linear) {
      if (!road.block && law.capped() && law.tau_limit(f0) < tau)
        stop(A, road, "  >>>> MODELO NO DEFINIDO DETENIDO EN DEGRAA->REVISAR DATOS", C.IELEM, C.IGAUS);
      const Softening s = soften(law, f0, tau);
      d = std::min(1.0, s.d);
      if (road.block) d = std::max(0.0, d);
      h = s.slope;
    } else {
      if (road.block && user_slope)
        stop(A, road, "  >>>> IT IS NOT POSSIBLE WITH AN PROPS(NUMAT,53)=0", B.IELEM, B.IGAUS);
      const Softening s = soften(law, f0, tau);
      d = s.d;
      h = s.slope;
    }
    double W = 0.0;
    for (int i = 1; i <= n; ++i) W = W + 0.5 * L.STRAT(i) * L.SIGMA(i);
    dpsi = (d - d_old) * W;
    psi = psi + dpsi;

    if (kresl <= 1) {
      undamaged_tangent(A, L, road.block);
    } else {
      L.flag() = 0.0;
      if (!road.block)
        DARIGI_V2D(A, L.DMATX, L.DMATP, L.ivars, d, L.ASMTI, L.AEMX, L.F);
      else if (code == kPrincipalNorm)
        DARINU(A, L.SIGMA, L.STRAT, d, g, L.DMATX, L.AEMX, L.ASMTI, L.F, L.DMATP);
      else
        DARIGI(A, L.SIGMA, d, h, L.DMATX, L.AEMX, L.ASMTI, L.F, VECTF, L.DMATP);
    }
  } else {
    unloading_tangent(A, L, road.block, road.block ? B.KSTRM : C.KSTRM);
  }

  for (int i = 1; i <= nstress; ++i) {
    L.SGTOT(i) = (1.0 - d) * L.SIGMA(i);
    L.SIGMA(i) = L.SGTOT(i);
  }
  close_scalar_damage(L, V, {d, psi, r, tau, strength, dpsi});
}

}  // namespace

void DEGRAA(Analysis& A, LawCall& L) { isotropic_damage(A, L, kBlockRoad); }
void DEGRAA_V2D(Analysis& A, LawCall& L) { isotropic_damage(A, L, k2DRoad); }

}  // namespace tavro
