#include "numeric/block_helpers.h"

#include <algorithm>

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

void PROVEC1(CVec EVECT, CMat EMATR, Vec RVECT, int MODE, int N) {
  if (N >= 1 && (MODE == 1 || MODE == 2) && !storage_meets(RVECT.data(), N, EVECT.data(), N) &&
      !storage_meets(RVECT.data(), N, EMATR.data(), EMATR.rows() * N)) {
    // Result apart from its factors: extents checked at the far corners,
    // then each entry summed in j order on the storage, as below.
    (void)EVECT(N), (void)RVECT(N), (void)EMATR(N, N);
    const long ld = EMATR.rows();
    const double* e = EVECT.data();
    const double* m = EMATR.data();
    double* r = RVECT.data();
    for (int i = 0; i < N; ++i) {
      double t = 0.0;
      if (MODE == 1)
        for (int j = 0; j < N; ++j) t = t + m[i + j * ld] * e[j];
      else
        for (int j = 0; j < N; ++j) t = t + e[i] * m[i + j * ld];
      r[i] = t;
    }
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
  const long n = N > 0 ? N : 0;
  WorkBuffer work(n);
  const Vec RVECT(work.data(), n, "RVECT");
  PROVEC1(EVECT, EMATR, RVECT, MODE, N);
  for (int i = 1; i <= N; ++i) EVECT(i) = RVECT(i);
}

}  // namespace tavro
