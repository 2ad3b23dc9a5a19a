/*
 * Finds the stress and tangent of one two-component layer whose parts share strain in some
 * directions and stress in the others. SP_MNGER_V3D loads the converged state, predicts the matrix
 * strain and hands the iteration to sp_balance, which works through BlockSpSteps to run the
 * material laws, test the stress difference and refresh the tangents. Converged records are read
 * from slot 1 of VB2 and the layer's result goes to slot 2, where AZEDB2_SP3D mixes the component
 * records once balance is reached. One SpSelectors split must serve prediction, test and mixing
 * alike.
 */
#include "material/composite/sp_layer_3d.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/degrees.h"
#include "kinematics/jacobians.h"
#include "material/composite/layer_start.h"
#include "material/composite/sp_balance.h"
#include "material/driver/work_arrays.h"
#include "numeric/block_helpers.h"
#include "numeric/euler_rotations.h"

namespace tavro {

namespace {

using Vec6 = WorkVector<kBlockMaxOrder>;
using Mat6 = WorkMatrix<kBlockMaxOrder>;

int ser_of(const SpSelectors& S, int q) { return S.ser[static_cast<std::size_t>(q - 1)]; }

// ||C_ss e_s|| over the serial entries.
double serial_level(CMat C, CVec e, const SpSelectors& S) {
  double s2 = 0.0;
  for (int a = 1; a <= S.NSER; ++a) {
    double v = 0.0;
    for (int b = 1; b <= S.NSER; ++b) v = v + C(ser_of(S, a), ser_of(S, b)) * e(ser_of(S, b));
    s2 = s2 + v * v;
  }
  return std::sqrt(s2);
}

double serial_norm(CVec v, const SpSelectors& S) {
  double s2 = 0.0;
  for (int a = 1; a <= S.NSER; ++a) s2 = s2 + v(ser_of(S, a)) * v(ser_of(S, a));
  return std::sqrt(s2);
}

// The block's road of the balance: components through MODUCO, the test of
// CONVER_SP3D, tangents refreshed from the current records by OBCTAN.
struct BlockSpSteps final : SpBalanceSteps {
  // References and views into the caller's work arrays: the object must not outlive them, and the
  // stresses of the latest evaluation are read from those arrays, not from here.
  Analysis& A;
  LayerCall& L;
  const SpSelectors& S;
  CVec eps, MSTRA0, FSTRA0;
  Vec MSTRSG, FSTRSG, MSTRSP, FSTRSP;
  CMat CMAT, CFIB;
  double ind_m = 0.0, ind_f = 0.0;

  BlockSpSteps(Analysis& an, LayerCall& layer, const SpSelectors& s, CVec e, CVec m0, CVec f0,
               Vec msg, Vec fsg, Vec msp, Vec fsp, CMat cm, CMat cf)
      : A(an), L(layer), S(s), eps(e), MSTRA0(m0), FSTRA0(f0), MSTRSG(msg), FSTRSG(fsg),
        MSTRSP(msp), FSTRSP(fsp), CMAT(cm), CFIB(cf) {}

  // The law gets both the total strain and its increment over the converged strain STRA0, so
  // repeated passes restart from the converged state instead of piling up increments. AP is
  // scratch and is dropped on return.
  void run(int c, CVec STRAT, CVec STRA0, Vec SG, Vec SP, double& ind) {
    const int n = L.N;
    Vec6 stran_s, ap_s;
    const Vec STRAN = stran_s.view(n, "STRAN"), AP = ap_s.view(n, "STRAPC");
    for (int i = 1; i <= n; ++i) {
      SG(i) = 0.0;
      STRAN(i) = STRAT(i) - STRA0(i);
    }
    // Set before MODUCO so that the block state names the same component as the call built by
    // layer_component.
    A.GB.ICOMPL = c;
    MODUCO(A, layer_component(L, c, SG, SP, AP, STRAT, STRAN, ind));
  }
  void evaluate(CVec MSTRAT, CVec FSTRAT) override {
    run(1, MSTRAT, MSTRA0, MSTRSG, MSTRSP, ind_m);
    run(2, FSTRAT, FSTRA0, FSTRSG, FSTRSP, ind_f);
  }
  bool balanced(Vec r) override {
    int flag = 0;
    CONVER_SP3D(flag, eps, CMAT, MSTRSG, CFIB, FSTRSG, r, S);
    return flag == 1;
  }
  // Decided per component: one whose current flag is not 0.0 keeps the matrix it already has, even
  // when the other is refreshed.
  void refresh(Mat cm, Mat cf) override {
    Array3<double>& VB2 = L.VB2_V3DL;
    const long len = VB2.extent(1);
    for (int c = 1; c <= 2; ++c)
      if (A.GB.KRESL > 1 && VB2(9, 2, c) == 0.0)
        OBCTAN(A, c == 1 ? cm : cf, c, L.N, CVec(&VB2(1, 2, c), len, VB2.name()));
  }
  void invert(int n, Mat J, Mat JI) override { INVERT3D(A, n, J, JI); }
};

}  // namespace

// `col` picks the component's column in the records, `row` its material in IDMATS. CI may be null
// when no inverse is wanted. LAW is changed as a side effect and stays at this component, so the
// order of calls matters to the caller.
void layer_part_start(Analysis& A, int col, int row, Vec STRA0, Mat C, Mat* CI,
                      const Array3<double>& VB1, const Array3<double>& VB2,
                      const Array2<double>& VB4, int N) {
  GeneralBlock& B = A.GB;
  for (int i = 1; i <= N; ++i) STRA0(i) = VB1(B.IPB1(1) + i, 1, col);
  if (B.KRESL > 1 && VB2(9, 1, col) == 0.0) {
    // The tangent follows the NINTV variables row by row: at N = 6, C(2, 3) is read from NINTV + 6
    // + 3. store_layer_tangent writes the same layout.
    for (int i = 1; i <= N; ++i)
      for (int j = 1; j <= N; ++j) C(i, j) = VB2(B.NINTV + (i - 1) * N + j, 1, col);
    if (CI != nullptr) INVERT3D(A, N, C, *CI);
  } else {
    // The elastic matrix (and its inverse), unfolded row by row at order 6.
    WorkVector<kBlockMaxOrder * kBlockMaxOrder> v_s;
    const Vec V = v_s.view(B.NTSQ, "VDMANX");
    for (int k = 1; k <= B.NTSQ; ++k) V(k) = VB4(B.IPB4(4) + k, col);
    COMPON(V, C, B.NTSQ, 1, 1, 6);
    if (CI != nullptr) {
      // The elastic inverse has its own stored table, so this branch needs no inversion.
      for (int k = 1; k <= B.NTSQ; ++k) V(k) = VB4(B.IPB4(7) + k, col);
      COMPON(V, *CI, B.NTSQ, 1, 1, 6);
    }
  }
  B.LAW = B.IDMATS(row, B.ILAY);
  const std::array<double, 3> ang{B.MATAEULER(1, B.LAW), B.MATAEULER(2, B.LAW),
                                  B.MATAEULER(3, B.LAW)};
  // Strain, matrix and inverse must turn together; leaving one in the material axes would mix two
  // frames in the balance.
  if (turns_axes(ang[0], ang[1], ang[2])) {
    ROTV(STRA0, CVec(ang), N, 2, 1);
    ROTM(C, CVec(ang), N, 2);
    if (CI != nullptr) ROTM(*CI, CVec(ang), N, 2);
  }
}

// CLAY is turned in place, so the caller's matrix is in element axes afterwards. The target column
// follows the components: with two of them, column 3.
void store_layer_tangent(Analysis& A, Mat CLAY, Array3<double>& VB2, int N) {
  const GeneralBlock& B = A.GB;
  const int lay = B.NUMATS(B.ILAY) + 1;
  const std::array<double, 3> ang{B.LAYAEULER(1, B.ILAY), B.LAYAEULER(2, B.ILAY),
                                  B.LAYAEULER(3, B.ILAY)};
  if (turns_axes(ang[0], ang[1], ang[2])) ROTM(CLAY, CVec(ang), N, 2);
  for (int i = 1; i <= N; ++i)
    for (int j = 1; j <= N; ++j) VB2(B.NINTV + (i - 1) * N + j, 2, lay) = CLAY(i, j);
}

void STRAPRED_SP3D(Analysis& A, CVec NEWSTRAT, CVec MSTRA0, CVec FSTRA0, Vec MSTRAT, CMat CMAT,
                   CMat CFIB, double VOLM, double VOLF, const SpSelectors& S) {
  sp_predict(A, INVERT3D, false, NEWSTRAT, MSTRA0, FSTRA0, MSTRAT, CMAT, CFIB, VOLM, VOLF, S);
}

namespace {

// The balance test of two parts: the difference over the selected entries
// against 1.0e-4 times the smaller selected stress level (the levels the
// matrices give for the strain when a part carries none), with a floor of
// `floor` times the larger whole stress level. The floor is relative, so that
// a layer balanced to round-off under large parallel stresses passes in
// any consistent units.
bool parts_balanced(CVec NEWSTRAT, CMat C1, CVec S1, CMat C2, CVec S2, CVec D,
                    const SpSelectors& sel, double floor) {
  // No flag equals 1, so every component lands in the serial list and the serial norms become
  // norms of the whole vector.
  const SpSelectors all = sp_selectors([](int) { return 0; }, sel.N);
  double X = std::min(serial_norm(S1, sel), serial_norm(S2, sel));
  if (X == 0.0) X = std::min(serial_level(C1, NEWSTRAT, sel), serial_level(C2, NEWSTRAT, sel));
  double whole = std::max(serial_norm(S1, all), serial_norm(S2, all));
  if (whole == 0.0)
    whole = std::max(serial_level(C1, NEWSTRAT, all), serial_level(C2, NEWSTRAT, all));
  // With selected levels 200 and 50 and a larger whole level of 1000, X is 50 and a floor of
  // 1.0e-9 gives 1.0e-6, so TOL is 0.005. The floor takes over only when X is tiny beside the
  // whole stress.
  const double TOL = 1.0e-4 * std::max(floor * whole, X);
  // The comparison includes equality so that a layer with zero strain and stress, where both sides
  // are 0, passes. An empty serial list also passes, its difference norm being 0.
  return TOL >= serial_norm(D, sel);
}

}  // namespace

void CONVER_SP3D(int& ICONV, CVec NEWSTRAT, CMat CMAT, CVec MSTRSG, CMat CFIB, CVec FSTRSG,
                 Vec DSTRSG, const SpSelectors& S) {
  for (int k = 1; k <= S.N; ++k) DSTRSG(k) = MSTRSG(k) - FSTRSG(k);
  ICONV = parts_balanced(NEWSTRAT, CMAT, MSTRSG, CFIB, FSTRSG, DSTRSG, S, sp(1.0e-9f)) ? 1 : 0;
}

void CONVER_NT3D(int& ICONV, CVec NEWSTRAT, CMat CIZ, CVec SIGIZ, CMat CNT, CVec SIGNT,
                 Vec DSTRSG, int N) {
  const SpSelectors all = sp_selectors([](int) { return 0; }, N);
  for (int k = 1; k <= N; ++k) DSTRSG(k) = SIGIZ(k) - SIGNT(k);
  ICONV = parts_balanced(NEWSTRAT, CIZ, SIGIZ, CNT, SIGNT, DSTRSG, all, sp(1.0e-10f)) ? 1 : 0;
}

void LAYPAR_SP3D(Analysis& A, double& VOLM, double& VOLF, Vec MSTRA0, Vec FSTRA0, Mat CMAT,
                 Mat CFIB, const Array3<double>& VB1, const Array3<double>& VB2,
                 const Array2<double>& VB4, int N) {
  const GeneralBlock& B = A.GB;
  VOLM = B.VOLFMAT(1, B.ILAY);
  VOLF = B.VOLFMAT(2, B.ILAY);
  layer_part_start(A, 1, 1, MSTRA0, CMAT, nullptr, VB1, VB2, VB4, N);
  layer_part_start(A, 2, 2, FSTRA0, CFIB, nullptr, VB1, VB2, VB4, N);
}

void AZEDB2_SP3D(Analysis& A, double VOLM, CMat CMAT, double VOLF, CMat CFIB, Array3<double>& VB2,
                 const SpSelectors& S, int N) {
  const GeneralBlock& B = A.GB;
  const int lay = B.NUMATS(B.ILAY) + 1;
  // Entry 9 is a flag tested against exactly 0.0, so it cannot be averaged: flags 0.0 and 1.0 with
  // fractions 0.6 and 0.4 would mix to 0.4 and hide the component that has a tangent. The product
  // stays 0.0 as soon as one of them is.
  for (int k = 1; k <= B.NINTV; ++k)
    VB2(k, 2, lay) = k == 9 ? VB2(9, 2, 1) * VB2(9, 2, 2) : VOLM * VB2(k, 2, 1) + VOLF * VB2(k, 2, 2);
  Mat6 c_s;
  const Mat CLAY = c_s.view(N, "CLAY");
  CCOMP_SP3D(A, CMAT, CFIB, VOLM, VOLF, S, CLAY);
  store_layer_tangent(A, CLAY, VB2, N);
}

void SP_MNGER_V3D(Analysis& A, LayerCall& L) {
  GeneralBlock& B = A.GB;
  const int n = L.N;
  const SpSelectors S = sp_selectors([&B](int k) { return B.SPCOMP(k, B.ILAY); }, n);
  // Cleared first because the early return below leaves these values as the layer's result.
  for (int i = 1; i <= n; ++i) L.SMSTR(i) = L.SMSTP(i) = 0.0;
  L.SIND1 = 0.0;

  double km = 0.0, kf = 0.0;
  Vec6 m0_s, f0_s, mt_s, ft_s, msg_s, fsg_s, msp_s, fsp_s;
  Mat6 cm_s, cf_s;
  const Vec MSTRA0 = m0_s.view(n, "MSTRA0"), FSTRA0 = f0_s.view(n, "FSTRA0");
  const Vec MSTRAT = mt_s.view(n, "MSTRAT"), FSTRAT = ft_s.view(n, "FSTRAT");
  const Vec MSTRSG = msg_s.view(n, "MSTRSG"), FSTRSG = fsg_s.view(n, "FSTRSG");
  const Vec MSTRSP = msp_s.view(n, "MSTRSP"), FSTRSP = fsp_s.view(n, "FSTRSP");
  const Mat CMAT = cm_s.view(n, "CMAT"), CFIB = cf_s.view(n, "CFIB");
  // Must precede the prediction, which needs the fractions, converged strains and matrices filled
  // here.
  LAYPAR_SP3D(A, km, kf, MSTRA0, FSTRA0, CMAT, CFIB, L.VB1_V3DL, L.VB2_V3DL, L.VB4_V3DL, n);
  STRAPRED_SP3D(A, L.STRAT, MSTRA0, FSTRA0, MSTRAT, CMAT, CFIB, km, kf, S);

  BlockSpSteps steps(A, L, S, L.STRAT, MSTRA0, FSTRA0, MSTRSG, FSTRSG, MSTRSP, FSTRSP, CMAT, CFIB);
  // A return of 0 means no balance. Leaving here skips AZEDB2_SP3D, so the layer's own column is
  // not written.
  if (sp_balance(kBlockBalance, steps, S, km, kf, L.STRAT, MSTRAT, FSTRAT, CMAT, CFIB) == 0) {
    B.KSPCON = 2;
    return;
  }
  for (int i = 1; i <= n; ++i) {
    // One formula serves both kinds of direction when the fractions sum to 1: parallel stresses 10
    // and 1000 at 0.6 and 0.4 give 406, while balanced serial stresses of 50 and 50 stay 50.
    L.SMSTR(i) = km * MSTRSG(i) + kf * FSTRSG(i);
    L.SMSTP(i) = km * MSTRSP(i) + kf * FSTRSP(i);
  }
  L.SIND1 = km * steps.ind_m + kf * steps.ind_f;
  AZEDB2_SP3D(A, km, CMAT, kf, CFIB, L.VB2_V3DL, S, n);
}

}  // namespace tavro
