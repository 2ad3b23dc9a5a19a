// Law 2: elasto-plasticity integrated forward in equal sub-steps. The
// trial yield value against that of the last accepted state (FPREV) gives
// the plastic fraction R of the stress increment; the elastic part is
// taken at once, the plastic part in m sub-steps, each with a forward
// plastic correction along the flow direction; a stress still outside the
// threshold is scaled back onto it. No iteration, no pass limit.
#pragma once

#include "material/laws/implicit_return.h"

namespace tavro {

// Most sub-steps of one call: e 8 / k + 1 grows without bound as the
// threshold k goes to 0.
constexpr int kMaxSubsteps = 10000;

void substep_return(Analysis& A, const SurfaceSet& S, LawCall& L,
                    PackageFn package = yield_package);

void ECUAB(Analysis& A, LawCall& L);
void ECUAB_V2D(Analysis& A, LawCall& L);

}  // namespace tavro
