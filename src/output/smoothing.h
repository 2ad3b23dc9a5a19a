// Nodal smoothing of Gauss-point results of the current element IELEM into
// the whole-mesh accumulators TENSN(node, component, composite) and
// IDIV(node, composite) (created at the first call), by the smoothing switch
// ISMOO: 1 plain averaging of one-point elements, 2 local projection with the
// consistent matrix, 3 with the lumped matrix.
#pragma once

#include "base/analysis.h"
#include "numeric/dense_ref.h"

namespace tavro {

// TENSG(point, component): the element's values, points in the order of the
// element loops (9 x 4). K: element-kind code (7, 9 the 3- and 4-node
// elements, 11, 12 line elements). Projections (ISMOO 2, 3) reduce quadratic
// elements to their corners and give mid-side nodes the mean of their two
// corners, the centre node of a nine-node element the mean of the four.
void SMOOTH_V2D(Analysis& A, CMat TENSG, int K);

// 3D: ISMOO 1 and K = 3 (4-node element, one point) adds TENSG(1, c) at each
// of the four nodes; K 7 and 9 do nothing; any other K stops the run.
void SMOOTH_V3D(Analysis& A, CMat TENSG, int K);

}  // namespace tavro
