// Dense helpers the elastic kernels need: Gauss-Jordan inversion without
// pivot search, packing of constitutive matrices, Voigt transformations and
// rotations by Euler angles. Local until the shared dense helpers land; then
// these fold into them (same algorithms, same summation orders).
#pragma once

#include <cmath>
#include <span>
#include <string>

#include "core/degrees.h"
#include "core/stop.h"
#include "material/elastic/small_matrix.h"

namespace tavro::elastic_local {

inline constexpr double kTinyPivot = sp(1.0e-30f);    // pivot and diagonal threshold
inline constexpr double kDiagonalGuard = sp(1.0e-15f);  // replaces a tiny diagonal entry
inline constexpr char kInversionText[] = "  >>>> ERROR EN LA RUTINA DE INVERSION DE MATRICES";

inline void need_size(std::span<const double> s, std::size_t n, const char* what) {
  if (s.size() < n)
    fatal(std::string("SUBSCRIPT OUT OF RANGE: ") + what + " HOLDS " + std::to_string(s.size()) +
          " VALUES, " + std::to_string(n) + " NEEDED");
}

// B := inverse of the n x n matrix A (column-major), A reduced in place.
// Every diagonal entry below 1.0E-30 in magnitude is first set to 1.0E-15;
// a pivot below 1.0E-30 calls stop(pivot), which must not return.
template <typename Stop>
void gauss_jordan(std::span<double> A, std::span<double> B, int n, Stop&& stop) {
  if (n < 1) return;
  const std::size_t nn = static_cast<std::size_t>(n) * n;
  need_size(A, nn, "MATRIX TO INVERT");
  need_size(B, nn, "INVERSE");
  auto a = [&](int i, int j) -> double& { return A[(j - 1) * n + (i - 1)]; };
  auto b = [&](int i, int j) -> double& { return B[(j - 1) * n + (i - 1)]; };
  for (int i = 1; i <= n; ++i)
    if (std::fabs(a(i, i)) < kTinyPivot) a(i, i) = kDiagonalGuard;
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) b(i, j) = (i == j) ? 1.0 : 0.0;
  for (int i = 1; i <= n; ++i) {
    const double p = a(i, i);
    if (std::fabs(p) < kTinyPivot) stop(p);
    const double r = 1.0 / p;
    for (int j = 1; j <= n; ++j) {
      b(i, j) = b(i, j) * r;
      a(i, j) = a(i, j) * r;
    }
    for (int j = 1; j <= n; ++j) {
      if (j == i) continue;
      const double t = a(j, i);
      for (int k = 1; k <= n; ++k) {
        a(j, k) = a(j, k) - a(i, k) * t;
        b(j, k) = b(j, k) - b(i, k) * t;
      }
    }
  }
}

// Inverse of a fixed-order matrix by Gauss-Jordan on a copy (A unchanged).
template <int N, typename Stop>
Mat<N> inverse(const Mat<N>& A, Stop&& stop) {
  Mat<N> work = A;
  Mat<N> inv;
  gauss_jordan(work.span(), inv.span(), N, stop);
  return inv;
}

// Tensor indices of Voigt component I (order 11, 22, 12, 33, 13, 23).
inline int KF(int I) {
  static constexpr int k[] = {1, 2, 1, 3, 1, 2};
  return (I >= 1 && I <= 6) ? k[I - 1] : 0;
}
inline int LF(int I) { return I <= 2 ? I : (I == 3 ? 2 : 3); }

// Rotation matrix Rz(A1)·Rx(A2)·Rz(A3) of three angles in degrees; its
// columns are the rotated axes in the original components.
Mat3 CALRME(double A1, double A2, double A3);

// Voigt stress transformation of the 3 x 3 matrix Q, order N (4 or 6; any
// other order gives zero): the stress vector of Q·σ·Qᵀ is T·s.
template <int N>
Mat<N> N_ROTM(const Mat3& Q) {
  Mat<N> T;
  if constexpr (N == 4 || N == 6) {
    for (int j = 1; j <= N; ++j)
      for (int i = 1; i <= N; ++i) {
        const int k = KF(i), l = LF(i), p = KF(j), q = LF(j);
        T(i, j) = Q(k, p) * Q(l, q);
        if (j == 3 || j == 5 || j == 6) T(i, j) += Q(k, q) * Q(l, p);
      }
  }
  return T;
}

// D := T·D·Tᵀ with T = N_ROTM(Q): the matrix rotated as a stiffness
// (engineering strains to stresses). W := D·Tᵀ, then D := T·W.
template <int N>
void rotate_by(Mat<N>& D, const Mat3& Q) {
  const Mat<N> T = N_ROTM<N>(Q);
  const Mat<N> W = product(D, T.transposed());
  D = product(T, W);
}

// Constitutive matrix turned by three Euler angles in degrees: direction 1
// from the global axes into the axes of R (Q = Rᵀ), any other value back
// into the global axes (Q = R).
template <int N>
void ROTM(Mat<N>& D, const double (&angles)[3], int direction) {
  const Mat3 R = CALRME(angles[0], angles[1], angles[2]);
  rotate_by(D, direction == 1 ? R.transposed() : R);
}

// Constitutive matrix turned with the 3 x 3 rotation R: direction 1 from
// the layer axes into the fibre axes (Q = Rᵀ), any other value back (Q = R).
template <int N>
void ROTM_SP(Mat<N>& D, const Mat3& R, int direction) {
  rotate_by(D, direction == 1 ? R.transposed() : R);
}

// Packing of an order-n matrix (column-major, leading dimension ld) to and
// from its record form: `full` the n² values row by row, else the upper
// triangle row by row, mirrored when unpacked (the lower triangle is not
// read when packing).
void pack_matrix(std::span<const double> dmat, int ld, int n, bool full, std::span<double> v);
void unpack_matrix(std::span<const double> v, int ld, int n, bool full, std::span<double> dmat);

template <int N>
void pack(const Mat<N>& D, std::span<double> v, bool full) {
  pack_matrix(D.span(), N, N, full, v);
}
template <int N>
void unpack(std::span<const double> v, Mat<N>& D, bool full) {
  unpack_matrix(v, N, N, full, D.span());
}

}  // namespace tavro::elastic_local
