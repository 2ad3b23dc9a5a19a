// Listing of results of the layered shells (OUTPUT_SH): the heading with
// the load factor to the listing; the node displacements, the velocities
// and accelerations of a dynamic interval, the reactions title, and per
// element and point the stresses of the section record and, when NOUTP(3)
// is not 0, of every layer component, then the section strains, to unit
// 29 (LUSAL). A node's six values take two lines: the translations beside
// the node number, the rotations on a continuation line (10X, 3E14.6); a
// velocity line holds six values, the node's second six follow on a
// continuation line (12X, 6E14.6). ISTATE: 1 converged, 2 current records.
#pragma once

#include "base/analysis.h"

namespace tavro {

void OUTPUT_SH(Analysis& A, int ISTATE);

}  // namespace tavro
