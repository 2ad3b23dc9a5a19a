// Products of the flow vectors with the elastic matrix: DVECT = D VECTF and
// ABETA = 1 / (A + VECTG . DVECT), the hardening parameter A being slot 5 of
// the point over its strength scale (slot 11); the 2D matrix-vector
// products of the implicit returns; the rescaling of a potential normal.
#pragma once

#include "material/surfaces/surface_set.h"

namespace tavro {

// DVECT := DMATX VECTF over S.nsum components (component 4 cleared for
// element type 3); ABETA := 1 / (AHARD / S11 + VECTG . DVECT). A vanishing
// denominator (a perfectly plastic point whose flow vectors are zero) gives
// ABETA = 0: no plastic correction.
void flow_products(const SurfaceSet& S, CMat DMATX, CVec VECTF, CVec VECTG, double AHARD,
                   double S11, double& ABETA, Vec DVECT);

// The block's routine: A from INTVAR(5) / INTVAR(11).
void PLFLOW(Analysis& A, CMat DMATX, CVec VECTF, CVec VECTG, double& ABETA, Vec DVECT);
// The 2D routine: A = AHARD / VB2_V2D(11), NSTRE components.
void PLFLOW_V2D(Analysis& A, CVec VECTF, double& ABETA, CMat DMATX, double AHARD, CVec VECTG,
                Vec DVECT);

// DXVEC(i) := sum_j DMATX(i, j) VECTO(j), i, j = 1..N.
void PLPDXV_V2D(CVec VECTO, CMat DMATX, Vec DXVEC, int N);
// Element types 4 and 5: out := M v over four components; other types:
// out(i) := sum_j M(j, i) v(j) over three, out(4) := 0.
void PLPDXV_1_V2D(const Control& C, CVec v, CMat M, Vec out);

// P := sqrt(P); VECTG(1..n) := P VECTG / |VECTG| (a zero vector stays zero).
void NORVEC(Vec VECTG, double& P, int n);
inline void NORVEC(Analysis& A, Vec VECTG, double& P) { NORVEC(VECTG, P, A.GB.NTENS); }

}  // namespace tavro
