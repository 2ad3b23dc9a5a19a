// Small fixed-order matrices of the elastic kernels: column-major storage,
// subscripts from 1, so the formulas read as written (D(1,1), R(2,1), ...)
// and the storage can be handed on as a span in the Fortran layout the
// records and the constitutive routines expect.
#pragma once

#include <array>
#include <span>

namespace tavro {

template <int N>
struct Mat {
  std::array<double, N * N> a{};

  double& operator()(int i, int j) { return a[(j - 1) * N + (i - 1)]; }
  double operator()(int i, int j) const { return a[(j - 1) * N + (i - 1)]; }
  std::span<double> span() { return a; }
  std::span<const double> span() const { return a; }

  static Mat identity() {
    Mat m;
    for (int i = 1; i <= N; ++i) m(i, i) = 1.0;
    return m;
  }
  Mat transposed() const {
    Mat t;
    for (int i = 1; i <= N; ++i)
      for (int j = 1; j <= N; ++j) t(j, i) = (*this)(i, j);
    return t;
  }
};

using Mat3 = Mat<3>;
using Mat4 = Mat<4>;
using Mat6 = Mat<6>;

// C := A·B, each entry cleared first and summed over k in increasing order.
template <int N>
Mat<N> product(const Mat<N>& A, const Mat<N>& B) {
  Mat<N> C;
  for (int i = 1; i <= N; ++i)
    for (int j = 1; j <= N; ++j)
      for (int k = 1; k <= N; ++k) C(i, j) += A(i, k) * B(k, j);
  return C;
}

// S += f·M, entry by entry.
template <int N>
void add_scaled(Mat<N>& S, double f, const Mat<N>& M) {
  for (int k = 0; k < N * N; ++k) S.a[k] += f * M.a[k];
}

}  // namespace tavro
