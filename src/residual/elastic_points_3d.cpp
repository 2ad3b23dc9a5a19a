#include "residual/elastic_points_3d.h"

#include <algorithm>
#include <cmath>

#include "core/fixed.h"
#include "material/driver/block_component.h"
#include "material/driver/block_entry.h"
#include "material/driver/finite_strain.h"
#include "material/driver/law_state.h"
#include "material/driver/point_result.h"
#include "material/driver/work_arrays.h"
#include "numeric/block_helpers.h"

namespace tavro {

namespace {

constexpr int kOrder = 6;
constexpr int kElasticLaw = 0;
constexpr int kShearOnly = 7;

// The tolerance the block allows the strain mappings of an isotropic
// material (its products and inversions of order 6).
constexpr double kIdentityRoundOff = 1.0e-12;

// The constitutive record of material m maps stresses and strains by the
// identity: the block then skips its mappings, and so may the direct path.
bool reference_space(const Analysis& A, int m) {
  const int N = kOrder, a = N * (N + 1) / 2, q = N * N;
  const Array2<double>& V = A.DB.BAS4_V3D;
  if (V.extent(1) < a + 4 * q + 2 * N || m < 1 || m > V.extent(2)) return false;
  const double* vb4 = &V(1, m);
  for (int i = 0; i < N; ++i)
    if (vb4[a + 2 * q + i] != 1.0 || vb4[a + 3 * q + N + i] != 1.0) return false;
  for (int k = 0; k < q; ++k) {
    const double unit = k / N == k % N ? 1.0 : 0.0;
    if (std::fabs(vb4[a + k] - unit) > kIdentityRoundOff ||
        std::fabs(vb4[a + 3 * q + 2 * N + k] - unit) > kIdentityRoundOff)
      return false;
  }
  return true;
}

}  // namespace

void prepare_elastic_points(Analysis& A, ElasticPoints3D& X) {
  X.layout = solid_layout(A.L);
  X.converged.allocate(std::max(X.layout.NVB1, 1));
  X.current.allocate(std::max(X.layout.NVB1, 1));
  X.variables.allocate(std::max(X.layout.NVB2, 1));
  X.mixed.allocate(std::max(A.L.LBAS2, 1));
  X.applies = false;
}

void choose_elastic_path(Analysis& A, ElasticPoints3D& X) {
  const Control& C = A.C;
  const GeneralBlock& B = A.GB;
  const ModelArrays& M = A.M;
  X.applies = false;
  X.matrix_held = false;
  const int mat = C.MATNE;
  const BlockLayout& L = X.layout;
  if (C.NTENS != kOrder || finite_strain_3d(C) || (B.LARGE != 0 && B.KSTRM == 2)) return;
  if (L.NINTV < 9 || L.NINTV + kOrder * kOrder > A.L.LBAS2 || L.NVB2 < L.NINTV + kOrder * kOrder ||
      L.NVB1 < 3 * kOrder + 2 || A.L.LBAS2 < 9)
    return;
  if (B.FATPT.size() < 7) return;
  if (M.NULAY(mat) != 1 || M.NUCOMF(mat, 1) != 1) return;
  if (!text_equal(M.TYLAY(mat, 1).substr(0, 4), "P")) return;
  const int m = M.LCPRO(mat, 1, 1);
  if (B.INTSCH(m) != kElasticLaw || B.POTSCH(m) == kShearOnly) return;
  if (turns_axes(A.E.EAEULER(1), A.E.EAEULER(2), A.E.EAEULER(3)) ||
      turns_axes(M.LAEULER(mat, 1, 1), M.LAEULER(mat, 1, 2), M.LAEULER(mat, 1, 3)) ||
      turns_axes(M.MAEULER(1, m), M.MAEULER(2, m), M.MAEULER(3, m)))
    return;
  if (!reference_space(A, m)) return;
  X.law = m;
  X.slot = M.LOCMA(mat, 1, 1);
  X.layer_part = M.PVLAY(mat, 1);
  X.part = M.PARTV(mat, 1, 1);
  X.applies = true;
}

void elastic_point_3d(Analysis& A, ElasticPoints3D& X, const PointStrains3D& E,
                      const PointResults3D& R, int I, int J, int K, CMat DMANXI) {
  constexpr int N = kOrder;
  constexpr int a = N * (N + 1) / 2, q = N * N;
  Database& D = A.DB;
  GeneralBlock& B = A.GB;
  const BlockLayout& L = X.layout;
  const int n1 = L.NVB1, n2 = L.NVB2, nv = L.NINTV, fat = L.IPB1[9];
  const int at1 = D.POS_12(1, X.slot + 1, K, J, I, A.C.IELEM);
  const int at2 = D.POS_12(2, X.slot + 1, K, J, I, A.C.IELEM);

  // The converged records of the component, and its fatigue words.
  double* const r1 = &X.converged(1);
  double* const s2 = &X.variables(1);
  D.BAS1_V3D.load_words(at1, 1, n1, r1);
  double* const fatigue = &B.FATPT(1);
  const bool within = fat >= 0 && fat + 7 <= n1;
  if (within)
    std::copy_n(r1 + fat, 7, fatigue);
  else
    D.BAS1_V3D.load_words(at1, fat + 1, 7, fatigue);
  D.BAS2_V3D.load_words(at1, 1, n2, s2);

  // The material's elastic matrix, held row by row in its record.
  std::array<double, q>& dm = X.matrix;
  const Mat DM(dm.data(), N, N, "DMANX");
  if (!X.matrix_held)
    read_rows(CVec(&D.BAS4_V3D(1, X.law), D.BAS4_V3D.extent(1), "BAS4_V3D"), a + q + 1L, N, N, DM);
  X.matrix_held = true;

  std::array<double, N> stress, strap, stres, strant{}, presg, sigma, sgtot, strsp;
  std::copy_n(r1, N, stress.data());
  std::copy_n(r1 + 2 * N, N, strap.data());
  const double ind2 = r1[3 * N + 1];
  const Vec STRSGC(stress.data(), N, "STRSGC"), STRAPC(strap.data(), N, "STRAPC");
  const Vec STRES(stres.data(), N, "STRES"), STRANT(strant.data(), N, "STRANT");

  // The elastic law's trial state: D eps less D times the inelastic
  // strain, its increment over the converged stress, the stress.
  CALTEN(DM, STRES, E.STRAT, N);
  remove_inelastic_strains(STRES, DM, STRAPC, STRANT, N);
  trial_over_stored(STRSGC, STRES, Vec(presg.data(), N, "PRESG"), Vec(sigma.data(), N, "SIGMA"),
                    Vec(sgtot.data(), N, "SGTOT"), N);
  stress = sgtot;
  write_rows(DM, N, s2 + nv);
  s2[8] = 1.0;
  const double ind1 = s2[0];

  // The current records of the component.
  X.current.fill(0.0);
  put_result(Vec(X.current), N, N, CVec(stress.data(), N, "STRSGC"), E.STRAT, CVec(STRAPC),
             E.VSTRAT, ind1, ind2, CVec(B.FATPT));
  double* const c1 = &X.current(1);
  if (within) std::copy_n(fatigue, 7, c1 + fat);
  D.BAS1_V3D.save_words(at2, 1, n1, c1);
  if (!within) D.BAS1_V3D.save_words(at2, fat + 1, 7, fatigue);
  D.BAS2_V3D.save_words(at2, 1, n2, s2);
  // Without inelastic strain (an elastic law's usual point) the two
  // products below are sums of zeros from 0.0, each +0: they are set, not
  // formed (the matrices are finite, so no term is other than a zero).
  const bool no_inelastic = std::all_of(strap.begin(), strap.end(), [](double v) { return v == 0.0; });
  const Vec STRSPC(strsp.data(), N, "STRSPC");
  if (no_inelastic)
    strsp.fill(0.0);
  else
    CALTEN(DM, STRSPC, CVec(STRAPC), N);

  // The layer's sums over its one component, then the point's over its
  // one layer: the block's fraction-weighted sums from zero.
  const double vf = X.part, vl = X.layer_part;
  double* const lay = &X.mixed(1);
  const long nl = X.mixed.size();
  std::fill_n(lay, nl, 0.0);
  lay[8] = 1.0;
  mix_variables(lay, s2, vf, nv);
  for (int i = 0; i < N; ++i)
    for (int j = 0; j < N; ++j) lay[nv + i * N + j] = 0.0 + vf * dm[i + j * N];
  double* const vars = R.VARS.data();
  std::fill_n(vars, R.VARS.size(), 0.0);
  vars[8] = 1.0;
  mix_variables(vars, lay, vl, std::min<long>(R.VARS.size(), nl));

  std::array<double, N> asum;
  for (int i = 0; i < N; ++i) {
    const double sig = 0.0 + vf * stress[i], auxv = 0.0 + vf * strsp[i];
    R.STRSG(i + 1) = 0.0 + vl * sig;
    asum[i] = 0.0 + vl * auxv;
  }
  const double auxs = 0.0 + vf * ind1;
  R.S19 = 0.0 + vl * auxs;
  if (no_inelastic) {
    (void)R.STRAP(N), (void)DMANXI(N, N);
    std::fill_n(R.STRAP.data(), N, 0.0);
    return;
  }
  PROVEC1(CVec(asum.data(), N, "ASUM"), DMANXI, R.STRAP, 1, N);
}

}  // namespace tavro
