// Global damage report after a converged increment of the 2D and 3D solid
// families: the force measure DANFOR = 1 - |f| / |f_ref| of the assembled
// internal forces f (ELOAD column 2) against the reference forces f_ref
// (column 3: in 3D those of the undamaged elastic stresses), printed with the
// energy measure kept by the commit; in 3D also the accumulated dissipation
// and, for increments marked for the frequency export, a line of
// "Danyo.txt". The measure is 0 when the reference forces vanish (an
// unloaded increment). STFOR and TOFOR are overwritten.
#pragma once

#include "base/analysis.h"

namespace tavro {

void DAMAGE(Analysis& A, Family f);
inline void DAMAGE_V3D(Analysis& A) { DAMAGE(A, Family::Solid3D); }
inline void DAMAGE_V2D(Analysis& A) { DAMAGE(A, Family::Solid2D); }
inline void DAMAGE_SH(Analysis& A) { DAMAGE(A, Family::Shell); }

// Unit of "Danyo.txt".
inline constexpr int kUnitDamageHistory = 175;

}  // namespace tavro
