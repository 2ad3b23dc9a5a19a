// Element-database layout step of the 2D, 3D-solid and shell families
// (OTABR01_V2D, OTABR01_V3D, OTABR01_SH): MEVAB, the element and node record
// words, the frontal-solver sizes, the band preset; creates and zeroes the
// element and node stores (and the shell local axes), creates the frontal
// work arrays and the GMRES vectors as their sizes stand.
#pragma once

#include "base/analysis.h"

namespace tavro {

// Runs once per run, before the first allocation (ALOKA) and before the
// first element record is stored. Needs NELEM, NPOIN, MNODE, MDOFN and (2D,
// 3D) NTENS.
void OTABR01(Analysis& A, Family f);

// The sizes every family's layout step sets alike: MEVAB = MDOFN * MNODE,
// NELE1, MWORK, MCONE (50), MFRON (100), LGSTIF (10000).
void set_solver_sizes(Analysis& A);
// The frontal work arrays and the GMRES vectors as their sizes stand.
void provide_solver_work(Analysis& A);
// The frontal solver's eliminated-equation blocks EQUAT, EQCOL (MFRON,
// NELE1), which the layout gives only to the frontal solver code: sized
// (zero) here when they are not, kept when they are.
void provide_frontal_work(Analysis& A);

}  // namespace tavro
