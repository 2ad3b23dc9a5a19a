#include "numeric/block_helpers.h"

#include <algorithm>
#include <cstring>

namespace tavro {

void COMPON(Vec VECT, Mat DMAT, int NVECT, int IFULL, int MODE, int N) {
  if ((MODE != 1 && MODE != 2) || N < 1) return;
  // VECT as the routine sees it: NVECT entries.
  const Vec v(VECT.data(), std::min<long>(NVECT, VECT.size()), VECT.name());
  const long count = IFULL == 0 ? static_cast<long>(N) * (N + 1) / 2 : static_cast<long>(N) * N;
  if (count <= v.size()) {
    // Every place lies in VECT: DMAT checked at its far corner, then the
    // entries move on the storage in the same order.
    (void)DMAT(N, N);
    double* const d = DMAT.data();
    double* const w = v.data();
    const long ld = DMAT.rows();
    long at = 0;
    for (int i = 0; i < N; ++i)
      for (int k = IFULL == 0 ? i : 0; k < N; ++k, ++at) {
        if (MODE == 2) {
          w[at] = d[i + k * ld];
        } else {
          d[i + k * ld] = w[at];
          if (IFULL == 0) d[k + i * ld] = w[at];
        }
      }
    return;
  }
  int pos = 0;
  for (int i = 1; i <= N; ++i)
    for (int k = IFULL == 0 ? i : 1; k <= N; ++k) {
      ++pos;
      if (MODE == 2) {
        v(pos) = DMAT(i, k);
      } else {
        DMAT(i, k) = v(pos);
        if (IFULL == 0) DMAT(k, i) = v(pos);
      }
    }
}

namespace {
// r := M e (mode 1) or r(i) := e(i) sum_j M(i, j) (mode 2), each entry
// summed from 0 in j order, r apart from e.
void map_product_n(const double* m, long ld, const double* e, double* r, int mode, int n) {
  for (int i = 0; i < n; ++i) {
    double t = 0.0;
    if (mode == 1)
      for (int j = 0; j < n; ++j) t = t + m[i + j * ld] * e[j];
    else
      for (int j = 0; j < n; ++j) t = t + e[i] * m[i + j * ld];
    r[i] = t;
  }
}
// Order 6: rows two at a time, one in each lane of a pair; each lane's
// products and sums are the scalar ones, in the same order (IEEE, no
// contraction), so the entries keep their bits.
template <int Mode>
void map_product_6(const double* m, long ld, const double* e, double* r) {
  using Pair = double __attribute__((vector_size(16)));
#pragma GCC unroll 3
  for (int i = 0; i < 6; i += 2) {
    Pair t = {0.0, 0.0};
    const Pair own = {e[i], e[i + 1]};
#pragma GCC unroll 6
    for (int j = 0; j < 6; ++j) {
      Pair col;
      std::memcpy(&col, m + i + j * ld, sizeof col);
      t = t + col * (Mode == 1 ? Pair{e[j], e[j]} : own);
    }
    std::memcpy(r + i, &t, sizeof t);
  }
}
void map_product(const double* m, long ld, const double* e, double* r, int mode, int n) {
  if (n == 6 && mode == 1)
    map_product_6<1>(m, ld, e, r);
  else if (n == 6)
    map_product_6<2>(m, ld, e, r);
  else
    map_product_n(m, ld, e, r, mode, n);
}
}  // namespace

void PROVEC1(CVec EVECT, CMat EMATR, Vec RVECT, int MODE, int N) {
  if (N >= 1 && (MODE == 1 || MODE == 2) && !storage_meets(RVECT.data(), N, EVECT.data(), N) &&
      !storage_meets(RVECT.data(), N, EMATR.data(), EMATR.rows() * N)) {
    // Result apart from its factors: extents checked at the far corners,
    // then each entry summed in j order on the storage, as below.
    (void)EVECT(N), (void)RVECT(N), (void)EMATR(N, N);
    map_product(EMATR.data(), EMATR.rows(), EVECT.data(), RVECT.data(), MODE, N);
    return;
  }
  for (int i = 1; i <= N; ++i) {
    RVECT(i) = 0.0;
    for (int j = 1; j <= N; ++j) {
      if (MODE == 1) RVECT(i) = RVECT(i) + EMATR(i, j) * EVECT(j);
      if (MODE == 2) RVECT(i) = RVECT(i) + EVECT(i) * EMATR(i, j);
    }
  }
}


void PROVEC(CMat EMATR, Vec EVECT, int MODE, int N) {
  if (N >= 1 && N <= 6 && (MODE == 1 || MODE == 2) &&
      !storage_meets(EVECT.data(), N, EMATR.data(), EMATR.rows() * N)) {
    // The orders of the material code: the products of PROVEC1 on the
    // storage, into a vector on the stack.
    (void)EVECT(N), (void)EMATR(N, N);
    double r[6];
    map_product(EMATR.data(), EMATR.rows(), EVECT.data(), r, MODE, N);
    std::copy_n(r, N, EVECT.data());
    return;
  }
  const long n = N > 0 ? N : 0;
  WorkBuffer work(n);
  const Vec RVECT(work.data(), n, "RVECT");
  PROVEC1(EVECT, EMATR, RVECT, MODE, N);
  for (int i = 1; i <= N; ++i) EVECT(i) = RVECT(i);
}

}  // namespace tavro
