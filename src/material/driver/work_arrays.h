// Work matrices and vectors of the constitutive steps: small fixed storage on
// the stack (order at most 6), seen through checked views of the order in use.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

#include "core/stop.h"
#include "material/elastic/anisotropy_mapping.h"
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

// to[k] := from[k], k = 0..2K-1, two words at a time (separate storage).
template <int K>
[[gnu::always_inline]] inline void copy_pairs(const double* from, double* to) {
  using Pair = double __attribute__((vector_size(16)));
#pragma GCC unroll 18
  for (int k = 0; k < 2 * K; k += 2) {
    Pair p;
    std::memcpy(&p, from + k, sizeof p);
    std::memcpy(to + k, &p, sizeof p);
  }
}

// Copies of views: B := A (n x n), w := v (n).
// Both views are checked at their far corners, then the copy runs on the
// storage.
inline void copy_matrix(CMat A, Mat B, int n) {
  if (n < 1) return;
  (void)A(n, n), (void)B(n, n);
  const long la = A.rows(), lb = B.rows();
  if (la == n && lb == n && !storage_meets(A.data(), n * n, B.data(), n * n)) {
    // The block's order 6 as one move of known length, in line.
    if (n == 6)
      copy_pairs<18>(A.data(), B.data());
    else
      std::memcpy(B.data(), A.data(), sizeof(double) * n * n);
    return;
  }
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) B.data()[i + j * lb] = A.data()[i + j * la];
}
inline void copy_vector(CVec v, Vec w, int n) {
  if (n < 1) return;
  (void)v(n), (void)w(n);
  if (n == 6 && !storage_meets(v.data(), n, w.data(), n)) return copy_pairs<3>(v.data(), w.data());
  for (int i = 0; i < n; ++i) w.data()[i] = v.data()[i];
}

// M(i, j) := rec(first + (i - 1) * order + j - 1), i, j = 1..n: a square
// block held row by row in a record. The run's two ends and M's far corner
// are checked, then the block moves on the storage.
inline void read_rows(CVec rec, long first, long order, int n, Mat M) {
  if (n < 1) return;
  (void)rec(first), (void)rec(first + (n - 1) * order + n - 1), (void)M(n, n);
  const double* const from = &rec(first);
  const long ld = M.rows();
  if (n == 6 && !storage_meets(from, (n - 1) * order + n, M.data(), ld * n))
    return transpose_pairs<6>(from, order, M.data(), ld);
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
  if (n == 6 && !storage_meets(M.data(), ld * n, to, n * n))
    return transpose_pairs<6>(M.data(), ld, to, n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) to[i * n + j] = M.data()[i + j * ld];
}

// p := M e over N entries (N even), M held by columns ld apart, p apart
// from M and e: each entry summed from 0.0 over j ascending, two entries at
// a time, one in each lane of a pair (each lane's products and sums are the
// scalar ones, so the entries keep their bits).
// Each e_j is spread over a pair once and every entry stored after all
// are summed, so that no store makes the sums read e again.
template <int N>
inline void fixed_product(const double* m, long ld, const double* e, double* p) {
  static_assert(N % 2 == 0, "entries go in pairs");
  using Pair = double __attribute__((vector_size(16)));
  Pair spread[N];
#pragma GCC unroll 6
  for (int j = 0; j < N; ++j) spread[j] = Pair{e[j], e[j]};
  Pair t[N / 2];
#pragma GCC unroll 6
  for (int i = 0; i < N; i += 2) {
    t[i / 2] = Pair{0.0, 0.0};
#pragma GCC unroll 6
    for (int j = 0; j < N; ++j) {
      Pair column;
      std::memcpy(&column, m + i + j * ld, sizeof column);
      t[i / 2] = t[i / 2] + column * spread[j];
    }
  }
#pragma GCC unroll 6
  for (int i = 0; i < N; i += 2) p[i] = t[i / 2][0], p[i + 1] = t[i / 2][1];
}

// e := I e over n entries as the product sums it: 0.0 + e_i between zeros,
// which is e_i with -0.0 turned into +0.0.
inline void identity_sums(double* e, int n) {
  for (int i = 0; i < n; ++i) e[i] = 0.0 + e[i];
}
template <int N>
inline void identity_sums(double* e) {
  static_assert(N % 2 == 0, "entries go in pairs");
  using Pair = double __attribute__((vector_size(16)));
  for (int i = 0; i < N; i += 2) {
    Pair p;
    std::memcpy(&p, e + i, sizeof p);
    p = Pair{0.0, 0.0} + p;
    std::memcpy(e + i, &p, sizeof p);
  }
}

// v := M v for each v in turn, over n entries: PROVEC's product (each entry
// summed from 0.0 over j ascending, then all stored), M and each v checked
// once (orders up to K; PROVEC itself beyond). `identity_known`: the caller
// has found M to be the identity, so it is not compared again.
template <int K = 6>
void map_vectors(CMat M, std::initializer_list<Vec> vs, int n, bool identity_known = false) {
  // The identity known: when every entry of every vector is finite, each
  // only takes 0.0 + e_i (below); otherwise the whole products are due (0 *
  // inf spreads NaN over the vector).
  if (identity_known && n >= 1 && n <= K) {
    bool finite = true;
    if (n == 6) {
      // One pass: each entry 0.0 + e_i, two at a time, with finite_entries'
      // exponent test over all the words. When some word is not finite the
      // products follow on the vectors so taken: a product's sums start at
      // +0.0, so it takes the same values from 0.0 + e as from e.
      using Bits = std::uint64_t __attribute__((vector_size(16)));
      using Pair = double __attribute__((vector_size(16)));
      constexpr std::uint64_t kExponent = 0x7ff0000000000000ULL, kUnit = 0x0010000000000000ULL;
      Bits spread = {0, 0};
      for (const Vec& v : vs) {
        (void)v(6);
        double* const e = v.data();
#pragma GCC unroll 3
        for (int i = 0; i < 6; i += 2) {
          Pair p;
          std::memcpy(&p, e + i, sizeof p);
          Bits w;
          std::memcpy(&w, &p, sizeof w);
          spread |= (w & kExponent) + kUnit;
          p = Pair{0.0, 0.0} + p;
          std::memcpy(e + i, &p, sizeof p);
        }
      }
      if (((spread[0] | spread[1]) >> 63) != 0) return map_vectors<K>(M, vs, n);
      return;
    }
    for (const Vec& v : vs) finite = finite & ((void)v(n), finite_entries(v.data(), n));
    if (!finite) return map_vectors<K>(M, vs, n);
    for (const Vec& v : vs) {
      if (n == 4)
        identity_sums<4>(v.data());
      else
        identity_sums(v.data(), n);
    }
    return;
  }
  if (n > K) {
    for (Vec v : vs) PROVEC(M, v, 1, n);
    return;
  }
  if (n < 1) return;
  (void)M(n, n);
  const double* const m = M.data();
  const long ld = M.rows();
  // The identity (an isotropic material's own space) sums each entry i as
  // 0.0 + e_i between zeros, which is e_i with -0.0 turned into +0.0, as
  // long as no entry is infinite or NaN (0 * inf spreads NaN).
  bool identity = true;
  for (int j = 0; j < n && identity; ++j)
    for (int i = 0; i < n; ++i)
      if (m[i + j * ld] != (i == j ? 1.0 : 0.0)) {
        identity = false;
        break;
      }
  std::array<double, K> product;
  for (Vec v : vs) {
    (void)v(n);
    double* const e = v.data();
    if (identity && finite_entries(e, n)) {
      identity_sums(e, n);
      continue;
    }
    // The orders of the 3D and 2D blocks with their extents known, so that
    // the sums unroll (each still summed from 0.0 over j ascending).
    if (n == 6)
      fixed_product<6>(m, ld, e, product.data());
    else if (n == 4)
      fixed_product<4>(m, ld, e, product.data());
    else
      for (int i = 0; i < n; ++i) {
        double t = 0.0;
        for (int j = 0; j < n; ++j) t = t + m[i + j * ld] * e[j];
        product[static_cast<std::size_t>(i)] = t;
      }
    std::copy_n(product.data(), n, e);
  }
}
template <int K = 6>
void map_vector(CMat M, Vec v, int n) {
  map_vectors<K>(M, {v}, n);
}

}  // namespace tavro
