// The call of the yield-and-flow package that the laws share.
#pragma once

#include "material/laws/law_call.h"
#include "material/surfaces/yield_package.h"

namespace tavro {

// The package call of a law at its trial stress, with the law's work vectors
// (S.nvec doubles each): flow flag 2, update flag 1, CAPA0 the hardening
// variable at entry, and the point's two local coordinates in the order the
// temperature step takes them (second coordinate first).
YieldCall package_call(const SurfaceSet& S, LawCall& L, double* dp, double* vf, double* vg,
                       double* dv);

}  // namespace tavro
