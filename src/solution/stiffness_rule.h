// Stiffness-update rule (ALGOR_V2D, ALGORV3D, ALGOR_SH, ALGOR_B3D): the first
// step of every iteration. Sets KSTIF from KRESL, INCR and ITER:
//   KRESL 1  1 at the first iteration of the first increment of the interval
//   KRESL 2  1 at every iteration
//   KRESL 3  1 at the first iteration of every increment
//   KRESL 4  1 at the first iteration of the first increment and at the
//            second iteration of every increment
// and 2 (reuse the matrix of an earlier iteration) otherwise. From the second
// iteration on FIXED is cleared: the correction then carries no prescribed
// values, and the reactions the last convergence test left there go.
//
// A rule code outside 1..4 writes "VARIABLE KRESL IS NOT WELL DEFINED." and
// the routine's stop line to the listing and stops through the family's
// stop routine with that text and the code.
#pragma once

#include "base/analysis.h"

namespace tavro {

void ALGOR(Analysis& A, Family f);

inline void ALGOR_V2D(Analysis& A) { ALGOR(A, Family::Solid2D); }
inline void ALGORV3D(Analysis& A) { ALGOR(A, Family::Solid3D); }
inline void ALGOR_SH(Analysis& A) { ALGOR(A, Family::Shell); }
inline void ALGOR_B3D(Analysis& A) { ALGOR(A, Family::Beam3D); }

// KSTIF of rule KRESL at increment INCR, iteration ITER (0 for an undefined rule).
int stiffness_rule(int KRESL, int INCR, int ITER);

}  // namespace tavro
