// Inertia of 3D beams under large rotations: the inertia tangent of an
// element (MASMATLB3D), its addition to the stiffness (EQSTIFL_B3D) and the
// inertia forces of a Newmark step (EQFOR0L_B3D, EQFOR1L_B3D). No damping
// is formed under large rotations, and only second-order problems run.
//
// At an axial point with triad Λ (LOCGLOB copy 2; copy 3 the committed
// triad Λn), angular velocity W and acceleration A in the point's axes,
// velocity v and acceleration a (DINLAR slot 1), translational mass Mt and
// inertia tensor J of the section (MDENSY blocks 1-3 and 4-6, times the
// point weight; types 2 and 30 carry no J, type 30 weighs 1), the inertia
// force is Mt a and the inertia moment Λ (J A + W x J W).
#pragma once

#include "base/analysis.h"

namespace tavro {

// EMASA of element IELEM (cleared whole; rows and columns node by node),
// with the Newmark constants a0 = 1/(BETNW DTIME^2), a1 = GAMNW/(BETNW
// DTIME) and, at ITER 1, the predictor rates Va = c1 W + c2 A, Vw = c3 W +
// c4 A (Va = A, Vw = W later):
//   translations  a0 Mt
//   rotations    -skew(Λ (J Va + Vw x J Vw))
//                 + Λ [a0 J + a1 (skew(Vw) J - skew(J Vw))] Λn^T T
// with T = I at ITER 1 and the inverse tangent operator of the point's turn
// since the commit (GIRO slot 1) later; SHAPEN(i) SHAPEN(j) per node pair.
// ELCOD must hold the element's node coordinates. Types other than 1, 2
// and 30 stop with the "BAD NTYPE" block.
void MASMATLB3D(Analysis& A, int IELEM);

// The Newmark constants (DTIME = 0 stops), then with INERT = 1
// ESTIF += EMASA over the element's block, unscaled.
void EQSTIFL_B3D(Analysis& A);

// Every element: ELOAD(., 1) := TLOAD - ELOAD(., 2) + the integral of
// SHAPEN times the predictor's point force (Mt (c1 v + c2 a), minus the
// inertia of the predicted acceleration; moment
// Λ (J α* + w* x J w*), α* = c1 W + c2 A, w* = c3 W + c4 A). DTIME = 0
// stops first; INERT not 1 stops with "LARGE = 1 -----> USAR NEWMARK".
void EQFOR0L_B3D(Analysis& A);

// Every element: ELOAD(., 1) += the integral of SHAPEN times the inertia of
// the current point state (Mt a; Λ (J A + W x J W)). INERT not 1 stops as
// above.
void EQFOR1L_B3D(Analysis& A);

}  // namespace tavro
