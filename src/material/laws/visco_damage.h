// Visco-damage (law 11): the exponential-softening damage of law 4 driven
// by an equivalent stress of the trial stress, followed by the viscous step
// of law 6 whose elastic part is scaled by (1 - d). The decayed stored
// stress is not scaled: damage acts on the stress added in the step only.
//
// Point state: slot 4 (1 - d) tau, 6 d, 7 dissipated energy per unit volume,
// 8 r, 9 the tangent flag (always 1: the point keeps its matrix), 12 the
// strength factor times slot 4.
//
// VISDAM serves the general material block (3D solids, shell layers),
// VISDAM_V2D the 2D family; one body serves both.
#pragma once

#include "material/laws/law_call.h"

namespace tavro {

void VISDAM(Analysis& A, LawCall& L);
void VISDAM_V2D(Analysis& A, LawCall& L);

}  // namespace tavro
