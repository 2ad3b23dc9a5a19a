// First allocation of every family (ALOKA_V2D, ALOKA_V3D, ALOKA_SH,
// ALOKA_B3D): the global model arrays (nodes, renumbering work,
// elements, construction steps, materials, composites) and the
// current-element work arrays, every one zeroed (texts blank).
#pragma once

#include "base/analysis.h"

namespace tavro {

// Runs once per run, right after the layout step OTABR01 (which set MEVAB,
// MWORK, MCONE) and before the first element card. Reads NPOIN, NELEM,
// NMATS, NMATC, MCOMP, NFASE, NTENS, MNODE, MDOFN, MEVAB, and
// A.L.max_gauss: the model input may set it to the largest integration
// order per direction on its element cards before this call.
// The beam family also creates its local triads LOCGLOB and, for LARGE = 1,
// the large-rotation arrays (nodal rotations LOCUR the identity).
void ALOKA(Analysis& A, Family f);
inline void ALOKA_B3D(Analysis& A) { ALOKA(A, Family::Beam3D); }

}  // namespace tavro
