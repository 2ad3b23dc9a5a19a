#include "kinematics/jacobians.h"

#include <cmath>

#include "base/stops.h"
#include "core/degrees.h"
#include "core/fixed.h"

namespace tavro {

namespace {

// Listing message of a zero or negative measure (unit 2).
void write_measure_fault(Analysis& A, const char* routine, const char* label) {
  A.U.write(2, "");
  A.U.write(2, "");
  A.U.write(2, std::string(" PROGRAMA DETENIDO EN LA SUBROUTINA ") + routine);
  A.U.write(2, fx::X(11) + " AREA CERO O NEGATIVA ");
  A.U.write(2, fx::X(10) + label + fx::I(5, A.C.IELEM));
}

[[noreturn]] void area_stop(Analysis& A) {
  write_measure_fault(A, "JACOB2D", " ELEMENTO NUMER ");
  plain_stop(A);
}

// Plane Jacobian shared by the 2D family and the shell triangle: the point
// sums over `n_point` nodes, XJACM over NNODE, CARTD columns 1..n_cartd.
void plane_jacobian(Analysis& A, Array2<double>& XJACM, double& DJACM, Array2<double>& GPCOD,
                    const Array2<double>& X, const Array1<double>& SHAPEN,
                    const Array2<double>& DERIV, Array2<double>& CARTD, int n_point,
                    int n_cartd) {
  const Control& C = A.C;
  for (int g = 1; g <= 36; ++g) GPCOD(1, g) = 0.0, GPCOD(2, g) = 0.0;
  for (int j = 1; j <= 2; ++j)
    for (int k = 1; k <= n_point; ++k) GPCOD(j, C.IGAUS) += SHAPEN(k) * X(j, k);
  for (int i = 1; i <= 2; ++i)
    for (int j = 1; j <= 2; ++j) {
      XJACM(i, j) = 0.0;
      for (int k = 1; k <= C.NNODE; ++k) XJACM(i, j) += DERIV(i, k) * X(j, k);
    }
  DJACM = XJACM(1, 1) * XJACM(2, 2) - XJACM(1, 2) * XJACM(2, 1);
  if (DJACM <= 0.0) area_stop(A);
  double XJACI[2][2];
  XJACI[0][0] = XJACM(2, 2) / DJACM;
  XJACI[1][1] = XJACM(1, 1) / DJACM;
  XJACI[0][1] = -XJACM(1, 2) / DJACM;
  XJACI[1][0] = -XJACM(2, 1) / DJACM;
  CARTD.fill(0.0);
  for (int i = 1; i <= 2; ++i)
    for (int k = 1; k <= n_cartd; ++k)
      CARTD(i, k) = XJACI[i - 1][0] * DERIV(1, k) + XJACI[i - 1][1] * DERIV(2, k);
}

// Coordinates per node of a line in each family: 3 in the 3D solid and beam
// families, 2 in the plane families.
int line_dims(Family f) {
  switch (f) {
    case Family::Solid3D:
    case Family::Beam3D:
      return 3;
    default:
      return 2;
  }
}

// Gauss-Jordan inversion without pivot search: b := inverse of a, a reduced
// in place. Tiny diagonal entries are lifted first; a vanishing pivot stops
// the run through the 3D family's stop routine.
void gauss_jordan(Analysis& A, Array2<double>& a, Array2<double>& b, int n) {
  const double tiny = sp(1.0e-30f);
  const double lift = sp(1.0e-15f);
  for (int i = 1; i <= n; ++i) {
    if (std::fabs(a(i, i)) < tiny) a(i, i) = lift;
    for (int j = 1; j <= n; ++j) b(i, j) = (i == j) ? 1.0 : 0.0;
  }
  for (int k = 1; k <= n; ++k) {
    const double pivot = a(k, k);
    if (std::fabs(pivot) < tiny) inversion_stop(A, Family::Solid3D, pivot);
    for (int j = 1; j <= n; ++j) {
      a(k, j) /= pivot;
      b(k, j) /= pivot;
    }
    for (int i = 1; i <= n; ++i) {
      if (i == k) continue;
      const double f = a(i, k);
      if (f == 0.0) continue;
      for (int j = 1; j <= n; ++j) {
        a(i, j) -= f * a(k, j);
        b(i, j) -= f * b(k, j);
      }
    }
  }
}

}  // namespace

void inversion_stop(Analysis& A, Family f, double value) {
  A.C.ERRMSG = pad("  >>>> ERROR EN LA RUTINA DE INVERSION DE MATRICES", 64);
  RUNEND_FAMILY(A, f, value, sp(1.0e-30f));
}

void JACOB2D(Analysis& A, Array2<double>& XJACM, double& DJACM, Array2<double>& GPCOD,
             const Array2<double>& ELCOD, const Array1<double>& SHAPEN,
             const Array2<double>& DERIV, Array2<double>& CARTD) {
  plane_jacobian(A, XJACM, DJACM, GPCOD, ELCOD, SHAPEN, DERIV, CARTD, A.C.NNODE, A.C.NNODE);
}

void JACOB2D_SH(Analysis& A, Array2<double>& XJACM, double& DJACM, Array2<double>& GPCOD,
                const Array2<double>& ELCODLO, const Array1<double>& SHAPEN,
                const Array2<double>& DERIV, Array2<double>& CARTD) {
  plane_jacobian(A, XJACM, DJACM, GPCOD, ELCODLO, SHAPEN, DERIV, CARTD, 3, 6);
}

void JACOB2D_V3D(Analysis& A, Array2<double>& XJACM, double& DJACM, Array2<double>& GPCOD,
                 const Array2<double>& ELCOD, const Array1<double>& SHAPEN,
                 const Array2<double>& DERIV, Array2<double>& CARTD) {
  const Control& C = A.C;
  double t[2][3] = {};  // tangents dx/dxi, dx/deta
  for (int j = 1; j <= 3; ++j) {
    GPCOD(j, C.IGAUS) = 0.0;
    for (int k = 1; k <= C.NNODE; ++k) {
      GPCOD(j, C.IGAUS) += SHAPEN(k) * ELCOD(j, k);
      t[0][j - 1] += DERIV(1, k) * ELCOD(j, k);
      t[1][j - 1] += DERIV(2, k) * ELCOD(j, k);
    }
  }
  const double m[3] = {t[0][1] * t[1][2] - t[0][2] * t[1][1], t[0][2] * t[1][0] - t[0][0] * t[1][2],
                       t[0][0] * t[1][1] - t[0][1] * t[1][0]};
  DJACM = std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]);
  if (DJACM <= 0.0) area_stop(A);
  const double n[3] = {m[0] / DJACM, m[1] / DJACM, m[2] / DJACM};
  // e1: a global axis projected on the tangent plane; e2 = n x e1.
  double e1[3] = {1.0, 0.0, 0.0};
  if (std::fabs(n[0]) > 0.9) e1[0] = 0.0, e1[1] = 1.0;
  const double dn = e1[0] * n[0] + e1[1] * n[1] + e1[2] * n[2];
  for (int j = 0; j < 3; ++j) e1[j] -= dn * n[j];
  const double l1 = std::sqrt(e1[0] * e1[0] + e1[1] * e1[1] + e1[2] * e1[2]);
  for (double& v : e1) v /= l1;
  const double e2[3] = {n[1] * e1[2] - n[2] * e1[1], n[2] * e1[0] - n[0] * e1[2],
                        n[0] * e1[1] - n[1] * e1[0]};
  for (int i = 1; i <= 2; ++i) {
    const double* ti = t[i - 1];
    XJACM(i, 1) = ti[0] * e1[0] + ti[1] * e1[1] + ti[2] * e1[2];
    XJACM(i, 2) = ti[0] * e2[0] + ti[1] * e2[1] + ti[2] * e2[2];
  }
  const double det = XJACM(1, 1) * XJACM(2, 2) - XJACM(1, 2) * XJACM(2, 1);
  const double XJACI[2][2] = {{XJACM(2, 2) / det, -XJACM(1, 2) / det},
                              {-XJACM(2, 1) / det, XJACM(1, 1) / det}};
  CARTD.fill(0.0);
  for (int i = 1; i <= 2; ++i)
    for (int k = 1; k <= C.NNODE; ++k)
      CARTD(i, k) = XJACI[i - 1][0] * DERIV(1, k) + XJACI[i - 1][1] * DERIV(2, k);
}

void JACOB1D(Analysis& A, Family f, double& DJACM, Array2<double>& GPCOD, Array1<double>& TRANF,
             const Array2<double>& ELCOD, const Array1<double>& SHAPEN,
             const Array2<double>& DERIV, Array2<double>& CARTD) {
  const Control& C = A.C;
  const int nd = line_dims(f);
  for (int j = 1; j <= nd; ++j) {
    GPCOD(j, C.IGAUS) = 0.0;
    for (int k = 1; k <= C.NNODE; ++k) GPCOD(j, C.IGAUS) += SHAPEN(k) * ELCOD(j, k);
  }
  for (int j = 1; j <= nd; ++j) {
    TRANF(j) = 0.0;
    for (int k = 1; k <= C.NNODE; ++k) TRANF(j) += DERIV(1, k) * ELCOD(j, k);
  }
  double sum = 0.0;
  for (int j = 1; j <= nd; ++j) sum += TRANF(j) * TRANF(j);
  DJACM = std::sqrt(sum);
  if (DJACM <= 0.0) {
    write_measure_fault(A, "JACOB1D", " ELEMENTO NUMERO ");
    INICIAL(A, 2);
    INICIAL(A, 4);
    plain_stop(A);
  }
  for (int k = 1; k <= C.NNODE; ++k) CARTD(1, k) = DERIV(1, k) / DJACM;
  for (int j = 1; j <= nd; ++j) TRANF(j) = TRANF(j) / DJACM;
  if (nd == 2) TRANF(3) = 1.0;
}

void JACOB3D(Analysis& A, Array2<double>& XJACM, double& DJACB, Array2<double>& GPCOD,
             const Array2<double>& ELCOD, const Array1<double>& SHAPEN,
             const Array2<double>& DERIV, Array2<double>& CARTD) {
  const Control& C = A.C;
  for (int k = 1; k <= 3; ++k) GPCOD(k, C.IGAUS) = 0.0;
  for (int k = 1; k <= 3; ++k)
    for (int n = 1; n <= C.NNODE; ++n) GPCOD(k, C.IGAUS) += ELCOD(k, n) * SHAPEN(n);
  double a[3][3];
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) {
      double s = 0.0;
      for (int n = 1; n <= C.NNODE; ++n) s += DERIV(i, n) * ELCOD(j, n);
      XJACM(i, j) = s;
      a[i - 1][j - 1] = s;
    }
  DETERM3D(XJACM, 3, DJACB);
  if (DJACB <= 0.0) {
    write_measure_fault(A, "JACOB3D", " ELEMENTO NUMER ");
    plain_stop(A);
  }
  double XJACI[3][3];
  invert3_cofactors(a, XJACI);
  CARTD.fill(0.0);
  for (int i = 1; i <= 3; ++i)
    for (int n = 1; n <= C.NNODE; ++n) {
      double s = 0.0;
      for (int k = 1; k <= 3; ++k) s += XJACI[i - 1][k - 1] * DERIV(k, n);
      CARTD(i, n) = s;
    }
}

void DETERM3D(const Array2<double>& M, int N, double& det) {
  if (N != 3) return;
  det = M(1, 1) * (M(2, 2) * M(3, 3) - M(3, 2) * M(2, 3)) +
        M(1, 2) * (M(3, 1) * M(2, 3) - M(2, 1) * M(3, 3)) +
        M(1, 3) * (M(2, 1) * M(3, 2) - M(3, 1) * M(2, 2));
}

double invert3_cofactors(const double a[3][3], double ainv[3][3]) {
  // a[i-1][j-1] = A_ij; c[i-1][j-1] = C_ij, the cofactors.
  double c[3][3];
  c[0][0] = a[1][1] * a[2][2] - a[2][1] * a[1][2];
  c[0][1] = a[2][0] * a[1][2] - a[1][0] * a[2][2];
  c[0][2] = a[1][0] * a[2][1] - a[2][0] * a[1][1];
  const double d = a[0][0] * c[0][0] + a[0][1] * c[0][1] + a[0][2] * c[0][2];
  if (d == 0.0) return d;
  c[1][0] = a[2][1] * a[0][2] - a[0][1] * a[2][2];
  c[1][1] = a[0][0] * a[2][2] - a[2][0] * a[0][2];
  c[1][2] = a[0][1] * a[2][0] - a[0][0] * a[2][1];
  c[2][0] = a[0][1] * a[1][2] - a[1][1] * a[0][2];
  c[2][1] = a[1][0] * a[0][2] - a[0][0] * a[1][2];
  c[2][2] = a[0][0] * a[1][1] - a[1][0] * a[0][1];
  const double r = 1.0 / d;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) ainv[i][j] = c[j][i] * r;
  return d;
}

void INVERT3D(Analysis& A, int N, Array2<double>& M, Array2<double>& AINV, Array2<double>& WORK) {
  if (N == 2) {
    const double d = M(1, 1) * M(2, 2) - M(2, 1) * M(1, 2);
    if (d == 0.0) inversion_stop(A, Family::Solid3D, d);
    const double r = 1.0 / d;
    AINV(1, 1) = M(2, 2) * r;
    AINV(2, 2) = M(1, 1) * r;
    AINV(2, 1) = -M(2, 1) * r;
    AINV(1, 2) = -M(1, 2) * r;
    return;
  }
  if (N == 3) {
    double a[3][3], ainv[3][3];
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 3; ++j) a[i - 1][j - 1] = M(i, j);
    const double d = invert3_cofactors(a, ainv);
    if (d == 0.0) inversion_stop(A, Family::Solid3D, d);
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 3; ++j) AINV(i, j) = ainv[i - 1][j - 1];
    return;
  }
  for (int i = 1; i <= N; ++i)
    for (int j = 1; j <= N; ++j) WORK(i, j) = M(i, j);
  gauss_jordan(A, M, AINV, N);
  for (int i = 1; i <= N; ++i)
    for (int j = 1; j <= N; ++j) M(i, j) = WORK(i, j);
}

}  // namespace tavro
