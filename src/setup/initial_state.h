// Initial state of the model (ZERO_V2D, ZERO_V3D, ZERO_SH, ZERO_B3D): run once before
// the first load interval of a run that does not restart. Clears the run
// words (point counters, time, load factor, run-summary timers, energy and
// damage totals), the point-result store, every element's loads and
// characteristic length, and the global solution vectors (every fixity code
// 1); writes the initial internal variables of every component of every
// layer at every integration point into both states of its record.
//
// The internal-variable work record is cleared once, at the start: a
// variable that a component does not write keeps what the component before
// it left there (so component 2 of a serial-parallel composite carries
// component 1's variables 16 and 17).
#pragma once

#include "base/analysis.h"

namespace tavro {

void ZERO(Analysis& A, Family f);

inline void ZERO_V2D(Analysis& A) { ZERO(A, Family::Solid2D); }
inline void ZERO_V3D(Analysis& A) { ZERO(A, Family::Solid3D); }
inline void ZERO_SH(Analysis& A) { ZERO(A, Family::Shell); }
// Beams: the cell records of every Gauss point (both states, cell 0 a copy
// of cell 1) instead of the layer records; the band arrays are not touched.
inline void ZERO_B3D(Analysis& A) { ZERO(A, Family::Beam3D); }

}  // namespace tavro
