// Matrix-vector products of the family codes (PROVEC_V2D, PROVEC_V3D,
// PROVEC_B3D, PROVEC_SH, PROVEC1_V3D): one product, that of the dense
// helpers; the members differ only in the matrix the caller hands in (a
// 4 x 4 array in 2D, NTENS x NTENS in the 3D solid and beam families, N x N
// in shells), which the checked view carries with its leading dimension.
//
// MODE 1: R(i) = sum_j EMATR(i, j) EVECT(j); MODE 2: R(i) = EVECT(i) times
// the sum of row i of EMATR; any other MODE: R = 0; then EVECT(1..N) := R
// (PROVEC1_V3D: RVECT := R, EVECT unchanged). N = 0 changes nothing.
#pragma once

#include "numeric/block_helpers.h"

namespace tavro {

inline void PROVEC_V2D(CMat EMATR, Vec EVECT, int MODE, int N) { PROVEC(EMATR, EVECT, MODE, N); }
inline void PROVEC_V3D(CMat EMATR, Vec EVECT, int MODE, int N) { PROVEC(EMATR, EVECT, MODE, N); }
inline void PROVEC_B3D(CMat EMATR, Vec EVECT, int MODE, int N) { PROVEC(EMATR, EVECT, MODE, N); }
inline void PROVEC_SH(CMat EMATR, Vec EVECT, int MODE, int N) { PROVEC(EMATR, EVECT, MODE, N); }
inline void PROVEC1_V3D(CVec EVECT, CMat EMATR, Vec RVECT, int MODE, int N) {
  PROVEC1(EVECT, EMATR, RVECT, MODE, N);
}

}  // namespace tavro
