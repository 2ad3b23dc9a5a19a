// Work matrices and vectors of the constitutive steps: small fixed storage on
// the stack (order at most 6), seen through checked views of the order in use.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/stop.h"
#include "numeric/block_helpers.h"
#include "numeric/dense_ref.h"

namespace tavro {

// Zeroed: every entry starts at zero. Scratch (ScratchMatrix,
// ScratchVector): the entries start unset, for work arrays every entry of
// whose view is written before it is read; a step called per component and
// point then does not clear storage it overwrites anyway.
template <int K, bool Zeroed = true>
struct WorkMatrix {
  std::array<double, K * K> s;
  WorkMatrix() {
    if constexpr (Zeroed) s.fill(0.0);
  }
  Mat view(int n, std::string_view name) {
    check(n);
    return Mat(s.data(), n, n, name);
  }
  static void check(int n) {
    if (n > K) fatal("WORK MATRIX OF ORDER " + std::to_string(n) + ": AT MOST " + std::to_string(K));
  }
};

template <int K, bool Zeroed = true>
struct WorkVector {
  std::array<double, K> s;
  WorkVector() {
    if constexpr (Zeroed) s.fill(0.0);
  }
  Vec view(int n, std::string_view name) {
    if (n > K) fatal("WORK VECTOR OF LENGTH " + std::to_string(n) + ": AT MOST " + std::to_string(K));
    return Vec(s.data(), n, name);
  }
};

template <int K>
using ScratchMatrix = WorkMatrix<K, false>;
template <int K>
using ScratchVector = WorkVector<K, false>;

// Copies of views: B := A (n x n), w := v (n).
inline void copy_matrix(CMat A, Mat B, int n) {
  for (int j = 1; j <= n; ++j)
    for (int i = 1; i <= n; ++i) B(i, j) = A(i, j);
}
inline void copy_vector(CVec v, Vec w, int n) {
  for (int i = 1; i <= n; ++i) w(i) = v(i);
}

// v := M v over n entries: PROVEC's product, formed on a scratch vector it
// sets whole (orders up to K; PROVEC itself beyond).
template <int K = 6>
void map_vector(CMat M, Vec v, int n) {
  if (n > K) return PROVEC(M, v, 1, n);
  ScratchVector<K> product_s;
  const Vec product = product_s.view(n > 0 ? n : 0, "RVECT");
  PROVEC1(v, M, product, 1, n);
  copy_vector(product, v, n);
}

}  // namespace tavro
