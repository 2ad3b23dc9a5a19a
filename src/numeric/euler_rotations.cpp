#include "numeric/euler_rotations.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "core/degrees.h"
#include "core/stop.h"
#include "numeric/index_functions.h"

namespace tavro {

namespace {
// R = Rz(phi) Rx(theta) Rz(psi) from the cosines and sines of the three angles.
void zxz_rotation(double c1, double s1, double c2, double s2, double c3, double s3, Mat R) {
  R(1, 1) = c1 * c3 - s1 * c2 * s3;
  R(2, 1) = s1 * c3 + c1 * c2 * s3;
  R(3, 1) = s2 * s3;
  R(1, 2) = -c1 * s3 - s1 * c2 * c3;
  R(2, 2) = c1 * c2 * c3 - s1 * s3;
  R(3, 2) = s2 * c3;
  R(1, 3) = s1 * s2;
  R(2, 3) = -c1 * s2;
  R(3, 3) = c2;
}
}  // namespace

void CALRME(double A1, double A2, double A3, Mat R) {
  constexpr double pi = std::numbers::pi;
  const double r1 = A1 * pi / 180.0, r2 = A2 * pi / 180.0, r3 = A3 * pi / 180.0;
  zxz_rotation(std::cos(r1), std::sin(r1), std::cos(r2), std::sin(r2), std::cos(r3), std::sin(r3),
               R);
}

void EULERANGLE(Mat EMAT, Vec EANG, int KMODE) {
  if (KMODE == 2) {
    // Degree functions: exact zeros and ones at multiples of 90 degrees.
    zxz_rotation(cosd(EANG(1)), sind(EANG(1)), cosd(EANG(2)), sind(EANG(2)), cosd(EANG(3)),
                 sind(EANG(3)), EMAT);
    return;
  }
  if (KMODE != 1) return;
  // Angles in degrees from the rows of EMAT (the rotated axes); theta = 0
  // leaves only phi + psi defined, returned as psi.
  const double c = EMAT(3, 3);
  const double theta = c >= 1.0 ? 0.0 : (c <= -1.0 ? 180.0 : acosd(c));
  double phi = 0.0;
  if (theta != 0.0) {
    const double a = EMAT(3, 1), b = EMAT(3, 2);
    if (std::abs(b) < 1.0e-12) {
      phi = a > 0.0 ? 90.0 : -90.0;
    } else {
      phi = atand(-a / b);
      if (b > 0.0) phi = phi + 180.0;
    }
  }
  const double v = EMAT(1, 1) * cosd(phi) + EMAT(1, 2) * sind(phi);
  const double u = -EMAT(2, 1) * cosd(phi) - EMAT(2, 2) * sind(phi);
  double psi = 0.0;
  if (std::abs(v) < 1.0e-12) {
    psi = u > 0.0 ? 90.0 : -90.0;
  } else {
    psi = atand(u / v);
    if (v < 0.0) psi = psi + 180.0;
  }
  EANG(1) = phi * kDegToRad;
  EANG(2) = theta * kDegToRad;
  EANG(3) = psi * kDegToRad;
}

void N_ROTM(CMat OLDA, Mat NEWA, int N) {
  for (int j = 1; j <= N; ++j)
    for (int i = 1; i <= N; ++i) NEWA(i, j) = 0.0;
  if (N != 4 && N != 6) return;
  for (int i = 1; i <= N; ++i) {
    const int k = KF(i), l = LF(i);
    for (int j = 1; j <= N; ++j) {
      const int p = KF(j), q = LF(j);
      double t = OLDA(k, p) * OLDA(l, q);
      // A shear column collects both off-diagonal tensor entries.
      if (j == 3 || j == 5 || j == 6) t = t + OLDA(k, q) * OLDA(l, p);
      NEWA(i, j) = t;
    }
  }
}

namespace {

using Square3 = std::array<double, 9>;
using Square6 = std::array<double, 36>;

// Q := R or its transpose.
void copy_rotation(CMat R, bool transpose, Mat Q) {
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i) Q(i, j) = transpose ? R(j, i) : R(i, j);
}

// A := T A T^T for an order n <= 6: W = T^T, P = A W, A = T P.
void congruence(Mat A, CMat T, int n) {
  Square6 w_store{}, p_store{};
  Mat W(w_store, n, n, "W"), P(p_store, n, n, "P");
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) W(i, j) = T(j, i);
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) {
      P(i, j) = 0.0;
      for (int k = 1; k <= n; ++k) P(i, j) = P(i, j) + A(i, k) * W(k, j);
    }
  for (int j = 1; j <= n; ++j)
    for (int i = 1; i <= n; ++i) A(i, j) = 0.0;
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j)
      for (int k = 1; k <= n; ++k) A(i, j) = A(i, j) + T(i, k) * P(k, j);
}

}  // namespace

void ROTV_SP_SH(Vec V, CMat AROT, int N, int KDIR, int KVEC) {
  if (KVEC != 1 && KVEC != 2)
    fatal("ROTATION OF A VOIGT VECTOR OF UNKNOWN KIND " + std::to_string(KVEC));
  if (N != 4 && N != 6) {
    // The transformation of any other order is zero.
    for (int i = 1; i <= N; ++i) V(i) = 0.0;
    return;
  }
  // Strains turn with the transposed stress transformation of the inverse
  // rotation (engineering shears).
  Square3 q_store{};
  Square6 t_store{};
  Mat Q(q_store, 3, 3, "Q"), T(t_store, N, N, "T");
  copy_rotation(AROT, (KDIR == 1) != (KVEC == 1), Q);
  N_ROTM(Q, T, N);
  std::array<double, 6> newv{};
  for (int i = 1; i <= N; ++i)
    for (int j = 1; j <= N; ++j) {
      const double tij = KVEC == 1 ? T(j, i) : T(i, j);
      newv[i - 1] = newv[i - 1] + tij * V(j);
    }
  for (int i = 1; i <= N; ++i) V(i) = newv[i - 1];
}

void ROTM_SP_SH(Mat CMX, CMat R, int N, int KDIR) {
  Square6 t_store{};
  Mat T(t_store, N, N, "T");
  for (int i = 1; i <= N; ++i)
    for (int j = 1; j <= N; ++j) T(i, j) = KDIR == 1 ? R(j, i) : R(i, j);
  congruence(CMX, T, N);
}

void ROTV(Vec V, CVec ANGLES, int N, int IFLAG, int MODE) {
  Square3 r_store{};
  Mat R(r_store, 3, 3, "R");
  CALRME(ANGLES(1), ANGLES(2), ANGLES(3), R);
  ROTV_SP_SH(V, R, N, IFLAG, MODE);
}

void ROTM(Mat A, CVec ANGLES, int N, int IFLAG) {
  if (N != 4 && N != 6) {
    for (int j = 1; j <= N; ++j)
      for (int i = 1; i <= N; ++i) A(i, j) = 0.0;
    return;
  }
  Square3 r_store{}, q_store{};
  Square6 t_store{};
  Mat R(r_store, 3, 3, "R"), Q(q_store, 3, 3, "Q"), T(t_store, N, N, "T");
  CALRME(ANGLES(1), ANGLES(2), ANGLES(3), R);
  copy_rotation(R, IFLAG == 1, Q);
  N_ROTM(Q, T, N);
  congruence(A, T, N);
}

}  // namespace tavro
