// Refusal of element cards whose shape and integration rule the rule lists
// cannot integrate correctly.
#pragma once

#include "base/analysis.h"
#include "core/cards.h"

namespace tavro {

// Checks the element card just read (NTYPE, NNODE, NGAUS, NINTE) and runs
// right after the element-card check CHECK1. Refused: a rule kind outside
// 1..5 (it selects no rule and the lists of another element stay), a 3D
// solid other than
// the 4-node tetrahedron with one point per direction (it would take the
// tetrahedron's centroid), a tetrahedron with more than one point, triangle
// kinds 4 and 5 on quadrilaterals and solids, a triangle with two points
// (the loop would visit two of the three points of the list), a 6-node
// triangle with one point of kind 5 (its point is completed with an entry
// the rule does not write) and a 3-node triangle with three points of kind
// 5 (one point repeated, one missing). The stop is the element-card check's:
// ERRMSG "  >>>> DETENIDO EN LA RUTINA CHECK1 ", the diagnostic
// "*** DIAG. DE CHECK1, REGLA DE INTEGRACION NO VALIDA", the element number
// and the point count, the element and the line `at` of its card named.
void CHECK_RULE(Analysis& A, Family f, const CardLine& at);

}  // namespace tavro
