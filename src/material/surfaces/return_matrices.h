// The matrices of the implicit returns: H, the second derivatives of the
// flow function with respect to the stress (analytic, of the Von Mises
// function, or by differences of the package's potential normal), and
// Q = (I + dlambda D H)^-1, the return-mapping matrix.
#pragma once

#include "material/surfaces/yield_package.h"

namespace tavro {

// Analytic H of F = sqrt(3 J2) from F and VECTG alone, whatever the
// criteria: H = (P - VECTG VECTG^T) / F, P with 1 on the normal diagonal,
// -1/2 between two normal components and 3 on the shear diagonal. Block:
// rows and columns 1 to 4, also 5 and 6 for element type 6; 2D: 4 x 4.
// Entries outside that block keep their values. Returns false (and writes
// nothing) at F = 0, where H has no value: the caller stops.
bool second_derivatives(const SurfaceSet& S, double F, CVec VECTG, Mat DERVECTF);
inline bool PLY2DERI(Analysis& A, double F, CVec VECTG, Mat DERVECTF) {
  return second_derivatives(block_set(A), F, VECTG, DERVECTF);
}
inline bool PLY2DERI_V2D(Analysis& A, double F, CVec VECTG, Mat DERVECTF) {
  return second_derivatives(set_2d(A), F, VECTG, DERVECTF);
}

// Numerical H: forward differences of the potential normal of the reduced
// package at SGTOT with component e raised by 2e-4 max(|s_e|, 0.01),
// symmetrised. The package evaluates into work copies of `base` (its
// stress, normals and products), so the caller's values stay those of the
// unperturbed stress; the perturbed evaluations always form the flow
// vectors. Block: n perturbations, n x n; 2D: four perturbations, the
// NSTRE x NSTRE block of the cleared 4 x 4 matrix.
void numerical_second_derivatives(Analysis& A, const SurfaceSet& S, const YieldCall& base,
                                  CVec SGTOT, CVec VECTG, Mat DERVECTF);

// QINV := (I + dlambda DMATX DERVECTF)^-1: the product over N (block) or
// NSTRE (2D), the unit diagonal over N (block) or all four entries (2D);
// a singular bracket stops the run through the set's inversion.
void return_matrix(Analysis& A, const SurfaceSet& S, CMat DERVECTF, CMat DMATX, double dlambda,
                   Mat QINV);
// The bracket that return_matrix inverts, I + dlambda DMATX DERVECTF (the
// same product and unit diagonal), factorised: for a return that applies Q
// to a few vectors and solves instead. A singular bracket stops the run
// through the set's inversion stop.
void factor_return_matrix(Analysis& A, const SurfaceSet& S, CMat DERVECTF, CMat DMATX,
                          double dlambda, SmallFactor& Q);
// The same factorisation for the analytic Von Mises H of second_derivatives
// (F and VECTG), formed from D P and (D VECTG) VECTG^T without H itself
// (H zero outside its block). Returns false at F = 0, as that routine does.
bool factor_analytic_return_matrix(Analysis& A, const SurfaceSet& S, double F, CVec VECTG,
                                   CMat DMATX, double dlambda, SmallFactor& Q);
inline void CALCQ(Analysis& A, CMat DERVECTF, CMat DMATX, double dlambda, Mat QINV) {
  return_matrix(A, block_set(A), DERVECTF, DMATX, dlambda, QINV);
}
inline void CALCQ_V2D(Analysis& A, CMat DERVECTF, CMat DMATX, double dlambda, Mat QINV) {
  return_matrix(A, set_2d(A), DERVECTF, DMATX, dlambda, QINV);
}

}  // namespace tavro
