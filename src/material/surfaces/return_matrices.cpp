#include "material/surfaces/return_matrices.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "core/stop.h"

namespace tavro {

namespace {

// Normal components of the stress vector (11, 22, 33): 1, 2 and 4.
bool normal(int i) { return i == 1 || i == 2 || i == 4; }

}  // namespace

bool second_derivatives(const SurfaceSet& S, double F, CVec VECTG, Mat DERVECTF) {
  if (F == 0.0) return false;
  const int m = S.is2d() ? 4 : (S.ntype == 6 ? 6 : 4);
  const double c = 1.0 / F, d = 1.0 / (2.0 * F);
  (void)DERVECTF(m, m), (void)VECTG(m);
  double* h = DERVECTF.data();
  const double* g = VECTG.data();
  const long lh = DERVECTF.rows();
  for (int i = 1; i <= m; ++i)
    for (int j = i; j <= m; ++j) {
      double p = 0.0;
      if (normal(i) && normal(j))
        p = i == j ? c : -d;
      else if (i == j)
        p = 3.0 * c;
      const double v = p - g[i - 1] / F * g[j - 1];
      h[(i - 1) + (j - 1) * lh] = v;
      h[(j - 1) + (i - 1) * lh] = v;
    }
  return true;
}

void numerical_second_derivatives(Analysis& A, const SurfaceSet& S, const YieldCall& base,
                                  CVec SGTOT, CVec VECTG, Mat DERVECTF) {
  const int n = S.nvec, dim = S.is2d() ? 4 : n;
  const int perturbed = S.is2d() ? 4 : n, rows = S.is2d() ? S.nsum : n;
  std::array<double, 6> aux{}, vf{}, vg{}, dv{};
  std::array<double, 36> dvaux{};
  const Mat DERVAUX(dvaux.data(), dim, dim, "DERVAUX");
  for (int j = 1; j <= dim; ++j)
    for (int i = 1; i <= dim; ++i) DERVECTF(i, j) = 0.0;
  YieldCall y = base;
  y.SIGMA = CVec(aux.data(), n, "SGTOTAUX");
  y.VECTF = Vec(vf.data(), n, "VECTFAUX");
  y.VECTG = Vec(vg.data(), n, "VECTGAUX");
  y.DVECT = Vec(dv.data(), n, "DVECTAUX");
  y.KFLUX = 2;
  for (int e = 1; e <= perturbed; ++e) {
    for (int i = 1; i <= n; ++i) aux[i - 1] = SGTOT(i);
    const double h = std::max(std::fabs(aux[e - 1]), 0.01) * 0.0002;
    aux[e - 1] = aux[e - 1] + h;
    const double s = aux[e - 1] - SGTOT(e);
    yield_package_reduced(A, S, y);
    for (int j = 1; j <= rows; ++j) DERVAUX(j, e) = (vg[j - 1] - VECTG(j)) / s;
  }
  for (int k = 1; k <= rows; ++k)
    for (int j = 1; j <= rows; ++j) DERVECTF(j, k) = (DERVAUX(j, k) + DERVAUX(k, j)) * 0.5;
}

namespace {

// cq(j, i) := dlambda sum_k d(j, k) h(k, i) over m, each sum from 0 in k
// order; the order fixed at compile time for M > 0.
template <int M>
void bracket_product(const double* d, const double* h, double dlambda, double* cq, int mrt,
                     long ld, long lh, int dim) {
  const int m = M > 0 ? M : mrt;
  for (int i = 0; i < m; ++i)
    for (int j = 0; j < m; ++j) {
      double s = 0.0;
      for (int k = 0; k < m; ++k) s += d[j + k * (M > 0 ? M : ld)] * h[k + i * (M > 0 ? M : lh)];
      cq[j + i * (M > 0 ? M : dim)] = dlambda * s;
    }
}

// CQ := I + dlambda DMATX DERVECTF as a dim x dim column-major array: the
// product over N (block) or NSTRE (2D), each entry summed from 0 in k
// order, the unit diagonal over all dim entries, zeros elsewhere.
int bracket(const SurfaceSet& S, CMat DERVECTF, CMat DMATX, double dlambda,
            std::array<double, 36>& cq) {
  const int dim = S.is2d() ? 4 : S.nvec, m = S.is2d() ? S.nsum : S.nvec;
  if (dim < 1 || dim > 6) fatal("RETURN MATRIX OF ORDER " + std::to_string(dim));
  std::fill_n(cq.data(), dim * dim, 0.0);
  if (m >= 1) {
    (void)DMATX(m, m), (void)DERVECTF(m, m);
    const long ld = DMATX.rows(), lh = DERVECTF.rows();
    if (m == dim && ld == m && lh == m && m == 6)
      bracket_product<6>(DMATX.data(), DERVECTF.data(), dlambda, cq.data(), 6, 6, 6, 6);
    else if (m == dim && ld == m && lh == m && m == 4)
      bracket_product<4>(DMATX.data(), DERVECTF.data(), dlambda, cq.data(), 4, 4, 4, 4);
    else
      bracket_product<0>(DMATX.data(), DERVECTF.data(), dlambda, cq.data(), m, ld, lh, dim);
  }
  for (int l = 0; l < dim; ++l) cq[l + l * dim] = cq[l + l * dim] + 1.0;
  return dim;
}

}  // namespace

void return_matrix(Analysis& A, const SurfaceSet& S, CMat DERVECTF, CMat DMATX, double dlambda,
                   Mat QINV) {
  std::array<double, 36> cq;
  const int dim = bracket(S, DERVECTF, DMATX, dlambda, cq);
  const Mat CQ(cq.data(), dim, dim, "CQ");
  for (int j = 1; j <= dim; ++j)
    for (int i = 1; i <= dim; ++i) QINV(i, j) = 0.0;
  if (S.is2d())
    INGAUS_V2D(A, CQ, QINV, 4);
  else
    small_inverse(A, dim, CQ, QINV, S.stop);
}

void factor_return_matrix(Analysis& A, const SurfaceSet& S, CMat DERVECTF, CMat DMATX,
                          double dlambda, SmallFactor& Q) {
  std::array<double, 36> cq;
  const int dim = bracket(S, DERVECTF, DMATX, dlambda, cq);
  Q.factor(A, cq.data(), dim, dim, S.stop);
}

bool factor_analytic_return_matrix(Analysis& A, const SurfaceSet& S, double F, CVec VECTG,
                                   CMat DMATX, double dlambda, SmallFactor& Q) {
  if (F == 0.0) return false;
  const int dim = S.is2d() ? 4 : S.nvec, m = S.is2d() ? S.nsum : S.nvec;
  if (dim < 1 || dim > 6) fatal("RETURN MATRIX OF ORDER " + std::to_string(dim));
  // H's rows and columns that hold values, and those of them in the sums.
  const int mh = S.is2d() ? 4 : (S.ntype == 6 ? 6 : 4), lim = std::min(m, mh);
  if (mh > dim) {
    // A set with fewer components than the block of H has no such H: the
    // fault second_derivatives meets at its first entry beyond the view.
    const CMat H(nullptr, dim, dim, "DERVECTF");
    (void)H(1, mh);
  }
  std::array<double, 36> cq{};
  if (lim >= 1) {
    (void)DMATX(m, m), (void)VECTG(lim);
    const double* d = DMATX.data();
    const double* g = VECTG.data();
    const long ld = DMATX.rows();
    const double c = 1.0 / F, h = 1.0 / (2.0 * F);
    // (D g)(j) over the summed components.
    std::array<double, 6> dg{};
    for (int j = 0; j < m; ++j) {
      double s = 0.0;
      for (int k = 0; k < lim; ++k) s += d[j + k * ld] * g[k];
      dg[j] = s;
    }
    // The normal components among the summed ones, in order.
    std::array<int, 3> nk{};
    int nn = 0;
    for (int k : {0, 1, 3})
      if (k < lim) nk[nn++] = k;
    for (int i = 0; i < lim; ++i) {
      // Column i of dlambda (D P - (D g) g^T / F). (D P)(j, i): P has 1/F on
      // the normal diagonal, -1/(2F) between two normal components and 3/F
      // on the shear diagonal; the other normal columns of D are summed from
      // 0 in k order.
      const double gi = g[i];
      const double* di = d + i * ld;
      double* out = cq.data() + i * dim;
      const bool is_normal = i == 0 || i == 1 || i == 3;
      const double* o[2] = {nullptr, nullptr};
      int no = 0;
      if (is_normal)
        for (int t = 0; t < nn; ++t)
          if (nk[t] != i) o[no++] = d + nk[t] * ld;
      if (!is_normal) {
        for (int j = 0; j < m; ++j) out[j] = dlambda * (3.0 * c * di[j] - dg[j] * gi / F);
      } else if (no == 2) {
        const double *a = o[0], *b = o[1];
        for (int j = 0; j < m; ++j)
          out[j] = dlambda * ((c * di[j] - h * ((0.0 + a[j]) + b[j])) - dg[j] * gi / F);
      } else {
        for (int j = 0; j < m; ++j) {
          double others = 0.0;
          for (int t = 0; t < no; ++t) others += o[t][j];
          out[j] = dlambda * ((c * di[j] - h * others) - dg[j] * gi / F);
        }
      }
    }
  }
  for (int l = 0; l < dim; ++l) cq[l + l * dim] = cq[l + l * dim] + 1.0;
  Q.factor(A, cq.data(), dim, dim, S.stop);
  return true;
}

}  // namespace tavro
