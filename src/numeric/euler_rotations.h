// Euler angles, rotation matrices and the rotation of stress and strain
// vectors and constitutive matrices in Voigt storage.
//
// Orientation triples are (phi, theta, psi) in degrees with
// R = Rz(phi) Rx(theta) Rz(psi), whose columns are the rotated axes in global
// components. Voigt order 11, 22, 12, 33, 13, 23; stress vectors hold tensor
// shears, strain vectors engineering shears, matrices map strains to stresses.
#pragma once

#include "numeric/dense_ref.h"

namespace tavro {

// R := Rz(A1) Rx(A2) Rz(A3), angles in degrees (turned into radians as
// angle * pi / 180; sines and cosines of the radians).
void CALRME(double A1, double A2, double A3, Mat R);

// KMODE 2: EMAT := R of the angles EANG (degrees; sines and cosines by the
// degree functions). KMODE 1: EANG := the angles of the matrix whose ROWS are
// the rotated axes (the transpose of what KMODE 2 builds), in RADIANS; EMAT
// is not changed. Other KMODE: nothing.
void EULERANGLE(Mat EMAT, Vec EANG, int KMODE);

// NEWA := Voigt transformation T(Q) of the 3 x 3 matrix OLDA for N = 4 or 6:
// the stress vector of sigma goes to that of Q sigma Q^T. Other N: zero.
void N_ROTM(CMat OLDA, Mat NEWA, int N);
inline void NEW_ROTM_SH(CMat OLDA, Mat NEWA, int N) { N_ROTM(OLDA, NEWA, N); }

// V := the vector turned by the 3 x 3 rotation AROT. KVEC 1: strain
// (engineering shears), 2: stress. KDIR 1: x -> AROT^T x AROT (global to the
// axes of AROT); other KDIR: x -> AROT x AROT^T. Another KVEC stops the run.
void ROTV_SP_SH(Vec V, CMat AROT, int N, int KDIR, int KVEC);
// CMX := T CMX T^T with T = R^T (KDIR 1) or R (other KDIR), order N <= 3.
void ROTM_SP_SH(Mat CMX, CMat R, int N, int KDIR);

// ROTV_SP_SH with the rotation of the angle triple ANGLES (CALRME):
// IFLAG 1 global to material axes, other IFLAG back; MODE 1 strain, 2 stress.
void ROTV(Vec V, CVec ANGLES, int N, int IFLAG, int MODE);
// A := T A T^T with T the Voigt transformation of R^T (IFLAG 1) or R (other
// IFLAG), R = CALRME(ANGLES): D' maps turned strains to turned stresses.
void ROTM(Mat A, CVec ANGLES, int N, int IFLAG);

}  // namespace tavro
