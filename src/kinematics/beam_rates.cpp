/*
 * Updates the angular and translational rates of one beam point within a time-step iteration. The
 * turn from the committed to the current triad becomes a rotation vector, and its change since the
 * last call, in committed axes, feeds a predictor at iteration 1 and additive corrections later.
 * GIRO slot 2 carries that turn between calls, while the translational part has no such memory, so
 * repeating a later iteration would add U twice.
 */
#include "kinematics/beam_rates.h"

#include "base/newmark_constants.h"
#include "kinematics/beam_rotations.h"
#include "kinematics/beam_strains.h"

namespace tavro {

void DEFO1VL_B3D(Analysis& A, int p, CMat INPDE) {
  Control& C = A.C;
  BeamData& B = A.BM;
  newmark_constants(A, Family::Beam3D);
  const int e = C.IELEM;
  const double beta = C.BETNW, gamma = C.GAMNW, dt = C.DTIME;

  Vec3 U{};
  for (int n = 1; n <= C.NNODE; ++n)
    for (int i = 0; i < 3; ++i) U[i] += A.E.SHAPEN(n) * INPDE(i + 1, n);

  const Mat3 T2 = beam_triad(A, e, p, 2), T3 = beam_triad(A, e, p, 3);
  Mat3 turn = m3::mul_t(T2, T3);
  if (C.ITER == 1)
    for (int i = 1; i <= 3; ++i) B.GIRO(e, p, i, 2) = 0.0;
  Vec3 giro{};
  QUATERNION(turn, giro, 1);
  for (int i = 1; i <= 3; ++i) B.GIRO(e, p, i, 1) = giro[i - 1];

  if (C.INERT == 1) {
    Vec3 change;
    for (int i = 1; i <= 3; ++i) change[i - 1] = B.GIRO(e, p, i, 1) - B.GIRO(e, p, i, 2);
    const Vec3 X = m3::t_mul(T3, change);
    auto D = [&](int i, int s) -> double& { return B.DINLAR(e, p, i, s); };
    if (C.ITER == 1) {
      // Predictors from the committed rates (slot 2) only: repeatable.
      const double c2 = 1.0 / (2.0 * beta) - 1.0, c3 = 1.0 - gamma / beta,
                   c4 = 1.0 - gamma / (2.0 * beta);
      for (int i = 1; i <= 3; ++i)
        D(3 + i, 1) = C.ANMK0 * X[i - 1] - C.ANMK0 * dt * D(i, 2) - c2 * D(3 + i, 2);
      // With beta = 0.25 and gamma = 0.5, c3 = -1 and c4 = 0, so the new rate is ANMK1 X less the
      // committed one.
      for (int i = 1; i <= 3; ++i)
        D(i, 1) = C.ANMK1 * X[i - 1] + c3 * D(i, 2) + c4 * dt * D(3 + i, 2);
      for (int i = 1; i <= 3; ++i)
        D(9 + i, 1) = C.ANMK0 * U[i - 1] - C.ANMK0 * dt * D(6 + i, 2) - c2 * D(9 + i, 2);
      for (int i = 1; i <= 3; ++i)
        D(6 + i, 1) = C.ANMK1 * U[i - 1] + c3 * D(6 + i, 2) + c4 * dt * D(9 + i, 2);
    } else {
      for (int i = 1; i <= 3; ++i) {
        D(i, 1) += C.ANMK1 * X[i - 1];
        D(3 + i, 1) += C.ANMK0 * X[i - 1];
        D(6 + i, 1) += C.ANMK1 * U[i - 1];
        D(9 + i, 1) += C.ANMK0 * U[i - 1];
      }
    }
  }
  // Must follow the difference above, and runs whatever INERT is.
  for (int i = 1; i <= 3; ++i) B.GIRO(e, p, i, 2) = B.GIRO(e, p, i, 1);
}

}  // namespace tavro
