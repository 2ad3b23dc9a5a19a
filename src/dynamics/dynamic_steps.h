// The element steps of a dynamic load interval for the element stiffness
// routines of a solid or shell family: the element mass (held or formed),
// the Rayleigh damping (DAMPM1 on the held road, DAMPM otherwise) and the
// Newmark effective stiffness.
#pragma once

#include "stiffness/element_services.h"

namespace tavro {

// Steps and services of family f; they live for the whole run.
const DynamicSteps& dynamic_steps_of(Family f);
const ElementServices& dynamic_services(Family f);

}  // namespace tavro
