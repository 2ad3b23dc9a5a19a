// Integration rules of the current element: the one-dimensional lists of
// abscissae POSGP and weights WEIGP that every element loop turns into its
// points (INTEV2D, INTE_SH for the 2D and shell families, INTEGR3D for 3D
// solids), and the refusal of element and rule pairings the lists cannot
// integrate.
#pragma once

#include "base/analysis.h"

namespace tavro {

// Writes entries 1..m of POSGP and WEIGP for the kind NINTE of the control
// area and n points per direction: kinds 1 (Gauss-Legendre), 2 and 3 (closed
// rule, end points included) write n entries; kinds 4 and 5 (triangle,
// interior and mid-side points) write one entry for n = 1 and three for n = 2
// and 3. Any other kind, or n outside 1..3, leaves both lists as they were.
void INTEV2D(Analysis& A, int n);
inline void INTE_SH(Analysis& A, int n) { INTEV2D(A, n); }
// The same lists with the 3D differences: n = 1 with kinds 1 to 3 is the
// tetrahedron centroid (0.25, weight 1/6), and n = 1 with kinds 4 and 5 takes
// one third in single precision.
void INTEGR3D(Analysis& A, int n);

// Number of entries the rule of kind `ninte` with n points per direction
// writes (0 when it writes none): the room POSGP and WEIGP need.
int rule_entries(int ninte, int n);

// Refuses an element card whose shape and rule the lists cannot integrate
// correctly: a 3D element other than the 4-node tetrahedron with one point
// (it would take the tetrahedron's centroid), a tetrahedron with more than one
// point, a 6-node triangle with one point of kind 5 (its point is completed
// with an entry the rule does not write) and a 3-node triangle with three
// points of kind 5 (one point repeated, one missing). Runs right after the
// element-card check and stops as it does, with the diagnostic
// "*** DIAG. DE CHECK1, REGLA DE INTEGRACION NO VALIDA" and the element
// number and point count. Also refused: triangle kinds 4 and 5 on
// quadrilaterals and solids, and two points on a triangle (the loop would
// visit two of the three points of the list).
void CHECK_RULE(Analysis& A, Family f);

}  // namespace tavro
