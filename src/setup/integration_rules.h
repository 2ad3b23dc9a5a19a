// One-dimensional integration rule of the current element (INTEV2D,
// INTE_SH, INTEGR3D, INTE_B3D): positions POSGP and weights WEIGP of the rule kind
// NINTE with n points, written from entry 1 upward. Kinds 1 Gauss-Legendre,
// 2 and 3 closed (end points included), 4 and 5 triangle rules (area
// coordinates; three entries for n = 2 and 3). Any other kind, or n outside
// 1..3, leaves both lists as they were. The element-record loaders call it
// after the type routine, so the lists always describe the element in hand.
#pragma once

#include "base/analysis.h"

namespace tavro {

// The 3D-solid family differs for n = 1 only: the centroid and volume of
// the unit tetrahedron (0.25, 1/6) for kinds 1 to 3, and one third held in
// single precision for kinds 4 and 5.
void integration_rule(Analysis& A, Family f, int n);

inline void INTEV2D(Analysis& A, int n) { integration_rule(A, Family::Solid2D, n); }
inline void INTE_SH(Analysis& A, int n) { integration_rule(A, Family::Shell, n); }
inline void INTEGR3D(Analysis& A, int n) { integration_rule(A, Family::Solid3D, n); }
// The beam family knows kinds 1 to 3 only.
inline void INTE_B3D(Analysis& A, int n) { integration_rule(A, Family::Beam3D, n); }

}  // namespace tavro
