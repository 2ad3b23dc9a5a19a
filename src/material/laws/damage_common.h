// Steps the scalar damage laws share between the general block and the 2D
// family: the mapped undamaged elastic tangent and the pull-back of the
// elastic matrix on an unloading call under finite strain; the
// characteristic-length stop of the exponential-softening laws.
#pragma once

#include <algorithm>

#include "material/laws/law_call.h"

namespace tavro {

// The laws that carry a damage variable keep it (the tension damage of the
// tension-compression laws 18 and 19) in slot 6 of the point state: the
// scalar laws 4, 5, 11 and 21, and the plastic-damage pairs 12 and 13.
constexpr int kDamageSlot = 6;
constexpr bool keeps_damage(int law) {
  return law == 4 || law == 5 || law == 11 || law == 12 || law == 13 || law == 18 || law == 19 ||
         law == 21;
}

// DMATP := ASMTI DMATX AEMX (block: order n; 2D: the NSTRE block of the 4 x 4 products).
void undamaged_tangent(const Analysis& A, LawCall& L, bool block);

// Unloading: DMATX pulled back in place when finite strain is on, `mode` is
// 2 and the element type is 3 to 6; then the undamaged tangent.
void unloading_tangent(Analysis& A, LawCall& L, bool block, int mode);

// The close of the scalar damage laws 4 and 11 at a point of current volume
// V: the accumulators (dissipation V dpsi, damage-weighted volume V d, the
// volume when damaged) and the state slots 4 = (1 - d) tau, 12 = strength
// times slot 4, 6 = d, 7 = psi, 8 = r.
struct ScalarDamage {
  double d, psi, r, tau, strength, dpsi;
};
void close_scalar_damage(LawCall& L, double V, const ScalarDamage& s);

// The energy density dissipated by the damage of a loading step, the
// integral of the undamaged density over the damage. Along the part of the
// step that damages, from the threshold r_old (damage d_old) to tau (d_new),
// the density grows as the power p of the equivalent stress t (p = 2 for a
// measure of degree one in the stress), W at tau, and the damage follows the
// law's curve `damage_at`:
//   int W (t/tau)^p dd = W/tau^p (tau^p d_new - r_old^p d_old - p int t^(p-1) d(t) dt),
// the last integral by Simpson's rule over kDissipationPieces pieces.
// Weighing the whole increment by W, the end of the step, overstates the
// dissipation of a softening point.
constexpr int kDissipationPieces = 16;
template <class DamageAt>
double step_dissipation(double W, double r_old, double d_old, double tau, double d_new,
                        const DamageAt& damage_at, int p = 2) {
  if (!(tau > 0.0) || !(d_new > d_old)) return (d_new - d_old) * W;
  // x^(p-1) for the small whole powers of the laws.
  auto pw = [p](double x) {
    double r = 1.0;
    for (int k = 1; k < p; ++k) r *= x;
    return r;
  };
  const double a = std::clamp(r_old, 0.0, tau), h = (tau - a) / kDissipationPieces;
  double simpson = pw(a) * d_old + pw(tau) * d_new;
  for (int k = 1; k < kDissipationPieces; ++k) {
    const double t = a + h * k;
    simpson += (k % 2 == 1 ? 4.0 : 2.0) * pw(t) * std::clamp(damage_at(t), d_old, d_new);
  }
  simpson *= h / 3.0;
  return W / (pw(tau) * tau) * (pw(tau) * tau * d_new - pw(a) * a * d_old - p * simpson);
}

// An element too large for its fracture energy (laws 4 and 11): the road's
// length text with lc and `limit`, through ENDSERROR (block) or RUNEND_V2D.
[[noreturn]] void length_limit_stop(Analysis& A, bool block, double lc, double limit);

}  // namespace tavro
