/*
 * Solves for the matrix strain at which both components carry the same serial stress. sp_predict
 * makes a linear estimate from converged strains and matrices; sp_balance then iterates on it,
 * leaving component calls, convergence test and inversion to the SpBalanceSteps it is given. The
 * selectors map serial positions to strain components, so the reduced systems have order NSER.
 */
#include "material/composite/sp_balance.h"

#include <array>

#include "material/driver/work_arrays.h"

namespace tavro {

void sp_predict(Analysis& A, SpInverse invert, bool row_coupling, CVec NEWSTRAT, CVec MSTRA0,
                CVec FSTRA0, Vec MSTRAT, CMat CMAT, CMat CFIB, double VOLM, double VOLF,
                const SpSelectors& S) {
  const int n = S.N, ns = S.NSER;
  auto ser = [&S](int q) { return S.ser[static_cast<std::size_t>(q - 1)]; };
  // The layer's converged strain and its increment.
  WorkVector<6> d_s;
  const Vec D = d_s.view(n, "INCSTRA");
  for (int k = 1; k <= n; ++k) D(k) = NEWSTRAT(k) - MSTRA0(k);
  for (int a = 1; a <= ns; ++a) {
    const int k = ser(a);
    D(k) = NEWSTRAT(k) - (VOLM * MSTRA0(k) + VOLF * FSTRA0(k));
  }
  // Serial system, crossed fractions.
  WorkMatrix<6> a_s, ai_s;
  const Mat AS = a_s.view(ns, "A"), AI = ai_s.view(ns, "AINV");
  WorkVector<6> r_s;
  const Vec R = r_s.view(ns, "R");
  for (int a = 1; a <= ns; ++a) {
    const int i = ser(a);
    for (int b = 1; b <= ns; ++b) {
      const int j = ser(b);
      // The fractions cross because the fibre increment (ds - VOLM dm) / VOLF was eliminated and
      // the balance multiplied by VOLF. With VOLM = 0.6, Cm = 10, Cf = 100 and ds = 0.001: dm =
      // 0.1 / 64 = 0.00156, and both stresses grow by 0.0156.
      AS(a, b) = VOLF * CMAT(i, j) + VOLM * CFIB(i, j);
    }
    double s = 0.0;
    for (int b = 1; b <= ns; ++b) s = s + CFIB(i, ser(b)) * D(ser(b));
    double t = 0.0;
    for (int p = 1; p <= S.NPAR; ++p) {
      const int j = S.par[static_cast<std::size_t>(p - 1)];
      t = row_coupling ? t + (CFIB(j, i) - CMAT(j, i)) * D(j) : t + (CFIB(i, j) - CMAT(i, j)) * D(j);
    }
    R(a) = s + VOLF * t;
  }
  if (ns > 0) invert(A, ns, AS, AI);
  for (int k = 1; k <= n; ++k) MSTRAT(k) = MSTRA0(k) + D(k);
  for (int a = 1; a <= ns; ++a) {
    double dm = 0.0;
    for (int b = 1; b <= ns; ++b) dm = dm + AI(a, b) * R(b);
    MSTRAT(ser(a)) = MSTRA0(ser(a)) + dm;
  }
}


int sp_balance(const SpBalancePolicy& policy, SpBalanceSteps& steps, const SpSelectors& S,
               double km, double kf, CVec eps, Vec MSTRAT, Vec FSTRAT, Mat CMAT, Mat CFIB) {
  const int n = S.N, ns = S.NSER;
  auto ser = [&S](int q) { return S.ser[static_cast<std::size_t>(q - 1)]; };
  auto par = [&S](int p) { return S.par[static_cast<std::size_t>(p - 1)]; };
  std::array<double, 6> r_s{}, ems_s{};
  std::array<double, 36> j_s{}, ji_s{};
  const Vec r(r_s.data(), n, "DSTRSG"), ems(ems_s.data(), ns, "MSSTRA");
  const Mat J(j_s.data(), ns, ns, "JACOB"), JI(ji_s.data(), ns, ns, "JACOBI");

  for (int pass = 1;; ++pass) {
    // Fibre strain from the layer's and the matrix's serial strain.
    for (int p = 1; p <= S.NPAR; ++p) FSTRAT(par(p)) = eps(par(p));
    for (int q = 1; q <= ns; ++q) {
      const int k = ser(q);
      // kf must not be zero. With km = 0.6, kf = 0.4, eps = 0.001 and a matrix strain of 0.0015
      // the fibre gets 0.00025.
      FSTRAT(k) = (1.0 / kf) * eps(k) - (km / kf) * MSTRAT(k);
    }
    steps.evaluate(MSTRAT, FSTRAT);
    if (steps.balanced(r)) return pass;
    // The last allowed pass is still evaluated and tested; only its Newton step is dropped.
    if (pass >= policy.pass_limit) return 0;

    // Newton step on the matrix's serial strain: d(s(r))/d(em_s) = Cm_ss + (km/kf) Cf_ss.
    steps.refresh(CMAT, CFIB);
    for (int b = 1; b <= ns; ++b)
      for (int a = 1; a <= ns; ++a) J(a, b) = CMAT(ser(a), ser(b)) + (km / kf) * CFIB(ser(a), ser(b));
    if (ns > 0) steps.invert(ns, J, JI);
    for (int a = 1; a <= ns; ++a) {
      double s = 0.0;
      for (int b = 1; b <= ns; ++b) s = s + JI(a, b) * r(ser(b));
      ems(a) = MSTRAT(ser(a)) - s;
    }
    for (int a = 1; a <= ns; ++a) MSTRAT(ser(a)) = ems(a);
  }
}

}  // namespace tavro
