// Steps the scalar damage laws share between the general block and the 2D
// family: the mapped undamaged elastic tangent and the pull-back of the
// elastic matrix on an unloading call under finite strain.
#pragma once

#include "material/laws/law_call.h"

namespace tavro {

// DMATP := ASMTI DMATX AEMX (block: order n; 2D: the NSTRE block of the 4 x 4 products).
void undamaged_tangent(const Analysis& A, LawCall& L, bool block);

// Unloading: DMATX pulled back in place when finite strain is on, `mode` is
// 2 and the element type is 3 to 6; then the undamaged tangent.
void unloading_tangent(Analysis& A, LawCall& L, bool block, int mode);

}  // namespace tavro
