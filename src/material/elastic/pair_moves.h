// Moves of the material kernels' small blocks two doubles at a time, one
// in each lane of a pair: tests of whole blocks for finite entries and
// transposes. Each word keeps its bits.
#pragma once

#include <cstdint>
#include <cstring>

namespace tavro {

// Whether none of the n doubles at e is infinite or NaN, without branches:
// adding one unit of the exponent field to the exponent bits carries into
// the top bit only when they are all ones. Two words at a time.
inline bool finite_entries(const double* e, int n) {
  using Bits = std::uint64_t __attribute__((vector_size(16)));
  constexpr std::uint64_t kExponent = 0x7ff0000000000000ULL, kUnit = 0x0010000000000000ULL;
  Bits spread = {0, 0};
  int i = 0;
  for (; i + 2 <= n; i += 2) {
    Bits w;
    std::memcpy(&w, e + i, sizeof w);
    spread |= (w & kExponent) + kUnit;
  }
  std::uint64_t top = spread[0] | spread[1];
  for (; i < n; ++i) {
    std::uint64_t u;
    std::memcpy(&u, e + i, sizeof u);
    top |= (u & kExponent) + kUnit;
  }
  return (top >> 63) == 0;
}
// The same for a fixed even count, unrolled.
template <int N>
inline bool finite_entries(const double* e) {
  static_assert(N % 2 == 0, "words go in pairs");
  using Bits = std::uint64_t __attribute__((vector_size(16)));
  constexpr std::uint64_t kExponent = 0x7ff0000000000000ULL, kUnit = 0x0010000000000000ULL;
  Bits spread = {0, 0};
  for (int i = 0; i < N; i += 2) {
    Bits w;
    std::memcpy(&w, e + i, sizeof w);
    spread |= (w & kExponent) + kUnit;
  }
  return ((spread[0] | spread[1]) >> 63) == 0;
}

// to[i * lt + j] := from[i + j * lf], i, j = 0..N-1 (N even): an N x N
// block held by columns (lf apart) written by rows (lt apart), or the
// reverse, two by two blocks at a time. `plus_zero`: each entry taken as
// 0.0 + entry (a negative zero turned positive), as a product with the
// identity leaves it.
template <int N, bool plus_zero = false>
inline void transpose_pairs(const double* from, long lf, double* to, long lt) {
  static_assert(N % 2 == 0, "entries go in pairs");
  using Pair = double __attribute__((vector_size(16)));
  for (int j = 0; j < N; j += 2)
    for (int i = 0; i < N; i += 2) {
      Pair a, b;  // column j and j + 1, rows i and i + 1
      std::memcpy(&a, from + i + j * lf, sizeof a);
      std::memcpy(&b, from + i + (j + 1) * lf, sizeof b);
      Pair r0 = __builtin_shufflevector(a, b, 0, 2), r1 = __builtin_shufflevector(a, b, 1, 3);
      if constexpr (plus_zero) {
        r0 = Pair{0.0, 0.0} + r0;
        r1 = Pair{0.0, 0.0} + r1;
      }
      std::memcpy(to + i * lt + j, &r0, sizeof r0);
      std::memcpy(to + (i + 1) * lt + j, &r1, sizeof r1);
    }
}

}  // namespace tavro
