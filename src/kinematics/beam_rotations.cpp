/*
 * Converts between rotation vectors and matrices and applies the tangent operator of a rotation
 * vector, on top of small fixed-size matrix helpers. Matrix to vector goes through a unit
 * quaternion with a chosen pivot; the other conversions use closed forms in the angle. Each closed
 * form that divides by the angle first takes an exact zero aside and returns its limit. Results
 * depend on the arguments alone, so calls may come in any order.
 */
#include "kinematics/beam_rotations.h"

#include <algorithm>
#include <cmath>

namespace tavro {

// The outputs must not be the same variables as the inputs: c1 is written before a1 is read for c2
// and c3. m3::cross meets this by filling a fresh vector.
void LOCPCRU(double a1, double a2, double a3, double b1, double b2, double b3, double& c1,
             double& c2, double& c3) {
  c1 = a2 * b3 - a3 * b2;
  c2 = a3 * b1 - a1 * b3;
  c3 = a1 * b2 - a2 * b1;
}

namespace m3 {

Vec3 cross(const Vec3& a, const Vec3& b) {
  Vec3 c;
  LOCPCRU(a[0], a[1], a[2], b[0], b[1], b[2], c[0], c[1], c[2]);
  return c;
}

Mat3 skew(const Vec3& v) {
  Mat3 S{};
  S[0][1] = -v[2];
  S[0][2] = v[1];
  S[1][0] = v[2];
  S[1][2] = -v[0];
  S[2][0] = -v[1];
  S[2][1] = v[0];
  return S;
}

// Gives the full answer only for a skew matrix; for any other, the symmetric part of the three
// entries read here stays in the result.
Vec3 axial(const Mat3& S) { return {S[2][1], S[0][2], S[1][0]}; }

Mat3 identity() {
  Mat3 I{};
  for (int i = 0; i < 3; ++i) I[i][i] = 1.0;
  return I;
}

Mat3 mul(const Mat3& a, const Mat3& b) {
  Mat3 c{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) c[i][j] += a[i][k] * b[k][j];
  return c;
}

Mat3 mul_t(const Mat3& a, const Mat3& b) {
  Mat3 c{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) c[i][j] += a[i][k] * b[j][k];
  return c;
}

Vec3 mul(const Mat3& a, const Vec3& v) {
  Vec3 w{};
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 3; ++k) w[i] += a[i][k] * v[k];
  return w;
}

Vec3 t_mul(const Mat3& a, const Vec3& v) {
  Vec3 w{};
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 3; ++k) w[i] += a[k][i] * v[k];
  return w;
}

double dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

double norm(const Vec3& a) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); }

}  // namespace m3

void ROTASYM(Vec3& V, Mat3& S, int MODE) {
  if (MODE == 1)
    S = m3::skew(V);
  else
    V = m3::axial(S);
}

namespace {

// Rotation vector of a rotation matrix through its unit quaternion.
Vec3 rotation_vector(const Mat3& R) {
  const Vec3 zero{};
  bool all_zero = true;
  for (const auto& row : R)
    for (double x : row) all_zero = all_zero && x == 0.0;
  // Without this exit the zero matrix would tie on pivot 3 with d = 0.25 and q3 = 0.5, and come
  // out as a turn of 2 asin(0.5) = pi/3 about z.
  if (all_zero) return zero;

  const double tr = R[0][0] + R[1][1] + R[2][2];
  const double M = std::max({tr, R[0][0], R[1][1], R[2][2]});
  int pivot = 0;
  if (M == R[0][0]) pivot = 1;
  if (M == R[1][1]) pivot = 2;
  if (M == R[2][2]) pivot = 3;

  // The pivot is the largest of the four, so the root's argument is at
  // least 1/4 (trace pivot: at least 1) for any matrix.
  const double d = pivot == 0 ? tr + 1.0 : 0.5 * R[pivot - 1][pivot - 1] + 0.25 * (1.0 - tr);
  double q0, q1, q2, q3;
  switch (pivot) {
    case 0:
      q0 = 0.5 * std::sqrt(d);
      q1 = (R[2][1] - R[1][2]) * 0.25 / q0;
      q2 = (R[0][2] - R[2][0]) * 0.25 / q0;
      q3 = (R[1][0] - R[0][1]) * 0.25 / q0;
      break;
    case 1:
      // Half a turn about x, diag(1, -1, -1), has trace -1 and lands here: d = 0.5 + 0.25 * 2 = 1,
      // q1 = 1, q0 = 0, and the result is (pi, 0, 0). Dividing by q0 would fail for it.
      q1 = std::sqrt(d);
      q0 = (R[2][1] - R[1][2]) * 0.25 / q1;
      q2 = (R[1][0] + R[0][1]) * 0.25 / q1;
      q3 = (R[2][0] + R[0][2]) * 0.25 / q1;
      break;
    case 2:
      q2 = std::sqrt(d);
      q0 = (R[0][2] - R[2][0]) * 0.25 / q2;
      q1 = (R[0][1] + R[1][0]) * 0.25 / q2;
      q3 = (R[2][1] + R[1][2]) * 0.25 / q2;
      break;
    default:
      q3 = std::sqrt(d);
      q0 = (R[1][0] - R[0][1]) * 0.25 / q3;
      q1 = (R[0][2] + R[2][0]) * 0.25 / q3;
      q2 = (R[1][2] + R[2][1]) * 0.25 / q3;
      break;
  }
  // A quaternion and its negative are the same rotation. Taking q0 >= 0 keeps the half angle
  // within the quarter turn that the arc-sine below can return, so the shorter of the two turns
  // comes out.
  if (q0 < 0.0) q0 = -q0, q1 = -q1, q2 = -q2, q3 = -q3;
  const double s = std::sqrt(q1 * q1 + q2 * q2 + q3 * q3);
  // No vector part means no turn, and f would divide by zero.
  if (s == 0.0) return zero;
  // Rounding near half a turn can lift s just above 1.
  const double f = 2.0 * std::asin(std::min(s, 1.0)) / s;
  return {f * q1, f * q2, f * q3};
}

Mat3 rotation_matrix(const Vec3& v) {
  const double t = m3::norm(v);
  if (t == 0.0) return m3::identity();
  // The 1/t in f normalizes the axis, so q0..q3 have unit length; the diagonal entries below rely
  // on that.
  const double q0 = std::cos(0.5 * t), f = std::sin(0.5 * t) / t;
  const double q1 = f * v[0], q2 = f * v[1], q3 = f * v[2];
  Mat3 R;
  R[0] = {2.0 * (q0 * q0 + q1 * q1 - 0.5), 2.0 * (q1 * q2 - q0 * q3), 2.0 * (q1 * q3 + q0 * q2)};
  R[1] = {2.0 * (q1 * q2 + q0 * q3), 2.0 * (q0 * q0 + q2 * q2 - 0.5), 2.0 * (q2 * q3 - q0 * q1)};
  R[2] = {2.0 * (q1 * q3 - q0 * q2), 2.0 * (q2 * q3 + q0 * q1), 2.0 * (q0 * q0 + q3 * q3 - 0.5)};
  return R;
}

}  // namespace

void QUATERNION(Mat3& R, Vec3& V, int MODE) {
  if (MODE == 1)
    V = rotation_vector(R);
  else if (MODE == 2)
    R = rotation_matrix(V);
}

void JELENIC(const Vec3& THETA, const Vec3& V, Vec3& W) {
  const Vec3 w0 = m3::cross(THETA, V);
  const double t = m3::norm(THETA);
  if (t == 0.0) {
    W = V;
    return;
  }
  const double st = std::sin(t), ct = std::cos(t);
  // The transpose only flips the sign of the cross-product term. For V along THETA the cross
  // product vanishes and a V + c THETA adds up to V, so a turn about a fixed axis passes
  // unchanged.
  const double a = st / t, b = (1.0 - ct) / (t * t), c = (m3::dot(THETA, V) / (t * t)) * (1.0 - st / t);
  for (int i = 0; i < 3; ++i) W[i] = a * V[i] - b * w0[i] + c * THETA[i];
}

void ROTCOMP(const Vec3& THETA, Mat3& ATHET) {
  const double t = m3::norm(THETA);
  if (t == 0.0) {
    ATHET = m3::identity();
    return;
  }
  const Vec3 E{THETA[0] / t, THETA[1] / t, THETA[2] / t};
  // Tends to 0 at half a turn, where the result stays finite, but grows without bound towards a
  // full turn, where tan(t/2) returns to 0 and T has no inverse.
  const double m = (0.5 * t) / std::tan(0.5 * t);
  const Mat3 S = m3::skew(THETA);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      ATHET[i][j] = (i == j ? m : 0.0) + (1.0 - m) * (E[i] * E[j]) - 0.5 * S[i][j];
}

void TENSROT(const Vec3& THETA, Mat3& R) {
  const double t = m3::norm(THETA);
  const Mat3 S = m3::skew(THETA);
  R = m3::identity();
  if (t == 0.0) return;
  const Mat3 S2 = m3::mul(S, S);
  // Full-angle sine and cosine stay bounded, so unlike the tan(t/2) form of THETAB this one also
  // holds at half a turn.
  const double a = std::sin(t) / t, b = (1.0 - std::cos(t)) / (t * t);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) R[i][j] += a * S[i][j] + b * S2[i][j];
}

}  // namespace tavro
