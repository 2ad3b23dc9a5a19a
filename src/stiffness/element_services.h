// What the element stiffness routines and the global builds take from their
// callers: the element steps of the structural dynamics, which sit above
// this folder in the road (their effective-force routines call the element
// stiffness). The boundary data of the interval (free-code flags IFLIB,
// convection faces ICONVE) come from the Analysis.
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

class SolidPassCache;

struct ElementServices {
  const DynamicSteps* dynamics = nullptr;  // needed in dynamic load intervals only
  // Held by a global build over its elements (none elsewhere): what stays
  // the same from element to element of the build.
  SolidPassCache* pass = nullptr;
};

// The steps of a dynamic load interval; a build that reaches one without
// them is a fault of its caller and stops the run.
const DynamicSteps& dynamic_steps(const ElementServices& S);

// The end of an element stiffness routine in a dynamic interval (IDINA = 1),
// its matrices formed and its record stored: the element mass, the Rayleigh
// damping from the tangent ESTIF and, in mode 1 (assembly and solvers), the
// Newmark effective stiffness; mode 2 (effective forces) keeps the tangent.
void element_dynamics(Analysis& A, int IELEM, int KMODE, const ElementServices& S);

}  // namespace tavro
