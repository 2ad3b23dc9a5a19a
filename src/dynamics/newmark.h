// Newmark effective stiffness of the current element (EQSTIF_*) and the
// integration constants it leaves in the control area for the response
// update: ANMK0 = 1 / (BETNW DTIME^2), ANMK1 = GAMNW / (BETNW DTIME),
// DTINV = 1 / DTIME.
#pragma once

#include "base/analysis.h"
#include "base/newmark_constants.h"

namespace tavro {

// EQSTIF_V2D, EQSTIF_V3D, EQSTIF_SH: the constants, then over the element's
// NEVAB x NEVAB block
//   INERT = 1:  ESTIF := (ANMK0 EMASA + ANMK1 EDAMP) + ESTIF
//   otherwise:  ESTIF := DTINV EDAMP + ESTIF  (EMASA not read).
void EQSTIF(Analysis& A, Family f);
inline void EQSTIF_V2D(Analysis& A) { EQSTIF(A, Family::Solid2D); }
inline void EQSTIF_V3D(Analysis& A) { EQSTIF(A, Family::Solid3D); }
inline void EQSTIF_SH(Analysis& A) { EQSTIF(A, Family::Shell); }
inline void EQSTIF_B3D(Analysis& A) { EQSTIF(A, Family::Beam3D); }

// The all-elements drivers of the held road (2D with IMASS = 1, every shell
// dynamic interval). Every element's effective stiffness is formed by its
// element routine from the held mass (and its Rayleigh damping, DAMPM1,
// from the held mass and the current tangent), so the drivers keep only
// what is theirs: EQSTIF1 sets ANMK0 and
// ANMK1 of the step (with the zero-step stop), and CALMAT1_V2D, run after the
// stiffness rule of every iteration, calls it when the stiffness is formed
// anew (KSTIF = 1) in a dynamic interval (CALMAT1_SH likewise for the shells).
void EQSTIF1(Analysis& A, Family f);
inline void EQSTIF1_V2D(Analysis& A) { EQSTIF1(A, Family::Solid2D); }
inline void EQSTIF1_V3D(Analysis& A) { EQSTIF1(A, Family::Solid3D); }
inline void EQSTIF1_SH(Analysis& A) { EQSTIF1(A, Family::Shell); }
void CALMAT1(Analysis& A, Family f);
inline void CALMAT1_V2D(Analysis& A) { CALMAT1(A, Family::Solid2D); }
// The shells take the held road in every dynamic interval, whatever IMASS.
inline void CALMAT1_SH(Analysis& A) { CALMAT1(A, Family::Shell); }

}  // namespace tavro
