/*
 * Computes the stress, record and tangent of a 2D composite point, layer by layer. For each layer
 * LAYPAR_SP2D loads the converged state, STRAPRED_SP2D predicts the matrix strain, sp_balance
 * iterates through Steps2D, and CTAN_SP2D and AZEDB2_SP2D add the balanced layer to the
 * composite's record. Mixing and balance work in fibre axes, the component calls in element axes,
 * so the order of rotations matters. Layer and material numbers, the rotation and the work records
 * VB2_V2D and VB4 are shared state that successive calls overwrite. CLAY_SP2D separately builds a
 * layer's elastic matrices and density.
 */
#include "material/composite/sp_layer_2d.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/stops.h"
#include "core/degrees.h"
#include "core/fixed.h"
#include "core/units.h"
#include "material/composite/curved_beam.h"
#include "material/composite/sp_balance.h"
#include "material/composite/sp_mixing.h"
#include "material/driver/component_2d.h"
#include "material/driver/layer_rotations.h"
#include "material/driver/records_2d.h"
#include "material/driver/work_arrays.h"
#include "material/elastic/composite_2d.h"
#include "material/elastic/elastic_records.h"
#include "material/elastic/packing_2d.h"

namespace tavro {

namespace {

constexpr int kLawKelvin = 7;
constexpr int kPlaneStress = 3;
// Capacity of the copy in AZEDB2_SP2D, which is viewed at the full length of VB2_V2D; a longer
// record needs a larger value.
constexpr int kRecordWords = 64;
using Vec4 = WorkVector<4>;
using Mat4 = WorkMatrix<4>;

// The elastic matrix VDMANX of the constitutive record of a slot.
void slot_elastic(Analysis& A, PointRecords2D& P, int slot, Mat C) {
  const int N = A.C.NTENS;
  // This overwrites the shared VB4, so whatever is read from it afterwards belongs to the slot
  // loaded last.
  load_matrices_2d(A, P, slot);
  COMPON_V2D(N, vector_at(A.DB.VB4, rec2d::VDMANX, N * N), C, 1, 1);
}

// out := v turned into the fibre axes (KIND 1 a strain, 2 a stress).
void fibre_copy(CVec v, Vec out, CMat ROT, int N, int KIND) {
  copy_vector(v, out, N);
  ROTV_SP(out, ROT, N, 1, KIND);
}

void invert_2d(Analysis& A, int n, Mat J, Mat JI) {
  Mat4 w_s;
  INVERT_V2D(A, n, J, JI, w_s.view(n, "WORK"));
}

double serial_norm(CVec v, int N) {
  double s2 = 0.0;
  for (int i = 2; i <= N; ++i) s2 = s2 + v(i) * v(i);
  return std::sqrt(s2);
}

// ||C(s, s) e(s)|| over the serial components 2..N.
double serial_level(CMat C, CVec e, int N) {
  double s2 = 0.0;
  for (int i = 2; i <= N; ++i) {
    double v = 0.0;
    for (int j = 2; j <= N; ++j) v = v + C(i, j) * e(j);
    s2 = s2 + v * v;
  }
  return std::sqrt(s2);
}

// One component of the layer: its converged strain (element axes) and its
// matrix (elastic, or the converged tangent's NSTRE block); NUMAT set, its
// converged internal variables left in the work record.
void component_start(Analysis& A, PointRecords2D& P, int k, Vec STRA0, Mat C) {
  Control& C0 = A.C;
  const int N = C0.NTENS, ns = C0.NSTRE;
  C0.NUMAT = A.M.LCPRO(C0.MATNE, A.FC.ILAYC, k);
  const int slot = component_slot(A, k);
  load_result_2d(A, P, slot, 1);
  for (int i = 1; i <= N; ++i) STRA0(i) = A.DB.VB1_V2D(N + i);
  load_ivars_2d(A, P, slot, 1);
  slot_elastic(A, P, slot, C);
  // The tangent lies row by row after word 17: with NSTRE = 3, C(2, 3) is word 23. Entries outside
  // the NSTRE block stay elastic.
  if (C0.KRESL > 1 && A.DB.VB2_V2D(9) == 0.0) {
    for (int i = 1; i <= ns; ++i)
      for (int j = 1; j <= ns; ++j) C(i, j) = A.DB.VB2_V2D(17 + (i - 1) * ns + j);
  }
}

// The 2D road of the balance: components through MODUCO_SP2D in element
// axes, the test of CONVER_SP2D, tangents from CTAN_SP2D at every failed pass.
struct Steps2D final : SpBalanceSteps {
  Analysis& A;
  PointRecords2D& P;
  const PointData2D& D;
  CVec LSTRAT, MSTRA0, FSTRA0;
  Mat CMAT, CFIB;  // the fibre's buckling model may lower CFIB along the fibre
  CMat ROT;
  Vec4 mt_s, ft_s, msg_s, fsg_s;
  // Kept as members because the manager still needs the strains and stresses of the last pass once
  // the balance is done.
  Vec MSTRATE, FSTRATE, MSTRSG, FSTRSG;  // element axes
  double am = 0, bm = 0, af = 0, bf = 0, error = 0, toler = 0;

  Steps2D(Analysis& an, PointRecords2D& p, const PointData2D& d, CVec l, CVec m0, CVec f0, Mat cm,
          Mat cf, CMat rot)
      : A(an), P(p), D(d), LSTRAT(l), MSTRA0(m0), FSTRA0(f0), CMAT(cm), CFIB(cf), ROT(rot),
        MSTRATE(mt_s.view(4, "MSTRAT")), FSTRATE(ft_s.view(4, "FSTRAT")),
        MSTRSG(msg_s.view(4, "MSTRSG")), FSTRSG(fsg_s.view(4, "FSTRSG")) {}

  void run(int k, CVec STRAT, CVec STRA0, Vec SG, double& a, double& b, Mat C, double& mode) {
    const int N = A.C.NTENS;
    Vec4 stran_s, strap_s;
    const Vec STRAN = stran_s.view(N, "STRAN"), STRAP = strap_s.view(N, "STRAP");
    for (int i = 1; i <= N; ++i) {
      SG(i) = 0.0;
      // The increment is taken from the converged strain in each pass, so passes do not
      // accumulate.
      STRAN(i) = STRAT(i) - STRA0(i);
    }
    A.C.ICOMP = k;
    MODUCO_SP2D(A, P, SG, STRAP, STRAT, STRAN, a, b, D.DVOLU, D.VSTRAT, D.VSTRAN, D.FGRAD,
                D.XIGP, D.ETAGP, mode, C, CVec(A.FC.CRVPAIR));
  }
  void evaluate(CVec MSTRAT, CVec FSTRAT) override {
    const int N = A.C.NTENS;
    for (int i = 1; i <= N; ++i) {
      MSTRATE(i) = MSTRAT(i);
      FSTRATE(i) = FSTRAT(i);
    }
    // The incoming strains are copied first because sp_balance goes on using its own vectors in
    // fibre axes.
    ROTV_SP(MSTRATE, ROT, N, 2, 1);
    ROTV_SP(FSTRATE, ROT, N, 2, 1);
    double mode = -1.0;  // the matrix damage of this pass, for the fibre's call
    // The matrix has to run before the fibre: its call sets the damage that the fibre's call
    // receives through mode.
    run(1, MSTRATE, MSTRA0, MSTRSG, am, bm, CMAT, mode);
    run(2, FSTRATE, FSTRA0, FSTRSG, af, bf, CFIB, mode);
  }
  bool balanced(Vec r) override {
    int flag = 0;
    CONVER_SP2D(flag, LSTRAT, CMAT, MSTRSG, CFIB, FSTRSG, r, ROT, error, toler);
    return flag == 1;
  }
  void refresh(Mat cm, Mat cf) override {
    CTAN_SP2D(A, P, cm, MSTRATE, MSTRA0, MSTRSG, cf, FSTRATE, FSTRA0, FSTRSG, ROT, D);
  }
  void invert(int n, Mat J, Mat JI) override { invert_2d(A, n, J, JI); }
};

}  // namespace

void CLAY_SP2D(Analysis& A, int ILAYR, Mat DLAY, Mat CVISCO, Mat CCOMPT, double& DENS) {
  Control& C = A.C;
  ModelArrays& M = A.M;
  const int N = C.NTENS;
  for (int j = 1; j <= N; ++j)
    for (int i = 1; i <= N; ++i) CVISCO(i, j) = 0.0;
  DENS = 0.0;
  Mat4 cm_s, cf_s, ct_s[2], di_s;
  WorkMatrix<3> r_s;
  const Mat CM = cm_s.view(4, "CMAT"), CF = cf_s.view(4, "CFIB"), R = r_s.view(3, "ROT");
  double frac[2], eta[2];
  bool viscous = false;
  for (int k = 1; k <= 2; ++k) {
    frac[k - 1] = M.PARTV(C.MATNE, ILAYR, k);
    MODPS_V2D(A, ILAYR, k, k == 1 ? CM : CF, di_s.view(4, "DI"), ct_s[k - 1].view(4, "T"), R);
    // NUMAT is not set in this function; the density and the law test rely on MODPS_V2D having
    // left it at component k. Fractions 0.6 and 0.4 with densities 1200 and 1800 give 1440.
    DENS += frac[k - 1] * M.PROPS(C.NUMAT, 4);
    const bool kelvin = M.NTINT(C.NUMAT) == kLawKelvin;
    eta[k - 1] = kelvin ? M.PROPS(C.NUMAT, 50) : 0.0;
    viscous = viscous || kelvin;
  }
  // Into the fibre axes (the fibre's rotation), mixed there, and back.
  ROTM_SP(CM, R, N, 1);
  ROTM_SP(CF, R, N, 1);
  // Taken after the rotation, so this is the stiffness along the fibre and not along an element
  // axis.
  M.FIBUCK(C.MATNE, ILAYR, 6) = CF(1, 1);
  CCOMP_SP(A, frac[0], CM, frac[1], CF, N, DLAY);
  if (viscous) CCOMP_SP(A, eta[0] * frac[0], CM, eta[1] * frac[1], CF, N, CVISCO);
  const Mat T1 = ct_s[0].view(4, "CMATT"), T2 = ct_s[1].view(4, "CFIBT");
  for (int j = 1; j <= N; ++j)
    for (int i = 1; i <= N; ++i) CCOMPT(i, j) = frac[0] * T1(i, j) + frac[1] * T2(i, j);
  ROTM_SP(DLAY, R, N, 2);
  if (viscous) ROTM_SP(CVISCO, R, N, 2);
}

void LAYPAR_SP2D(Analysis& A, PointRecords2D& P, double& km, double& kf, Vec MSTRA0, Vec FSTRA0,
                 Mat CMAT, Mat CFIB, CVec GLOBSTRAT, Vec LOCSTRAT) {
  Control& C = A.C;
  const ModelArrays& M = A.M;
  const int N = C.NTENS, l = A.FC.ILAYC;
  Array1<double>& V = A.DB.VB2_V2D;
  km = M.PARTV(C.MATNE, l, 1);
  kf = M.PARTV(C.MATNE, l, 2);
  for (int i = 1; i <= N; ++i) LOCSTRAT(i) = GLOBSTRAT(i);
  component_start(A, P, 1, MSTRA0, CMAT);
  // V is the shared work record, so the matrix's words must be taken before the fibre's
  // component_start overwrites them.
  A.FC.CRVPAIR(1) = V(13);
  A.FC.CRVPAIR(2) = V(14);
  const double dm = std::max(V(6), V(15));  // the matrix damage, as the component call takes it
  component_start(A, P, 2, FSTRA0, CFIB);
  Array2<double>& R = A.FC.SPROT;
  // VB4 now holds the fibre's data, since its component_start ran last; the rotation is stored row
  // by row, R(2, 3) at offset 5.
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) R(i, j) = A.DB.VB4(rec2d::ROTATION + 3 * (i - 1) + j - 1);
  // A curved fibre under the buckling model: its wave moves with the
  // layer's strain since the commit, the fibre's stiffness drops by the
  // reduction (on the element-axes entry 11, CFIB not yet turned), and the
  // fibre's current record takes the new shape.
  double x = M.FIBUCK(C.MATNE, l, 1), a = V(13), wl = V(14);
  // Slot 1 of FIBUCK serves as the switch of the model here; PREV_CUBEF is then handed x, which is
  // used as the reduction from there on. An amplitude of zero means a straight fibre, with nothing
  // to move.
  if (x != 0.0 && a != 0.0) {
    Vec4 fs_s;
    const Vec FSTRAN = fs_s.view(N, "FSTRAN");
    for (int i = 1; i <= N; ++i) FSTRAN(i) = GLOBSTRAT(i) - FSTRA0(i);
    const Vec CRVSTR(&A.FC.CRVSTR(1, 1), 3, "CRVSTR");
    PREV_CUBEF(A, dm, FSTRAN, R, x, V(6), CRVSTR, a, wl);
    CFIB(1, 1) = (1.0 - x) * CFIB(1, 1);
    V(13) = a;
    V(14) = wl;
    // A word 15 of zero or below takes -x, keeping the negative sign that marks a buckled fibre; a
    // positive one stays as it is. CTAN_SP2D therefore reads its absolute value.
    if (V(15) <= 0.0) V(15) = -x;
    store_ivars_2d(A, P, component_slot(A, 2), 2);
    // The matrix's pair follows the wave as well, so that both component calls, which receive
    // CRVPAIR, see the moved shape.
    A.FC.CRVPAIR(1) = A.FC.CRVPAIR(1) + CRVSTR(2);
    A.FC.CRVPAIR(2) = A.FC.CRVPAIR(2) + CRVSTR(3);
  }
  ROTM_SP(CMAT, R, N, 1);
  ROTM_SP(CFIB, R, N, 1);
  // Only the layer strain and the matrices leave in fibre axes; MSTRA0 and FSTRA0 stay in element
  // axes, where Steps2D forms its increments.
  ROTV_SP(LOCSTRAT, R, N, 1, 1);
}

void STRAPRED_SP2D(Analysis& A, CVec NEWSTRAT, CVec MSTRA0, CVec FSTRA0, Vec MSTRAT, CMat CMAT,
                   CMat CFIB, double km, double kf, CMat ROT) {
  const int N = A.C.NTENS;
  Vec4 m0_s, f0_s;
  const Vec M0 = m0_s.view(N, "MSTRA0"), F0 = f0_s.view(N, "FSTRA0");
  // Copies are turned so that the caller's converged strains stay in element axes.
  fibre_copy(MSTRA0, M0, ROT, N, 1);
  fibre_copy(FSTRA0, F0, ROT, N, 1);
  sp_predict(A, invert_2d, true, NEWSTRAT, M0, F0, MSTRAT, CMAT, CFIB, km, kf, sp_fibre_split(N));
}

void CONVER_SP2D(int& ICONV, CVec STRAIN, CMat CMAT, CVec MSTRSG, CMat CFIB, CVec FSTRSG,
                 Vec MFSTRE, CMat ROT, double& ERROR, double& TOLER) {
  const int N = static_cast<int>(MSTRSG.size());
  ICONV = 0;
  Vec4 m_s, f_s;
  const Vec ML = m_s.view(N, "MSTRSG_LOC"), FL = f_s.view(N, "FSTRSG_LOC");
  fibre_copy(MSTRSG, ML, ROT, N, 2);
  fibre_copy(FSTRSG, FL, ROT, N, 2);
  // The smaller serial norm sets the scale: norms 50 and 52 allow an error of 0.05. If either
  // component has no serial stress the minimum is zero, and the level comes from the layer strain
  // instead.
  double X = std::min(serial_norm(ML, N), serial_norm(FL, N));
  if (X == 0.0) X = std::min(serial_level(CMAT, STRAIN, N), serial_level(CFIB, STRAIN, N));
  const double Pl = std::max(std::fabs(ML(1)), std::fabs(FL(1)));
  // Keeps the tolerance above round-off when the axial stress dominates: with Pl = 1000 and X =
  // 1e-6, X is raised to 1e-4 and TOLER becomes 1e-7.
  if (sp(1.0e-8f) * Pl > X) X = std::max(sp(1.0e-7f) * Pl, X);
  TOLER = 0.001 * X;
  for (int i = 1; i <= N; ++i) MFSTRE(i) = ML(i) - FL(i);
  ERROR = serial_norm(MFSTRE, N);
  // Equality has to count as balanced: an unstressed, unstrained layer has both error and
  // tolerance zero.
  if (ERROR <= TOLER) ICONV = 1;
}

// Puts elastic entries into row NSTR1 and column NTENS and leaves the others alone. CTAN must
// still be in element axes, as the elastic matrix is, so the call comes before the rotation.
void FILLCTAN(Analysis& A, PointRecords2D& P, Mat CTAN, int slot) {
  const Control& C = A.C;
  Mat4 ci_s;
  const Mat CINI = ci_s.view(C.NTENS, "CINI");
  slot_elastic(A, P, slot, CINI);
  for (int i = 1; i <= C.NTENS; ++i) CTAN(C.NSTR1, i) = CINI(C.NSTR1, i);
  for (int j = 1; j <= C.NTENS; ++j) CTAN(j, C.NTENS) = CINI(j, C.NTENS);
}

void CTAN_SP2D(Analysis& A, PointRecords2D& P, Mat CMAT, Vec MSTRAT, CVec MSTRA0, Vec MSTRSG,
               Mat CFIB, Vec FSTRAT, CVec FSTRA0, Vec FSTRSG, CMat ROT, const PointData2D& D) {
  Control& C = A.C;
  const int N = C.NTENS;
  for (int k = 1; k <= 2; ++k) {
    const Mat CT = k == 1 ? CMAT : CFIB;
    C.NUMAT = A.M.LCPRO(C.MATNE, A.FC.ILAYC, k);
    const int slot = component_slot(A, k);
    load_ivars_2d(A, P, slot, 2);
    // Read before CTAN_V2D can reuse the work record; the absolute value is taken because a
    // buckled fibre carries the word negative.
    const double r = std::fabs(A.DB.VB2_V2D(15));
    if (C.KRESL > 1 && A.DB.VB2_V2D(9) == 0.0) {
      // Numerical tangent; the component's records are put back with the
      // new tangent block.
      C.ICOMP = k;
      CTAN_V2D(A, P, CT, k == 1 ? MSTRAT : FSTRAT, k == 1 ? MSTRA0 : FSTRA0,
               k == 1 ? MSTRSG : FSTRSG, D.DVOLU, D.VSTRAT, D.VSTRAN, D.FGRAD, D.XIGP, D.ETAGP);
      if (C.NTYPE == kPlaneStress) FILLCTAN(A, P, CT, slot);
      ROTM_SP(CT, ROT, N, 1);
    } else {
      slot_elastic(A, P, slot, CT);
      ROTM_SP(CT, ROT, N, 1);
      // The reduction acts along the fibre, so it follows the rotation: r = 0.2 leaves 80 percent
      // of the axial stiffness. The numerical tangent gets no such factor here.
      if (k == 2) CT(1, 1) = (1.0 - r) * CT(1, 1);
    }
  }
}

void AZEDB2_SP2D(Analysis& A, PointRecords2D& P, double km, CMat CMAT, double kf, CMat CFIB,
                 CMat ROT) {
  Control& C = A.C;
  const int N = C.NTENS, ns = C.NSTRE;
  const double v = A.M.PVLAY(C.MATNE, A.FC.ILAYC);
  Array1<double>& W = A.DB.VB2_V2D;
  WorkVector<kRecordWords> r_s;
  const Vec R = r_s.view(static_cast<int>(W.extent()), "AUXDB2");
  load_ivars_2d(A, P, 0, 2);
  // The composite's sums so far are held in R, because the loads below put the components' records
  // into the same work array W.
  for (long i = 1; i <= R.size(); ++i) R(i) = W(i);
  const double frac[2] = {km, kf};
  for (int k = 1; k <= 2; ++k) {
    C.NUMAT = A.M.LCPRO(C.MATNE, A.FC.ILAYC, k);
    load_ivars_2d(A, P, component_slot(A, k), 2);
    // A curved fibre under the buckling model keeps the tangent numerical.
    if (k == 2 && A.M.FIBUCK(C.MATNE, A.FC.ILAYC, 1) != 0.0 && W(13) != 0.0) R(9) = 0.0;
    for (int i = 1; i <= 17; ++i) {
      if (i == 9) continue;
      // Weights multiply: a layer share of 0.5 and a fibre fraction of 0.4 add a fifth of the
      // fibre's word.
      R(i) = R(i) + v * frac[k - 1] * W(i);
    }
    // Starting from 1.0, the flag turns 0.0 with the first component that needs a numerical
    // tangent and stays so through later layers.
    R(9) = R(9) * W(9);
  }
  Mat4 c_s;
  const Mat CCOM = c_s.view(N, "CCOM");
  CCOMP_SP(A, km, CMAT, kf, CFIB, N, CCOM);
  ROTM_SP(CCOM, ROT, N, 2);
  // The tangent is added to its own words after 17, once the components' records have been read,
  // and only its NSTRE block is kept.
  for (int i = 1; i <= ns; ++i)
    for (int j = 1; j <= ns; ++j) R(17 + (i - 1) * ns + j) = R(17 + (i - 1) * ns + j) + v * CCOM(i, j);
  for (long i = 1; i <= R.size(); ++i) W(i) = R(i);
  store_ivars_2d(A, P, 0, 2);
}

void SP_MNGER_V2D(Analysis& A, PointRecords2D& P, Vec STRSG, Vec /*STRAP*/, Vec STRAT,
                  CVec /*STRAN*/, double& S20, double& S19, CMat /*DMANXI*/, double DVOLU,
                  CVec VSTRAT, CVec VSTRAN, CMat FGRAD, double XI1, double XI2) {
  Control& C = A.C;
  const int N = C.NTENS;
  // The composite's own record starts empty, its tangent flag 1.0.
  for (long k = 1; k <= A.DB.VB2_V2D.extent(); ++k) A.DB.VB2_V2D(k) = 0.0;
  A.DB.VB2_V2D(9) = 1.0;
  store_ivars_2d(A, P, 0, 2);
  for (int i = 1; i <= N; ++i) STRSG(i) = 0.0;
  S20 = S19 = 0.0;
  A.FC.ILAYC = 1;

  const PointData2D D{DVOLU, VSTRAT, VSTRAN, FGRAD, XI1, XI2};
  const SpSelectors S = sp_fibre_split(N);
  // A view on SPROT, which LAYPAR_SP2D refills for each layer, so it can be set once before the
  // loop.
  const CMat ROT(A.FC.SPROT);
  // The shared ILAYC is itself the counter, because the routines called below look up their layer
  // through it; none of them may change it.
  for (A.FC.ILAYC = 1; A.FC.ILAYC <= A.M.NULAY(C.MATNE); ++A.FC.ILAYC) {
    double km = 0.0, kf = 0.0;
    Vec4 m0_s, f0_s, l_s, mt_s, ft_s, cs_s;
    Mat4 cm_s, cf_s;
    const Vec MSTRA0 = m0_s.view(N, "MSTRA0"), FSTRA0 = f0_s.view(N, "FSTRA0");
    const Vec LSTRAT = l_s.view(N, "LSTRAT"), MSTRAT = mt_s.view(N, "MSTRAT");
    const Vec FSTRAT = ft_s.view(N, "FSTRAT"), CSTRSG = cs_s.view(N, "CSTRSG");
    const Mat CMAT = cm_s.view(N, "CMAT"), CFIB = cf_s.view(N, "CFIB");
    LAYPAR_SP2D(A, P, km, kf, MSTRA0, FSTRA0, CMAT, CFIB, STRAT, LSTRAT);
    STRAPRED_SP2D(A, LSTRAT, MSTRA0, FSTRA0, MSTRAT, CMAT, CFIB, km, kf, ROT);

    Steps2D steps(A, P, D, LSTRAT, MSTRA0, FSTRA0, CMAT, CFIB, ROT);
    if (sp_balance(k2DBalance, steps, S, km, kf, LSTRAT, MSTRAT, FSTRAT, CMAT, CFIB) == 0) {
      A.U.write(Units::kConsole,
                (ListOut() << "Error:" << steps.error << "Toler:" << steps.toler).str());
      C.ERRMSG = pad("NO CONVERGENCE REACHED IN SP RoM", 64);
      RUNEND_V2D(A, static_cast<double>(static_cast<float>(C.IELEM)),
                 static_cast<double>(static_cast<float>(A.FC.ILAYC)));
    }
    // The tangents of the balanced state.
    CTAN_SP2D(A, P, CMAT, steps.MSTRATE, MSTRA0, steps.MSTRSG, CFIB, steps.FSTRATE, FSTRA0,
              steps.FSTRSG, ROT, D);

    // Layer stress in fibre axes: the fibre-direction entry mixed, the
    // serial ones the matrix's.
    const Vec MS = steps.MSTRSG, FS = steps.FSTRSG;
    // Turned in place in the steps' own storage, so this must follow CTAN_SP2D, which takes these
    // stresses in element axes.
    ROTV_SP(MS, ROT, N, 1, 2);
    ROTV_SP(FS, ROT, N, 1, 2);
    // Along the fibre the strains are equal and the stresses mix: 0.6 of 10 and 0.4 of 1000 give
    // 406.
    CSTRSG(1) = km * MS(1) + kf * FS(1);
    for (int i = 2; i <= N; ++i) CSTRSG(i) = MS(i);
    const double sA = km * steps.am + kf * steps.af, sB = km * steps.bm + kf * steps.bf;
    for (Vec v : {CSTRSG, MS, FS}) ROTV_SP(v, ROT, N, 2, 2);
    // Hands over the matrices just rebuilt by CTAN_SP2D for the balanced state; sp_balance alone
    // would leave those of its last failed pass.
    AZEDB2_SP2D(A, P, km, CMAT, kf, CFIB, ROT);

    const double v = A.M.PVLAY(C.MATNE, A.FC.ILAYC);
    // Layers share the point's strain, so their stresses add with the layer shares, the same
    // weights AZEDB2_SP2D gives their tangents.
    for (int i = 1; i <= N; ++i) STRSG(i) = STRSG(i) + v * CSTRSG(i);
    S20 = S20 + v * sA;
    S19 = S19 + v * sB;
  }
}

}  // namespace tavro
