// Small steps that the family mains share (run/ only).
#pragma once

#include "base/files.h"
#include "base/stops.h"
#include "core/cards.h"

namespace tavro {

// A step bracketed by the clock, its span charged to a category of the run summary.
template <typename Step>
void timed(Analysis& A, TimeCat cat, Step&& step) {
  const double t0 = TIMUSE(A);
  step();
  charge(A, cat, t0, TIMUSE(A));
}

// The number of load intervals, after the model.
inline void read_interval_count(Analysis& A) {
  UnitSource src(A.U, kUnitData);
  read_card(src, "NUMERO DE INTERVALOS DE CARGA", A.C.NLOAD);
}

}  // namespace tavro
