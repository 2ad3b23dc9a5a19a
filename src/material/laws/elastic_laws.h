// The laws without a return of their own: linear elasticity (code 0), the
// law-14 redirection and the void material of code 15.
#pragma once

#include "material/laws/law_call.h"

namespace tavro {

// General block. Code 0: the trial stress is the result, the tangent flag
// 1.0. Code 14: nothing (trial stress, flag as it was). Code 15: no stress,
// no stiffness, flag 0.0.
void ECUA0(Analysis& A, LawCall& L);
void ECUAI(Analysis& A, LawCall& L);
void ECUAJ(Analysis& A, LawCall& L);

// 2D family. Code 0: flag 1.0, for element types 3 to 6 the elastic tangent
// mapped into the real space (ELRIGI_V2D), the trial stress as the result.
// Code 14 runs law 1. Code 15 stops the run at its first point.
void ECUA0_V2D(Analysis& A, LawCall& L);
void ECUAI_V2D(Analysis& A, LawCall& L);
void ECUAJ_V2D(Analysis& A, LawCall& L);

}  // namespace tavro
