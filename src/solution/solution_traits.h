// What the solution-control steps of the analysis families differ in: one
// table row per family.
#pragma once

#include "base/control.h"

namespace tavro {

// Units chosen by the convergence test from the element type last loaded:
// below `type_limit` the first set, from it on the second. -1 keeps the
// unit as it stands.
struct ConvergenceUnits {
  int type_limit;
  int listing, log, log_large, line;   // log_large: the log unit when LARGE = 1
  int listing_above, log_above, line_above;
  bool log_by_large;                   // LARGE other than 0 and 1 keeps the log unit
};

struct SolutionTraits {
  const char* rule_routine;  // stiffness-update rule, named in its stop line

  // Convergence test
  bool displacement_measure;   // negligible external forces: measure the correction
  bool warn_second_field;      // force warning also in the second field of a coupled run
  const char* zero_force_warning;
  ConvergenceUnits units;
  bool console_progress;       // "Seeking for Conergence" console lines
  bool listing_values_line;    // list-directed copy of the iteration values on unit 2

  // Band-width bookkeeping
  int band_type_limit;    // element types below it write the listing to unit 2
  int band_unit_above;    // listing unit from that type on; -1 keeps LUSAL
  int band_element_width;
  int band_lu_factor;     // the band LU check compares 2 NBAND with this times MBAND
  const char* band_constrained_suffix;

  // Convection restraints pass their forces to the element loads from this
  // element type on (0: never).
  int convection_type;
};

const SolutionTraits& solution_traits(Family f);

}  // namespace tavro
