// Damage on hardening and softening curves (law 5): the damage follows from
// a stress threshold kappa (slot 4) that moves along the material's tension
// and compression curves as the point dissipates energy; d = 1 - kappa/tau
// with tau the yield value of the material's criterion. Since kappa depends
// on the damage increment, the two are solved by fixed-point passes (at
// most 599 converge; the 600th stops the run).
//
// Point state: 4 kappa, 6 d, 7 dissipated energy per unit volume (general
// block only), 8 the largest tau reached, 9 the flag, 10 the capacity q.
// DEGRAB (general block) and DEGRAB_V2D (2D family) are one body.
#pragma once

#include "material/laws/law_call.h"

namespace tavro {

void DEGRAB(Analysis& A, LawCall& L);
void DEGRAB_V2D(Analysis& A, LawCall& L);

}  // namespace tavro
