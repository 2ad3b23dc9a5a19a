#include "run/family_mains.h"

#include "base/stops.h"

namespace tavro {

// The analysis of the families is not built yet: their mains end the run
// with the error block, before any family state exists.

void VER2D(Analysis& A, const RunData&) {
  RUNEND(A, 0, 0, "*** VER2D: THE 2D FAMILY IS NOT AVAILABLE YET");
}

void VER3D(Analysis& A, const RunData&) {
  RUNEND(A, 0, 0, "*** VER3D: THE 3D SOLID FAMILY IS NOT AVAILABLE YET");
}

void VERSHELL(Analysis& A, const RunData&) {
  RUNEND(A, 0, 0, "*** VERSHELL: THE SHELL FAMILY IS NOT AVAILABLE YET");
}

void BEAM3D(Analysis& A, const RunData&) {
  RUNEND(A, 0, 0, "*** BEAM3D: THE 3D BEAM FAMILY IS NOT AVAILABLE YET");
}

}  // namespace tavro
