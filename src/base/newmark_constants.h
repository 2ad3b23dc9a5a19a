// The Newmark constants of the current time increment, kept in the control
// area for the effective stiffness and the response updates:
// ANMK0 = 1 / (BETNW DTIME^2), ANMK1 = GAMNW / (BETNW DTIME), DTINV = 1 / DTIME.
#pragma once

#include "base/analysis.h"

namespace tavro {

inline constexpr const char* kZeroTimeStepText = " >>>> REVISAR INCREMENTO DE TIEMPO DTIME=0.0 ";

// The constants of the current DTIME. DTIME exactly 0 stops through the
// stop routine of family `f` (the constants keep their values). A zero
// BETNW only reaches here in a first-order problem (the dynamic record
// refuses it with INERT = 1): ANMK0 and ANMK1 are then left as they were.
void newmark_constants(Analysis& A, Family f);

}  // namespace tavro
