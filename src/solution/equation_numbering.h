// Equation numbering (PERMUT_V2D, PERMUTV3D, PERMUT_SH, PERMUT_B3D, one
// body): every free degree of freedom (IFFIX(d, 1) = 0) gets the next
// equation number in increasing d, a restrained one 0; NEQ counts them.
// Runs at the first increment of every load interval unless the frontal
// solver numbers its own equations.
#pragma once

#include "base/analysis.h"

namespace tavro {

void PERMUT(Analysis& A);

inline void PERMUT_V2D(Analysis& A) { PERMUT(A); }
inline void PERMUTV3D(Analysis& A) { PERMUT(A); }
inline void PERMUT_SH(Analysis& A) { PERMUT(A); }
inline void PERMUT_B3D(Analysis& A) { PERMUT(A); }

}  // namespace tavro
