// Small fixed-order matrices of the elastic kernels: column-major storage,
// subscripts from 1, so the formulas read as written (D(1,1), R(2,1), ...)
// and the storage is handed to the dense helpers as a checked view.
#pragma once

#include <algorithm>
#include <array>

#include "numeric/block_helpers.h"
#include "numeric/dense_ref.h"
#include "numeric/products_inversion.h"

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
};

using Matrix3 = SmallMatrix<3>;
using Matrix4 = SmallMatrix<4>;
using Matrix6 = SmallMatrix<6>;

// C := A·B (PROMA1: each entry summed over k in increasing order).
template <int N>
SmallMatrix<N> product(const SmallMatrix<N>& A, const SmallMatrix<N>& B) {
  SmallMatrix<N> C;
  PROMA1(C.view(), A.view(), B.view(), N, N, N);
  return C;
}

// The matrix copied into an N x N view.
template <int N>
void copy_to(const SmallMatrix<N>& M, Mat out) {
  for (int j = 1; j <= N; ++j)
    for (int i = 1; i <= N; ++i) out(i, j) = M(i, j);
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

}  // namespace tavro
