#include "kinematics/shell_triangle.h"

#include <cmath>

namespace tavro {

void SFR2D_SH(Analysis& A, double ETA, double XI) {
  ElementWork& E = A.E;
  E.SHAPEN.fill(0.0);
  E.DERIV.fill(0.0);
  const double L1 = 1.0 - XI - ETA;
  E.SHAPEN(1) = L1;
  E.SHAPEN(2) = XI;
  E.SHAPEN(3) = ETA;
  // Mid-side functions of the sides 2-3, 3-1, 1-2 at the point itself, so
  // that the rotation fields are quadratic and the curvatures linear.
  E.SHAPEN(4) = 4.0 * XI * ETA;
  E.SHAPEN(5) = 4.0 * ETA * L1;
  E.SHAPEN(6) = 4.0 * XI * L1;
  const double dxi[6] = {-1.0, 1.0, 0.0, 4.0 * ETA, -4.0 * ETA, 4.0 * (L1 - XI)};
  const double deta[6] = {-1.0, 0.0, 1.0, 4.0 * XI, 4.0 * (L1 - ETA), -4.0 * XI};
  for (int k = 1; k <= 6; ++k) {
    E.DERIV(1, k) = dxi[k - 1];
    E.DERIV(2, k) = deta[k - 1];
  }
}

void BMATDKT(Analysis& A, Mat BMATX) {
  const Array2<double>& X = A.E.ELCODLO;
  const Array2<double>& CARTD = A.E.CARTD;
  for (int j = 1; j <= 18; ++j)
    for (int i = 1; i <= 6; ++i) BMATX(i, j) = 0.0;

  // Columns of node i: u_x, u_y, w, theta_x, theta_y.
  auto col = [](int node, int dof) { return 6 * (node - 1) + dof; };
  for (int i = 1; i <= 3; ++i) {
    BMATX(1, col(i, 1)) = CARTD(1, i);
    BMATX(2, col(i, 2)) = CARTD(2, i);
    BMATX(3, col(i, 1)) = CARTD(2, i);
    BMATX(3, col(i, 2)) = CARTD(1, i);
    // beta_x = -theta_y, beta_y = theta_x at the nodes.
    BMATX(4, col(i, 5)) = -CARTD(1, i);
    BMATX(5, col(i, 4)) = CARTD(2, i);
    BMATX(6, col(i, 5)) = -CARTD(2, i);
    BMATX(6, col(i, 4)) = CARTD(1, i);
  }

  // Side corrections: beta += (C, S) P_k Delta_k with
  // Delta_k = A_k (w_b - w_a) - 0.75 [C (beta_x,a + beta_x,b) + S (beta_y,a + beta_y,b)].
  const int first[3] = {2, 1, 1}, second[3] = {3, 3, 2};
  for (int k = 4; k <= 6; ++k) {
    const int a = first[k - 4], b = second[k - 4];
    const double dx = X(1, b) - X(1, a), dy = X(2, b) - X(2, a);
    const double L = std::sqrt(dx * dx + dy * dy);
    const double C = dx / L, S = dy / L, Ak = 3.0 / (2.0 * L);
    const double g[3] = {C * CARTD(1, k), S * CARTD(2, k), C * CARTD(2, k) + S * CARTD(1, k)};
    for (int r = 4; r <= 6; ++r) {
      const double gr = g[r - 4];
      for (int m : {a, b}) {
        const double q = m == a ? -1.0 : 1.0;
        BMATX(r, col(m, 3)) += q * Ak * gr;
        BMATX(r, col(m, 5)) += 0.75 * C * gr;   // beta_x,m = -theta_y,m
        BMATX(r, col(m, 4)) += -0.75 * S * gr;  // beta_y,m = theta_x,m
      }
    }
  }
}

void GRADEF_SH(Analysis& A, Mat FGRAD, const Array3<double>& ELDIS, int ISTATE) {
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i) FGRAD(i, j) = 0.0;
  for (int i = 1; i <= 2; ++i)
    for (int j = 1; j <= 2; ++j)
      for (int n = 1; n <= A.C.NNODE; ++n) FGRAD(i, j) += ELDIS(i, n, ISTATE) * A.E.CARTD(j, n);
  FGRAD(3, 3) = A.C.LARGE != 0 ? 1.0 : 0.0;
  A.C.DETF = 1.0;
}

}  // namespace tavro
