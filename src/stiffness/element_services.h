// The element steps of the structural dynamics that the element stiffness
// routines run in a dynamic load interval. The dynamics sit above this
// folder in the road (their effective-force routines call the element
// stiffness), so the callers hand the steps in.
#pragma once

#include <functional>

#include "base/analysis.h"

namespace tavro {

// Element matrices of a dynamic load interval, formed after the stiffness
// of the element just built (MASMATV3D or MASMAT_V2D, DAMPM_*, EQSTIF_*).
struct DynamicSteps {
  std::function<void(Analysis&, int IELEM)> MASMAT;  // EMASA of the element
  std::function<void(Analysis&)> DAMPM;   // EDAMP += RAYLA EMASA + RAYLB ESTIF
  std::function<void(Analysis&)> EQSTIF;  // ESTIF += the Newmark effective terms
};

// The steps of a dynamic load interval; a build that reaches one without
// them is a fault of its caller and stops the run.
const DynamicSteps& dynamic_steps(const DynamicSteps* dynamics);

}  // namespace tavro
