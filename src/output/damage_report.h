// Global damage report after a converged increment of the 2D and 3D solid,
// shell and 3D beam families: the force measure DANFOR = 1 - |f| / |f_ref| of the assembled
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
inline void DAMAGE_B3D(Analysis& A) { DAMAGE(A, Family::Beam3D); }

// The energy and damage reports are written only while the type of the
// element loaded last is below the family's limit (every element type of the
// solids and beams, the triangles of the shells).
inline int report_type_limit(Family f) {
  switch (f) {
    case Family::Solid3D: return 20;
    case Family::Beam3D: return 40;
    default: return 6;
  }
}
inline void DAMAGE_V3D(Analysis& A) { DAMAGE(A, Family::Solid3D); }
inline void DAMAGE_V2D(Analysis& A) { DAMAGE(A, Family::Solid2D); }
inline void DAMAGE_SH(Analysis& A) { DAMAGE(A, Family::Shell); }

// Unit of "Danyo.txt".
inline constexpr int kUnitDamageHistory = 175;

}  // namespace tavro
