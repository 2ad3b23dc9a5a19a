// Rule-of-mixtures value of a material property over the composite of the
// current element, as the element matrices need it (plane-stress
// thickness, convection and heat-capacity factors).
#pragma once

#include "base/analysis.h"

namespace tavro {

// Sum over the layers i of composite MATNE of PVLAY(m, i) times the sum over
// the layer's components j of PROPS(LCPRO(m, i, j), IPROP) * PARTV(m, i, j).
// A layer's component count is NUCOMF(m, i) in the 3D solid and shell
// families (3 for an "NT" layer) and NUCOM(m) in the 2D family.
double composite_property(const Analysis& A, int IPROP);

}  // namespace tavro
