// Integration-point store layout of the 2D, 3D-solid and shell families
// (OTABR02_V2D, OTABR02_V3D, OTABR02_SH): component slots (LOCMA, keyed by
// the component's index in its layer, and FER in 3D), the record numbers
// POS_12 (and POS_4 in 2D), the record-layout words, and the zeroed stores
// with their work vectors (word 9 of every BAS2 record 1.0), IIFLAG,
// IPOST3D and the shell layer tensors.
//
// Records are numbered per element, points before slots before states, so
// the records of one element, of one point and the two states of one slot
// are neighbours. The 2D and shell stores hold, for every element, NGAUS x
// NGAUS points (at least one) of its card, and their integration subscripts
// run to the largest NGAUS of the model; the 3D store holds NGAUSF^3
// points in subscripts of extent 2.
#pragma once

#include "base/analysis.h"

namespace tavro {

// Each runs once per run, after the composite cards (NULAY, NUCOM, NUCOMF,
// NGAUSF) and the element records are stored, before the coordinates and
// the materials.
void OTABR02_V2D(Analysis& A);
void OTABR02_V3D(Analysis& A);
void OTABR02_SH(Analysis& A);

}  // namespace tavro
