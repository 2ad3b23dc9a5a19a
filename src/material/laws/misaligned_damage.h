// Isotropic damage of a matrix with misaligned or buckled fibres (law 21,
// 2D family): the fraction w of the matrix that the fibres' waves affect
// (the layer's affected fraction) and the rest each follow law 4's damage
// on a zone of their own; the affected zone sees the transverse and shear
// stresses the waves induce (state slots 13 and 14) and the length of a
// half-wave (slot 17) as its characteristic length. The component's damage
// is w d1 + (1 - w) d2.
//
// Point state: slot 1 d2 and 8 r2 (unaffected zone), 15 d1 and 16 r1
// (affected zone), 6 the mean damage, 7 the dissipated energy, 4 (1 - d)
// times the mean equivalent stress, 12 the strength factor times slot 4.
#pragma once

#include "material/laws/law_call.h"

namespace tavro {

void DEGRAM_V2D(Analysis& A, LawCall& L);

}  // namespace tavro
