// Small fixed-order matrices of the elastic kernels: column-major storage,
// subscripts from 1, so the formulas read as written (D(1,1), R(2,1), ...)
// and the storage is handed to the dense helpers as a checked view.
#pragma once

#include <algorithm>
#include <array>

#include "numeric/block_helpers.h"
#include "numeric/dense_ref.h"
#include "numeric/euler_rotations.h"

namespace tavro {

template <int N>
struct SmallMatrix {
  std::array<double, N * N> a{};

  double& operator()(int i, int j) { return a[(j - 1) * N + (i - 1)]; }
  double operator()(int i, int j) const { return a[(j - 1) * N + (i - 1)]; }
  Mat view(std::string_view name = "work matrix") { return Mat(a, N, N, name); }
  CMat view(std::string_view name = "work matrix") const { return CMat(a, N, N, name); }

  static SmallMatrix identity() {
    SmallMatrix m;
    for (int i = 1; i <= N; ++i) m(i, i) = 1.0;
    return m;
  }
  SmallMatrix transposed() const {
    SmallMatrix t;
    for (int i = 1; i <= N; ++i)
      for (int j = 1; j <= N; ++j) t(j, i) = (*this)(i, j);
    return t;
  }
};

using Matrix3 = SmallMatrix<3>;
using Matrix4 = SmallMatrix<4>;
using Matrix6 = SmallMatrix<6>;

// C := A·B, each entry cleared first and summed over k in increasing order.
template <int N>
SmallMatrix<N> product(const SmallMatrix<N>& A, const SmallMatrix<N>& B) {
  SmallMatrix<N> C;
  for (int i = 1; i <= N; ++i)
    for (int j = 1; j <= N; ++j)
      for (int k = 1; k <= N; ++k) C(i, j) += A(i, k) * B(k, j);
  return C;
}

// The matrix copied into an N x N view, and an N x N view copied out.
template <int N>
void copy_to(const SmallMatrix<N>& M, Mat out) {
  for (int j = 1; j <= N; ++j)
    for (int i = 1; i <= N; ++i) out(i, j) = M(i, j);
}
template <int N>
SmallMatrix<N> copy_of(CMat in) {
  SmallMatrix<N> M;
  for (int j = 1; j <= N; ++j)
    for (int i = 1; i <= N; ++i) M(i, j) = in(i, j);
  return M;
}

// S += f·M, entry by entry.
template <int N>
void add_scaled(SmallMatrix<N>& S, double f, const SmallMatrix<N>& M) {
  for (int k = 0; k < N * N; ++k) S.a[k] += f * M.a[k];
}

// Record form of a matrix (COMPON): `full` all N² values row by row, else
// the upper triangle row by row, mirrored when unpacked.
template <int N>
void pack(const SmallMatrix<N>& D, Vec v, bool full) {
  SmallMatrix<N> copy = D;
  COMPON(v, copy.view(), static_cast<int>(v.size()), full ? 1 : 0, 2, N);
}
template <int N>
SmallMatrix<N> unpacked(CVec v, bool full) {
  std::array<double, N * N> values{};
  const long n = std::min<long>(v.size(), N * N);
  for (long k = 1; k <= n; ++k) values[static_cast<std::size_t>(k - 1)] = v(k);
  SmallMatrix<N> D;
  COMPON(Vec(values.data(), n, v.name()), D.view(), static_cast<int>(n), full ? 1 : 0, 1, N);
  return D;
}

// D := T·D·Tᵀ with T the Voigt transformation (N_ROTM) of Rᵀ for direction 1
// (into the axes whose components R holds in its columns), of R otherwise
// (back out of them): a constitutive matrix turned with a 3 x 3 rotation.
template <int N>
void turn_matrix(SmallMatrix<N>& D, const SmallMatrix<3>& R, int direction) {
  const SmallMatrix<3> Q = direction == 1 ? R.transposed() : R;
  SmallMatrix<N> T;
  N_ROTM(Q.view("R"), T.view("T"), N);
  D = product(T, product(D, T.transposed()));
}

}  // namespace tavro
