// Displacement and rotation update of one iteration for beams with large
// rotations (LARGE = 1): the hook UPDAT_B3D calls in mode 1.
//
// Node n owns freedoms K = 6(n-1)+1 .. 6n (three translations, then the
// three components of the rotation correction, global axes). Translations
// add as in the small-rotation update. The rotation correction of the
// iteration turns the node's current rotation LOCUR(n, ., ., 1) from the
// left; TDISP(K+3..K+5, 1) becomes the rotation vector of that rotation and
// DDISP(K+3..K+5, 1) the rotation vector of the step's accumulated rotation
// (at the first iteration the correction itself; after it, the correction
// composed from the left with the step rotation of DDISP), both with their
// angle in [0, pi].
//
// Dynamic intervals (IDINA = 1) only: the Newmark constants of DTIME are
// formed first (DTIME = 0 stops with " >>>> REVISAR INCREMENTO DE TIEMPO
// DTIME=0.0 "); the translational rates follow the small-rotation update;
// with INERT = 1 the angular velocity and acceleration (TDISP(K+3..K+5, 2..3),
// in the frame of the committed rotation LOCUR(n, ., ., 2)) are predicted at
// the first iteration from the step rotation and corrected after it by the
// change of the step rotation vector (DDISP(K+3..K+5, 2..3) are written by
// the corrector only). Static intervals leave columns 2 and 3 alone and
// need no time increment.
#pragma once

#include "base/analysis.h"

namespace tavro {

void RLG_UPDAT(Analysis& A);

}  // namespace tavro
