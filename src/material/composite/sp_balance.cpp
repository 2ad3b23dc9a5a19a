#include "material/composite/sp_balance.h"

#include <array>

namespace tavro {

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
      FSTRAT(k) = (1.0 / kf) * eps(k) - (km / kf) * MSTRAT(k);
    }
    steps.evaluate(MSTRAT, FSTRAT);
    if (steps.balanced(r)) return pass;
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
