// Drivers of the band solvers: assemble through the family's global
// assembly, factorise when the matrix is formed anew (KSTIF < 2, or ICOUP = 2
// where the family's driver tests it), substitute, and set the result of
// the solve request. Each phase is timed.
//
// Routines used: assemble_global, load_node.
#pragma once

#include "base/analysis.h"
#include "solvers/element_routines.h"

namespace tavro {

void SOLV_CHO(Analysis& A, const ElementRoutines& R, int mode);  // KSOLV 4
void SOLV_LDL(Analysis& A, const ElementRoutines& R, int mode);  // KSOLV 5
void SOLV_LU(Analysis& A, const ElementRoutines& R, int mode);   // KSOLV 2

}  // namespace tavro
