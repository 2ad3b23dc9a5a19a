// Isotropic damage with strain softening (law 4): one damage variable d
// scales the whole effective stress; d grows while an equivalent stress tau
// passes its largest value so far r, along a linear or exponential softening
// law regularised by the fracture energy over a characteristic length.
//
// Point state: slot 4 (1 - d) tau, 6 d, 7 dissipated energy per unit volume,
// 8 r, 9 the tangent flag, 12 the strength factor times slot 4.
//
// DEGRAA is the general material block's law (3D solids, shell layers),
// DEGRAA_V2D the 2D family's; one body serves both. Both are callable by
// the laws that build on this one (combined and visco-damage laws).
#pragma once

#include "material/laws/law_call.h"

namespace tavro {

void DEGRAA(Analysis& A, LawCall& L);
void DEGRAA_V2D(Analysis& A, LawCall& L);

}  // namespace tavro
