// The fields of a point-result record that the constitutive steps move, at
// their positions for records of N components: 1..N stress, N+1..2N total
// strain, 2N+1..3N plastic strain, 3N+1 and 3N+2 the two indicators,
// 3N+5..4N+4 the companion strain, 7N+5..7N+11 the seven fatigue words.
// Entries 1..n of each vector move (n <= N); an empty view is not moved.
#pragma once

#include <algorithm>
#include <cstring>

#include "numeric/dense_ref.h"

namespace tavro {

// The record's words of the four fields, in their order: stress, total
// strain, plastic strain, companion strain.
inline constexpr int kResultFields = 4;
[[gnu::always_inline]] inline void result_offsets(int N, long (&at)[kResultFields]) {
  at[0] = 0, at[1] = N, at[2] = 2L * N, at[3] = 3L * N + 4;
}

// Every word the moves touch checked before any moves: the vectors present
// at entry n and the record at the first and last words it gives or takes
// (its words run upwards from the first indicator's or the first field's).
template <typename RV, typename VV>
[[gnu::always_inline]] inline void check_result_words(RV record, int N, int n,
                                                      const VV* const (&vs)[kResultFields],
                                                      bool fatigue) {
  long at[kResultFields];
  result_offsets(N, at);
  long first = 3L * N + 1, last = 3L * N + 2;
  for (int f = 0; f < kResultFields; ++f) {
    if (vs[f]->size() <= 0 || n < 1) continue;
    (void)(*vs[f])(n);
    first = std::min(first, at[f] + 1);
    last = std::max(last, at[f] + n);
  }
  if (fatigue) last = std::max(last, 7L * N + 11);
  (void)record(first), (void)record(last);
}

// n words from `from` to `to`, separate storage; the block's order 6 as
// one fixed move.
inline void move_field(const double* from, int n, double* to) {
  if (n == 6)
    std::memcpy(to, from, 6 * sizeof(double));
  else
    std::copy_n(from, n > 0 ? n : 0, to);
}

// The moves of put_result and get_result; `Order` > 0 stands for N and n
// both equal to it (the block's order 6: the offsets then fold).
template <int Order>
[[gnu::always_inline]] inline void put_result_of(Vec rec, int N, int n, CVec stress, CVec strat,
                                                 CVec strap, CVec vstrat, double ind1, double ind2,
                                                 CVec fatigue) {
  if constexpr (Order > 0) N = n = Order;
  const CVec* const vs[kResultFields] = {&stress, &strat, &strap, &vstrat};
  check_result_words(rec, N, n, vs, fatigue.size() > 0);
  if (fatigue.size() > 0) (void)fatigue(7);
  long at[kResultFields];
  result_offsets(N, at);
  double* const r = rec.data();  // r[k - 1] is rec(k)
  for (int f = 0; f < kResultFields; ++f)
    if (vs[f]->size() > 0) move_field(vs[f]->data(), n, r + at[f]);
  r[3L * N] = ind1;
  r[3L * N + 1] = ind2;
  if (fatigue.size() > 0) std::copy_n(fatigue.data(), 7, r + 7L * N + 4);
}
template <int Order>
[[gnu::always_inline]] inline void get_result_of(CVec rec, int N, int n, Vec stress, Vec strat,
                                                 Vec strap, Vec vstrat, double& ind1, double& ind2,
                                                 Vec fatigue) {
  if constexpr (Order > 0) N = n = Order;
  const Vec* const vs[kResultFields] = {&stress, &strat, &strap, &vstrat};
  check_result_words(rec, N, n, vs, fatigue.size() > 0);
  if (fatigue.size() > 0) (void)fatigue(7);
  long at[kResultFields];
  result_offsets(N, at);
  const double* const r = rec.data();  // r[k - 1] is rec(k)
  for (int f = 0; f < kResultFields; ++f)
    if (vs[f]->size() > 0) move_field(r + at[f], n, vs[f]->data());
  ind1 = r[3L * N];
  ind2 = r[3L * N + 1];
  if (fatigue.size() > 0) std::copy_n(r + 7L * N + 4, 7, fatigue.data());
}

// The record and the vectors are separate storage (a record and the work
// vectors of a step): each field moves as one run. Inlined: the views are
// then not passed on.
[[gnu::always_inline]] inline void put_result(Vec rec, int N, int n, CVec stress, CVec strat,
                                              CVec strap, CVec vstrat, double ind1, double ind2,
                                              CVec fatigue) {
  if (N == 6 && n == 6)
    put_result_of<6>(rec, N, n, stress, strat, strap, vstrat, ind1, ind2, fatigue);
  else
    put_result_of<0>(rec, N, n, stress, strat, strap, vstrat, ind1, ind2, fatigue);
}

[[gnu::always_inline]] inline void get_result(CVec rec, int N, int n, Vec stress, Vec strat,
                                              Vec strap, Vec vstrat, double& ind1, double& ind2,
                                              Vec fatigue) {
  if (N == 6 && n == 6)
    get_result_of<6>(rec, N, n, stress, strat, strap, vstrat, ind1, ind2, fatigue);
  else
    get_result_of<0>(rec, N, n, stress, strat, strap, vstrat, ind1, ind2, fatigue);
}

// Stands for a field that is not moved.
inline Vec no_field() { return Vec(nullptr, 0, "none"); }

// State `s` (column s) of a record pair held as (length x 2).
inline CVec state_column(CMat pair, int s) { return CVec(&pair(1, s), pair.rows(), pair.name()); }

}  // namespace tavro
