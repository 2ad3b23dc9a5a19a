#include "numeric/products_inversion.h"

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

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

namespace {
template <int N>
constexpr std::array<double, N * N> unit() {
  std::array<double, N * N> a{};
  for (int i = 0; i < N; ++i) a[i + i * N] = 1.0;
  return a;
}
constexpr std::array<double, 36> kUnit6 = unit<6>();
constexpr std::array<double, 16> kUnit4 = unit<4>();
}  // namespace

bool identity_matrix(CMat M, int n) {
  if (n < 1) return true;
  (void)M(n, n);
  const double* m = M.data();
  const long ld = M.rows();
  // The material orders held compactly: one comparison of the storage (a
  // negative zero among the entries goes on to the entry test).
  if (ld == n && (n == 6 || n == 4) &&
      std::memcmp(m, n == 6 ? kUnit6.data() : kUnit4.data(), sizeof(double) * n * n) == 0)
    return true;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i)
      if (m[i + j * ld] != (i == j ? 1.0 : 0.0)) return false;
  return true;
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
  // Extents checked at the far corners; the elimination runs on the storage.
  (void)a(N, N), (void)b(N, N);
  const long la = a.rows(), lb = b.rows();
  double* pa = a.data();
  double* pb = b.data();
  auto A_ = [&](int i, int j) -> double& { return pa[(i - 1) + (j - 1) * la]; };
  auto B_ = [&](int i, int j) -> double& { return pb[(i - 1) + (j - 1) * lb]; };
  // A vanishing diagonal entry is nudged, not reported: only pivots that the
  // elimination itself brings to zero stop the run.
  for (int i = 1; i <= N; ++i)
    if (std::abs(A_(i, i)) < kPivotLimit) A_(i, i) = sp(1.0e-15f);
  for (int i = 1; i <= N; ++i) {
    for (int j = 1; j <= N; ++j) B_(i, j) = 0.0;
  }
  for (int i = 1; i <= N; ++i) B_(i, i) = 1.0;

  for (int i = 1; i <= N; ++i) {
    const double p = A_(i, i);
    if (std::abs(p) < kPivotLimit) {
      stop(A, kInversionError, p, kPivotLimit);
      stop_returned();
    }
    const double r = 1.0 / p;
    for (int j = 1; j <= N; ++j) {
      B_(i, j) = B_(i, j) * r;
      A_(i, j) = A_(i, j) * r;
    }
    for (int j = 1; j <= N; ++j) {
      if (j == i) continue;
      const double t = A_(j, i);
      for (int k = 1; k <= N; ++k) {
        A_(j, k) = A_(j, k) - A_(i, k) * t;
        B_(j, k) = B_(j, k) - B_(i, k) * t;
      }
    }
  }
}

namespace {

// The LU steps of SmallFactor on column-major storage f of order n: the
// order fixed at compile time for N > 0 (6 and 4, the material orders),
// else n. The factorisation returns the step whose pivot fails, or -1.
template <int N>
int lu_factor(double* f, double* rd, int nrt) {
  const int n = N > 0 ? N : nrt;
  for (int i = 0; i < n; ++i)
    if (std::abs(f[i + i * n]) < kPivotLimit) f[i + i * n] = sp(1.0e-15f);
  for (int k = 0; k < n; ++k) {
    const double p = f[k + k * n];
    if (std::abs(p) < kPivotLimit) return k;
    const double r = 1.0 / p;
    rd[k] = r;
    for (int i = k + 1; i < n; ++i) f[i + k * n] = f[i + k * n] * r;
    for (int j = k + 1; j < n; ++j) {
      const double u = f[k + j * n];
      for (int i = k + 1; i < n; ++i) f[i + j * n] = f[i + j * n] - f[i + k * n] * u;
    }
  }
  return -1;
}

template <int N>
void lu_solve(const double* f, const double* rd, int nrt, double* b, bool transposed) {
  const int n = N > 0 ? N : nrt;
  if (!transposed) {
    // L y = b, then U x = y.
    for (int i = 1; i < n; ++i) {
      double s = b[i];
      for (int j = 0; j < i; ++j) s = s - f[i + j * n] * b[j];
      b[i] = s;
    }
    for (int i = n - 1; i >= 0; --i) {
      double s = b[i];
      for (int j = i + 1; j < n; ++j) s = s - f[i + j * n] * b[j];
      b[i] = s * rd[i];
    }
    return;
  }
  // U^T z = b, then L^T x = z.
  for (int i = 0; i < n; ++i) {
    double s = b[i];
    for (int j = 0; j < i; ++j) s = s - f[j + i * n] * b[j];
    b[i] = s * rd[i];
  }
  for (int i = n - 2; i >= 0; --i) {
    double s = b[i];
    for (int j = i + 1; j < n; ++j) s = s - f[j + i * n] * b[j];
    b[i] = s;
  }
}

// lu_solve (not transposed) for several columns at once: each column sees
// the same operations in the same order, the columns run side by side.
template <int N>
void lu_solve_columns(const double* f, const double* rd, int nrt, double* b, long ldb,
                      int ncols) {
  const int n = N > 0 ? N : nrt;
  for (int i = 1; i < n; ++i)
    for (int k = 0; k < ncols; ++k) {
      double* c = b + k * ldb;
      double s = c[i];
      for (int j = 0; j < i; ++j) s = s - f[i + j * n] * c[j];
      c[i] = s;
    }
  for (int i = n - 1; i >= 0; --i)
    for (int k = 0; k < ncols; ++k) {
      double* c = b + k * ldb;
      double s = c[i];
      for (int j = i + 1; j < n; ++j) s = s - f[i + j * n] * c[j];
      c[i] = s * rd[i];
    }
}

}  // namespace

void SmallFactor::factor(Analysis& A, const double* a, long lda, int n, InversionStop stop) {
  if (n < 1 || n > kMax) fatal("SMALL FACTORISATION OF ORDER " + std::to_string(n));
  n_ = n;
  double* f = lu_.data();
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) f[i + j * n] = a[i + j * lda];
  const int bad = n == 6   ? lu_factor<6>(f, rd_.data(), n)
                  : n == 4 ? lu_factor<4>(f, rd_.data(), n)
                           : lu_factor<0>(f, rd_.data(), n);
  if (bad >= 0) {
    stop(A, kInversionError, f[bad + bad * n], kPivotLimit);
    stop_returned();
  }
}

void SmallFactor::solve(double* b, bool transposed) const {
  if (n_ == 6)
    lu_solve<6>(lu_.data(), rd_.data(), n_, b, transposed);
  else if (n_ == 4)
    lu_solve<4>(lu_.data(), rd_.data(), n_, b, transposed);
  else
    lu_solve<0>(lu_.data(), rd_.data(), n_, b, transposed);
}

void SmallFactor::solve_columns(double* b, long ldb, int ncols) const {
  if (n_ == 6)
    lu_solve_columns<6>(lu_.data(), rd_.data(), n_, b, ldb, ncols);
  else if (n_ == 4)
    lu_solve_columns<4>(lu_.data(), rd_.data(), n_, b, ldb, ncols);
  else
    lu_solve_columns<0>(lu_.data(), rd_.data(), n_, b, ldb, ncols);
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
    (void)AD(3, 3), (void)AINV(3, 3);
    double c[3];
    const double det = cofactor_determinant(AD.data(), AD.rows(), c);
    if (det == 0.0) singular(det);
    adjugate_inverse(AD.data(), AD.rows(), c, det, AINV.data(), AINV.rows());
    return;
  }
  // Other orders: eliminate on AD itself and put it back afterwards.
  const long n = N > 0 ? N : 0;
  if (n == 0) return;
  (void)AD(n, n);
  const long ld = AD.rows();
  std::array<double, 64> small;
  std::vector<double> big;
  double* old = small.data();
  if (n * n > static_cast<long>(small.size())) {
    big.resize(static_cast<std::size_t>(n * n));
    old = big.data();
  }
  double* ad = AD.data();
  for (long j = 0; j < n; ++j)
    for (long i = 0; i < n; ++i) old[i + j * n] = ad[i + j * ld];
  gauss_jordan_inverse(A, AD, AINV, N, stop);
  for (long j = 0; j < n; ++j)
    for (long i = 0; i < n; ++i) ad[i + j * ld] = old[i + j * n];
}

}  // namespace tavro
