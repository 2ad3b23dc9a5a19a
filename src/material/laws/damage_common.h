// Steps the scalar damage laws share between the general block and the 2D
// family: the mapped undamaged elastic tangent and the pull-back of the
// elastic matrix on an unloading call under finite strain; the
// characteristic-length stop of the exponential-softening laws.
#pragma once

#include "material/laws/law_call.h"

namespace tavro {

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

// An element too large for its fracture energy (laws 4 and 11): the road's
// length text with lc and `limit`, through ENDSERROR (block) or RUNEND_V2D.
[[noreturn]] void length_limit_stop(Analysis& A, bool block, double lc, double limit);

}  // namespace tavro
