// The 2D component step (MODUCO_V2D) and its stages: preparation, law
// dispatch and recomposition.
#include "material/driver/component_2d.h"

#include <span>
#include <string>

#include "base/stops.h"
#include "material/driver/law_state.h"
#include "material/driver/point_result.h"
#include "material/driver/records_2d.h"
#include "material/driver/shear_only.h"
#include "material/driver/work_2d.h"
#include "material/elastic/packing_2d.h"
#include "material/laws/law_call.h"
#include "material/laws/stress_product.h"
#include "numeric/block_helpers.h"

namespace tavro {

namespace {

constexpr char kStaticLaw[] = " >>> ERROR !!- Este modelo no anda en prob.estaticos";

// The tangent block of the internal-variable work record from DMATX (stride NSTRE).
void write_tangent_block(Analysis& A, CMat DMATX) {
  const int n = A.C.NSTRE;
  if (n < 1) return;
  Array1<double>& V = A.DB.VB2_V2D;
  (void)V(18), (void)V(17 + n * n);
  write_rows(DMATX, n, &V(18));
}

}  // namespace

void cap_by_weakest_component(Analysis& A, PointRecords2D& P, int slot) {
  const Array1<double>& V = A.DB.VB2_V2D;
  double xmin = 1.0e20;
  for (int k = 1; k <= A.M.NUCOM(A.C.MATNE); ++k) {
    load_ivars_2d(A, P, component_slot(A, k), 1);
    const bool counts = (V(6) > 0.0 && V(6) != 0.95) || V(1) != 0.0;
    if (!counts) continue;
    const double rest = 1.0 - V(6);
    const bool qualifies = (rest != 0.0 && V(4) / rest >= V(8)) || V(1) != 0.0;
    if (qualifies && xmin > V(4)) xmin = V(4);
  }
  load_ivars_2d(A, P, slot, 1);
  Array1<double>& W = A.DB.VB2_V2D;
  if (W(4) != 0.0 && W(11) > xmin / W(4)) W(11) = xmin / W(4);
}

void run_law_row_2d(Analysis& A, const LawEntry& row, LawCall& L) {
  if (row.dynamic_only && A.C.IDINA != 1) {
    A.C.ERRMSG = kStaticLaw;
    runend_at_point(A, Family::Solid2D, 0.0, 0.0);
  }
  if (row.run == nullptr) {
    A.C.ERRMSG = std::string(" >>>> LEY CONSTITUTIVA NO DISPONIBLE: ") + row.name;
    runend_at_point(A, Family::Solid2D, row.code, A.C.NUMAT);
  }
  row.run(A, L);
}

namespace {

// The law of the component's code; a code without a row runs none. The
// first indicator is taken from the record before the rate-type laws 6 and
// 7 and after every other law.
void run_law_2d(Analysis& A, LawCall& L, double& IND1) {
  const int code = A.M.NTINT(A.C.NUMAT);
  const LawEntry* row = laws_2d().find(code);
  const bool rate_type = code == 6 || code == 7;
  if (rate_type) IND1 = A.DB.VB2_V2D(1);
  if (row != nullptr) run_law_row_2d(A, *row, L);
  if (!rate_type) IND1 = A.DB.VB2_V2D(1);
}

// The composite's current internal-variable record plus w times the
// component's: every word but the tangent flag, which becomes the running
// product PRODF of the components' flags.
void mix_into_composite(Analysis& A, PointRecords2D& P, int slot, double w, double& PRODF) {
  const long len = P.VB2.extent(1);
  ScratchVector<64> auxhi_s;  // set whole before it is read
  const Vec AUXHI = auxhi_s.view(static_cast<int>(len), "AUXHI");
  Array1<double>& V = A.DB.VB2_V2D;
  load_ivars_2d(A, P, 0, 2);
  if (len >= 1) (void)V(len), (void)AUXHI(len);  // the runs below, checked once
  for (long k = 0; k < len; ++k) AUXHI.data()[k] = V.data()[k];
  load_ivars_2d(A, P, slot, 2);
  for (long k = 0; k < len; ++k)
    if (k != 8) V.data()[k] = V.data()[k] * w + AUXHI.data()[k];
  V(9) = V(9) * PRODF;
  PRODF = V(9);
  store_ivars_2d(A, P, 0, 2);
}

}  // namespace

void MODUCO_V2D(Analysis& A, PointRecords2D& P, Vec STRSG, Vec STRAP, Vec STRAT, CVec STRAN,
                double& OIND2, double& OIND1, CMat AUXI, double DVOLU, CVec VSTRAT, CVec VSTRAN,
                CMat FGRAD, double XIGP, double ETAGP) {
  Control& C = A.C;
  const int n1 = C.NSTR1;

  // The components add into the composite's current internal variables.
  A.DB.VB2_V2D.fill(0.0);
  store_ivars_2d(A, P, 0, 2);

  WorkVector<4> smstr_s, smstp_s, w4_s;
  const Vec SMSTR = smstr_s.view(4, "SMSTR"), SMSTP = smstp_s.view(4, "SMSTP");
  const Vec W4 = w4_s.view(4, "W4");
  double SIND1 = 0.0, SIND2 = 0.0, PRODF = 1.0;
  int NUMREQ = 0;

  Work2D w;
  for (C.ICOMP = 1; C.ICOMP <= C.NCOMP; ++C.ICOMP) {
    C.NUMAT = A.M.LCPRO(C.MATNE, 1, C.ICOMP);
    w.POISS = A.M.PROPS(C.NUMAT, 2);
    DECOMP_V2D(A, P, w.DMATX, w.STRSGC, w.STRES, w.STRAPC, w.STRATC, w.STRANC, w.IND2, w.IND1,
               STRAN, STRAT, w.POISS, w.AEMX, w.ASMT, w.DMANX, w.RMATC, w.AEMXI, w.ASMTI,
               w.DMANXI, w.STRANT, VSTRAN, VSTRAT, w.VSTRANC, w.VSTRATC, FGRAD);
    MODULP_V2D(A, P, w.STRSGC, w.STRES, w.STRAPC, w.STRANT, w.DMATX, DVOLU, w.IND2, w.IND1,
               w.STRATC, w.STRANC, w.AEMX, w.ASMT, w.DMANX, w.RMATC, w.AEMXI, w.ASMTI, w.VSTRANC,
               w.VSTRATC, FGRAD, W4, NUMREQ, XIGP, ETAGP);
    // Once a component has asked, every later component whose tangent
    // code is 3 gets the numerical tangent as well.
    if (NUMREQ == 1 && A.M.NMATX(C.NUMAT) == 3 && C.KRESL > 1)
      CTAN_V2D(A, P, w.DMATX, w.STRATC, w.STRANC, w.STRSGC, DVOLU, VSTRAT, VSTRAN, FGRAD, XIGP,
               ETAGP);
    RECOMP_V2D(A, P, w.STRSGC, w.STRES, w.STRAPC, w.STRATC, w.STRANC, w.IND2, w.IND1, SMSTR,
               SMSTP, SIND1, SIND2, w.DMANX, w.AEMXI, w.ASMTI, w.VSTRANC, w.VSTRATC, PRODF);
  }

  // The point's plastic strain: the composite compliance times the mixed
  // plastic stress.
  for (int i = 1; i <= n1; ++i) STRSG(i) = SMSTR(i);
  PROVEC1(SMSTP, AUXI, STRAP, 1, n1);
  OIND1 = SIND1;
  OIND2 = SIND2;
}

void DECOMP_V2D(Analysis& A, PointRecords2D& P, Mat DMATX, Vec STRSGC, Vec STRES, Vec STRAPC,
                Vec STRATC, Vec STRANC, double& IND2, double& IND1, CVec STRAN, Vec STRAT,
                double /*POISS*/, Mat AEMX, Mat ASMT, Mat DMANX, Mat RMATC, Mat AEMXI, Mat ASMTI,
                Mat DMANXI, Vec STRANT, CVec VSTRAN, CVec VSTRAT, Vec VSTRANC, Vec VSTRATC,
                CMat FGRAD) {
  Control& C = A.C;
  const int N = C.NTENS, p = N * (N + 1) / 2, q = N * N;
  const int slot = component_slot(A, C.ICOMP);
  load_matrices_2d(A, P, slot);
  Array1<double>& VB4 = A.DB.VB4;

  // The component's matrices: the packed elastic matrix, the full ones row
  // by row, and the 3 x 3 rotation of its material axes.
  auto block = [&](int first, int len) { return std::span<double>(VB4.data() + first - 1, len); };
  auto whole = [](Mat M) { return std::span<double>(M.data(), 16); };
  COMPON_V2D(N, block(1, p), whole(DMATX), 0, 1);
  COMPON_V2D(N, block(p + q + 1, q), whole(DMANX), 1, 1);
  COMPON_V2D(N, block(p + 3 * q + 10, q), whole(DMANXI), 1, 1);
  read_rows(VB4, p + 1, N, N, AEMX);
  read_rows(VB4, p + 5 * q + 10, N, N, AEMXI);
  read_rows(VB4, p + 2 * q + 10, N, N, ASMT);
  read_rows(VB4, p + 4 * q + 10, N, N, ASMTI);
  read_rows(VB4, p + 2 * q + 1, 3, 3, RMATC);

  for (int i = 1; i <= 4; ++i) STRANT(i) = 0.0;

  // The trial stress DMANX STRAT, in the current configuration on the
  // finite-strain path (the dispatch pushes the matrices forward again).
  decomposed_stress(A, TransportSet::Plane2D, finite_strain_2d(C), C.KTMOD, STRAT, STRANT, STRES,
                    DMANX, DMATX, FGRAD, [&] { CALTEN_V2D(A, DMANX, STRES, STRAT); });

  // Converged state of the component.
  load_result_2d(A, P, slot, 1);
  WorkVector<7> fat_s;
  const Vec FAT = fat_s.view(7, "fatigue words");
  get_result(CVec(A.DB.VB1_V2D), N, C.NSTR1, STRSGC, no_field(), STRAPC, no_field(), IND1, IND2,
             FAT);
  fatigue_from_words(A.FC.fatigue, FAT);
  for (int i = 1; i <= C.NSTR1; ++i) {
    STRATC(i) = STRAT(i);
    STRANC(i) = STRAN(i);
    VSTRATC(i) = VSTRAT(i);
    VSTRANC(i) = VSTRAN(i);
  }
}

void MODULP_V2D(Analysis& A, PointRecords2D& P, Vec STRSG, Vec STRES, Vec STRAP, CVec STRANT,
                Mat DMATX, double DVOLU, double& IND2, double& IND1, Vec STRAT, Vec STRAN,
                CMat AEMX, CMat ASMT, Mat DMANX, CMat RMATC, CMat AEMXI, CMat ASMTI, Vec VSTRAN,
                Vec VSTRAT, CMat FGRAD, Vec W4, int& NUMREQ, double XIGP, double ETAGP) {
  Control& C = A.C;
  const int ns = C.NSTRE, n1 = C.NSTR1;
  const int slot = component_slot(A, C.ICOMP);
  WorkVector<4> sigma_s, presg_s, sgtot_s;
  const Vec SIGMA = sigma_s.view(4, "SIGMA"), PRESG = presg_s.view(4, "PRESG");
  const Vec SGTOT = sgtot_s.view(4, "SGTOT");
  Array1<double>& VB2 = A.DB.VB2_V2D;
  LawCall L = point_law_call(n1, SIGMA, SGTOT, STRES, PRESG, {STRAT, STRAN, STRAP, VSTRAT, VSTRAN},
                             IND2, {DMATX, DMANX, AEMX, AEMXI, ASMT, ASMTI, FGRAD}, DVOLU, C.DETF,
                             A.FC.EPSVOL, A.FC.PLWORK, A.FC.PLVOL, Vec(VB2), vector_at(VB2, 18, 16));
  L.DEEPP = Vec(A.FC.DEEPP);
  L.RMATC = RMATC;
  L.W4 = W4;
  L.XIGP = XIGP;
  L.ETAGP = ETAGP;

  // Trial stress: the plastic and thermal parts off, then the increment
  // over the converged stress.
  remove_inelastic_strains(STRES, DMANX, STRAP, STRANT, ns);
  if (C.NTYPE == 3) STRES(4) = 0.0;
  trial_state(STRSG, L, ns);
  to_reference_space(L);
  const bool finite = finite_strain_2d(C);
  if (finite) to_current_configuration(A, TransportSet::Plane2D, L, STRSG);

  load_ivars_2d(A, P, slot, 1);
  if (A.M.NTINT(C.NUMAT) == 14 && A.M.NCRIP(C.NUMAT) == 6) {
    if (C.NTYPE == 3) STRES(4) = 0.0;
    cap_by_weakest_component(A, P, slot);
  }
  write_tangent_block(A, DMATX);

  const bool shear_only = A.M.NCRIP(C.NUMAT) == 7;
  ShearOnlySave saved;
  if (shear_only) saved.hold(STRES, SIGMA, SGTOT, ns, 4);
  run_law_2d(A, L, IND1);
  if (shear_only) saved.restore(STRES, SIGMA, SGTOT, 4);

  // The tangent back out, pulled back with the stresses on the finite-strain path.
  for (int i = 1; i <= ns; ++i)
    for (int j = 1; j <= ns; ++j) DMATX(i, j) = VB2(17 + (i - 1) * ns + j);
  if (finite) to_reference_configuration(A, TransportSet::Plane2D, L, STRSG);
  write_tangent_block(A, DMATX);

  for (int i = 1; i <= n1; ++i) STRSG(i) = SGTOT(i);
  store_ivars_2d(A, P, slot, 2);
  if (VB2(9) == 0.0) NUMREQ = 1;
}

void RECOMP_V2D(Analysis& A, PointRecords2D& P, Vec STRSG, Vec STRES, Vec STRAP, Vec STRAT,
                Vec STRAN, double IND2, double IND1, Vec SMSTR, Vec SMSTP, double& SIND1,
                double& SIND2, CMat DMANX, CMat AEMXI, CMat ASMTI, Vec VSTRANC, Vec VSTRATC,
                double& PRODF) {
  Control& C = A.C;
  const int n1 = C.NSTR1;
  const int slot = component_slot(A, C.ICOMP);

  // Back from the isotropic reference space (the companion strains too,
  // although the dispatch did not map them).
  map_vectors(ASMTI, {STRES, STRSG}, n1);
  map_vectors(AEMXI, {STRAP, STRAT, STRAN, VSTRATC, VSTRANC}, n1);

  const double w = A.M.PARTV(C.MATNE, 1, C.ICOMP);
  mix_into_composite(A, P, slot, w, PRODF);

  for (int i = 1; i <= n1; ++i) {
    SMSTR(i) = SMSTR(i) + w * STRSG(i);
    for (int j = 1; j <= n1; ++j) SMSTP(i) = SMSTP(i) + DMANX(i, j) * w * STRAP(j);
  }
  SIND2 = SIND2 + w * IND2;
  SIND1 = SIND1 + w * IND1;

  // The component's current result record: the work record as loaded in
  // this component's step, with these fields replaced.
  WorkVector<7> fat_s;
  const Vec FAT = fat_s.view(7, "fatigue words");
  fatigue_to_words(A.FC.fatigue, FAT);
  put_result(Vec(A.DB.VB1_V2D), C.NTENS, n1, STRSG, STRAT, STRAP, VSTRATC, IND1, IND2, FAT);
  store_result_2d(A, P, slot, 2);
}

void RECOMT_V2D(Analysis& A, PointRecords2D& P, CVec STRSG, CVec STRAT, CVec VSTRATC, Vec SMSTR,
                double& PRODF) {
  Control& C = A.C;
  const int N = C.NTENS, n1 = C.NSTR1;
  const int slot = component_slot(A, C.ICOMP);
  const double w = A.M.PARTV(C.MATNE, 1, C.ICOMP);
  mix_into_composite(A, P, slot, w, PRODF);
  for (int i = 1; i <= n1; ++i) SMSTR(i) = SMSTR(i) + w * STRSG(i);
  Array1<double>& VB1 = A.DB.VB1_V2D;
  for (int i = 1; i <= n1; ++i) {
    VB1(4 * N + 4 + i) = STRSG(i);
    VB1(5 * N + 4 + i) = STRAT(i);
    VB1(6 * N + 4 + i) = VSTRATC(i);
  }
  store_result_2d(A, P, slot, 2);
}

}  // namespace tavro
