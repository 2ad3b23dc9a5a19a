#include "material/laws/implicit_return.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

#include "material/laws/iterative_return.h"
#include "material/laws/package_call.h"
#include "material/surfaces/plastic_tangent.h"
#include "material/surfaces/return_matrices.h"

namespace tavro {

const ImplicitRoad kAnalyticReturn{false, 500, "  >>>>  >>>>  DETENIDO EN -ECUAD- "};
const ImplicitRoad kNumericalReturn{true, 60, "  >>>>  >>>>  DETENIDO EN -ECUAF- "};

namespace {

constexpr int kBlockLimit = 60;
// A threshold below this (over 400) is replaced by kFloorThreshold with no slope.
constexpr double kSmallThreshold = static_cast<double>(1.0e-7f);
constexpr double kFloorThreshold = static_cast<double>(0.1f);

// Whether the six-component elastic matrix has the isotropic form: equal
// normal diagonal entries, equal couplings between normal components, a
// diagonal shear block and no normal-shear coupling (normal components are
// 1, 2 and 4 of the order 11, 22, 12, 33, 13, 23).
bool isotropic_six(const double* d, long ld) {
  // c[j][i] is entry (i, j).
  const double* c[6] = {d, d + ld, d + 2 * ld, d + 3 * ld, d + 4 * ld, d + 5 * ld};
  const double diag = c[0][0], off = c[1][0];
  // One pass without early exits: the entries are all read anyway.
  bool ok = (c[0][0] == diag) & (c[1][1] == diag) & (c[3][3] == diag);
  ok &= (c[1][0] == off) & (c[3][0] == off) & (c[0][1] == off) & (c[3][1] == off) &
        (c[0][3] == off) & (c[1][3] == off);
  for (int k : {0, 1, 3})
    ok &= (c[k][2] == 0.0) & (c[2][k] == 0.0) & (c[k][4] == 0.0) & (c[4][k] == 0.0) &
          (c[k][5] == 0.0) & (c[5][k] == 0.0);
  ok &= (c[4][2] == 0.0) & (c[5][2] == 0.0) & (c[2][4] == 0.0) & (c[5][4] == 0.0) &
        (c[2][5] == 0.0) & (c[4][5] == 0.0);
  return ok;
}

// The bracket I + dlambda D H of the analytic Von Mises H = (P - g g^T) / F
// for an isotropic elastic matrix of six components, applied in closed form.
// D P is then 3/2 (D11 - D12) times the deviatoric projection on the normal
// components and 3 D_kk on each shear, so the bracket is A - u g^T with A
// diagonal in the volumetric / deviatoric split and u = (dlambda / F) D g;
// its inverse follows from A's by the Sherman-Morrison formula. A bracket
// near singular is left to the factorisation (false), which nudges and
// stops as it does for every other matrix.
class IsotropicBracket {
 public:
  // dg: D g, as the return holds it.
  bool form(const double* d, long ld, double F, const std::array<double, 6>& g,
            const std::array<double, 6>& dg, double dlam) {
    const double c = dlam / F;
    const double an = 1.5 * (d[0] - d[ld]) * c;  // D11 - D12
    if (std::fabs(1.0 + an) < kNear) return false;
    pn_ = 1.0 / (1.0 + an);
    const double as[3] = {3.0 * d[2 + 2 * ld] * c, 3.0 * d[4 + 4 * ld] * c,
                          3.0 * d[5 + 5 * ld] * c};
    for (int k = 0; k < 3; ++k) {
      if (std::fabs(1.0 + as[k]) < kNear) return false;
      ps_[k] = 1.0 / (1.0 + as[k]);
    }
    std::array<double, 6> u;
    for (int j = 0; j < 6; ++j) u[j] = c * dg[j];
    // The bracket's diagonal, which the factorisation would nudge when tiny.
    for (int i = 0; i < 6; ++i) {
      const bool normal = i == 0 || i == 1 || i == 3;
      const double a = normal ? an * (2.0 / 3.0) : as[i == 2 ? 0 : i - 3];
      if (std::fabs(1.0 + a - u[i] * g[i]) < kPivotLimit) return false;
    }
    base(u.data(), w_.data());
    double gw = 0.0;
    for (int i = 0; i < 6; ++i) gw += g[i] * w_[i];
    const double den = 1.0 - gw;
    if (std::fabs(den) < kNear) return false;
    scale_ = 1.0 / den;
    g_ = g;
    return true;
  }
  // x := bracket^-1 x.
  void solve(double* x) const {
    std::array<double, 6> t;
    base(x, t.data());
    double s = 0.0;
    for (int i = 0; i < 6; ++i) s += g_[i] * t[i];
    s *= scale_;
    // x(i) := t(i) + w(i) s, two entries to a pair of lanes.
    using Pair = double __attribute__((vector_size(16)));
    const Pair sp = {s, s};
    for (int i = 0; i < 6; i += 2) {
      Pair tp, wp;
      std::memcpy(&tp, t.data() + i, sizeof tp);
      std::memcpy(&wp, w_.data() + i, sizeof wp);
      const Pair r = tp + wp * sp;
      std::memcpy(x + i, &r, sizeof r);
    }
  }

 private:
  static constexpr double kNear = 1.0e-8;
  // out := A^-1 x.
  void base(const double* x, double* out) const {
    const double m = (x[0] + x[1] + x[3]) / 3.0;
    out[0] = m + (x[0] - m) * pn_;
    out[1] = m + (x[1] - m) * pn_;
    out[3] = m + (x[3] - m) * pn_;
    out[2] = x[2] * ps_[0];
    out[4] = x[4] * ps_[1];
    out[5] = x[5] * ps_[2];
  }
  double pn_ = 1.0, ps_[3] = {1.0, 1.0, 1.0}, scale_ = 1.0;
  std::array<double, 6> w_{}, g_{};
};

// The Newton return of one call: the steps it repeats over the law's
// vectors and package call. Q = (I + dlambda D H)^-1 is kept factorised
// and applied by solves (in closed form for the analytic H and an
// isotropic elastic matrix).
struct Newton {
  Analysis& A;
  const SurfaceSet& S;
  const PassRule& rule;
  LawCall& L;
  PackageFn package;
  int n, dim;
  std::array<double, 6>&dp, &vf, &vg, &dv;
  std::array<double, 6> r, aq, qr, qca;
  std::array<double, 36> h, rqc;
  Vec DEEPP;
  Mat H;
  SmallFactor Q;
  YieldCall& y;
  const double* D;  // DMATX on its storage, leading dimension ld
  long ld;
  double kappa = 0, slope = 0;
  bool floored = false;  // the threshold of the return is the floor
  bool dv_of_vf = false;  // dv holds D VECTF of the package's last call
  bool dv_of_vg = false;  // dv holds D VECTG of the package's last call
  int isotropic = -1;     // the closed-form bracket applies (-1: not tested yet)
  bool closed = false;    // Q is held by `iso`, not by the factorisation
  IsotropicBracket iso;

  Newton(Analysis& A_, const SurfaceSet& S_, const PassRule& rule_, LawCall& L_, PackageFn p,
         YieldCall& y_, ReturnVectors& v, Vec DEEPP_)
      : A(A_), S(S_), rule(rule_), L(L_), package(p), n(S_.nvec), dim(S_.is2d() ? 4 : S_.nvec),
        dp(v.dp), vf(v.vf), vg(v.vg), dv(v.dv), DEEPP(DEEPP_), H(h.data(), dim, dim, "DERVECTF"),
        y(y_), D(L_.DMATX.data()), ld(L_.DMATX.rows()) {
    (void)L.DMATX(n, n), (void)L.SGTOT(n), (void)L.SIGMA(n);
    if (n >= 1) (void)DEEPP(n);
  }

  double tolerance() const {
    return std::fabs((S.is2d() ? A.C.TOLER : A.GB.TOLER) * 0.0001 * L.ivars(4));
  }
  [[noreturn]] void stop() const { return_stop(A, S, rule.stop, y.YIELD, L.ivars(4)); }
  void call_package() {
    package(A, S, y);
    dv_of_vf = y.products;
    dv_of_vg = false;
  }

  // DVECT := DMATX VECTG (2D plane stress: component 4 cleared). Under an
  // associated flow the package's D VECTF is that product already.
  void d_times_g() {
    if (dv_of_vg || (dv_of_vf && S.nsum == n && S.ntype != 3 && vf == vg)) return;
    small_matrix_vector(D, ld, vg.data(), dv.data(), n);
    if (S.is2d() && S.ntype == 3) dv[3] = 0.0;
    dv_of_vf = false;
    dv_of_vg = true;
  }
  // out := Q a in the block, Q^T a in 2D (over 4 for types 4 and 5, else
  // over 3 with out(4) = 0).
  void apply_q(const std::array<double, 6>& a, std::array<double, 6>& out) const {
    if (!S.is2d()) {
      out = a;
      q_solve(out.data());
      return;
    }
    const int m = S.ntype == 4 || S.ntype == 5 ? 4 : 3;
    out.fill(0.0);
    for (int i = 0; i < m; ++i) out[i] = a[i];
    Q.solve(out.data(), true);
    if (m == 3) out[3] = 0.0;
  }
  // out := Q a over the first m components (the rest of a left out, of out
  // cleared).
  void solve_leading(const std::array<double, 6>& a, int m, std::array<double, 6>& out) const {
    out.fill(0.0);
    for (int i = 0; i < m; ++i) out[i] = a[i];
    q_solve(out.data());
    for (int i = m; i < 6; ++i) out[i] = 0.0;
  }
  void q_solve(double* x) const {
    if (closed)
      iso.solve(x);
    else
      Q.solve(x);
  }
  // Q at the current stress and multiplier.
  void form_q(double dlam) {
    closed = false;
    if (isotropic < 0)
      isotropic = !rule.numerical && !S.is2d() && n == 6 && S.ntype == 6 && ld >= 6 &&
                  L.DMATX.cols() >= 6 && isotropic_six(D, ld);
    if (isotropic == 1) {
      if (y.YIELD == 0.0) stop();  // H has no value at F = 0
      d_times_g();
      closed = iso.form(D, ld, y.YIELD, vg, dv, dlam);
      if (closed) return;
    }
    if (rule.numerical) {
      numerical_second_derivatives(A, S, y, L.SGTOT, y.VECTG, H);
      factor_return_matrix(A, S, H, L.DMATX, dlam, Q);
    } else if (!factor_analytic_return_matrix(A, S, y.YIELD, y.VECTG, L.DMATX, dlam, Q)) {
      stop();
    }
  }
  // Threshold and slope of the return after a package call.
  double residual() {
    kappa = std::fabs(L.ivars(4));
    slope = L.ivars(5);
    floored = rule.floor && kappa / 400.0 < kSmallThreshold;
    if (floored) {
      kappa = kFloorThreshold;
      slope = 0.0;
    }
    return y.YIELD - kappa;
  }
  void plastic_strain(double dlam) {
    double* e = DEEPP.data();
    for (int i = 0; i < n; ++i) {
      dp[i] = dlam * vg[i];
      e[i] = dp[i];
    }
  }

  // How a state ends the return. Under a Von Mises flow, whose normal is
  // the gradient of a smooth surface, on the closest-point conditions: the
  // yield condition from either side and the stress equations within the
  // tolerance of the return's threshold. The other criteria (corners,
  // apexes: no single normal there), and a threshold replaced by its floor
  // (no surface of the material), end as soon as the stress is no longer
  // outside.
  bool on_closest_road() const { return closest && !floored; }
  double tolerance_of_threshold() const {
    return std::fabs((S.is2d() ? A.C.TOLER : A.GB.TOLER) * 0.0001 * kappa);
  }
  double equations(double dlam) const {
    return on_closest_road() ? stress_equations(S, L, y.VECTG, dlam, DEEPP) : 0.0;
  }
  bool ends(double res, double eq) const {
    if (!on_closest_road()) return tolerance() > res;
    const double tol = tolerance_of_threshold();
    return tol > std::fabs(res) && tol > eq;
  }
  const bool closest = von_mises_flow(S);

  void start();
  double passes(double dlam, double res, int nkont);
  void tangent(double dlam);
};

// Trial check, first correction and passes of laws 8 and 10.
void Newton::start() {
  std::fill_n(DEEPP.data(), n, 0.0);
  y.KFLUX = 2;
  y.IFLAG = 1;
  // The trial check needs the yield value and the state's update only.
  y.products = false;
  call_package();
  y.I.SIDE = four_parameter_side(y.I);  // the passes stay on the trial's side
  const double r0 = y.YIELD - std::fabs(L.ivars(4));
  if (tolerance() > r0) {
    elastic_end(A, S, 6, L);
    return;
  }
  y.products = true;
  yield_products(S, y);
  dv_of_vf = true;
  L.flag() = 0.0;
  if (rule.numerical) h.fill(0.0);
  if (S.is2d() && pass_log_on(A)) A.U.rewind(15);
  double* sg = L.SGTOT.data();
  double dlam = std::max(0.0, y.ABETA * r0);
  d_times_g();
  for (int i = 0; i < n; ++i) sg[i] = sg[i] - dlam * dv[i];
  plastic_strain(dlam);
  y.SIGMA = L.SGTOT;
  y.KFLUX = S.nflug;
  y.IFLAG = 2;
  call_package();
  dlam = passes(dlam, residual(), 2);
  if ((S.is2d() ? A.C.KRESL : A.GB.KRESL) > 1) tangent(dlam);
}

// Newton passes from pass nkont on (at least one) until the state meets
// the closest-point conditions.
double Newton::passes(double dlam, double res, int nkont) {
  const bool log = S.is2d() && pass_log_on(A);
  double* sg = L.SGTOT.data();
  const double* s0 = L.SIGMA.data();
  // On the closest-point road, the multipliers of the states whose stress
  // equations hold and whose stress lies outside (lo) or inside (hi) the
  // surface by more than the tolerance: a multiplier step that would leave
  // this bracket (to a multiplier at or below zero, whose plastic strain
  // runs against the flow; by a slope that is not that of the hardening
  // curve) goes to its middle instead, the stress still corrected for its
  // equations, and the later steps take the slope of the hardening from
  // the last two states.
  constexpr double kUnbounded = std::numeric_limits<double>::infinity();
  double lo = 0.0, hi = kUnbounded, eq = equations(dlam);
  bool secant = false;
  double last_dlam = dlam, last_kappa = kappa;
  for (;; ++nkont) {
    const bool bracket = on_closest_road();
    if (bracket && tolerance_of_threshold() > eq && tolerance_of_threshold() <= std::fabs(res))
      (res > 0.0 ? lo : hi) = dlam;
    d_times_g();
    for (int i = 0; i < n; ++i) r[i] = sg[i] - s0[i] + dlam * dv[i];
    form_q(dlam);
    apply_q(vf, aq);
    double s1 = 0.0, s2 = 0.0;
    for (int i = 0; i < n; ++i) {
      s1 += aq[i] * r[i];
      s2 += aq[i] * dv[i];
    }
    const double hard =
        secant && dlam != last_dlam ? (kappa - last_kappa) / (dlam - last_dlam) : slope;
    const double den = hard + s2;
    if (den == 0.0) stop();
    double ddl = (res - s1) / den;
    // 2D plane stress leaves the 33 stress alone.
    const int m = !S.is2d() ? n : S.ntype == 3 ? 3 : S.nsum;
    solve_leading(r, m, qr);
    solve_leading(dv, m, qca);
    const double target = dlam + ddl;
    if (bracket && ddl != 0.0 && (target <= lo || target >= hi)) {
      const double mid = hi < kUnbounded ? 0.5 * (lo + hi) : dlam > lo ? 0.5 * (lo + dlam) : 2.0 * dlam;
      ddl = mid - dlam;
      secant = true;
    }
    last_dlam = dlam;
    last_kappa = kappa;
    for (int i = 0; i < n; ++i) sg[i] = sg[i] - qr[i] - ddl * qca[i];
    dlam = dlam + ddl;
    plastic_strain(dlam);
    call_package();
    res = residual();
    if (log) write_pass_record(A, nkont, tolerance(), res, y.YIELD, L.ivars(4));
    eq = equations(dlam);
    if (ends(res, eq)) return dlam;
    if (nkont >= rule.limit) stop();
  }
}

void Newton::tangent(double dlam) {
  CMat Dt = L.DMATX;
  double abeta = y.ABETA;
  if (S.nmatx != 1) {
    // The algorithmic tangent's matrix Q D, column by column.
    form_q(dlam);
    rqc.fill(0.0);
    for (int k = 0; k < n; ++k) std::copy_n(D + k * ld, n, rqc.data() + k * dim);
    if (closed)
      for (int k = 0; k < n; ++k) iso.solve(rqc.data() + k * dim);
    else
      Q.solve_columns(rqc.data(), dim, n);
    // Only the first n rows of each solved column are kept.
    for (int k = 0; k < n; ++k)
      for (int i = n; i < dim; ++i) rqc[i + k * dim] = 0.0;
    const CMat RQC(rqc.data(), dim, dim, "RQC");
    // dv := RQC vf in the block, RQC^T vf in 2D (over 4 for types 4 and 5,
    // else over 3 with dv(4) = 0).
    dv_of_vg = false;
    if (!S.is2d()) {
      small_matrix_vector(rqc.data(), dim, vf.data(), dv.data(), n);
    } else {
      const int m = S.ntype == 4 || S.ntype == 5 ? 4 : 3;
      for (int i = 1; i <= m; ++i) {
        double s = 0.0;
        for (int j = 1; j <= m; ++j) s += vf[j - 1] * RQC(j, i);
        dv[i - 1] = s;
      }
      if (m == 3) dv[3] = 0.0;
    }
    double s = 0.0;
    for (int i = 1; i <= (S.is2d() ? S.nsum : n); ++i) s += vg[i - 1] * dv[i - 1];
    if (slope + s == 0.0) stop();
    abeta = 1.0 / (slope + s);
    Dt = RQC;
  }
  TangentCall t{L.STRAT, L.STRAP, L.F,     L.DMATX, L.AEMX,  L.AEMXI, L.ASMT, L.ASMTI,
                abeta,   y.VECTF, y.VECTG, y.DVECT, L.ivars, y.YIELD, L.SGTOT};
  t.DMATX = Dt;
  if (S.is2d()) {
    std::array<double, 16> dplas{};
    PLRIGI_V2D(A, t, L.DMATP, Mat(dplas.data(), 4, 4, "DPLAS"));
  } else {
    block_tangent(A, S, t, L.DMATP, L.flag());
  }
}

}  // namespace

namespace {

// max |SGTOT - SIGMA + D e| over the components, e = scale v.
double stress_equation(const SurfaceSet& S, const LawCall& L, CVec v, double scale) {
  const int n = S.nvec;
  (void)v(n);
  std::array<double, 6> dg{};
  small_matrix_vector(L.DMATX.data(), L.DMATX.rows(), v.data(), dg.data(), n);
  if (S.is2d() && S.ntype == 3) dg[3] = 0.0;
  const double* sg = L.SGTOT.data();
  const double* s0 = L.SIGMA.data();
  double most = 0.0;
  for (int i = 0; i < n; ++i) most = std::max(most, std::fabs(sg[i] - s0[i] + scale * dg[i]));
  return most;
}

}  // namespace

double stress_equations(const SurfaceSet& S, const LawCall& L, CVec VECTG, double dlambda,
                        CVec DEEPP) {
  const int n = S.nvec;
  if (n < 1) return 0.0;
  (void)L.DMATX(n, n), (void)L.SGTOT(n), (void)L.SIGMA(n);
  const double along = stress_equation(S, L, VECTG, dlambda);
  return DEEPP.size() > 0 ? std::max(along, stress_equation(S, L, DEEPP, 1.0)) : along;
}

double closest_point_passes(Analysis& A, const SurfaceSet& S, const PassRule& rule, LawCall& L,
                            YieldCall& y, ReturnVectors& v, Vec DEEPP, double dlambda,
                            int nkont) {
  Newton N(A, S, rule, L, yield_package, y, v, DEEPP);
  if (rule.numerical) N.h.fill(0.0);
  // The hardening from its value at the call's entry with the whole plastic
  // strain along the current normal.
  y.implicit = true;
  y.products = true;
  y.SIGMA = L.SGTOT;
  y.KFLUX = S.nflug;
  y.IFLAG = 2;
  N.plastic_strain(dlambda);
  N.call_package();
  const double res = N.residual();
  if (N.ends(res, N.equations(dlambda))) return dlambda;
  return N.passes(dlambda, res, nkont + 1);
}

void implicit_return(Analysis& A, const SurfaceSet& S, const ImplicitRoad& road, LawCall& L,
                     PackageFn package) {
  ReturnVectors v;
  std::array<double, 6> deepp_local{};
  const Vec DEEPP = S.is2d() ? L.DEEPP : Vec(deepp_local.data(), S.nvec, "DEEPP");
  YieldCall y = package_call(S, L, v.dp.data(), v.vf.data(), v.vg.data(), v.dv.data());
  y.implicit = true;
  const PassRule rule{road.numerical, true, S.is2d() ? road.limit_2d : kBlockLimit,
                      {road.message, false, road.limit_2d, true}};
  Newton N(A, S, rule, L, package, y, v, DEEPP);
  N.start();
  close_call(S, DEEPP, false, L);
}

void ECUAD(Analysis& A, LawCall& L) { implicit_return(A, block_set(A), kAnalyticReturn, L); }
void ECUAD_V2D(Analysis& A, LawCall& L) { implicit_return(A, set_2d(A), kAnalyticReturn, L); }
void ECUAF(Analysis& A, LawCall& L) { implicit_return(A, block_set(A), kNumericalReturn, L); }
void ECUAF_V2D(Analysis& A, LawCall& L) { implicit_return(A, set_2d(A), kNumericalReturn, L); }

}  // namespace tavro
