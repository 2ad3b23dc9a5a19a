/*
 * Works a layer point in two phases: components 1 to 3 run at the full layer strain, then the
 * fibre-matrix pair is run again in series through sp_balance. CALNPAR gives the share that splits
 * the pair between the two. NtSteps lends sp_balance the series columns and shares its stress and
 * matrix storage with NT_MNGER_V3D. The layer's record and tangent come last, from the current
 * records of columns 1 to 5, so a pair that fails to balance leaves them unwritten.
 */
#include "material/composite/nt_layer_3d.h"

#include <array>

#include "kinematics/jacobians.h"
#include "material/composite/layer_start.h"
#include "material/composite/shear_lag.h"
#include "material/composite/sp_balance.h"
#include "material/composite/sp_layer_3d.h"
#include "material/driver/work_arrays.h"
#include "numeric/block_stop.h"
#include "numeric/euler_rotations.h"

namespace tavro {

namespace {

using Vec6 = WorkVector<kBlockMaxOrder>;
using Mat6 = WorkMatrix<kBlockMaxOrder>;

// One component step of record column c at total strain STRAT.
void run_part(Analysis& A, LayerCall& L, int c, CVec STRAT, CVec STRAN, Vec SG, Vec SP,
              double& ind) {
  Vec6 ap_s;
  for (int i = 1; i <= L.N; ++i) SG(i) = 0.0;
  A.GB.ICOMPL = c;
  MODUCO(A, layer_component(L, c, SG, SP, ap_s.view(L.N, "STRAPC"), STRAT, STRAN, ind));
}

// The serial pair as a balance: the "matrix" is the IZ part (column 5,
// corrected), the "fibre" the NT part (column 4); every component serial.
struct NtSteps final : SpBalanceSteps {
  Analysis& A;
  LayerCall& L;
  CVec eps, S0NT, S0IZ;
  Vec SIGNT, SIGIZ, TAUNT, TAUIZ;
  CMat CIZ, CNT;
  double ind_nt = 0.0, ind_iz = 0.0;

  NtSteps(Analysis& an, LayerCall& layer, CVec e, CVec s0nt, CVec s0iz, Vec snt, Vec siz, Vec tnt,
          Vec tiz, CMat ciz, CMat cnt)
      : A(an), L(layer), eps(e), S0NT(s0nt), S0IZ(s0iz), SIGNT(snt), SIGIZ(siz), TAUNT(tnt),
        TAUIZ(tiz), CIZ(ciz), CNT(cnt) {}

  void evaluate(CVec EIZ, CVec ENT) override {
    const int n = L.N;
    Vec6 dnt_s, diz_s;
    const Vec DNT = dnt_s.view(n, "STRANNT"), DIZ = diz_s.view(n, "STRANIZ");
    for (int i = 1; i <= n; ++i) {
      // Increments count from the converged strain, not from the previous pass, so repeated passes
      // do not add up.
      DNT(i) = ENT(i) - S0NT(i);
      DIZ(i) = EIZ(i) - S0IZ(i);
    }
    run_part(A, L, 4, ENT, DNT, SIGNT, TAUNT, ind_nt);
    run_part(A, L, 5, EIZ, DIZ, SIGIZ, TAUIZ, ind_iz);
  }
  bool balanced(Vec r) override {
    int flag = 0;
    CONVER_NT3D(flag, eps, CIZ, SIGIZ, CNT, SIGNT, r, L.N);
    return flag == 1;
  }
  void refresh(Mat ciz, Mat cnt) override {
    Array3<double>& VB2 = L.VB2_V3DL;
    const long len = VB2.extent(1);
    // A column whose current flag is not 0.0 keeps the matrix it had: the starting one, or that of
    // an earlier refresh.
    if (A.GB.KRESL > 1 && VB2(9, 2, 4) == 0.0)
      OBCTAN(A, cnt, 4, L.N, CVec(&VB2(1, 2, 4), len, VB2.name()));
    if (A.GB.KRESL > 1 && VB2(9, 2, 5) == 0.0)
      OBCTAN(A, ciz, 5, L.N, CVec(&VB2(1, 2, 5), len, VB2.name()));
  }
  void invert(int n, Mat J, Mat JI) override { INVERT3D(A, n, J, JI); }
};

}  // namespace

// shear_lag returns a length, and dividing it by H makes the share. For beta H = 3, acosh(10.07 /
// 3) = 1.88 gives 0.627 without damage and 0.313 at d = 0.5; at d = 1 the whole pair works in
// series.
double CALNPAR(Analysis& A, double d) {
  GeneralBlock& B = A.GB;
  const int mf = B.IDMATS(2, B.ILAY), mm = B.IDMATS(3, B.ILAY);
  ShearLagData s;
  s.Ef = B.MATPROPS(1, mf);
  s.r = B.MATPROPS(32, mf);
  s.H = B.MATPROPS(33, mf);
  s.Em = B.MATPROPS(1, mm);
  s.num = B.MATPROPS(2, mm);
  s.Gm = B.MATPROPS(43, mm);
  s.Vf = B.VOLFMAT(2, B.ILAY);
  s.Vm = B.VOLFMAT(3, B.ILAY);
  B.LAW = mm;
  double value = 0.0;
  if (shear_lag(s, value) != ShearLagFault::None)
    ENDSERROR(A, " >>> NT LAYER WITHOUT A REAL SHEAR-LAG PARAMETER", B.IELEM, B.ILAY);
  return value * (1.0 - d) / s.H;
}

void LAYPAR_NT3D(Analysis& A, Mat CNT, Mat CNTI, Mat CIZ, Mat CIZI, Vec STRAT0NT, Vec STRAT0IZ,
                 const Array3<double>& VB1, const Array3<double>& VB2, const Array2<double>& VB4,
                 int N) {
  // The series columns take their materials from rows 2 and 3, and the matrix goes second because
  // the last call decides LAW.
  layer_part_start(A, 4, 2, STRAT0NT, CNT, &CNTI, VB1, VB2, VB4, N);
  layer_part_start(A, 5, 3, STRAT0IZ, CIZ, &CIZI, VB1, VB2, VB4, N);
}

void AZEDB2_NT3D(Analysis& A, const double (&FRAC)[3], CMat CIZ, CMat CNT, Array3<double>& VB2,
                 double NPAR, int N) {
  GeneralBlock& B = A.GB;
  const double k1 = FRAC[0], k2 = FRAC[1], k3 = FRAC[2];
  const int lay = B.NUMATS(B.ILAY) + 1;
  for (int k = 1; k <= B.NINTV; ++k) {
    if (k == 9) {
      // The product is 0.0 as soon as one column's flag is 0.0, which is what the tests for a
      // stored tangent look for; a weighted mean could give 0.8 and miss it.
      VB2(9, 2, lay) = VB2(9, 2, 1) * VB2(9, 2, 2) * VB2(9, 2, 3) * VB2(9, 2, 4) * VB2(9, 2, 5);
      continue;
    }
    // With fractions 0.2, 0.5, 0.3 and NPAR = 0.6 the five columns weigh 0.2, 0.3, 0.18, 0.2 and
    // 0.12, which add up to 1.
    VB2(k, 2, lay) = k1 * VB2(k, 2, 1) + NPAR * (k2 * VB2(k, 2, 2) + k3 * VB2(k, 2, 3)) +
                     (1.0 - NPAR) * (k2 * VB2(k, 2, 4) + k3 * VB2(k, 2, 5));
  }

  Mat6 clay_s, t_s;
  const Mat CLAY = clay_s.view(N, "CLAY"), T = t_s.view(N, "CTANG");
  const long len = VB2.extent(1);
  const double w[3] = {k1, NPAR * k2, NPAR * k3};
  for (int j = 1; j <= 3; ++j) {
    OBCTAN(A, T, j, N, CVec(&VB2(1, 2, j), len, VB2.name()));
    for (int c = 1; c <= N; ++c)
      for (int r = 1; r <= N; ++r) CLAY(r, c) = CLAY(r, c) + w[j - 1] * T(r, c);
  }
  // The serial pair's stiffness: the mixed compliances inverted.
  Mat6 snt_s, siz_s, s_s, cs_s, cnt_s, ciz_s;
  const Mat SNT = snt_s.view(N, "SNT"), SIZ = siz_s.view(N, "SIZ"), SS = s_s.view(N, "S");
  const Mat CS = cs_s.view(N, "CS"), CNTW = cnt_s.view(N, "CNT"), CIZW = ciz_s.view(N, "CIZ");
  copy_matrix(CNT, CNTW, N);
  copy_matrix(CIZ, CIZW, N);
  INVERT3D(A, N, CNTW, SNT);
  INVERT3D(A, N, CIZW, SIZ);
  const double fnt = k2 / (k2 + k3), fiz = k3 / (k2 + k3);
  // At equal stress the compliances add, weighted by the fractions within the pair. Scalar
  // stiffnesses 100 and 10 at 0.625 and 0.375 give 1 / 0.04375 = 22.9, where equal strain would
  // give 66.25.
  for (int c = 1; c <= N; ++c)
    for (int r = 1; r <= N; ++r) SS(r, c) = fnt * SNT(r, c) + fiz * SIZ(r, c);
  INVERT3D(A, N, SS, CS);
  for (int c = 1; c <= N; ++c)
    for (int r = 1; r <= N; ++r) CLAY(r, c) = CLAY(r, c) + (1.0 - NPAR) * (k2 + k3) * CS(r, c);

  store_layer_tangent(A, CLAY, VB2, N);
}

void NT_MNGER_V3D(Analysis& A, LayerCall& L) {
  GeneralBlock& B = A.GB;
  const int n = L.N;
  for (int i = 1; i <= n; ++i) L.SMSTR(i) = L.SMSTP(i) = 0.0;
  L.SIND1 = 0.0;

  // Parallel phase: components 1 to 3 at the layer strain.
  double frac[3], ind[3] = {0.0, 0.0, 0.0};
  Vec6 sg_s[3], tau_s[3];
  for (int k = 1; k <= 3; ++k) {
    frac[k - 1] = B.VOLFMAT(k, B.ILAY);
    run_part(A, L, k, L.STRAT, L.STRAN, sg_s[k - 1].view(n, "STRSGC"),
             tau_s[k - 1].view(n, "STRSPC"), ind[k - 1]);
  }
  const double k1 = frac[0], k2 = frac[1], k3 = frac[2];
  // The damage is read from state 1 of the matrix column, and the share is fixed before the passes
  // begin, so it cannot shift while the pair is balanced.
  const double npar = CALNPAR(A, L.VB2_V3DL(6, 1, 5));
  const Vec S1 = sg_s[0].view(n, "S1"), S2 = sg_s[1].view(n, "S2"), S3 = sg_s[2].view(n, "S3");
  const Vec T1 = tau_s[0].view(n, "T1");
  for (int i = 1; i <= n; ++i) {
    L.SMSTR(i) = k1 * S1(i) + npar * (k2 * S2(i) + k3 * S3(i));
    L.SMSTP(i) = k1 * T1(i);
  }
  L.SIND1 = k1 * ind[0] + npar * (k2 * ind[1] + k3 * ind[2]);

  // The serial pair: starting data and the predictor of the IZ strain.
  Mat6 cnt_s, cnti_s, ciz_s, cizi_s;
  Vec6 s0nt_s, s0iz_s;
  const Mat CNT = cnt_s.view(n, "CNT"), CNTI = cnti_s.view(n, "CNTI");
  const Mat CIZ = ciz_s.view(n, "CIZ"), CIZI = cizi_s.view(n, "CIZI");
  const Vec S0NT = s0nt_s.view(n, "STRAT0NT"), S0IZ = s0iz_s.view(n, "STRAT0IZ");
  LAYPAR_NT3D(A, CNT, CNTI, CIZ, CIZI, S0NT, S0IZ, L.VB1_V3DL, L.VB2_V3DL, L.VB4_V3DL, n);
  // The sum cannot be zero here, because CALNPAR stops the run unless both fractions are positive.
  const double fnt = k2 / (k2 + k3), fiz = k3 / (k2 + k3);
  Mat6 sm_s, cm_s;
  Vec6 de_s, ds_s, eiz_s, ent_s;
  const Mat SM = sm_s.view(n, "S"), CM = cm_s.view(n, "C");
  const Vec DE = de_s.view(n, "DSTRA"), DS = ds_s.view(n, "DSTRS");
  const Vec EIZ = eiz_s.view(n, "STRATIZ"), ENT = ent_s.view(n, "STRATNT");
  for (int j = 1; j <= n; ++j) {
    DE(j) = L.STRAT(j) - (fnt * S0NT(j) + fiz * S0IZ(j));
    for (int i = 1; i <= n; ++i) SM(i, j) = fnt * CNTI(i, j) + fiz * CIZI(i, j);
  }
  // The predictor gives both parts one stress increment DS. With stiffnesses 100 (NT) and 10 (IZ)
  // at 0.625 and 0.375, DE = 0.001 gives DS = 0.0229, hence 0.00229 in IZ and 0.00023 in NT, which
  // mix back to 0.001.
  INVERT3D(A, n, SM, CM);
  CALTEN(CM, DS, DE, n);
  CALTEN(CIZI, EIZ, DS, n);
  for (int i = 1; i <= n; ++i) EIZ(i) = S0IZ(i) + EIZ(i);

  Vec6 snt_s, siz_s, tnt_s, tiz_s;
  const Vec SIGNT = snt_s.view(n, "SIG4"), SIGIZ = siz_s.view(n, "SIG5");
  NtSteps steps(A, L, L.STRAT, S0NT, S0IZ, SIGNT, SIGIZ, tnt_s.view(n, "TAU4"),
                tiz_s.view(n, "TAU5"), CIZ, CNT);
  const SpSelectors all = sp_selectors([](int) { return 0; }, n);
  if (sp_balance(kBlockBalance, steps, all, fiz, fnt, L.STRAT, EIZ, ENT, CIZ, CNT) == 0) {
    B.KNTCON = 2;
    return;
  }
  // The pair's two stresses agree within the tolerance by now, so one of them stands for both.
  for (int i = 1; i <= n; ++i) L.SMSTR(i) = L.SMSTR(i) + (k2 + k3) * (1.0 - npar) * SIGNT(i);
  L.SIND1 = L.SIND1 + (1.0 - npar) * (k2 * steps.ind_nt + k3 * steps.ind_iz);
  // A balanced pass ends without a refresh, so CIZ and CNT date from the last failed pass, or are
  // the starting matrices when the first pass balanced.
  AZEDB2_NT3D(A, frac, CIZ, CNT, L.VB2_V3DL, npar, n);
}

}  // namespace tavro
