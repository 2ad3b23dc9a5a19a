// Interval copies of the boundary data: the working arrays of an increment
// and the copies of the last converged increment of the load interval.
#pragma once

#include "base/analysis.h"

namespace tavro {

// TERMEC_V2D, TERMECV3D, TERMEC_SH, TERMECB3D (one body).
// mode 1 restores FACTD (5000 entries), FACTO, NOFIX (NVFIX), FIXEM (NTOTV),
// IFFIX columns 1-2 and TDISP columns 1-3 from their copies; any other mode
// saves the same arrays, but not FACTD, into the copies.
void TERMEC(Analysis& A, int& mode);
inline void TERMEC_V2D(Analysis& A, int& mode) { TERMEC(A, mode); }
inline void TERMECV3D(Analysis& A, int& mode) { TERMEC(A, mode); }
inline void TERMEC_SH(Analysis& A, int& mode) { TERMEC(A, mode); }
inline void TERMECB3D(Analysis& A, int& mode) { TERMEC(A, mode); }

}  // namespace tavro
