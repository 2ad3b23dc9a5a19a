// Dense matrix products and inversion of the small matrices of the element,
// material and output code.
//
// Matrices are stored by columns with subscripts from 1 (checked views,
// numeric/dense_ref.h); sizes come as separate arguments. The result array
// must be distinct from the operands. The products clear each result entry
// and then add the terms in increasing k, so K < 1 gives zeros and M or N
// below 1 leaves the result untouched.
#pragma once

#include <array>
#include <cstring>
#include <string>

#include "base/analysis.h"
#include "numeric/block_stop.h"
#include "numeric/dense_ref.h"

namespace tavro {

// A := B * transpose(C): A(i,j) = sum_k B(i,k) C(j,k); A is M x N.
void PROMAT(Mat A, CMat B, CMat C, int M, int N, int K);
// A := B * C: A(i,j) = sum_k B(i,k) C(k,j); A is M x N.
void PROMA1(Mat A, CMat B, CMat C, int M, int N, int K);
// The same product under the name of the beam result code.
inline void PROMAD_V3D(Mat A, CMat B, CMat C, int M, int N, int K) { PROMA1(A, B, C, M, N, K); }
// A := transpose(B) * C: A(i,j) = sum_{k=1..K} B(k,i) C(k,j), i <= M, j <= N.
// B is read as K x M and C as K x N (the callers pass one order three times).
void PROMATT(Mat A, CMat B, CMat C, int M, int N, int K);
inline void PROMATT_V3D(Mat A, CMat B, CMat C, int M, int N, int K) { PROMATT(A, B, C, M, N, K); }
// S := sum_i B(i) C(i), from 0.
void PRODOT(double& S, CVec B, CVec C, int N);
inline void PRODOT_V3D(double& S, CVec B, CVec C, int N) { PRODOT(S, B, C, N); }

// Whether the leading n x n block of M is exactly the identity.
bool identity_matrix(CMat M, int n);

// out := M v over n <= 6 components (M column-major, leading dimension
// ld): each entry summed from 0 in column order, as a row-by-row loop
// sums it; the columns are taken one after the other so that the entries
// are formed side by side. out must not overlap v.
inline void small_matrix_vector(const double* m, long ld, const double* v, double* out, int n) {
  if (n == 6) {
    // Two rows to a pair of lanes: each lane sums its own entry in column
    // order, the same operations as the scalar loop.
    using Pair = double __attribute__((vector_size(16)));
    Pair s0 = {0.0, 0.0}, s1 = s0, s2 = s0;
    for (int j = 0; j < 6; ++j) {
      const double* c = m + j * ld;
      Pair a0, a1, a2;
      std::memcpy(&a0, c, sizeof a0);
      std::memcpy(&a1, c + 2, sizeof a1);
      std::memcpy(&a2, c + 4, sizeof a2);
      const Pair x = {v[j], v[j]};
      s0 = s0 + a0 * x;
      s1 = s1 + a1 * x;
      s2 = s2 + a2 * x;
    }
    std::memcpy(out, &s0, sizeof s0);
    std::memcpy(out + 2, &s1, sizeof s1);
    std::memcpy(out + 4, &s2, sizeof s2);
    return;
  }
  double sum[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) sum[i] += m[i + j * ld] * v[j];
  for (int i = 0; i < n; ++i) out[i] = sum[i];
}

// How an inversion ends the run: the routine that takes the diagnostic text
// and two numbers (for a family: into ERRMSG, then the family stop routine;
// for the constitutive block: ENDSERROR). It does not return.
using InversionStop = void (*)(Analysis& A, const std::string& text, double v1, double v2);

// "  >>>> ERROR EN LA RUTINA DE INVERSION DE MATRICES", and the pivot limit
// 1.0E-30 (single precision) that goes with it as the second number.
extern const std::string kInversionError;
extern const double kPivotLimit;

// B := inverse of A (order N) by Gauss-Jordan elimination without pivot
// search. Diagonal entries below 1.0E-30 in magnitude are first replaced by
// 1.0E-15; a pivot below 1.0E-30 found during elimination stops the run
// through `stop` with the pivot and the limit. A is destroyed (it ends as the
// identity up to rounding). N below 1 does nothing.
void gauss_jordan_inverse(Analysis& A, Mat a, Mat b, int N, InversionStop stop);

// A square matrix of order 1 to 6 factorised once, A = L U (L unit lower,
// no pivot search), and solved for as many right-hand sides as the caller
// needs: where an inverse would only be multiplied by vectors or by another
// matrix. The factorisation nudges and stops as gauss_jordan_inverse does
// (diagonal entries below 1.0E-30 replaced by 1.0E-15 first, a pivot below
// 1.0E-30 stops the run through `stop` with the pivot and the limit): its
// pivots are those of that elimination.
class SmallFactor {
 public:
  static constexpr int kMax = 6;
  // Factorises the leading n x n block of the column-major a with leading
  // dimension lda (n from 1 to kMax).
  void factor(Analysis& A, const double* a, long lda, int n, InversionStop stop);
  // b := A^-1 b, or A^-T b with `transposed`; b holds order() entries.
  void solve(double* b, bool transposed = false) const;
  // B := A^-1 B for the `ncols` columns of the column-major B (leading
  // dimension ldb): each column as solve leaves it.
  void solve_columns(double* b, long ldb, int ncols) const;
  int order() const { return n_; }

 private:
  int n_ = 0;
  std::array<double, kMax * kMax> lu_;  // column-major n x n: L below the diagonal, U on and above
  std::array<double, kMax> rd_;         // reciprocals of the pivots
};

// Family stop policies: ERRMSG := text, then RUNEND_V2D / _V3D / _SH / _B3D.
[[noreturn]] void inversion_stop_V2D(Analysis& A, const std::string& text, double v1, double v2);
[[noreturn]] void inversion_stop_V3D(Analysis& A, const std::string& text, double v1, double v2);
[[noreturn]] void inversion_stop_SH(Analysis& A, const std::string& text, double v1, double v2);
[[noreturn]] void inversion_stop_B3D(Analysis& A, const std::string& text, double v1, double v2);

// The family members: one routine, each stopping through its family.
inline void INGAUS_V2D(Analysis& A, Mat a, Mat b, int N) {
  gauss_jordan_inverse(A, a, b, N, inversion_stop_V2D);
}
inline void INGAUS_V3D(Analysis& A, Mat a, Mat b, int N) {
  gauss_jordan_inverse(A, a, b, N, inversion_stop_V3D);
}
inline void INGAUS_SH(Analysis& A, Mat a, Mat b, int N) {
  gauss_jordan_inverse(A, a, b, N, inversion_stop_SH);
}
inline void INGAUS_B3D(Analysis& A, Mat a, Mat b, int N) {
  gauss_jordan_inverse(A, a, b, N, inversion_stop_B3D);
}

// The 3 x 3 matrix a (by columns, leading extent ld) expanded along its
// first row: c receives the cofactors of a11, a12, a13 and the result is
// a11 c1 + a12 c2 + a13 c3, the determinant.
inline double cofactor_determinant(const double* a, long ld, double c[3]) {
  const double a11 = a[0], a21 = a[1], a31 = a[2];
  const double a12 = a[ld], a22 = a[1 + ld], a32 = a[2 + ld];
  const double a13 = a[2 * ld], a23 = a[1 + 2 * ld], a33 = a[2 + 2 * ld];
  c[0] = a22 * a33 - a32 * a23;
  c[1] = a31 * a23 - a21 * a33;
  c[2] = a21 * a32 - a31 * a22;
  return a11 * c[0] + a12 * c[1] + a13 * c[2];
}

// inv (leading extent li) := the adjugate of a times 1 / det, with c and
// det from cofactor_determinant (det not zero).
inline void adjugate_inverse(const double* a, long ld, const double c[3], double det, double* inv,
                             long li) {
  const double a11 = a[0], a21 = a[1], a31 = a[2];
  const double a12 = a[ld], a22 = a[1 + ld], a32 = a[2 + ld];
  const double a13 = a[2 * ld], a23 = a[1 + 2 * ld], a33 = a[2 + 2 * ld];
  const double r = 1.0 / det;
  inv[0] = c[0] * r;
  inv[1] = c[1] * r;
  inv[2] = c[2] * r;
  inv[li] = (a32 * a13 - a12 * a33) * r;
  inv[1 + li] = (a11 * a33 - a31 * a13) * r;
  inv[2 + li] = (a12 * a31 - a11 * a32) * r;
  inv[2 * li] = (a12 * a23 - a22 * a13) * r;
  inv[1 + 2 * li] = (a21 * a13 - a11 * a23) * r;
  inv[2 + 2 * li] = (a11 * a22 - a21 * a12) * r;
}

// AINV := inverse of AD (order N); AD comes back unchanged. Orders 2 and 3 by
// the adjugate over the determinant; other orders by the Gauss-Jordan
// inversion on AD, restored afterwards. An exactly zero determinant stops
// through `stop` with the text above, the determinant and the pivot limit
// (an unset inverse would otherwise be used by the caller).
void small_inverse(Analysis& A, int N, Mat AD, Mat AINV, InversionStop stop);

// The shell elastic code's inverse: its orders other than 2 and 3 go through
// the constitutive block's inversion, so it stops through ENDSERROR.
inline void INVMTX_SH(Analysis& A, int N, Mat AD, Mat AINV) {
  small_inverse(A, N, AD, AINV, ENDSERROR);
}

}  // namespace tavro
