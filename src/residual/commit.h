// Commit of the converged state of the solids (FINISH_V3D, FINISH_V2D): the
// current state (2) of every point record and internal-variable record of
// every element becomes the converged state (1), every point of the
// element's store and every slot of its composite; the energy sums of the
// last pass become the accumulated dissipation EDISOL (+= PLWORK) and the
// global damage index DAMGLO (:= EPSVOL / PLVOL when PLVOL is not 0) of
// A.EN. KGAUS and KGAUT are set to 0. Inactive elements are committed too.
//
// The 3D member also writes the frequency exports of a marked increment
// (IEXPO = 1 with IFREQ = 1): for every point where some component is
// damaged (service point_damaged), the secant matrix to "Csec.txt" (services
// CALCSEC_V3D, EXCSEC) and, under LARGE = 1, its six stresses to
// "Strsg.txt" (EXGRANDEF).
#pragma once

#include "base/analysis.h"
#include "residual/residual_services.h"

namespace tavro {

void FINISH(Analysis& A, Family f, const ResidualServices& S);

// The 3D beams, when the element loaded last is of a beam type (1, 2, 30):
// whole stores at once, every element, point, cell and slot: the point,
// internal-variable and section-point records (state 2 onto 1), the local
// triads (current, copy 2, onto the committed copy 3) and, with LARGE = 1,
// the nodal rotations LOCUR and the large-rotation dynamic data DINLAR
// (current, 1, onto committed, 2). The energy step runs in any case.
void FINISH_B3D(Analysis& A);

inline void FINISH_V3D(Analysis& A, const ResidualServices& S) { FINISH(A, Family::Solid3D, S); }
inline void FINISH_V2D(Analysis& A) { FINISH(A, Family::Solid2D, ResidualServices{}); }
// The shells: every slot of the element's composite (NULAY x NUCOM + 1,
// the section record first) at its point; the energy sums are those the
// layer stresses of RESIDU_SH filled.
inline void FINISH_SH(Analysis& A) { FINISH(A, Family::Shell, ResidualServices{}); }

}  // namespace tavro
