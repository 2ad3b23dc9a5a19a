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
#include "material/surfaces/damage_threshold.h"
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
double equivalent_stress(Analysis& A, const DamageRoad& road, const LawCall& L, CVec S,
                         double ratio, Vec VECTF) {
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

// One zone of the law: the characteristic length checks, the equivalent
// stress of the candidate states (the largest governs, a tie going to the
// later one), the strength factor, the loading test, the softening of d
// and r, the energy density of the governing state and the tangent.
void damage_zone(Analysis& A, const DamageRoad& road, LawCall& L,
                 std::initializer_list<CVec> candidates, DamageZone& z) {
  const GeneralBlock& B = A.GB;
  const Control& C = A.C;
  auto P = [&](int k) { return road.block ? B.MATPROPS(k, B.LAW) : A.M.PROPS(C.NUMAT, k); };
  const int code = road.block ? B.FLXCRIT(B.LAW) : 6;
  const int kresl = road.block ? B.KRESL : C.KRESL;
  const int n = L.n;

  const double E = P(1), f0 = P(30), ratio = P(31), Gf = P(54);
  const bool linear = road.block ? P(51) == 1.0 : static_cast<int>(P(51)) == 1;
  const bool user_slope = static_cast<int>(P(53)) != 0;

  // Specific fracture energy and its limits.
  const double lc = z.lc, g = Gf / lc;
  const double lambda = 2.0 * E * ratio * ratio * g / (f0 * f0);
  auto length_stop = [&](double v1, double v2) {
    if (z.length_text != nullptr) stop(A, road, z.length_text, v1, v2);
    length_limit_stop(A, road.block, v1, v2);
  };
  if (lc >= lambda) length_stop(lc, lambda);
  // The energy norm's threshold already carries E.
  const double modulus = road.block && code == kEnergyNorm ? 1.0 : E;
  // An element too large for its fracture energy would soften with an
  // infinite or negative constant: the length must stay below 2 E n^2 Gf / f0^2.
  const double twice = 2.0 * modulus * g * ratio * ratio / (f0 * f0);
  const bool hardening = !(linear && user_slope) && twice <= 1.0;
  if (hardening && !z.energy_stop) length_stop(lc, lc * twice);

  std::array<double, 6> vectf{};
  const Vec VECTF(vectf.data(), n, "VECTF");
  double tau = 0.0;
  CVec S = *candidates.begin();
  bool first = true;
  for (CVec c : candidates) {
    const double t = equivalent_stress(A, road, L, c, ratio, VECTF);
    if (first || !(tau > t)) {
      tau = t;
      S = c;
    }
    first = false;
  }
  if (z.at_least_zero) tau = std::max(tau, 0.0);
  // Strength factor: the fatigue step (threshold (1 - d) f0, mean stress of
  // the governing state), in 2D then the temperature step.
  double mean = 0.0;
  for (int i : {1, 2, 4})
    if (i <= n) mean += S(i) / 3.0;
  const double strength =
      strength_factor(A, !road.block, (1.0 - z.d) * f0, tau, f0, mean, 30, L.ETAGP, L.XIGP);
  tau = tau / strength;
  z.strength = strength;

  z.loaded = z.strict ? tau > z.r : z.r <= tau;
  if (z.loaded) {
    if (road.block) L.flag() = 0.0;
    const double r_old = z.r;
    z.r = tau;
    SofteningLaw law;
    if (linear) {
      law = isotropic_softening(true, user_slope, E, P(52), modulus, f0, ratio, g);
      if (!road.block && law.capped() && law.tau_limit(f0) < tau)
        stop(A, road, "  >>>> MODELO NO DEFINIDO DETENIDO EN DEGRAA->REVISAR DATOS", C.IELEM, C.IGAUS);
    } else {
      if (road.block && user_slope)
        stop(A, road, "  >>>> IT IS NOT POSSIBLE WITH AN PROPS(NUMAT,53)=0", B.IELEM, B.IGAUS);
      if (hardening)  // a negative (or infinite) exponent would harden
        stop(A, road, "  >>>> ENERGIA FRACT MUY BAJA -> SE GENERARA ENDURECIMIENTO", C.IELEM, C.IGAUS);
      law = isotropic_softening(false, user_slope, E, P(52), modulus, f0, ratio, g);
    }
    // The damage of the curve at an equivalent stress t (the linear law is
    // kept within [0, 1] in the block, below 1 in 2D).
    auto damage_of = [&](const Softening& s) {
      if (!linear) return s.d;
      const double d = std::min(1.0, s.d);
      return road.block ? std::max(0.0, d) : d;
    };
    auto damage_at = [&](double t) { return damage_of(soften(law, f0, t)); };
    const Softening s = soften(law, f0, tau);
    const double d_old = z.d, d = damage_of(s), h = s.slope;
    z.d = d;
    double W = 0.0;
    for (int i = 1; i <= n; ++i) W = W + 0.5 * L.STRAT(i) * S(i);
    // The density that weighs the increment: the step's dissipation over it.
    z.W = d > d_old ? step_dissipation(W, r_old, d_old, tau, d, damage_at) / (d - d_old) : W;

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
  z.tau = tau;
}

void isotropic_damage(Analysis& A, LawCall& L, const DamageRoad& road) {
  const Control& C = A.C;
  const int n = L.n;
  const int nstress = road.block ? n : C.NSTRE;
  Vec iv = L.ivars;

  L.flag() = 1.0;
  const double d_old = iv(6);
  const double V = L.DETF * L.GPVOL;
  DamageZone z;
  if (road.block)
    z.lc = damage_length(A, L.GPVOL, L.DETF);
  else
    z.lc = damage_length_2d(A);
  z.d = d_old;
  z.r = iv(8);
  damage_zone(A, road, L, {CVec(L.SIGMA)}, z);
  const double d = z.d;
  const double dpsi = z.loaded ? (d - d_old) * z.W : 0.0;

  for (int i = 1; i <= nstress; ++i) {
    L.SGTOT(i) = (1.0 - d) * L.SIGMA(i);
    L.SIGMA(i) = L.SGTOT(i);
  }
  close_scalar_damage(L, V, {d, iv(7) + dpsi, z.r, z.tau, z.strength, dpsi});
}

}  // namespace

void DEGRAA(Analysis& A, LawCall& L) { isotropic_damage(A, L, kBlockRoad); }
void DEGRAA_V2D(Analysis& A, LawCall& L) { isotropic_damage(A, L, k2DRoad); }

void damage_zone_2d(Analysis& A, LawCall& L, std::initializer_list<CVec> candidates,
                    DamageZone& z) {
  damage_zone(A, k2DRoad, L, candidates, z);
}

}  // namespace tavro
