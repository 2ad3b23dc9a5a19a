#include "material/laws/iterative_return.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "base/stops.h"
#include "core/fixed.h"
#include "core/records.h"
#include "material/laws/elastic_tangent.h"
#include "material/laws/implicit_return.h"
#include "material/surfaces/plastic_tangent.h"
#include "material/surfaces/yield_package.h"
#include "numeric/block_stop.h"

namespace tavro {

const ReturnRoad kReturnBlock{300, true, 7, "  >>>>  >>>>  DETENIDO EN -ECUAA- "};
const ReturnRoad kReturn2D{1000, false, 5, "  >>>>  >>>>  DETENIDO EN -ECUAA- "};
const ReturnRoad kSixtyBlock{60, false, 6, "  >>>>  >>>>  DETENIDO EN -ECUAE- ", false, true, true,
                             false};
const ReturnRoad kSixty2D{60, false, 6, "  >>>>  >>>>  DETENIDO EN -ECUAE- ", true, false, false,
                          false};

namespace {

constexpr int kLogUnit = 15;

}  // namespace

bool pass_log_on(const Analysis& A) {
  return A.C.NOUTP.allocated() && A.C.NOUTP.extent(1) >= 4 && A.C.NOUTP(4) == 1;
}

void elastic_end(Analysis& A, const SurfaceSet& S, int type_hi, LawCall& L) {
  L.flag() = 1.0;
  const int n = S.nvec;
  (void)L.DMATX(n, n);
  if (S.ntype >= 3 && S.ntype <= type_hi) {
    // Under small strain the tangent routine only reads the elastic matrix,
    // and its sums from 0 leave each entry as a copy 0 + D(i, j) would:
    // it takes DMATX itself when that is held n x n.
    const bool direct = S.large == 0 && L.DMATX.rows() == n;
    std::array<double, 36> dml;
    const Mat DML = direct ? L.DMATX : Mat(dml.data(), n, n, "DMATLARGE");
    if (!direct) {
      const bool large = S.large != 0 && S.kstrm == 2 && S.ktmod == 2;
      if (large) large_strain_term(S, L.STRAT, DML);
      const double* d = L.DMATX.data();
      const long ld = L.DMATX.rows();
      // Without the large-strain term the sum starts from 0, as that term's would.
      for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
          dml[i + j * n] = (large ? dml[i + j * n] : 0.0) + d[i + j * ld];
    }
    if (S.is2d())
      ELRIGI_V2D(A, DML, L.DMATP, L.AEMX, L.AEMXI, L.ASMT, L.ASMTI, L.flag(), L.F);
    else
      ELRIGI(A, DML, L.F, L.AEMX, L.AEMXI, L.ASMT, L.ASMTI, L.DMATP, L.flag());
  }
  if (S.nsum >= 1) {
    (void)L.SGTOT(S.nsum), (void)L.SIGMA(S.nsum);
    std::copy_n(L.SIGMA.data(), S.nsum, L.SGTOT.data());
  }
}

void return_stop(Analysis& A, const SurfaceSet& S, const ReturnStop& st, double f,
                 double threshold) {
  if (!S.is2d()) ENDSERROR(A, st.message, A.GB.IELEM, A.GB.IGAUS);
  A.U.write(2, "## NO HAY CONVERGENCIA - INTEGRA. ECUA. CONSTITUTIVA");
  A.U.write(2, "   YIELD =" + fx::E(14, 6, f));
  A.U.write(2, "   TENEQ =" + fx::E(14, 6, threshold));
  if (st.ielem_line) A.U.write(2, "   IELEM =" + fx::I(6, A.C.IELEM));
  if (pass_log_on(A)) replay_pass_log(A, st.attempts);
  A.C.ERRMSG = st.message;
  RUNEND_V2D(A, A.C.IELEM, st.kgaus ? A.C.KGAUS : A.C.IGAUS);
}

void close_call(const SurfaceSet& S, CVec DEEPP, bool count_plvol, LawCall& L) {
  const int n = S.nvec;
  const double w = L.DETF * L.GPVOL;
  if (n >= 1) (void)L.SGTOT(n), (void)DEEPP(n), (void)L.STRAP(n);
  const double* sg = L.SGTOT.data();
  const double* de = DEEPP.data();
  double* strap = L.STRAP.data();
  double work = L.PLWORK;
  for (int i = 0; i < n; ++i) work = work + w * sg[i] * de[i];
  L.PLWORK = work;
  L.EPSVOL = L.EPSVOL + w * L.ivars(1);
  if (count_plvol && L.ivars(1) > 0.0) L.PLVOL = L.PLVOL + w;
  int i = 0;
  using Pair = double __attribute__((vector_size(16)));
  for (; i + 2 <= n; i += 2) {
    Pair a, b;
    std::memcpy(&a, strap + i, sizeof a);
    std::memcpy(&b, de + i, sizeof b);
    a = a + b;
    std::memcpy(strap + i, &a, sizeof a);
  }
  for (; i < n; ++i) strap[i] = strap[i] + de[i];
}

void write_pass_record(Analysis& A, int NKONT, double COECO, double distance, double f,
                       double threshold) {
  RecordWriter w;
  w.put(static_cast<std::int32_t>(NKONT)).put(COECO).put(distance).put(f).put(threshold);
  A.U.write_record(kLogUnit, w.bytes());
}

void replay_pass_log(Analysis& A, int attempts) {
  A.U.rewind(kLogUnit);
  std::vector<char> bytes;
  for (int k = 1; k <= attempts; ++k) {
    if (!A.U.read_record(kLogUnit, bytes)) continue;
    RecordReader r(bytes, "unit 15");
    std::int32_t nkont;
    double coeco, dist, f, c;
    r.get(nkont).get(coeco).get(dist).get(f).get(c);
    A.U.write(2, " NKONT=" + fx::I(3, nkont) + fx::X(1) + " COECO=" + fx::E(14, 6, coeco) +
                     fx::X(1) + " F(S)-C(X)=" + fx::E(14, 6, dist) + fx::X(1) +
                     " F(S)=" + fx::E(14, 6, f) + fx::X(1) + " C(X)=" + fx::E(14, 6, c) +
                     fx::X(1));
  }
}

void iterative_return(Analysis& A, const SurfaceSet& S, const ReturnRoad& road, LawCall& L) {
  const int n = S.nvec, ns = S.nsum;
  const double toler = S.is2d() ? A.C.TOLER : A.GB.TOLER;
  ReturnVectors v;
  std::array<double, 6>&dp = v.dp, &vg = v.vg;
  std::array<double, 6> desig{}, deepp_local{};
  const Vec DEEPP = S.is2d() ? L.DEEPP : Vec(deepp_local.data(), n, "DEEPP");
  if (n >= 1) (void)DEEPP(n);
  std::fill_n(DEEPP.data(), n, 0.0);
  Vec iv = L.ivars;

  YieldCall y = package_call(S, L, dp.data(), v.vf.data(), vg.data(), v.dv.data());
  y.KFLUX = 2;
  y.IFLAG = 1;
  // The trial check needs the yield value and the state's update only.
  y.products = false;
  yield_package(A, S, y);
  y.products = true;
  y.I.SIDE = four_parameter_side(y.I);  // the passes stay on the trial's side
  // The signed excess in both roads: a pressure-sensitive surface gives f
  // below zero under confinement, which is elastic.
  auto distance = [&](double f) { return f - std::fabs(iv(4)); };
  double r = distance(y.YIELD);
  double c = std::fabs(toler * 1.0e-4 * iv(4));

  if (r < c) {
    elastic_end(A, S, road.elastic_type_hi, L);
  } else {
    yield_products(S, y);
    L.flag() = 0.0;
    const bool log = S.is2d() && pass_log_on(A);
    if (log) A.U.rewind(kLogUnit);
    y.SIGMA = L.SGTOT;
    y.KFLUX = S.nflug;
    y.IFLAG = 2;
    // 2D plane stress, other flows than Von Mises': the condensed elastic
    // matrix turns the correction away from the normal, so corrections
    // along the normal of each pass's start leave a plastic strain that
    // does not flow along the normal of the end state, and a point held at
    // its plateau drifts along the surface from step to step. There the
    // whole increment of the call is kept along the current normal (the
    // multiplier grows by each pass's excess), the hardening follows that
    // whole increment from its value at entry, and only a state on the
    // surface within the tolerance, from either side, ends the return. (A
    // Von Mises flow ends on the closest-point conditions below instead,
    // which also hold for steps of many yield strains.)
    const bool along_end_normal = S.is2d() && S.ntype == 3 && !von_mises_flow(S);
    y.implicit = along_end_normal;
    double total = 0.0;            // the multiplier of the call
    std::array<double, 6> step{};  // the change of DEEPP in the pass
    const double* D = L.DMATX.data();
    const long ld = L.DMATX.rows();
    double* sg = L.SGTOT.data();
    int k = 1;
    for (;; ++k) {
      if (along_end_normal) {
        total = std::max(0.0, total + r * y.ABETA);
        for (int i = 1; i <= n; ++i) {
          dp[i - 1] = total * vg[i - 1];
          step[i - 1] = dp[i - 1] - DEEPP(i);
          DEEPP(i) = dp[i - 1];
        }
      } else {
        const double dlam = std::max(0.0, r * y.ABETA);
        total = total + dlam;
        for (int i = 1; i <= n; ++i) {
          dp[i - 1] = vg[i - 1] * dlam;
          step[i - 1] = dp[i - 1];
          DEEPP(i) = DEEPP(i) + dp[i - 1];
        }
      }
      const int nc = S.is2d() && !road.full_correction ? ns : n;
      (void)L.DMATX(nc, nc), (void)L.SGTOT(nc);
      const bool stres = S.is2d() && road.correct_stres;
      if (stres) (void)L.STRES(nc);
      if (S.is2d()) {
        for (int i = 0; i < nc; ++i) {
          double s = 0.0;
          for (int j = 0; j < nc; ++j) s += D[i + j * ld] * step[j];
          if (road.full_correction && S.ntype == 3 && i == 3) s = 0.0;
          desig[i] = s;
          sg[i] = sg[i] - s;
          if (stres) L.STRES.data()[i] = L.STRES.data()[i] - s;
        }
      } else {
        small_matrix_vector(D, ld, step.data(), desig.data(), nc);
        for (int i = 0; i < nc; ++i) sg[i] = sg[i] - desig[i];
      }
      yield_package(A, S, y);
      r = distance(y.YIELD);
      c = std::fabs(toler * 1.0e-4 * iv(4));
      if (log) write_pass_record(A, k, c, r, y.YIELD, iv(4));
      if (along_end_normal ? std::fabs(r) < c : r < c) break;
      if (road.console_marks) A.U.write(Units::kConsole, "+" + fx::I(4, k));
      if (k >= road.max_passes)
        return_stop(A, S, {road.message, road.report_ielem, road.max_passes, false}, y.YIELD,
                    iv(4));
    }
    // The corrections end on the surface. Under a Von Mises flow, where the
    // plastic strain of the call does not flow along the normal of that end
    // state (plane stress: the condensed elastic matrix turns each
    // correction away from the normal it starts from) or the state lies
    // inside, Newton passes on the closest-point conditions take it on to
    // the stress whose own normal the plastic strain follows. (The stress
    // and the plastic strain of the passes agree by their making; a
    // threshold of zero leaves no tolerance to meet.)
    if (von_mises_flow(S) && c > 0.0 &&
        !(c > std::fabs(r) && c > stress_equations(S, L, y.VECTG, total))) {
      const PassRule rule{false, false, road.max_passes,
                          {road.message, road.report_ielem, road.max_passes, false}};
      std::array<double, 6> before{};
      std::copy_n(sg, n, before.data());
      closest_point_passes(A, S, rule, L, y, v, DEEPP, total, k);
      // STRES stays the stress less the stored one.
      if (S.is2d() && road.correct_stres)
        for (int i = 0; i < ns; ++i) L.STRES.data()[i] += sg[i] - before[i];
    }
    const int kresl = S.is2d() ? A.C.KRESL : A.GB.KRESL;
    if (kresl > 1) {
      std::array<double, 16> dplas{};
      TangentCall t{L.STRAT, L.STRAP, L.F, L.DMATX, L.AEMX, L.AEMXI, L.ASMT, L.ASMTI, y.ABETA,
                    y.VECTF, y.VECTG, y.DVECT, iv, y.YIELD, L.SGTOT};
      if (S.is2d())
        PLRIGI_V2D(A, t, L.DMATP, Mat(dplas.data(), 4, 4, "DPLAS"));
      else
        block_tangent(A, S, t, L.DMATP, L.flag());
    }
  }

  close_call(S, DEEPP, road.count_plvol, L);
}

void ECUAA(Analysis& A, LawCall& L) { iterative_return(A, block_set(A), kReturnBlock, L); }

void ECUAA_V2D(Analysis& A, LawCall& L) { iterative_return(A, set_2d(A), kReturn2D, L); }

void ECUAE(Analysis& A, LawCall& L) { iterative_return(A, block_set(A), kSixtyBlock, L); }

void ECUAE_V2D(Analysis& A, LawCall& L) { iterative_return(A, set_2d(A), kSixty2D, L); }

}  // namespace tavro
