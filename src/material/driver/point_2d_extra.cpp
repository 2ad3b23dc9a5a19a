// Routines of the 2D constitutive driver that nothing calls: the elastic
// point step and the spline of a tabulated profile.
#include <string>

#include "base/stops.h"
#include "material/driver/component_2d.h"
#include "material/driver/finite_strain.h"
#include "material/driver/law_state.h"
#include "material/driver/records_2d.h"
#include "material/driver/work_arrays.h"
#include "material/laws/stress_product.h"

namespace tavro {

void MODULI(Analysis& A, PointRecords2D& P, Vec STRSG, Vec STRES, Vec STRAT, double& POISS,
            Mat DMATX, double& OIND2, double& OIND1, CMat FGRAD) {
  Control& C = A.C;
  const bool finite = finite_strain_2d(C);
  if (finite) {
    transport(A, TransportSet::Plane2D, STRAT, FGRAD, 3);
    if (C.KTMOD == 1) transport(A, TransportSet::Plane2D, DMATX, FGRAD, 1);
  }
  POISS = A.M.PROPS(C.NUMAT, 2);
  CALTEN_V2D(A, DMATX, STRES, STRAT);
  if (finite) {
    transport(A, TransportSet::Plane2D, STRAT, FGRAD, 4);
    transport(A, TransportSet::Plane2D, STRES, FGRAD, 2);
    transport(A, TransportSet::Plane2D, DMATX, FGRAD, 2);
  }
  load_ivars_2d(A, P, 0, 2);
  A.DB.VB2_V2D(9) = 1.0;
  store_ivars_2d(A, P, 0, 2);

  WorkVector<4> presg_s, sigma_s, sgtot_s;
  const Vec PRESG = presg_s.view(4, "PRESG"), SIGMA = sigma_s.view(4, "SIGMA");
  const Vec SGTOT = sgtot_s.view(4, "SGTOT");
  trial_over_stored(STRSG, STRES, PRESG, SIGMA, SGTOT, C.NSTRE);
  OIND2 = 0.0;
  OIND1 = 0.0;
  for (int i = 1; i <= C.NSTR1; ++i) STRSG(i) = SGTOT(i);
}

void CONSPOL_V2D(Analysis& A, Mat COEF, Vec XPT, int INTER, double ALTU, double DX,
                 CVec PROFILE) {
  constexpr int kMaxPoints = 20;
  const int n = INTER - 1;
  if (n > kMaxPoints) {
    A.C.ERRMSG = " DETENIDO EN POLINT : INTER > 20 ";
    RUNEND_V2D(A, n, 20.0);
  }
  if (n >= 2 && DX == 0.0) {
    // Equal abscissae leave the spline undefined.
    A.C.ERRMSG = " DETENIDO EN POLINT : DX = 0 ";
    RUNEND_V2D(A, n, 0.0);
  }
  // Centres of n cells of size DX, centred on 0 when ALTU = n DX.
  double x = -(ALTU - DX) * 0.5;
  for (int i = 1; i <= n; ++i) {
    XPT(i) = x;
    x = x + DX;
  }
  if (n < 2) return;

  // Natural cubic spline: c from the tridiagonal system (c(1) = c(n) = 0)
  // by a forward sweep and back substitution, then b and d.
  WorkVector<kMaxPoints> h_s, alpha_s, l_s, mu_s, z_s, c_s;
  const Vec h = h_s.view(n, "H"), alpha = alpha_s.view(n, "ALPHA"), l = l_s.view(n, "L");
  const Vec mu = mu_s.view(n, "MU"), z = z_s.view(n, "Z"), c = c_s.view(n, "C");
  auto a = [&](int i) { return PROFILE(i); };
  for (int j = 1; j <= n - 1; ++j) h(j) = XPT(j + 1) - XPT(j);
  for (int j = 2; j <= n - 1; ++j)
    alpha(j) = 3.0 / h(j) * (a(j + 1) - a(j)) - 3.0 / h(j - 1) * (a(j) - a(j - 1));
  l(1) = 1.0;
  mu(1) = 0.0;
  z(1) = 0.0;
  for (int j = 2; j <= n - 1; ++j) {
    l(j) = 2.0 * (XPT(j + 1) - XPT(j - 1)) - h(j - 1) * mu(j - 1);
    mu(j) = h(j) / l(j);
    z(j) = (alpha(j) - h(j - 1) * z(j - 1)) / l(j);
  }
  c(n) = 0.0;
  for (int j = n - 1; j >= 1; --j) {
    c(j) = z(j) - mu(j) * c(j + 1);
    COEF(1, j) = a(j);
    COEF(2, j) = (a(j + 1) - a(j)) / h(j) - h(j) * (c(j + 1) + 2.0 * c(j)) / 3.0;
    COEF(3, j) = c(j);
    COEF(4, j) = (c(j + 1) - c(j)) / (3.0 * h(j));
  }
}

double YVAL(double X, CMat COEF, int IPIECE, double X0) {
  const double t = X - X0;
  return COEF(1, IPIECE) + COEF(2, IPIECE) * t + COEF(3, IPIECE) * (t * t) +
         COEF(4, IPIECE) * (t * t * t);
}

}  // namespace tavro
