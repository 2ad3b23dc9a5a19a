// Accelerogram block of the dynamics file (ACELER_V2D, ACELER_V3D, ...),
// read right after the dynamic record of an interval with IACEL = 1:
//   N SCALE ISWITCH        point count, scale factor, resampling switch
//   title line             (80 characters, not used)
//   N triples              time, component 1, component 2 (any number of lines)
// The components are scaled; with ISWITCH = 1 both are resampled onto the
// time steps of the interval (INTERP), so entry j of ACL is the ground
// acceleration of step j; otherwise entry j is simply the j-th value read.
// ACL is zero past the record. More than 5000 points stop naming the limit;
// the end of the file inside the block stops with the input diagnostic.
// DTACL keeps the time step a resampled record was laid on (0 otherwise).
#pragma once

#include "base/analysis.h"

namespace tavro {

void ACELER(Analysis& A, Family f);
inline void ACELER_V2D(Analysis& A) { ACELER(A, Family::Solid2D); }
inline void ACELER_V3D(Analysis& A) { ACELER(A, Family::Solid3D); }

}  // namespace tavro
