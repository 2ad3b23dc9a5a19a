#include "material/laws/visco_damage.h"

#include <array>
#include <cmath>

#include "material/laws/damage_common.h"
#include "material/laws/principal_stresses.h"
#include "material/laws/visco_elastic.h"
#include "material/surfaces/damage_measures.h"
#include "material/surfaces/damage_threshold.h"
#include "material/surfaces/fatigue.h"
#include "material/surfaces/invariants.h"

namespace tavro {

namespace {

// Equivalent stress and mean stress of the trial stress: the yield function
// of criteria 1 to 4, else the tension-weighted principal-stress norm.
struct Equivalent {
  double tau, mean;
};

Equivalent equivalent_stress(Analysis& A, bool block, const LawCall& L, int code, double ratio) {
  const CVec S = L.SIGMA;
  const double angle = L.ivars(2);
  if (code < 5) {
    PointInvariants I;
    if (block)
      PLINVA(A, S, L.STRAP, L.F, angle, I);
    else
      PLINVA_V2D(A, S, angle, I, A.M.PROPS(A.C.NUMAT, 32), L.STRAP, L.F);
    return {I.YIELD, I.SMEAN};
  }
  std::array<double, 3> p{};
  if (block) {
    std::array<double, 6> w{};
    PRINSI(A, S, Vec(w));
    p = {w[0], w[1], w[2]};
  } else {
    double ang = 0;
    PRINSI_V2D(S(1), S(2), S(3), p[0], p[1], ang);
    p[2] = S(4);
  }
  return {tension_weighted_norm(p, ratio), (S(1) + S(2) + S(4)) / 3.0};
}

void visco_damage(Analysis& A, LawCall& L, bool block) {
  const GeneralBlock& B = A.GB;
  const Control& C = A.C;
  auto P = [&](int k) { return block ? B.MATPROPS(k, B.LAW) : A.M.PROPS(C.NUMAT, k); };
  Vec iv = L.ivars;
  const int n = L.n;
  const double E = P(1), Gf = P(13), f0 = P(30), ratio = P(31), Ep = P(49), tauv = P(50);
  double d = iv(6), psi = iv(7), r = iv(8);

  // Characteristic length: the crack band of the element.
  const double lc = block ? damage_length(A, L.GPVOL, L.DETF) : damage_length_2d(A);
  const double g = Gf / lc;
  // An element too large for its fracture energy would soften with an
  // infinite or negative constant: the length must stay below 2 E n^2 Gf / f0^2.
  const double twice = 2.0 * E * ratio * ratio * g / (f0 * f0);
  if (twice <= 1.0) length_limit_stop(A, block, lc, lc * twice);

  const int code = block ? B.FLXCRIT(B.LAW) : A.M.NCRIT(C.NUMAT);
  Equivalent eq = equivalent_stress(A, block, L, code, ratio);
  double tau = eq.tau;
  // Strength factor (threshold (1 - d) f0); the block tests the undivided tau.
  const double strength =
      strength_factor(A, !block, (1.0 - d) * f0, tau, f0, eq.mean, 30, L.ETAGP, L.XIGP);
  if (!block) tau = tau / strength;

  double dpsi = 0.0;
  if (tau > r) {
    const double r_old = r;
    r = tau;
    const double a = 1.0 / (E * ratio * ratio * g / (f0 * f0) - 0.5);
    const double d_new = exponential_softening(tau, f0, a).d;
    double W = 0.0;
    for (int i = 1; i <= n; ++i) W = W + 0.5 * L.STRAT(i) * L.SIGMA(i);
    dpsi = step_dissipation(W, r_old, d, tau, d_new,
                            [&](double t) { return exponential_softening(t, f0, a).d; });
    psi = psi + dpsi;
    d = d_new;
  }

  L.flag() = 1.0;
  viscous_step(n, L.PRESG, L.STRAT, L.STRAN, L.DMATX, E, Ep, tauv, block ? B.DTIME : C.DTIME,
               1.0 - d, L.SGTOT);
  for (int i = 1; i <= n; ++i) L.SIGMA(i) = L.SGTOT(i);

  close_scalar_damage(L, L.GPVOL * L.DETF, {d, psi, r, tau, strength, dpsi});
}

}  // namespace

void VISDAM(Analysis& A, LawCall& L) { visco_damage(A, L, true); }
void VISDAM_V2D(Analysis& A, LawCall& L) { visco_damage(A, L, false); }

}  // namespace tavro
