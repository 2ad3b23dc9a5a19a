// Elastic stress from strain, sigma = D eps, as the 2D strain decomposition
// and the shell section step form it.
#pragma once

#include "base/analysis.h"
#include "numeric/dense_ref.h"

namespace tavro {

// STRES(i) := sum over j of DMATX(i, j) STRAT(j), i, j = 1..NSTRE; entries
// above NSTRE are left as they were, except STRES(4) := 0 for plane stress
// (NTYPE 3).
void CALTEN_V2D(Analysis& A, CMat DMATX, Vec STRES, CVec STRAT);

// Shell section: a 6 x 6 matrix built from the 3 x 3 matrix DMANXG and the
// elastic constants 37 to 42 of NUMAT (kept between calls; only the entries
// set here ever change) times STRAN; the matrix is also stored row by row
// into the tangent block of the shell work record VB2_SH (after NIVAR = 17
// internal variables).
void CALTEN_SH(Analysis& A, CMat DMANXG, CVec STRAN, Vec STRES);

}  // namespace tavro
