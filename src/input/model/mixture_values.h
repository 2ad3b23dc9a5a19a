// Rule-of-mixtures values of a property over the layers and components of a
// composite material (PROCOM_V, and the older single-layer form PROCOM).
#pragma once

#include "base/analysis.h"

namespace tavro {

// VALUE := sum over the layers i of composite MATNE of PVLAY(m, i) times the
// sum over the layer's components j of PARTV(m, i, j) * PROPS(LCPRO(m, i, j),
// IPROP). The layer's component count is NUCOMF(m, i) in the 3D solid and
// shell families (3 for an "NT" layer, whose slots 4 and 5 repeat components
// 2 and 3) and NUCOM(m) in the 2D family. Fractions are used as stored.
void PROCOM_V(Analysis& A, double& VALUE, int IPROP);

// VALUE := sum over the components c = 1..NCOMP of layer 1 of composite
// MATNE of PROPS(k, IPROP) * PROPS(k, 35), k = LCPRO(MATNE, 1, c): each
// component weighted by its own property 35.
void PROCOM(Analysis& A, double& VALUE, int IPROP);
// The beam family's form: PROCOM, except that for property 33 a component
// whose law code NTINT is 0, 1 or 2 adds nothing.
void PROCOM_B3D(const Analysis& A, double& VALUE, int IPROP);

}  // namespace tavro
