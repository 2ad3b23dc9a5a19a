// Sums over the nodes of an element shared by the 3D Jacobian and the 3D
// gradient: 3 x 3 matrices whose entries are products of two nodal tables
// summed in node order.
#pragma once

#include <cstring>

#include "core/wide_lanes.h"

#ifdef TAVRO_WIDE_LANES
#include <immintrin.h>
#endif

namespace tavro {

// Two doubles worked lane by lane: each lane's product and sum are the
// scalar ones (IEEE, no contraction), so the results keep their bits.
using NodePair = double __attribute__((vector_size(16)));

inline NodePair load_node_pair(const double* p) {
  NodePair v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline NodePair both_lanes(double x) { return NodePair{x, x}; }

// M(i, j) := sum over nodes k = 0..n-1 of P(i, k) Q(j, k), i, j = 0..2, each
// sum from zero with its terms in node order; the tables are column-major
// with leading extents lm, lp, lq (at least 3). The nine sums run side by
// side over the nodes, rows 0 and 1 of each column as a pair.
inline void node_product_sums(double* m, long lm, const double* p, long lp, const double* q,
                              long lq, int n) {
  NodePair t0 = both_lanes(0.0), t1 = both_lanes(0.0), t2 = both_lanes(0.0);
  double l0 = 0.0, l1 = 0.0, l2 = 0.0;
  for (int k = 0; k < n; ++k) {
    const NodePair d = load_node_pair(p + k * lp);
    const double d2 = p[2 + k * lp];
    const double* e = q + k * lq;
    t0 = t0 + d * both_lanes(e[0]);
    l0 = l0 + d2 * e[0];
    t1 = t1 + d * both_lanes(e[1]);
    l1 = l1 + d2 * e[1];
    t2 = t2 + d * both_lanes(e[2]);
    l2 = l2 + d2 * e[2];
  }
  m[0] = t0[0], m[1] = t0[1], m[2] = l0;
  m[lm] = t1[0], m[1 + lm] = t1[1], m[2 + lm] = l1;
  m[2 * lm] = t2[0], m[1 + 2 * lm] = t2[1], m[2 + 2 * lm] = l2;
}

#ifdef TAVRO_WIDE_LANES
// Rows 1-3 of a column in four lanes (the fourth neither read nor written).
using QuadMask = long long __attribute__((vector_size(32)));
inline constexpr QuadMask kThreeLanes = {-1, -1, -1, 0};

// node_product_sums over the 8 nodes of a brick with each column of M in
// four lanes where the processor has them: each lane's products and sums
// are the scalar ones, in node order, so the same bits.
[[gnu::target("avx")]] inline void brick_product_sums_wide(double* m, long lm, const double* p, long lp,
                                                           const double* q, long lq) {
  Quad t0 = {0.0, 0.0, 0.0, 0.0}, t1 = t0, t2 = t0;
  for (int k = 0; k < 8; ++k) {
    const Quad d = _mm256_maskload_pd(p + k * lp, kThreeLanes);
    const double* e = q + k * lq;
    t0 = t0 + d * _mm256_set1_pd(e[0]);
    t1 = t1 + d * _mm256_set1_pd(e[1]);
    t2 = t2 + d * _mm256_set1_pd(e[2]);
  }
  _mm256_maskstore_pd(m, kThreeLanes, t0);
  _mm256_maskstore_pd(m + lm, kThreeLanes, t1);
  _mm256_maskstore_pd(m + 2 * lm, kThreeLanes, t2);
}
#endif

}  // namespace tavro
