#include "numeric/products_inversion.h"

#include <cmath>

#include "base/stops.h"
#include "core/degrees.h"
#include "core/stop.h"

namespace tavro {

const std::string kInversionError = "  >>>> ERROR EN LA RUTINA DE INVERSION DE MATRICES";
const double kPivotLimit = sp(1.0e-30f);

namespace {
// Whether the storage of view a meets that of view b (a product written
// over one of its factors).
template <typename T, typename U>
bool overlaps(const MatrixRef<T>& a, const MatrixRef<U>& b) {
  return storage_meets(a.data(), a.rows() * a.cols(), b.data(), b.rows() * b.cols());
}

// A := B C, or B C^T with `transposed`, entries 1..M x 1..N, each summed
// from 0.0 in k order over 1..K. A product written apart from its factors
// has its extents checked at the far corners and runs on the storage; one
// written over a factor takes the subscripted loop.
void product(Mat A, CMat B, CMat C, int M, int N, int K, bool transposed) {
  if (M >= 1 && N >= 1 && K >= 1 && !overlaps(A, B) && !overlaps(A, C)) {
    (void)A(M, N), (void)B(M, K);
    (void)(transposed ? C(N, K) : C(K, N));
    const long la = A.rows(), lb = B.rows(), lc = C.rows();
    // Strides of C's entry (k, j) of the product over j and over k.
    const long cj = transposed ? 1 : lc, ck = transposed ? lc : 1;
    for (int i = 0; i < M; ++i)
      for (int j = 0; j < N; ++j) {
        double s = 0.0;
        const double* b = B.data() + i;
        const double* c = C.data() + j * cj;
        for (int k = 0; k < K; ++k) s = s + b[k * lb] * c[k * ck];
        A.data()[i + j * la] = s;
      }
    return;
  }
  for (int i = 1; i <= M; ++i)
    for (int j = 1; j <= N; ++j) {
      A(i, j) = 0.0;
      for (int k = 1; k <= K; ++k) A(i, j) = A(i, j) + B(i, k) * (transposed ? C(j, k) : C(k, j));
    }
}
}  // namespace

void PROMAT(Mat A, CMat B, CMat C, int M, int N, int K) { product(A, B, C, M, N, K, true); }

void PROMA1(Mat A, CMat B, CMat C, int M, int N, int K) { product(A, B, C, M, N, K, false); }

void PROMATT(Mat A, CMat B, CMat C, int M, int N, int K) {
  for (int i = 1; i <= M; ++i)
    for (int j = 1; j <= N; ++j) {
      A(i, j) = 0.0;
      for (int k = 1; k <= K; ++k) A(i, j) = A(i, j) + B(k, i) * C(k, j);
    }
}

void PRODOT(double& S, CVec B, CVec C, int N) {
  S = 0.0;
  for (int i = 1; i <= N; ++i) S = S + B(i) * C(i);
}

namespace {
[[noreturn]] void stop_returned() { fatal("INVERSION STOP ROUTINE RETURNED"); }
}  // namespace

void inversion_stop_V2D(Analysis& A, const std::string& t, double v1, double v2) {
  runend(A, Family::Solid2D, t, v1, v2);
}
void inversion_stop_V3D(Analysis& A, const std::string& t, double v1, double v2) {
  runend(A, Family::Solid3D, t, v1, v2);
}
void inversion_stop_SH(Analysis& A, const std::string& t, double v1, double v2) {
  runend(A, Family::Shell, t, v1, v2);
}
void inversion_stop_B3D(Analysis& A, const std::string& t, double v1, double v2) {
  runend(A, Family::Beam3D, t, v1, v2);
}

void gauss_jordan_inverse(Analysis& A, Mat a, Mat b, int N, InversionStop stop) {
  if (N < 1) return;
  // A vanishing diagonal entry is nudged, not reported: only pivots that the
  // elimination itself brings to zero stop the run.
  for (int i = 1; i <= N; ++i)
    if (std::abs(a(i, i)) < kPivotLimit) a(i, i) = sp(1.0e-15f);
  for (int i = 1; i <= N; ++i) {
    for (int j = 1; j <= N; ++j) b(i, j) = 0.0;
  }
  for (int i = 1; i <= N; ++i) b(i, i) = 1.0;

  for (int i = 1; i <= N; ++i) {
    const double p = a(i, i);
    if (std::abs(p) < kPivotLimit) {
      stop(A, kInversionError, p, kPivotLimit);
      stop_returned();
    }
    const double r = 1.0 / p;
    for (int j = 1; j <= N; ++j) {
      b(i, j) = b(i, j) * r;
      a(i, j) = a(i, j) * r;
    }
    for (int j = 1; j <= N; ++j) {
      if (j == i) continue;
      const double t = a(j, i);
      for (int k = 1; k <= N; ++k) {
        a(j, k) = a(j, k) - a(i, k) * t;
        b(j, k) = b(j, k) - b(i, k) * t;
      }
    }
  }
}

void small_inverse(Analysis& A, int N, Mat AD, Mat AINV, InversionStop stop) {
  auto singular = [&](double det) {
    stop(A, kInversionError, det, kPivotLimit);
    stop_returned();
  };
  if (N == 2) {
    const double det = AD(1, 1) * AD(2, 2) - AD(2, 1) * AD(1, 2);
    if (det == 0.0) singular(det);
    const double r = 1.0 / det;
    AINV(1, 1) = AD(2, 2) * r;
    AINV(2, 2) = AD(1, 1) * r;
    AINV(2, 1) = -AD(2, 1) * r;
    AINV(1, 2) = -AD(1, 2) * r;
    return;
  }
  if (N == 3) {
    const double a11 = AD(1, 1), a12 = AD(1, 2), a13 = AD(1, 3);
    const double a21 = AD(2, 1), a22 = AD(2, 2), a23 = AD(2, 3);
    const double a31 = AD(3, 1), a32 = AD(3, 2), a33 = AD(3, 3);
    const double c1 = a22 * a33 - a32 * a23;
    const double c2 = a31 * a23 - a21 * a33;
    const double c3 = a21 * a32 - a31 * a22;
    const double det = a11 * c1 + a12 * c2 + a13 * c3;
    if (det == 0.0) singular(det);
    const double r = 1.0 / det;
    AINV(1, 1) = c1 * r;
    AINV(2, 1) = c2 * r;
    AINV(3, 1) = c3 * r;
    AINV(1, 2) = (a32 * a13 - a12 * a33) * r;
    AINV(2, 2) = (a11 * a33 - a31 * a13) * r;
    AINV(3, 2) = (a12 * a31 - a11 * a32) * r;
    AINV(1, 3) = (a12 * a23 - a22 * a13) * r;
    AINV(2, 3) = (a21 * a13 - a11 * a23) * r;
    AINV(3, 3) = (a11 * a22 - a21 * a12) * r;
    return;
  }
  // Other orders: eliminate on AD itself and put it back afterwards.
  const long n = N > 0 ? N : 0;
  WorkBuffer ADOLD(n * n);
  for (long j = 1; j <= n; ++j)
    for (long i = 1; i <= n; ++i) ADOLD.data()[(i - 1) + (j - 1) * n] = AD(i, j);
  gauss_jordan_inverse(A, AD, AINV, N, stop);
  for (long j = 1; j <= n; ++j)
    for (long i = 1; i <= n; ++i) AD(i, j) = ADOLD.data()[(i - 1) + (j - 1) * n];
}

}  // namespace tavro
