/*
 * Turns a rotation correction and its arc-length derivative into a rotation matrix with the
 * matching curvature, and maps vectors through the tangent operator or its inverse. THETAB goes
 * through a half-angle vector, so its matrices are plain products of two skew matrices, while
 * INC_COMP builds the operator directly from the angle. Neither keeps state between calls.
 */
#include "kinematics/beam_increments.h"

#include <cmath>

namespace tavro {

void THETAB(const Vec3& THEGP, const Vec3& DTHGP, Mat3& INCROT, Vec3& BETA, Mat3& INCGAM) {
  const double t = m3::norm(THEGP);
  Vec3 b{}, db{};
  if (t == 0.0) {
    for (int i = 0; i < 3; ++i) db[i] = 0.5 * DTHGP[i];
  } else {
    const Vec3 e{THEGP[0] / t, THEGP[1] / t, THEGP[2] / t};
    const double p = m3::dot(DTHGP, e);
    // A quarter turn about z gives tn = 1, so b = (0, 0, 1), c = 1 and INCROT = I + SB + BB, which
    // takes x to y.
    const double tn = std::tan(0.5 * t);
    // b' is the exact derivative of b: the part of theta' along e grows
    // like tan(t/2), the normal part like tan(t/2)/t.
    const double f = 0.5 * (tn / (0.5 * t)), g = (1.0 - t / std::sin(t)) * p;
    for (int i = 0; i < 3; ++i) {
      b[i] = tn * e[i];
      db[i] = f * (DTHGP[i] - g * e[i]);
    }
  }
  const double nb = m3::norm(b);
  const double c = 2.0 / (1.0 + nb * nb);
  const Mat3 SB = m3::skew(b), SD = m3::skew(db);
  const Mat3 BB = m3::mul(SB, SB), BD = m3::mul(SB, SD), DB = m3::mul(SD, SB);
  const Vec3 bxd = m3::cross(b, db);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      INCROT[i][j] = (i == j ? 1.0 : 0.0) + c * (SB[i][j] + BB[i][j]);
      INCGAM[i][j] = c * (SD[i][j] + BD[i][j] - DB[i][j]);
    }
    BETA[i] = c * (db[i] + bxd[i]);
  }
}

void INC_COMP(Vec3& A, Vec3& B, const Vec3& ROTAC, int MODE) {
  if (MODE != 1 && MODE != 2) return;
  const double t = m3::norm(ROTAC);
  if (t == 0.0) {
    if (MODE == 1)
      B = A;
    else
      A = B;
    return;
  }
  const Mat3 S = m3::skew(ROTAC);
  Mat3 T;
  if (MODE == 1) {
    const double st = std::sin(t);
    const double a = st / t, b = (1.0 - std::cos(t)) / (t * t), c = (t - st) / (t * t * t);
    // Since S^2 = v v^T - t^2 I, no matrix product is needed: the -c t^2 part joins the identity
    // as a = 1 - c t^2 = sin t / t.
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        T[i][j] = (i == j ? a : 0.0) + b * S[i][j] + c * (ROTAC[i] * ROTAC[j]);
    B = m3::mul(T, A);
  } else {
    const double m = (0.5 * t) / std::tan(0.5 * t), c = (1.0 - m) / (t * t);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        T[i][j] = (i == j ? m : 0.0) - 0.5 * S[i][j] + c * (ROTAC[i] * ROTAC[j]);
    A = m3::mul(T, B);
  }
}

}  // namespace tavro
