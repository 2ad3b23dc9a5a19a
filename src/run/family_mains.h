// The mains of the four analysis families. Each takes the run data gathered
// at start-up, copies it into the control area and runs the whole analysis;
// it returns after a normal end.
#pragma once

#include "base/analysis.h"

namespace tavro {

void VER2D(Analysis& A, const RunData& D);     // "VIGAS2D", "MEC2D", "ACOP2D"
void VER3D(Analysis& A, const RunData& D);     // "MEC3D", "ACOP3D"
void VERSHELL(Analysis& A, const RunData& D);  // "SHELL"
void BEAM3D(Analysis& A, const RunData& D);    // "VIGAS3D", "SUBPROG"

}  // namespace tavro
