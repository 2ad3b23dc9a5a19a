// Tension-compression damage (general material block only, six components):
// the effective stress is split along its principal directions into a
// tension part (positive principal values) and a compression part; the
// result is (1 - d+) times the first plus (1 - d-) times the second.
//
// DEGRA18 (law 18): one equivalent stress, the yield value of the
// material's criterion, drives both damages against their own thresholds
// and curves (DTEN, DCOM); the proportion of tension in the principal
// stresses chooses which one grows. Point state: 6 d+, 7 dissipated energy,
// 8 r+, 13 d-, 14 r-, 15 and 16 the initial thresholds; the flag is 1 on
// entry and 0 when damage was evaluated.
//
// DEGRAC (law 19): the tension part measured by its energy norm with the
// inverse elastic matrix, softening exponentially with the fracture energy;
// the compression part by its octahedral normal and shear stresses, on a
// fixed curve. Point state: slot 4 the current equivalent stress, 6 d+,
// 7 dissipated energy per unit volume, 8 r+, 13 d-, 14 r-; the flag (slot 9)
// is cleared when damage is evaluated and never set.
#pragma once

#include "material/laws/law_call.h"

namespace tavro {

void DEGRA18(Analysis& A, LawCall& L);
void DEGRAC(Analysis& A, LawCall& L);

}  // namespace tavro
