// Linear visco-elasticity: one exponential relaxation time (code 6) and the
// Kelvin law (code 7). Code 6 updates the stress of a point over one time
// step from its stored stress, its stored total strain and its total strain
// now; its history is the stored stress and strain the driver hands in.
#pragma once

#include "material/laws/law_call.h"

namespace tavro {

// One viscous step over dt with instantaneous modulus E, parallel-spring
// modulus Ep and relaxation time tau (tau > 0, checked at input):
//   SGTOT = e*STRSG + keep*DMATX*((1 - a)*eps_new - (1 + a)*e*eps_old)
// with e = exp(-dt/tau), a = Ep*dt/(2*E*tau), eps_new = STRAT and
// eps_old = STRAT - STRAN. `keep` (1 - d) scales only the elastic part; the
// decayed stored stress is taken as it is.
void viscous_step(int n, CVec STRSG, CVec STRAT, CVec STRAN, CMat DMATX, double E, double Ep,
                  double tau, double dt, double keep, Vec SGTOT);

// Code 6 of the general block and of the 2D family: the viscous step with
// properties 1, 49 and 50 and the road's time step; tangent flag 1.0.
void VISCOE(Analysis& A, LawCall& L);
void VISCOE_V2D(Analysis& A, LawCall& L);

// Code 7 (Kelvin), for dynamic intervals (the dispatchers refuse it in
// static ones): SGTOT = DMATX (STRAT + eta VSTRAT), eta = property 50; the
// viscous work of the step (trapezoidal in time, times DETF GPVOL) is added
// to PLWORK; tangent flag 1.0.
void VISCOK(Analysis& A, LawCall& L);
void VISCOK_V2D(Analysis& A, LawCall& L);

}  // namespace tavro
