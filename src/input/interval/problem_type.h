// Element problem type of a coupled problem: every element switched to the
// field element type 6 and back, with the node freedoms renumbered.
#pragma once

#include "base/analysis.h"

namespace tavro {

// PROBLEM_V2D, PROBLEM_SH. With IFIELD = 1 every element's own type goes to
// IPRTYP and type 6 into the type word of its record; with any other IFIELD
// the own types come back from IPRTYP. Then the node records are rebuilt for
// the types in force (NGLIB and the running IPOSN) and NTOTV set. Leaves
// IELEM at NELEM + 1.
void PROBLEM(Analysis& A, Family f);
inline void PROBLEM_V2D(Analysis& A) { PROBLEM(A, Family::Solid2D); }
inline void PROBLEM_SH(Analysis& A) { PROBLEM(A, Family::Shell); }

}  // namespace tavro
