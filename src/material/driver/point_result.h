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

// The fields present, their first words in the record and their vectors'
// storage; every word the moves below touch checked once first.
template <typename R, typename V>
struct ResultFields {
  int count = 0;
  int offset[4] = {};
  V* vec[4] = {};
  R* rec = nullptr;
  template <typename RV, typename VV>
  ResultFields(RV record, int N, int n, VV stress, VV strat, VV strap, VV vstrat) {
    const VV* vs[4] = {&stress, &strat, &strap, &vstrat};
    const int at[4] = {0, N, 2 * N, 3 * N + 4};
    for (int f = 0; f < 4; ++f) {
      if (vs[f]->size() <= 0) continue;
      if (n >= 1) (void)record(at[f] + 1), (void)record(at[f] + n), (void)(*vs[f])(n);
      offset[count] = at[f];
      vec[count++] = vs[f]->data();
    }
    rec = record.data();
  }
};

// n words from `from` to `to`, separate storage; the block's order 6 as
// one fixed move.
inline void move_field(const double* from, int n, double* to) {
  if (n == 6)
    std::memcpy(to, from, 6 * sizeof(double));
  else
    std::copy_n(from, n > 0 ? n : 0, to);
}

// The record and the vectors are separate storage (a record and the work
// vectors of a step): each field moves as one run.
inline void put_result(Vec rec, int N, int n, CVec stress, CVec strat, CVec strap, CVec vstrat,
                       double ind1, double ind2, CVec fatigue) {
  const ResultFields<double, const double> F(rec, N, n, stress, strat, strap, vstrat);
  for (int f = 0; f < F.count; ++f) move_field(F.vec[f], n, F.rec + F.offset[f]);
  rec(3 * N + 1) = ind1;
  rec(3 * N + 2) = ind2;
  if (fatigue.size() > 0) {
    (void)fatigue(7), (void)rec(7 * N + 11);
    std::copy_n(fatigue.data(), 7, &rec(7 * N + 5));
  }
}

inline void get_result(CVec rec, int N, int n, Vec stress, Vec strat, Vec strap, Vec vstrat,
                       double& ind1, double& ind2, Vec fatigue) {
  const ResultFields<const double, double> F(rec, N, n, stress, strat, strap, vstrat);
  for (int f = 0; f < F.count; ++f) move_field(F.rec + F.offset[f], n, F.vec[f]);
  ind1 = rec(3 * N + 1);
  ind2 = rec(3 * N + 2);
  if (fatigue.size() > 0) {
    (void)fatigue(7), (void)rec(7 * N + 11);
    std::copy_n(&rec(7 * N + 5), 7, fatigue.data());
  }
}

// Stands for a field that is not moved.
inline Vec no_field() { return Vec(nullptr, 0, "none"); }

// State `s` (column s) of a record pair held as (length x 2).
inline CVec state_column(CMat pair, int s) { return CVec(&pair(1, s), pair.rows(), pair.name()); }

}  // namespace tavro
