// Input check of the materials whose law runs the yield-and-flow package
// (laws 1, 2, 8, 9, 10, 12, 13 and, in the 2D family, 14): the data its
// hardening curves divide by or are bounded by, the four-parameter alpha
// and the friction and dilatancy angles; for law 3 the divisor K34 (K32 +
// K33). A failure stops the run with the family's diagnostic, the material
// and the property as its two numbers.
#pragma once

#include "base/analysis.h"

namespace tavro {

// Whether material m's law runs the full yield-and-flow package.
bool runs_plastic_package(const Analysis& A, Family f, int m);

// Checks material m (properties already derived: angles in radians).
void check_plastic_material(Analysis& A, Family f, int m);

}  // namespace tavro
