// Law 3: elasto-plasticity returned on the deviatoric parts of stress and
// strain, with the kinematic shift of the invariants (property 32).
//
// Each pass measures two residuals, that of the deviatoric stress-strain
// relation (OMEGA) and that of the hardening relation (r), and their
// energy norm W = G r^2 + OMEGA . U OMEGA (U the identity with 1/2 for the
// in-plane shear). Otherwise it adds a plastic strain along the stress
// deviator, lambda DEVIA with
//   lambda = 9 / (4 f^2 K34 H) max(e, 0) max(DEVIA . DESIG, 0),
// e = (f - kappa) / H, H = K32 + h, and takes D times that strain off the
// stress and off the stress increment DESIG of the call (which starts at
// STRES). Slot 4 follows kappa = eps_p h + sigma0.
//
// The passes drive the excess f - kappa to zero, where the residuals of a
// plastic state do not vanish (r tends to kappa - kappa at entry), and an
// unloading state adds nothing at all: a pass is therefore accepted when
// W <= 1.0e-4 or when the excess lies within |TOLER 1.0e-4 kappa|, the
// tolerance of the other return laws. The excess shrinks by a fixed
// fraction per pass, a small one for small increments (the fraction goes
// with the increment of f over K34 H^2), so a tight TOLER takes a few
// thousand passes; a return still open after kSplitPassLimit passes stops
// the run ("-ECUAC-").
#pragma once

#include "material/laws/law_call.h"
#include "material/surfaces/invariants.h"

namespace tavro {

constexpr int kSplitPassLimit = 10000;

// The invariant routine of the return (tests hand a double).
using SplitInvariantsFn = void (*)(Analysis& A, const SurfaceSet& S, CVec SIGMA, CVec STRAP,
                                   CMat F, double FRICA, PointInvariants& I);

// The set's invariants with the kinematic modulus of property 32.
void split_invariants(Analysis& A, const SurfaceSet& S, CVec SIGMA, CVec STRAP, CMat F,
                      double FRICA, PointInvariants& I);

// The return of one component at one point; h is slot 5 at entry for the
// whole call (slot 5 itself is rewritten by every plastic pass).
void deviatoric_split_return(Analysis& A, const SurfaceSet& S, LawCall& L,
                             SplitInvariantsFn invariants = split_invariants);

void ECUAC(Analysis& A, LawCall& L);
void ECUAC_V2D(Analysis& A, LawCall& L);

}  // namespace tavro
