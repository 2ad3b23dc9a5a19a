// Record moves of the 2D constitutive driver between the point's record
// copies and the one-record work vectors VB1_V2D, VB2_V2D and VB4 of the
// database, as the driver reads and writes them.
#pragma once

#include "base/analysis.h"
#include "numeric/dense_ref.h"

namespace tavro {

// Slot of component `icomp` of the current composite: LOCMA(MATNE, ILAYC, icomp).
int component_slot(const Analysis& A, int icomp);

void load_result_2d(Analysis& A, const PointRecords2D& P, int slot, int state);
void store_result_2d(Analysis& A, PointRecords2D& P, int slot, int state);
void load_ivars_2d(Analysis& A, const PointRecords2D& P, int slot, int state);
void store_ivars_2d(Analysis& A, PointRecords2D& P, int slot, int state);
void load_matrices_2d(Analysis& A, const PointRecords2D& P, int slot);

// The fatigue history of the component in process and the seven words of
// its point-result record (the fifth, the failure count, truncated toward
// zero when read).
void fatigue_to_words(const FatigueHistory2D& f, Vec words);
void fatigue_from_words(FatigueHistory2D& f, CVec words);

}  // namespace tavro
