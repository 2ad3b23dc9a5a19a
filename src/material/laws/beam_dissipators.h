// Laws of the beam family's own: the dissipator (code 16) and the
// reinforcement (code 17), one axial law; the von Mises equivalent stress
// FUNFLUE and the S-N curve WOHLER_B3D of the beam fatigue step.
//
// Codes 16 and 17 cap the first stress component at the point's threshold
// kappa (state slot 4): a trial stress beyond |kappa| by more than
// |TOLER 1e-4 kappa| comes back to magnitude |kappa| with its sign, every
// other component is released (0), and the excess (|sigma1| - |kappa|) / E
// (E = property 1, also left in EMODU) becomes axial plastic strain with the
// sign of sigma1. Otherwise the trial stress stands. STRAP(2..NSTR1) is 0
// after every call. Accumulators, with w = DETF GPVOL: PLWORK += w SGTOT(1)
// dp, EPSVOL += w slot 1, PLVOL += w when slot 1 > 0. No tangent, no state
// change. A zero trial stress at a zero threshold stays zero; a zero
// modulus on the yielding branch stops the run.
#pragma once

#include "base/analysis.h"
#include "material/laws/law_call.h"

namespace tavro {

void EQUA_DISIP_B3D(Analysis& A, LawCall& L);
// The reinforcement is the same computation.
inline void EQUA_REINF_B3D(Analysis& A, LawCall& L) { EQUA_DISIP_B3D(A, L); }

// F := sqrt(3 (s12^2 + s13^2 + s23^2 + ((s11 - s22)^2 + (s22 - s33)^2 +
// (s33 - s11)^2) / 6)), components in the order 11, 22, 12, 33, 13, 23;
// EBASE(4) := property 7 of NUMAT.
void FUNFLUE(const Analysis& A, double& F, CVec SIGMA, Vec EBASE);

// Cycles to failure N = 10^(7 (a/b)^(1/beta)), beta = 4 2^(2R),
// a = ln(SMAX / SU), b = ln(R / 3.3 + 1/1.26); a level at or above the
// strength fails in one cycle. A logarithm of a non-positive number, or an
// endurance ratio of 1 or more (no real power), stops the run.
double WOHLER_B3D(Analysis& A, double SU, double SMAX, double R);

}  // namespace tavro
