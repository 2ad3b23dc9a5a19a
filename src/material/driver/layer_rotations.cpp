/*
 * Turns a constitutive matrix between layer and fibre axes and forms the two matrix-vector
 * products, all by plain loops over entries 1..N.
 */
#include "material/driver/layer_rotations.h"

#include "material/driver/work_arrays.h"

namespace tavro {

void ROTM_SP(Mat D, CMat R, int N, int direction) {
  WorkMatrix<3> q_s;
  WorkMatrix<6> t_s, w_s;
  const Mat Q = q_s.view(3, "Q");
  // Direction 1 takes the transpose of R, any other value R itself.
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) Q(i, j) = direction == 1 ? R(j, i) : R(i, j);
  const Mat T = t_s.view(N, "T"), W = w_s.view(N, "W");
  NEW_ROTM(Q, T, N);
  for (int i = 1; i <= N; ++i)
    for (int j = 1; j <= N; ++j) {
      // W = D T^T is completed first, because the next loops overwrite D with T W.
      W(i, j) = 0.0;
      for (int k = 1; k <= N; ++k) W(i, j) = W(i, j) + D(i, k) * T(j, k);
    }
  for (int i = 1; i <= N; ++i)
    for (int j = 1; j <= N; ++j) {
      D(i, j) = 0.0;
      for (int k = 1; k <= N; ++k) D(i, j) = D(i, j) + T(i, k) * W(k, j);
    }
}

// C is cleared before B is read, so the two must not share storage.
void MVPROD(CMat A, CVec B, int N, Vec C) {
  if (N < 1) return;
  for (int i = 1; i <= N; ++i) C(i) = 0.0;
  for (int i = 1; i <= N; ++i)
    for (int j = 1; j <= N; ++j) C(i) = C(i) + A(i, j) * B(j);
}

void VMPROD(CVec A, CMat B, int N, Vec C) {
  if (N < 1) return;
  for (int i = 1; i <= N; ++i) C(i) = 0.0;
  for (int i = 1; i <= N; ++i)
    for (int j = 1; j <= N; ++j) C(i) = C(i) + A(j) * B(j, i);
}

}  // namespace tavro
