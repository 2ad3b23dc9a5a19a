// Arc-length control (ARCLE_V2D, ARCLE_V3D, ARCLE_SH, and the beam family's
// step on its own routines), after the solve of every iteration while KARCL
// is not 0. Solves once more for the reference load (mode 2: RLOAD, FIXWO =
// FIXEM) into t = DISPM(., 1), then picks the factor correction dl so that
// the increment after the iteration, u' = du + r + dl t (du = DDISP(., 1),
// r = ASDIS), meets the constraint of KARCL:
//   1  sum u' du = ARCLN^2              2  sum u' = ARCLN
//   3  sum u'^2 = ARCLN^2 (larger root) 4  u'(j) = ARCLN at IDOFA of node NODAR
//   5  sum over the NPAIR pairs of (u'(second) - u'(first)) = ARCLN
//   6  the sum of squares of those differences = ARCLN^2 over the first
//      NPAIR/2 pairs (larger root)
// (a vanishing denominator leaves dl = 0; any other type gives dl = 0).
// Then DFACT and FACTO grow by dl, TLOAD of every element by dl RLOAD at
// every degree of freedom (restrained ones included, so that the reactions
// balance the factor's load), FIXED by dl FIXEM at restrained ones, and
// ASDIS becomes r + dl t.
//
// Stops: a negative discriminant ("ARC_LENGTH: SPHERICAL; RADICANDO < 0 ",
// with the discriminant and 0) and, for the spherical types, both roots
// pointing backwards ("FACTOR INICIAL MUY ALTO EN: SPHERICAL PATH", with the
// two projections).
#pragma once

#include "base/analysis.h"
#include "solution/solver_dispatch.h"
#include "solvers/element_routines.h"

namespace tavro {

// `solve`: the family's dispatch; routines used: load_element,
// store_element, load_node.
void ARCLE(Analysis& A, const ElementRoutines& R, const SolveDispatch& solve);

// Every family runs the same step over its own routines and dispatch; the
// beam family runs ARCLE_V3D with the beam routines and the beam dispatch.
inline void ARCLE_V2D(Analysis& A, const ElementRoutines& R, const SolveDispatch& solve) { ARCLE(A, R, solve); }
inline void ARCLE_V3D(Analysis& A, const ElementRoutines& R, const SolveDispatch& solve) { ARCLE(A, R, solve); }
inline void ARCLE_SH(Analysis& A, const ElementRoutines& R, const SolveDispatch& solve) { ARCLE(A, R, solve); }

// Global degree of freedom IDOFA of input node m (node records of LPNTN(m)).
int arc_dof(Analysis& A, const ElementRoutines& R, int m);

inline constexpr const char* kRadicandText = "ARC_LENGTH: SPHERICAL; RADICANDO < 0 ";
inline constexpr const char* kBackwardText = "FACTOR INICIAL MUY ALTO EN: SPHERICAL PATH";

}  // namespace tavro
