// Work matrices and vectors of the constitutive steps: small fixed storage on
// the stack (order at most 6), seen through checked views of the order in use.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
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
// Both views are checked at their far corners, then the copy runs on the
// storage.
inline void copy_matrix(CMat A, Mat B, int n) {
  if (n < 1) return;
  (void)A(n, n), (void)B(n, n);
  const long la = A.rows(), lb = B.rows();
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) B.data()[i + j * lb] = A.data()[i + j * la];
}
inline void copy_vector(CVec v, Vec w, int n) {
  if (n < 1) return;
  (void)v(n), (void)w(n);
  for (int i = 0; i < n; ++i) w.data()[i] = v.data()[i];
}

// M(i, j) := rec(first + (i - 1) * order + j - 1), i, j = 1..n: a square
// block held row by row in a record. The run's two ends and M's far corner
// are checked, then the block moves on the storage.
inline void read_rows(const Array1<double>& rec, long first, long order, int n, Mat M) {
  if (n < 1) return;
  (void)rec(first), (void)rec(first + (n - 1) * order + n - 1), (void)M(n, n);
  const double* const from = &rec(first);
  const long ld = M.rows();
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) M.data()[i + j * ld] = from[i * order + j];
}

// to[(i - 1) * n + j - 1] := M(i, j), i, j = 1..n: the block held row by row
// from `to` on, the caller having checked both ends of that run; M is
// checked at its far corner.
inline void write_rows(CMat M, int n, double* to) {
  if (n < 1) return;
  (void)M(n, n);
  const long ld = M.rows();
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) to[i * n + j] = M.data()[i + j * ld];
}

// v := M v for each v in turn, over n entries: PROVEC's product (each entry
// summed from 0.0 over j ascending, then all stored), M and each v checked
// once (orders up to K; PROVEC itself beyond).
template <int K = 6>
void map_vectors(CMat M, std::initializer_list<Vec> vs, int n) {
  if (n > K) {
    for (Vec v : vs) PROVEC(M, v, 1, n);
    return;
  }
  if (n < 1) return;
  (void)M(n, n);
  const double* const m = M.data();
  const long ld = M.rows();
  // The non-zero entries of each row, j ascending (the mapping matrices of
  // a material are mostly zero, an isotropic one's the identity). A zero
  // entry times a finite e_j adds a zero of either sign to a sum that starts
  // at +0.0 and so is never -0.0: the sum keeps its bits without it. With an
  // infinite or NaN entry in the vector (0 * inf spreads NaN) every term is
  // summed.
  std::array<double, K * K> value;
  std::array<int, K * K> column;
  std::array<int, K + 1> row_start;
  int nz = 0;
  for (int i = 0; i < n; ++i) {
    row_start[static_cast<std::size_t>(i)] = nz;
    for (int j = 0; j < n; ++j) {
      const double x = m[i + j * ld];
      value[static_cast<std::size_t>(nz)] = x;
      column[static_cast<std::size_t>(nz)] = j;
      nz += x != 0.0 ? 1 : 0;
    }
  }
  row_start[static_cast<std::size_t>(n)] = nz;
  std::array<double, K> product;
  for (Vec v : vs) {
    (void)v(n);
    double* const e = v.data();
    bool finite = true;
    for (int i = 0; i < n; ++i) finite = finite && std::isfinite(e[i]);
    if (finite) {
      for (int i = 0; i < n; ++i) {
        double t = 0.0;
        for (int k = row_start[static_cast<std::size_t>(i)];
             k < row_start[static_cast<std::size_t>(i) + 1]; ++k)
          t = t + value[static_cast<std::size_t>(k)] * e[column[static_cast<std::size_t>(k)]];
        product[static_cast<std::size_t>(i)] = t;
      }
    } else {
      for (int i = 0; i < n; ++i) {
        double t = 0.0;
        for (int j = 0; j < n; ++j) t = t + m[i + j * ld] * e[j];
        product[static_cast<std::size_t>(i)] = t;
      }
    }
    std::copy_n(product.data(), n, e);
  }
}
template <int K = 6>
void map_vector(CMat M, Vec v, int n) {
  map_vectors<K>(M, {v}, n);
}

}  // namespace tavro
