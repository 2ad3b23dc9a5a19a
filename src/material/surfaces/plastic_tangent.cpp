/*
 * Forms the tangent of a yielding point as an elastic matrix minus an outer product of two
 * vectors, then passes it to the elastic tangent routine together with DMATP. The PLRIGI entry
 * points pick the surface set, block or 2D, and meet in plastic_tangent. There the row factor D b
 * comes first and the column factor D a second; the large-strain correction or the 2D metric
 * derivative may change the column factor before the two are multiplied.
 */
#include "material/surfaces/plastic_tangent.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "core/fixed.h"
#include "material/laws/elastic_tangent.h"

namespace tavro {

namespace {
// Single-precision 1e-7 widened to double, so not quite the double literal 1.0e-7. The metric
// differences both add it and divide by it.
constexpr double kDelta = static_cast<double>(1.0e-7f);
const double kSqrt3 = 1.7320508075688772;
}  // namespace

void large_strain_term(const SurfaceSet& S, CVec DE, Mat M) {
  const int n = S.is2d() ? 4 : 6;
  for (int j = 1; j <= n; ++j)
    for (int i = 1; i <= n; ++i) M(i, j) = 0.0;
  double e, nu;
  // The larger modulus wins, property 1 on a tie, and brings its own Poisson ratio; a zero ratio
  // falls back on the other. With e = 200 and nu = 0.25, g = 200 / 2.5 = 80 and l = 50 / (1.25 *
  // 0.5) = 80.
  if (S.prop(1) >= S.prop(37)) {
    e = S.prop(1);
    nu = S.prop(2) != 0.0 ? S.prop(2) : S.prop(36);
  } else {
    e = S.prop(37);
    nu = S.prop(36) != 0.0 ? S.prop(36) : S.prop(2);
  }
  const double g = e / ((nu + 1.0) * 2.0), l = e * nu / ((nu + 1.0) * (1.0 - nu - nu));
  const double e1 = DE(1), e2 = DE(2), e3 = DE(3), e4 = DE(4);
  const double e5 = n == 6 ? DE(5) : 0.0, e6 = n == 6 ? DE(6) : 0.0;
  const double tr = e1 + e2 + e4, gl = 2.0 * g + l;
  // Rows follow the strain, columns the stress, and the shear slots hold doubled strains: T11
  // contains -4 g (e3 / 2)^2, whose derivative by e3 is the -2 g e3 in row 3, column 1. Slot 4 is
  // the 33 component, so 2D uses the leading 4 x 4 block.
  const double rows[6][6] = {
      {-8 * g * e1 - 2 * l * e1 - 2 * l * tr, -2 * l * e2, -gl * e3, -2 * l * e4, -gl * e5, -l * e6},
      {-2 * l * e1, -8 * g * e2 - 2 * l * e2 - 2 * l * tr, -gl * e3, -2 * l * e4, -l * e5, -gl * e6},
      {-2 * g * e3, -2 * g * e3, -2 * g * (e1 + e2) - l * tr, 0.0, -g * e6, -g * e5},
      {-2 * l * e1, -2 * l * e2, -l * e3, -8 * g * e4 - 2 * l * e4 - 2 * l * tr, -gl * e5, -gl * e6},
      {-2 * g * e5, 0.0, -g * e6, -2 * g * e5, -2 * g * (e1 + e4) - l * tr, -g * e3},
      {0.0, -2 * g * e6, -g * e5, -2 * g * e6, -g * e3, -2 * g * (e2 + e4) - l * tr}};
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) M(i, j) = rows[i - 1][j - 1];
}

void PLRIGIL(Analysis& A, CMat, CVec DE, Mat DMATLARGE) {
  large_strain_term(block_set(A), DE, DMATLARGE);
}

// DMATLARGE comes before DE here, the reverse of PLRIGIL; both ignore the elastic matrix, since
// the constants come from the properties.
void PLRIGIL_V2D(Analysis& A, CMat, Mat DMATLARGE, CVec DE) {
  large_strain_term(set_2d(A), DE, DMATLARGE);
}

namespace {

// 2D metric option: forward differences of the Von Mises value in the
// metric C = F^T F with respect to C11, C22, C12, C33.
void metric_derivative(Analysis& A, const SurfaceSet& S, const TangentCall& t,
                       std::array<double, 4>& phi) {
  std::array<double, 9> c{};
  PROMATT(Mat(c, 3, 3, "C"), t.FGRAD, t.FGRAD, 3, 3, 3);
  const std::array<double, 4> cv{c[0], c[4], c[3], c[8]};
  for (int k = 1; k <= S.nvec; ++k) {
    // Restarting from the unperturbed metric moves one component per pass. nvec must not exceed 4,
    // the length of cx and phi.
    std::array<double, 4> cx = cv;
    cx[k - 1] = cx[k - 1] + kDelta;
    std::array<double, 9> cp{cx[0], cx[2], 0.0, cx[2], cx[1], 0.0, 0.0, 0.0, cx[3]}, ci{};
    std::array<double, 9> cw = cp;
    small_inverse(A, 3, Mat(cw, 3, 3, "C"), Mat(ci, 3, 3, "CINV"), S.stop);
    const CVec s = t.STRESS;
    const double p = (cp[0] * s(1) + cp[4] * s(2) + cp[8] * s(4) + 2.0 * cp[3] * s(3)) / 3.0;
    const double sd[3][3] = {{s(1) - p * ci[0], s(3) - p * ci[1], 0.0},
                             {s(3) - p * ci[1], s(2) - p * ci[4], 0.0},
                             {0.0, 0.0, s(4) - p * ci[8]}};
    double j = 0.0;
    for (int i = 0; i < 3; ++i)
      for (int a = 0; a < 3; ++a)
        for (int cc = 0; cc < 3; ++cc)
          for (int l = 0; l < 3; ++l) j += sd[i][a] * cp[i + 3 * cc] * sd[cc][l] * cp[a + 3 * l];
    const double fk = std::sqrt(0.5 * j) * kSqrt3;
    // F0 must be the same measure at the unperturbed metric: the division by 1e-7 turns a mismatch
    // of 1e-3 into 1e4.
    phi[k - 1] = (fk - t.F0) / kDelta;
  }
}

}  // namespace

void plastic_tangent(Analysis& A, const SurfaceSet& S, const TangentCall& t, Vec DMATP, Mat DPLAS,
                     double& flag) {
  const int n = S.nvec;
  const int m = S.is2d() ? A.C.NSTRE : n;
  // The block forms the tangent of solids (type 6) and of shell layers (7).
  const int hi = S.is2d() ? 5 : 7;
  std::array<double, 6> dg{}, dvl{}, de{};
  std::array<double, 4> phi4{};
  std::array<double, 36> dml, auxi;
  // Entries past the leading m x m block stay zero.
  if (m < n) auxi.fill(0.0);
  const Mat DML(dml.data(), n, n, "DMATLARGE"), AUXI(auxi.data(), n, n, "AUXI");

  // Potential product: D VECTG, or DVECT when the flow is associated.
  const bool associated =
      S.ncrit == S.ncrip && std::fabs(t.ivars(2) - t.ivars(3)) <= 0.001;
  if (associated) {
    (void)t.DVECT(n);
    std::copy_n(t.DVECT.data(), n, dg.data());
  } else {
    (void)t.DMATX(n, n), (void)t.VECTG(n);
    const double* d = t.DMATX.data();
    const double* g = t.VECTG.data();
    const long ld = t.DMATX.rows();
    for (int i = 0; i < n; ++i) {
      double sum = 0.0;
      for (int j = 0; j < n; ++j) sum += d[i + j * ld] * g[j];
      dg[i] = sum;
    }
  }
  // A zero here empties row 4 of the plastic part for element type 3; the associated branch keeps
  // DVECT as it was given.
  if (!associated && S.ntype == 3) dg[3] = 0.0;

  const bool large = S.large != 0 && S.kstrm == 2 && S.ktmod == 2 && S.ntype >= 3 && S.ntype <= hi;
  if (large) {
    for (int i = 1; i <= n; ++i) de[i - 1] = t.STRAT(i) - t.STRAP(i);
    large_strain_term(S, CVec(de.data(), n, "DE"), DML);
    for (int j = 1; j <= n; ++j)
      for (int i = 1; i <= n; ++i) DML(i, j) = DML(i, j) + t.DMATX(i, j);
    // The column factor must use the corrected matrix, so D a is formed again; dg keeps the
    // product made above.
    for (int i = 1; i <= n; ++i) {
      double sum = 0.0;
      for (int j = 1; j <= n; ++j) sum += DML(i, j) * t.VECTF(j);
      dvl[i - 1] = sum;
    }
  }
  // Without the large-strain term the elastic matrix and DVECT are read where they lie.
  const double* dm = dml.data();
  const double* dv = dvl.data();
  long ldm = n;
  if (!large) {
    (void)t.DVECT(n), (void)t.DMATX(n, n);
    dm = t.DMATX.data();
    ldm = t.DMATX.rows();
    dv = t.DVECT.data();
  }

  if (S.is2d() && S.large != 0 && S.kstrm == 3 && S.ntype <= 5) metric_derivative(A, S, t, phi4);

  if (m >= 1) {
    // The plastic part ABETA dg(i) (phi(j) + dv(j)), its two factors formed
    // once per row and per column.
    const bool keep = DPLAS.data() != nullptr;
    // Touching the far corner through the view tests the range once, because the loops below write
    // through raw pointers.
    if (keep) (void)DPLAS(m, m);
    (void)AUXI(m, m);
    double* dp = DPLAS.data();
    const long lp = DPLAS.rows();
    std::array<double, 6> row, col;
    for (int i = 0; i < m; ++i) row[i] = t.ABETA * dg[i];
    // phi4 is zero unless the metric option filled it. For a normal strain C11 = 1 + 2 E11, hence
    // the factor 2.
    for (int j = 0; j < m; ++j) col[j] = (S.is2d() ? 2.0 * phi4[j] : 0.0) + dv[j];
    using Pair = double __attribute__((vector_size(16)));
    for (int j = 0; j < m; ++j) {
      const double* d = dm + j * ldm;
      double* a = auxi.data() + j * n;
      // Two rows to a pair of lanes, each entry as the scalar form gives it.
      const Pair c = {col[j], col[j]};
      int i = 0;
      // With m = 3 one pair covers rows 0 and 1 and the scalar loop takes row 2. The copies
      // through memcpy need no 16-byte alignment, which a column start may lack.
      for (; i + 2 <= m; i += 2) {
        Pair dd, rr;
        std::memcpy(&dd, d + i, sizeof dd);
        std::memcpy(&rr, row.data() + i, sizeof rr);
        const Pair r = dd - rr * c;
        std::memcpy(a + i, &r, sizeof r);
      }
      for (; i < m; ++i) a[i] = d[i] - row[i] * col[j];
      if (keep)
        for (i = 0; i < m; ++i) dp[i + j * lp] = row[i] * col[j];
    }
  }

  if (S.ntype >= 3 && S.ntype <= hi) {
    if (S.is2d()) {
      // The 2D routine gets a copy, so the caller's flag is unchanged on this branch.
      double discard = flag;
      ELRIGI_V2D(A, AUXI, DMATP, t.AEMX, t.AEMXI, t.ASMT, t.ASMTI, discard, t.FGRAD);
    } else {
      ELRIGI(A, AUXI, t.FGRAD, t.AEMX, t.AEMXI, t.ASMT, t.ASMTI, DMATP, flag);
    }
  }
  if (S.is2d() && A.C.KGAUS == 1)
    A.U.write(401, fx::I(2, A.C.INCR) + fx::X(2) + fx::I(2, A.C.ITER) + fx::X(2) + fx::X(3) +
                       fx::E(20, 10, AUXI(1, 1)) + fx::X(3) + fx::E(20, 10, AUXI(1, 2)) + fx::X(3) +
                       fx::E(20, 10, AUXI(2, 2)));
}

void block_tangent(Analysis& A, const SurfaceSet& S, const TangentCall& t, Vec DMATP,
                   double& flag) {
  plastic_tangent(A, S, t, DMATP, Mat(nullptr, 0, 0, "DPLAS"), flag);
}

void PLRIGI(Analysis& A, const TangentCall& t, Vec DMATP, double& flag) {
  block_tangent(A, block_set(A), t, DMATP, flag);
}

void PLRIGI_V2D(Analysis& A, const TangentCall& t, Vec DMATP, Mat DPLAS) {
  double flag = 0.0;
  plastic_tangent(A, set_2d(A), t, DMATP, DPLAS, flag);
}

}  // namespace tavro
