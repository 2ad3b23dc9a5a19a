// One analysis: all state of a run. Every step takes Analysis& (or the
// narrower piece it needs); nothing else is global, so two analyses can run
// in one process.
#pragma once

#include "base/control.h"
#include "core/timers.h"
#include "core/units.h"

namespace tavro {

struct Analysis {
  Control C;        // the family control area
  Units U;          // numbered units (files and console)
  WallClock clock;  // elapsed time of the run

  // Subsystem state lives beside the control area: one member per record
  // type, each a data-only struct in its own header in base/ (the operations
  // stay in their subsystem's folder).
};

}  // namespace tavro
