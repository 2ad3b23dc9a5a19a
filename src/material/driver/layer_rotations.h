// Changes of axes between the layer axes and the fibre axes of a composite
// layer, and the two dense products of the serial-parallel routines.
//
// R is the layer's 3 x 3 rotation, its columns the fibre axes in layer
// components. Direction 1 goes from the layer to the fibre axes, any other
// value back. N is 4 (11, 22, 12, 33) or 6; any other order gives a zero
// transformation.
#pragma once

#include "numeric/dense_ref.h"
#include "numeric/euler_rotations.h"

namespace tavro {

// NEWA := the Voigt stress transformation of OLDA (the system's single
// transformation builder).
inline void NEW_ROTM(CMat OLDA, Mat NEWA, int N) { N_ROTM(OLDA, NEWA, N); }

// V turned in place; KIND 1 a strain (engineering shears), 2 a stress.
inline void ROTV_SP(Vec V, CMat R, int N, int direction, int KIND) {
  ROTV_SP_SH(V, R, N, direction, KIND);
}

// D := T D T^T with T the transformation of R^T (direction 1) or R.
void ROTM_SP(Mat D, CMat R, int N, int direction);

// C(i) := sum over j of A(i, j) B(j); N below 1 leaves C as it was.
void MVPROD(CMat A, CVec B, int N, Vec C);
// C(i) := sum over j of A(j) B(j, i), the row vector A times B.
void VMPROD(CVec A, CMat B, int N, Vec C);

}  // namespace tavro
