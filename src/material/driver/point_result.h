// The fields of a point-result record that the constitutive steps move, at
// their positions for records of N components: 1..N stress, N+1..2N total
// strain, 2N+1..3N plastic strain, 3N+1 and 3N+2 the two indicators,
// 3N+5..4N+4 the companion strain, 7N+5..7N+11 the seven fatigue words.
// Entries 1..n of each vector move (n <= N); an empty view is not moved.
#pragma once

#include "numeric/dense_ref.h"

namespace tavro {

inline void put_result(Vec rec, int N, int n, CVec stress, CVec strat, CVec strap, CVec vstrat,
                       double ind1, double ind2, CVec fatigue) {
  for (int i = 1; i <= n; ++i) {
    if (stress.size() > 0) rec(i) = stress(i);
    if (strat.size() > 0) rec(N + i) = strat(i);
    if (strap.size() > 0) rec(2 * N + i) = strap(i);
    if (vstrat.size() > 0) rec(3 * N + 4 + i) = vstrat(i);
  }
  rec(3 * N + 1) = ind1;
  rec(3 * N + 2) = ind2;
  if (fatigue.size() > 0)
    for (int k = 1; k <= 7; ++k) rec(7 * N + 4 + k) = fatigue(k);
}

inline void get_result(CVec rec, int N, int n, Vec stress, Vec strat, Vec strap, Vec vstrat,
                       double& ind1, double& ind2, Vec fatigue) {
  for (int i = 1; i <= n; ++i) {
    if (stress.size() > 0) stress(i) = rec(i);
    if (strat.size() > 0) strat(i) = rec(N + i);
    if (strap.size() > 0) strap(i) = rec(2 * N + i);
    if (vstrat.size() > 0) vstrat(i) = rec(3 * N + 4 + i);
  }
  ind1 = rec(3 * N + 1);
  ind2 = rec(3 * N + 2);
  if (fatigue.size() > 0)
    for (int k = 1; k <= 7; ++k) fatigue(k) = rec(7 * N + 4 + k);
}

// Stands for a field that is not moved.
inline Vec no_field() { return Vec(nullptr, 0, "none"); }

// State `s` (column s) of a record pair held as (length x 2).
inline CVec state_column(CMat pair, int s) { return CVec(&pair(1, s), pair.rows(), pair.name()); }

}  // namespace tavro
