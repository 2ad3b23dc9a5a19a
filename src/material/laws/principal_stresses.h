// Principal stresses of an integration-point stress (Voigt order 11, 22,
// 12, 33, 13, 23) for the damage laws, the hardening weights and the result
// output.
#pragma once

#include "base/analysis.h"
#include "numeric/dense_ref.h"

namespace tavro {

// In-plane principal values S1 >= S2 of (SX, SY, SXY) and the angle ANG (in
// radians) of S1 from the 1-axis, between -pi/4 and 3pi/4.
void PSTRE2(double SX, double SY, double SXY, double& S1, double& S2, double& ANG);
inline void PSTRE2_V3D(double SX, double SY, double SXY, double& S1, double& S2, double& ANG) {
  PSTRE2(SX, SY, SXY, S1, S2, ANG);
}
inline void PRINSI_SH(double SX, double SY, double SXY, double& S1, double& S2, double& ANG) {
  PSTRE2(SX, SY, SXY, S1, S2, ANG);
}
inline void PRINSI_V2D(double SX, double SY, double SXY, double& S1, double& S2, double& ANG) {
  PSTRE2(SX, SY, SXY, S1, S2, ANG);
}

// The three principal values of a six-component stress by its invariants,
// P(1) >= P(2) >= P(3).
void PSTRE3(CVec S, Vec P);
inline void PSTRE3_V3D(CVec S, Vec P) { PSTRE3(S, P); }

// By the element type: type 6 the three principal values and P(4) = 0;
// any other type S1, S2, the normal stress 33 and the in-plane angle.
// PRINSI (general block) clears P over the block's component count first
// and takes the type from ELVAR(2); PRINSI_V3D (3D output) takes NTYPE and
// writes entries 1 to 4 only.
void PRINSI(Analysis& A, CVec SIGMA, Vec PSTRS);
void PRINSI_V3D(Analysis& A, CVec STRSG, Vec P);

}  // namespace tavro
