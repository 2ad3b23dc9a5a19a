/*
 * Applies one iteration's correction ASDIS node by node: translations are summed, while rotations
 * are composed as matrices and turned back into vectors. Slot 1 of LOCUR is updated in place; slot
 * 2 is only read, as the frame of the angular rates. The step rotation in DDISP carries over
 * between calls, so the iterations of a step must run in order from ITER = 1.
 */
#include "solution/beam_rotation_update.h"

#include "base/newmark_constants.h"
#include "kinematics/beam_rotations.h"
#include "solution/update.h"

namespace tavro {

namespace {

Mat3 nodal_rotation(const BeamData& B, int n, int slot) {
  Mat3 R;
  for (int a = 1; a <= 3; ++a)
    for (int b = 1; b <= 3; ++b) R[a - 1][b - 1] = B.LOCUR(n, a, b, slot);
  return R;
}

Vec3 rotation_vector(Mat3 R) {
  Vec3 v{};
  QUATERNION(R, v, 1);
  return v;
}

}  // namespace

void RLG_UPDAT(Analysis& A) {
  Control& C = A.C;
  DofArrays& G = A.G;
  BeamData& B = A.BM;
  // Only dynamic intervals read the time increment: a static interval has
  // no Newmark record (BETNW = 0).
  const bool dynamic = C.IDINA == 1;
  if (dynamic) newmark_constants(A, Family::Beam3D);
  const double beta = C.BETNW, gamma = C.GAMNW, dt = C.DTIME;

  for (int n = 1, K = 1; K <= C.NTOTV; ++n, K += 6) {
    for (int m = K; m <= K + 2; ++m) {
      G.DDISP(m, 1) += G.ASDIS(m);
      G.TDISP(m, 1) += G.ASDIS(m);
      if (dynamic) update_rates(A, m);
    }

    // Compose the correction from the left with the current rotation.
    Mat3 R;
    TENSROT({G.ASDIS(K + 3), G.ASDIS(K + 4), G.ASDIS(K + 5)}, R);
    const Mat3 P = m3::mul(R, nodal_rotation(B, n, 1));
    for (int a = 1; a <= 3; ++a)
      for (int b = 1; b <= 3; ++b) B.LOCUR(n, a, b, 1) = P[a - 1][b - 1];
    const Vec3 total = rotation_vector(P);

    // Rotation of the step: restarted at the first iteration.
    const Vec3 theta0 = C.ITER == 1 ? Vec3{} : Vec3{G.DDISP(K + 3, 1), G.DDISP(K + 4, 1), G.DDISP(K + 5, 1)};
    Vec3 step;
    if (C.ITER == 1) {
      step = rotation_vector(R);
    } else {
      Mat3 Q;
      TENSROT(theta0, Q);
      step = rotation_vector(m3::mul(R, Q));
    }
    // DDISP is overwritten here, so the previous step vector must already be in theta0, from which
    // the corrector below forms its change.
    for (int j = 0; j < 3; ++j) {
      G.TDISP(K + 3 + j, 1) = total[j];
      G.DDISP(K + 3 + j, 1) = step[j];
    }

    if (!dynamic || C.INERT != 1) continue;
    // Angular rates in the frame of the committed rotation.
    const Mat3 committed = nodal_rotation(B, n, 2);
    if (C.ITER == 1) {
      const Vec3 ANGL = m3::t_mul(committed, step);
      for (int j = 0; j < 3; ++j) {
        const int J = K + 3 + j;
        // Both old rates are copied first, since the velocity formula still needs the acceleration
        // that the next line overwrites.
        const double W = G.TDISP(J, 2), Acc = G.TDISP(J, 3);
        G.TDISP(J, 3) = C.ANMK0 * (ANGL[j] - dt * W) - (1.0 / (2.0 * beta) - 1.0) * Acc;
        // With beta = 1/4 and gamma = 1/2, W enters with factor 1 - 2 = -1 and the Acc term
        // vanishes.
        G.TDISP(J, 2) = C.ANMK1 * ANGL[j] + (1.0 - gamma / beta) * W +
                        (1.0 - gamma / (2.0 * beta)) * dt * Acc;
      }
    } else {
      const Vec3 change{step[0] - theta0[0], step[1] - theta0[1], step[2] - theta0[2]};
      const Vec3 Y = m3::t_mul(committed, change);
      for (int j = 0; j < 3; ++j) {
        const int J = K + 3 + j;
        G.DDISP(J, 2) = C.ANMK1 * Y[j];
        G.DDISP(J, 3) = C.ANMK0 * Y[j];
        G.TDISP(J, 2) += G.DDISP(J, 2);
        G.TDISP(J, 3) += G.DDISP(J, 3);
      }
    }
  }
}

}  // namespace tavro
