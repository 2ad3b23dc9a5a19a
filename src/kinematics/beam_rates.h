// Angular and translational Newmark rates at the integration points of
// large-rotation beams, for the large-rotation mass and inertial forces of
// dynamic intervals.
//
// Per element e and axial point p (1..2):
//   GIRO(e, p, 1..3, 1): rotation vector of T2 T3^T, the turn of the point's
//     current triad (LOCGLOB copy 2) since the committed one (copy 3);
//   GIRO(e, p, 1..3, 2): that vector at the previous call (0 at ITER 1);
//   DINLAR(e, p, 1..12, 1): angular velocity (1-3) and acceleration (4-6),
//     components X = T3^T (change of GIRO), then the point's velocity (7-9)
//     and acceleration (10-12), global; slot 2 the committed values.
#pragma once

#include "base/analysis.h"
#include "numeric/dense_ref.h"

namespace tavro {

// At point p of element IELEM, in a dynamic interval, after the point's
// large-rotation strains have stored its triad. INPDE(1..3, n): the
// translational correction ASDIS at node n (n = 1..NNODE); SHAPEN of the
// point current. Forms the Newmark constants of DTIME first (DTIME = 0
// stops with " >>>> REVISAR INCREMENTO DE TIEMPO DTIME=0.0 "). With
// INERT = 1: at ITER 1 the predictor from the committed rates (slot 2) and
// the whole turn since the commit; after it, corrections by the change of
// the turn and by the interpolated correction. Once per point and iteration.
void DEFO1VL_B3D(Analysis& A, int p, CMat INPDE);

}  // namespace tavro
