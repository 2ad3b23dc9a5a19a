// Plasticity combined with damage: a damage law runs first on the
// undamaged trial stress, then the implicit-return plasticity (law 8) on the
// same point state.
//
// Law 12 (ECUAG, ECUAG_V2D): isotropic damage (law 4) with the elastic
// strain, then law 8 on the undamaged trial stress; the result is (1 - d)
// times law 8's stress. Law 13 (ECUAH, ECUAH_V2D): damage on curves (law 5),
// then law 8 on the damaged trial stress and elastic matrix; law 8's stress
// is the result. In the general block both component laws work on scratch
// tangent and flag, so the point keeps the dispatcher's elastic matrix and
// its flag; in 2D they work on the point's own.
#pragma once

#include "material/laws/law_call.h"

namespace tavro {

void ECUAG(Analysis& A, LawCall& L);
void ECUAH(Analysis& A, LawCall& L);
void ECUAG_V2D(Analysis& A, LawCall& L);
void ECUAH_V2D(Analysis& A, LawCall& L);

}  // namespace tavro
