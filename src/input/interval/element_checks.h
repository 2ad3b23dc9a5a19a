// Element-card checks after the model input: material numbers, node
// numbers, and for the frontal solver the node usage and the front width.
#pragma once

#include "base/analysis.h"
#include "core/cards.h"

namespace tavro {

// CHECK2_V2D, CHECK2_V3D, CHECK2_SH, CHECK2_B3D. Called once by the model
// input after every element record is stored. A material number outside
// 1..NMATC and, in the solid and shell families, a 3- or 6-node element (but
// the family's exempt type) without a triangle rule (NINTE 4 or 5) stop at
// once through CHECK4. Node numbers 0 (fault 15) and beyond NPOIN (16) are
// counted; with the frontal solver (KSOLV = 1) also nodes repeated inside an
// element (17), nodes of no element (18; 19 when not at the origin) and a
// front wider than MFRON (20), and every element record is left with its
// front count NDFRO and positive node numbers, NFRON with the widest front.
// Counted faults are reported, the remaining cards listed, and the run
// stops; else it returns.
void CHECK2(Analysis& A, Family f);
inline void CHECK2_V2D(Analysis& A) { CHECK2(A, Family::Solid2D); }
inline void CHECK2_V3D(Analysis& A) { CHECK2(A, Family::Solid3D); }
inline void CHECK2_SH(Analysis& A) { CHECK2(A, Family::Shell); }
inline void CHECK2_B3D(Analysis& A) { CHECK2(A, Family::Beam3D); }

// The current element card (the element KELEM) against the element types and
// node counts the family's element routines form (2D: types 3 to 5 with 3,
// 4, 6, 8 or 9 nodes; 3D solids: type 6 with 4 or 8; shells: type 7 with 3;
// beams: types 1, 2 and 30 with 2 or 3): another stops at its card through
// CHECK4 of the family, the element, the value and what the family runs
// named on a listing line above the diagnostic and on the console; given
// the line `at` of the card, that line too.
void CHECK_RUNS(Analysis& A, Family f);
void CHECK_RUNS(Analysis& A, Family f, const CardLine& at);

// Reciprocity of the orthotropic constants of simple material `material`
// (no step calls it): Exx*Pyx against Eyy*Pxy, Exx*Pzx against Ezz*Pxz,
// Eyy*Pzy against Ezz*Pyz, each for exact equality; the first that differs
// stops through the head's CHECK4 with the material number and the ratio of
// the two products (0 when the second product is 0).
void CHKMAT_V3D(Analysis& A, int material);

}  // namespace tavro
