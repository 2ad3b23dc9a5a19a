/*
 * Forms the matrix-vector products of the plastic flow step and the reciprocal of its denominator.
 * PLFLOW and PLFLOW_V2D fetch the surface set and the scaling value from their own storage, then
 * share flow_products. The remaining routines are standalone helpers that multiply a vector by a
 * matrix or rescale a flow vector.
 */
#include "material/surfaces/flow_products.h"

#include <cmath>

namespace tavro {

void flow_products(const SurfaceSet& S, CMat DMATX, CVec VECTF, CVec VECTG, double AHARD,
                   double S11, double& ABETA, Vec DVECT) {
  const int n = S.nsum;
  if (n >= 1) {
    (void)DMATX(n, n), (void)VECTF(n), (void)VECTG(n), (void)DVECT(n);
    // The raw data is column-major, so the column stride is the matrix's own row count, which may
    // differ from n.
    const long ld = DMATX.rows();
    if (n <= 6)
      small_matrix_vector(DMATX.data(), ld, VECTF.data(), DVECT.data(), n);
    else
      for (int i = 0; i < n; ++i) {
        double sum = 0.0;
        for (int j = 0; j < n; ++j) sum += DMATX.data()[i + j * ld] * VECTF.data()[j];
        DVECT.data()[i] = sum;
      }
  }
  // The fourth component is cleared before the dot product below, so it adds nothing to the
  // denominator.
  if (S.ntype == 3) DVECT(4) = 0.0;
  // The denominator is AHARD/S11 plus VECTG . DVECT: 2 + 8 gives ABETA = 0.1, and a zero sum gives
  // 0. S11 must not be zero.
  double x = AHARD / S11;
  const double* g = VECTG.data();
  const double* dv = DVECT.data();
  for (int i = 0; i < n; ++i) x = x + g[i] * dv[i];
  ABETA = x != 0.0 ? 1.0 / x : 0.0;
}

void PLFLOW(Analysis& A, CMat DMATX, CVec VECTF, CVec VECTG, double& ABETA, Vec DVECT) {
  const SurfaceSet S = block_set(A);
  flow_products(S, DMATX, VECTF, VECTG, A.GB.INTVAR(5), A.GB.INTVAR(11), ABETA, DVECT);
}

void PLFLOW_V2D(Analysis& A, CVec VECTF, double& ABETA, CMat DMATX, double AHARD, CVec VECTG,
                Vec DVECT) {
  const SurfaceSet S = set_2d(A);
  flow_products(S, DMATX, VECTF, VECTG, AHARD, A.DB.VB2_V2D(11), ABETA, DVECT);
}

void PLPDXV_V2D(CVec VECTO, CMat DMATX, Vec DXVEC, int N) {
  for (int i = 1; i <= N; ++i) {
    // DXVEC is cleared and summed in place while VECTO is still being read, so the two must not
    // share storage.
    DXVEC(i) = 0.0;
    for (int j = 1; j <= N; ++j) DXVEC(i) = DXVEC(i) + DMATX(i, j) * VECTO(j);
  }
}

void PLPDXV_1_V2D(const Control& C, CVec v, CMat M, Vec out) {
  if (C.NTYPE == 4 || C.NTYPE == 5) {
    PLPDXV_V2D(v, M, out, 4);
    return;
  }
  for (int i = 1; i <= 3; ++i) {
    double sum = 0.0;
    // This branch multiplies by the transpose of M, unlike the four-component one; the results
    // agree only for a symmetric M.
    for (int j = 1; j <= 3; ++j) sum += M(j, i) * v(j);
    out(i) = sum;
  }
  out(4) = 0.0;
}

void NORVEC(Vec VECTG, double& P, int n) {
  double s = 0.0;
  for (int i = 1; i <= n; ++i) s += VECTG(i) * VECTG(i);
  // P arrives as a squared length and leaves as its root, even for a zero vector, so a repeated
  // call would take the root again. P = 4 with the vector (3, 4) gives P = 2 and (1.2, 1.6).
  P = std::sqrt(P);
  if (s == 0.0) return;  // no direction to scale
  const double len = std::sqrt(s);
  for (int i = 1; i <= n; ++i) VECTG(i) = P * VECTG(i) / len;
}

}  // namespace tavro
