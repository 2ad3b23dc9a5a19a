// Control copy at the start of a family main: the run data gathered at
// start-up go into the family control area.
#pragma once

#include "base/analysis.h"

namespace tavro {

// BEGINS_V2D, BEGINS_SH, BEGINS_B3D (and, with f = Solid3D, the copy the 3D
// solid main makes itself): run control record words 1, 3-8 and 14, the three
// WORDS, ICONT words 1-17, 19, 21-25, 26 (not beams) and 28 (3D solids only),
// the twenty file names and the listing name; then IFIRST := 1, IUNIF := 0,
// IFIELD := 1, MDOFN by family, ICOUP := 1 and the first running total and the
// input timer := 0 (not in the 3D solid copy). Also records the family.
void BEGINS(Analysis& A, Family f, const RunData& D);
inline void BEGINS_V2D(Analysis& A, const RunData& D) { BEGINS(A, Family::Solid2D, D); }
inline void BEGINS_SH(Analysis& A, const RunData& D) { BEGINS(A, Family::Shell, D); }
inline void BEGINS_B3D(Analysis& A, const RunData& D) { BEGINS(A, Family::Beam3D, D); }

}  // namespace tavro
