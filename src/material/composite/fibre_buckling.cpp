#include "material/composite/fibre_buckling.h"

#include <cmath>
#include <numbers>

#include "core/fixed.h"
#include "material/composite/curved_beam.h"
#include "material/driver/layer_rotations.h"
#include "material/driver/records_2d.h"
#include "material/driver/work_arrays.h"

namespace tavro {

int NEWFIBSHAPE(Analysis& A, double WLH, double EPS, double k, double E, double /*I*/,
                double AREA, double& a, double& L, double& FAX) {
  constexpr double pi = std::numbers::pi;
  const double tol = static_cast<double>(1.0E-15f);
  double x = pi / 2.0 - static_cast<double>(0.05f);
  for (int n = 1;; ++n) {
    const double s = std::sin(x), c = std::cos(x);
    const double h = (1.0 - EPS) * WLH / (2.0 * s);
    const double g = std::log(std::tan(pi / 4.0 + x / 2.0));
    const double axial = E * AREA * (WLH - 2.0 * x * h) / WLH;
    const double F = k * h * h * (x - c * g) - axial;
    // The signed test: a negative balance ends the search as well.
    if (F < tol) {
      a = h * (1.0 - c);
      L = 4.0 * h * s;
      FAX = axial;
      return n - 1;
    }
    if (n == 101)
      buckling_stop(A, {(ListOut() << "No solution has been found for the new fibre position").str(),
                        (ListOut() << "in the straight fibre buckling problem").str()});
    const double dh = -h * c / s;
    const double dF = k * h * (g * h * s + 2.0 * (x - c * g) * dh) + E * AREA * (2.0 * h + 2.0 * x * dh) / WLH;
    x -= F / dF;
  }
}

void HASBUCKLED(Analysis& A, double PCR, double WLH, Vec LSTRES, CVec STRAT, CVec /*STRAN*/,
                CMat R, CMat CFIB, CMat CFIBI, double DM, double AREA, double E, double I,
                double k, Mat CFIB_T, double& a, double& L, double& X, double DF, Vec CRVSTR) {
  const int N = A.C.NTENS;
  WorkVector<6> t_s, s_s, e_s, p_s;
  WorkMatrix<6> c_s, ci_s;
  const Vec LSTRAT = t_s.view(N, "LSTRAT"), SPRE = s_s.view(N, "S_PREBCK");
  const Vec EPRE = e_s.view(N, "E_PREBCK"), EPOST = p_s.view(N, "E_POSTBCK");
  const Mat LCFIB = c_s.view(N, "LCFIB"), LCFIBI = ci_s.view(N, "LCFIBI");
  copy_vector(STRAT, LSTRAT, N);
  ROTV_SP(LSTRAT, R, N, 1, 1);
  copy_matrix(CFIB, LCFIB, N);
  copy_matrix(CFIBI, LCFIBI, N);
  ROTM_SP(LCFIB, R, N, 1);
  ROTM_SP(LCFIBI, R, N, 1);
  // The share of the present stress carried up to the critical load.
  const double rho = PCR / AREA / LSTRES(1);
  for (int i = 1; i <= N; ++i) SPRE(i) = rho * LSTRES(i);
  MVPROD(LCFIBI, SPRE, N, EPRE);
  for (int i = 1; i <= N; ++i) EPOST(i) = LSTRAT(i) - EPRE(i);
  double fax = 0.0;
  NEWFIBSHAPE(A, WLH, -EPRE(1), k, E, I, AREA, a, L, fax);
  ROTV_SP(EPOST, R, N, 2, 1);
  PREV_CUBEF(A, DM, EPOST, R, X, DF, CRVSTR, a, L);
  LSTRES(1) = (1.0 - X) * LSTRES(1);
  copy_matrix(LCFIB, CFIB_T, N);
  CFIB_T(1, 1) = (1.0 - X) * LCFIB(1, 1);
  X = -X;
}

void set_component_words(Analysis& A, PointRecords2D& P, int ICOMP, int state,
                         std::initializer_list<RecordWord> words) {
  A.C.NUMAT = A.M.LCPRO(A.C.MATNE, A.FC.ILAYC, ICOMP);
  const int slot = component_slot(A, ICOMP);
  load_ivars_2d(A, P, slot, state);
  for (const RecordWord& w : words) A.DB.VB2_V2D(w.word) = w.value;
  store_ivars_2d(A, P, slot, state);
}

void BUCK_SAVE_DB2(Analysis& A, PointRecords2D& P, double a, double WL, double X, double S) {
  if (S >= 0.0) set_component_words(A, P, 1, 2, {{17, S}});
  set_component_words(A, P, 2, 1, {{13, a}, {14, WL}, {15, X}});
}

void STRAI_CONV(Analysis& A, PointRecords2D& P) {
  buckling_event(A, "Curved fibres are now straight fibres", 37);
  set_component_words(A, P, 1, 2, {{13, 0.0}, {14, 0.0}, {17, 0.0}});
  set_component_words(A, P, 2, 1, {{13, 0.0}, {14, 0.0}, {15, 0.0}});
}

}  // namespace tavro
