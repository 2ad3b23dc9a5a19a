// Law 3: elasto-plasticity returned on the deviatoric parts of the stress
// (the volumetric part stays elastic), with linear isotropic hardening on
// the accumulated equivalent plastic strain (slot 1, kappa = kappa_entry +
// h d_eps, h = slot 5, property 33 at the start) and Prager kinematic
// hardening (the invariants measured from the back stress (2/3) K32 eps_p).
//
// A trial stress whose yield value (over the strength factor) exceeds the
// threshold by |TOLER 1.0e-4 kappa| or more flows along its deviator,
// d eps_p = dg 3/2 s / q (q the equivalent of s): the multiplier dg is
// found by passes that keep the surface bracketed (no pass overshoots it),
// and the return ends only with |f - kappa| below the tolerance. Where the
// end state's deviator has turned from the trial's (a condensed plane-stress
// matrix), the return is made again along the end state's direction. A
// return still open after kSplitPassLimit evaluations stops the run
// ("-ECUAC-"). Property 34 no longer enters the return.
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

// The return of one component at one point.
void deviatoric_split_return(Analysis& A, const SurfaceSet& S, LawCall& L,
                             SplitInvariantsFn invariants = split_invariants);

void ECUAC(Analysis& A, LawCall& L);
void ECUAC_V2D(Analysis& A, LawCall& L);

}  // namespace tavro
