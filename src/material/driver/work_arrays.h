// Work matrices and vectors of the constitutive steps: small fixed storage on
// the stack (order at most 6), seen through checked views of the order in use.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/stop.h"
#include "numeric/dense_ref.h"

namespace tavro {

template <int K>
struct WorkMatrix {
  std::array<double, K * K> s{};
  Mat view(int n, std::string_view name) {
    check(n);
    return Mat(s.data(), n, n, name);
  }
  static void check(int n) {
    if (n > K) fatal("WORK MATRIX OF ORDER " + std::to_string(n) + ": AT MOST " + std::to_string(K));
  }
};

template <int K>
struct WorkVector {
  std::array<double, K> s{};
  Vec view(int n, std::string_view name) {
    if (n > K) fatal("WORK VECTOR OF LENGTH " + std::to_string(n) + ": AT MOST " + std::to_string(K));
    return Vec(s.data(), n, name);
  }
};

// Copies of views: B := A (n x n), w := v (n).
inline void copy_matrix(CMat A, Mat B, int n) {
  for (int j = 1; j <= n; ++j)
    for (int i = 1; i <= n; ++i) B(i, j) = A(i, j);
}
inline void copy_vector(CVec v, Vec w, int n) {
  for (int i = 1; i <= n; ++i) w(i) = v(i);
}

}  // namespace tavro
