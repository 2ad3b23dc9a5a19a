// Finite rotations of the large-rotation beam: skew-symmetric matrices,
// rotation vectors, rotation tensors and the tangent operator of a rotation
// vector.
//
// A rotation vector is axis times angle (radians). Small 3 x 3 matrices are
// Mat3 with M[i-1][j-1] = entry (i, j) (the same layout as the push-forward
// factors); S(a) is the skew-symmetric matrix with S(a) x = a x x, rows
// (0, -a3, a2), (a3, 0, -a1), (-a2, a1, 0). The tangent operator of a
// rotation vector theta (angle t) is
//   T(theta) = I + ((1 - cos t)/t^2) S + ((t - sin t)/t^3) S^2,  T(0) = I.
// None of these routines reports anything: they are closed forms, free of
// allocation, run per integration point and iteration.
#pragma once

#include <array>

namespace tavro {

using Vec3 = std::array<double, 3>;
using Mat3 = std::array<std::array<double, 3>, 3>;

// c = a x b.
void LOCPCRU(double a1, double a2, double a3, double b1, double b2, double b3, double& c1,
             double& c2, double& c3);

// MODE 1: S := S(V). Any other MODE: V := (S(3,2), S(1,3), S(2,1)), the
// axial vector read from one entry of each pair, without averaging.
void ROTASYM(Vec3& V, Mat3& S, int MODE);

// MODE 1: V := rotation vector of the rotation matrix R, angle in [0, pi],
// through the unit quaternion of R (pivot on the largest of the trace and
// the diagonal; ties go to the later of trace, R11, R22, R33). MODE 2:
// R := rotation matrix of the rotation vector V. Other modes: nothing.
// Any finite input gives a finite answer: the zero matrix gives V = 0 (the
// steps would make it a third of a turn about z), and the arc-sine argument
// is kept at most 1 (rounding near half a turn lifts it above).
void QUATERNION(Mat3& R, Vec3& V, int MODE);

// W := T(THETA)^T V. At THETA = 0 the limit W = V.
void JELENIC(const Vec3& THETA, const Vec3& V, Vec3& W);

// ATHET := T(THETA)^-1 = m I + (1 - m) e e^T - S(THETA)/2, m = (t/2)/tan(t/2),
// e = THETA / t; the identity at THETA = 0.
void ROTCOMP(const Vec3& THETA, Mat3& ATHET);

// R := exp(S(THETA)) = I + (sin t/t) S + ((1 - cos t)/t^2) S^2; the
// identity when t is exactly 0.
void TENSROT(const Vec3& THETA, Mat3& R);

// Small 3 x 3 helpers of the beam kinematics (sums in increasing index).
namespace m3 {
Vec3 cross(const Vec3& a, const Vec3& b);  // LOCPCRU
Mat3 skew(const Vec3& v);                  // ROTASYM mode 1
Vec3 axial(const Mat3& S);                 // ROTASYM mode 2
Mat3 identity();
Mat3 mul(const Mat3& a, const Mat3& b);    // a b
Mat3 mul_t(const Mat3& a, const Mat3& b);  // a b^T
Vec3 mul(const Mat3& a, const Vec3& v);    // a v
Vec3 t_mul(const Mat3& a, const Vec3& v);  // a^T v
double dot(const Vec3& a, const Vec3& b);
double norm(const Vec3& a);  // sqrt(a1^2 + a2^2 + a3^2)
}  // namespace m3

}  // namespace tavro
