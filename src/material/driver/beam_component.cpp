/*
 * Advances one cell of a composite beam section by updating its components one after another and
 * adding up their weighted results. MODUCO_B3D clears the cell's current record, then for each
 * component sets ICOMP and NUMAT in the shared control data and calls DECOMP_B3D, MODULP_B3D and
 * RECOMP_B3D in that order. The stages pass data through one BeamCellWork, whose sums last over
 * the whole loop while the component's vectors are refilled. Stored records go through the single
 * buffers VB2, VB3 and VB4, so a new load replaces what the last one left. State 1, the converged
 * one, is only read here; results go to state 2.
 */
#include "material/driver/beam_component.h"

#include <algorithm>
#include <string>

#include "base/stops.h"
#include "core/fixed.h"
#include "material/driver/beam_section_step.h"
#include "material/driver/block_transfer.h"
#include "material/driver/law_state.h"
#include "material/driver/shear_only.h"
#include "material/driver/work_arrays.h"
#include "material/elastic/beam_elastic.h"
#include "material/laws/law_call.h"
#include "numeric/block_helpers.h"
#include "setup/beam_database.h"

namespace tavro {

namespace {

constexpr char kStaticLaw[] = " >>> ERROR !!- Este modelo no anda en prob.estaticos";

// Records of the current cell: internal variables and results.
void ivars(Analysis& A, int IGAUS, int slot, int state, int flag) {
  // A flag of 2 loads the record into the buffer VB2 and a flag of 1 stores the buffer; results()
  // does the same with VB3.
  BASE2_B3D(A, A.C.IELEM, IGAUS, A.C.ITRAP, slot, state, flag);
}
void results(Analysis& A, int IGAUS, int slot, int state, int flag) {
  BASE3_B3D(A, A.C.IELEM, IGAUS, A.C.ITRAP, slot, state, flag);
}

void unpack_slot(const Array1<double>& VB4, int first, Mat M) {
  std::array<double, kPacked6> copy{};
  for (int k = 1; k <= kPacked6; ++k) copy[static_cast<std::size_t>(k - 1)] = VB4(first + k - 1);
  COMPON_B3D(Vec(copy), M, 1, 6);
}
void copy_full(const Array1<double>& VB4, int first, Mat M) {
  // The record holds the matrix row by row: entry (2, 3) lies at first + 8.
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) M(i, j) = VB4(first + (i - 1) * 6 + j - 1);
}

// Potential code 6 with law 14: the component's word 12 becomes the
// smallest word 5 over the cell's converged components divided by its own.
void weakest_ratio(Analysis& A, int IGAUS) {
  const Control& C = A.C;
  Array1<double>& V = A.BM.VB2;
  double xmin = 1.0e20;
  for (int k = 1; k <= C.NCOMP; ++k) {
    ivars(A, IGAUS, k, 1, 2);
    if (V(5) < xmin) xmin = V(5);
  }
  // The loop left the last component's record in VB2, so the current one is loaded again before
  // its word 12 is set. With words 5 of 2 and 4, the second component gets 2 / 4 = 0.5; a zero
  // word 5 leaves word 12 as stored.
  ivars(A, IGAUS, C.ICOMP, 1, 2);
  if (V(5) != 0.0) V(12) = xmin / V(5);
}

// Internal variables ahead of the tangent in the general block's record.
constexpr int kBlockVars = 16;

// The record adapter of the beam rows: the general block set for the
// component (control values and materials from the family's, the current
// element and point, NTENS and LAW), the beam record (NVARB words, the
// 6 x 6 tangent by columns) moved into the block's work record INTVAR (16
// words, the n x n tangent row by row) for the law, and back after it.
void run_on_block(Analysis& A, const LawEntry& row, LawCall& L) {
  const Control& C = A.C;
  GeneralBlock& B = A.GB;
  IMPORTINFON1(A, {C.TCYCL, C.CYCLE, C.FATR}, 0.0);
  // Only words that both records have are moved; when NVARB is below 16, the block's remaining
  // words stay at the zero filled in below.
  const int n = L.n, nv = std::min(A.BM.L.NVARB, kBlockVars);
  B.NTENS = n;
  B.LAW = C.NUMAT;
  B.NTYPE = C.NTYPE;
  B.NVARI = kBlockVars;
  B.IELEM = C.IELEM;
  B.IGAUS = C.IGAUS;
  if (!B.ELVAR.allocated()) B.ELVAR.allocate(5);
  for (int k = 1; k <= 5; ++k) B.ELVAR(k) = A.E.VAREL(k);
  const long len = kBlockVars + static_cast<long>(n) * n;
  if (!B.INTVAR.allocated() || B.INTVAR.extent(1) != len) B.INTVAR.allocate(len);
  B.INTVAR.fill(0.0);
  for (int k = 1; k <= nv; ++k) B.INTVAR(k) = L.ivars(k);
  // The two layouts are transposes of each other. For n = 6, tangent entry (2, 3) is word 14 of
  // DMATP and word 16 + 6 + 3 = 25 of INTVAR.
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) B.INTVAR(kBlockVars + (i - 1) * n + j) = L.DMATP((j - 1) * 6 + i);

  // The law gets a copy of the call whose record views point into INTVAR, so L keeps its views of
  // the beam record for the copy back. The views are taken after INTVAR has its final size, since
  // allocating again would leave them dangling.
  LawCall K = L;
  K.ivars = Vec(B.INTVAR.data(), len, "INTVAR");
  K.DMATP = Vec(&B.INTVAR(kBlockVars + 1), static_cast<long>(n) * n, "DMATP");
  row.run(A, K);

  for (int k = 1; k <= nv; ++k) L.ivars(k) = B.INTVAR(k);
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) L.DMATP((j - 1) * 6 + i) = B.INTVAR(kBlockVars + (i - 1) * n + j);
}

// The law of the component's code; the first indicator comes from word 7
// of the record between the tests of codes 5 and 1.
void run_beam_law(Analysis& A, LawCall& L, double& IND1) {
  const int code = A.M.NTINT(A.C.NUMAT);
  const LawEntry* row = beam_laws().find(code);
  const bool early = code == 0 || code == 4 || code == 5;
  // Here word 7 still has its value from before the law; for codes 0, 4 and 5 it is read after the
  // law has written its record back. A code without a table row runs no law at all.
  if (!early) IND1 = A.BM.VB2(7);
  if (row != nullptr) {
    // Tested ahead of the missing-law case, so a dynamic-only law in a static problem stops with
    // the static message even if it has no run function.
    if (row->dynamic_only && A.C.IDINA != 1) {
      A.C.ERRMSG = pad(kStaticLaw, 64);
      runend_at_point(A, Family::Beam3D, 0.0, 0.0);
    }
    if (row->run == nullptr) {
      A.C.ERRMSG = pad(std::string(" >>> CONSTITUTIVE LAW NOT AVAILABLE: ") + row->name, 64);
      runend_at_point(A, Family::Beam3D, code, A.C.NUMAT);
    }
    run_on_block(A, *row, L);
  }
  if (early) IND1 = A.BM.VB2(7);
}

}  // namespace

void DECOMP_B3D(Analysis& A, BeamCellWork& w, int IGAUS, CVec STRAT, CVec STRAN, CVec VSTRAT,
                CVec VSTRAN) {
  const Control& C = A.C;
  BeamData& B = A.BM;
  int slot = C.ICOMP;
  BASE4_B3D(A, C.ISECT, C.ITRAP, slot, 2);
  const SectionSlots s = section_slots(B.L);
  unpack_slot(B.VB4, s.VDMATB, w.m(w.DMATX, "DMATX"));
  unpack_slot(B.VB4, s.VDMANB, w.m(w.DMANX, "DMANX"));
  unpack_slot(B.VB4, s.VDMANBI, w.m(w.DMANXI, "DMANXI"));
  copy_full(B.VB4, s.ASMT, w.m(w.ASMT, "ASMT"));
  copy_full(B.VB4, s.ASMTI, w.m(w.ASMTI, "ASMTI"));
  if (C.NTYPE == 1 || C.NTYPE == 2 || C.NTYPE == 30) {
    copy_full(B.VB4, s.AEMX, w.m(w.AEMX, "AEMX"));
    copy_full(B.VB4, s.AEMXI, w.m(w.AEMXI, "AEMXI"));
  }
  for (int k = 0; k < 9; ++k) w.ROTMAT[static_cast<std::size_t>(k)] = B.VB4(s.ROTMAT + k);

  w.STRANTC.fill(0.0);
  // STRESC becomes DMANX times the total strain; the plastic part is taken off at the start of
  // MODULP_B3D.
  CALTEN_B3D(A, w.m(w.DMANX, "DMANX"), w.v(w.STRESC, "STRES"), STRAT);

  results(A, IGAUS, C.ICOMP, 1, 2);
  const BeamLayout& L = B.L;
  for (int i = 1; i <= 6; ++i) {
    w.STRSGC[static_cast<std::size_t>(i - 1)] = B.VB3(i);
    w.STRAPC[static_cast<std::size_t>(i - 1)] = B.VB3(L.LESTRATC + i);
  }
  for (int i = 1; i <= 6; ++i) {
    const std::size_t k = static_cast<std::size_t>(i - 1);
    w.STRATC[k] = STRAT(i), w.STRANC[k] = STRAN(i);
    w.VSTRATC[k] = VSTRAT(i), w.VSTRANC[k] = VSTRAN(i);
  }
  // The work is reused for the next component, so the indicators must start from zero each time.
  w.IND1 = w.IND2 = 0.0;
}

void MODULP_B3D(Analysis& A, BeamCellWork& w, int IGAUS, double GPVOL) {
  Control& C = A.C;
  const int n = C.NSTRE, n1 = C.NSTR1;
  const Vec STRES = w.v(w.STRESC, "STRES"), STRSGC = w.v(w.STRSGC, "STRSGC");
  const Mat DMANX = w.m(w.DMANX, "DMANX"), DMATX = w.m(w.DMATX, "DMATX");
  // With the product from DECOMP_B3D this gives DMANX (STRAT - STRAPC - STRANTC). For one entry
  // with stiffness 100, total strain 0.003 and plastic strain 0.001, 0.3 becomes 0.2.
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j)
      STRES(i) = STRES(i) + DMANX(i, j) * (-w.STRAPC[static_cast<std::size_t>(j - 1)] -
                                           w.STRANTC[static_cast<std::size_t>(j - 1)]);

  std::array<double, 6> presg{}, sigma{}, sgtot{};
  std::array<double, 9> unit{1, 0, 0, 0, 1, 0, 0, 0, 1};
  // Stands in for the record and tangent views until both are pointed at VB2 below.
  std::array<double, 48> none{};
  LawCall L = point_law_call(
      n, Vec(sigma.data(), 6, "SIGMA"), Vec(sgtot.data(), 6, "SGTOT"), STRES,
      Vec(presg.data(), 6, "PRESG"),
      {w.v(w.STRATC, "STRATC"), w.v(w.STRANC, "STRANC"), w.v(w.STRAPC, "STRAPC"),
       w.v(w.VSTRATC, "VSTRATC"), w.v(w.VSTRANC, "VSTRANC")},
      w.IND2,
      {DMATX, DMANX, w.m(w.AEMX, "AEMX"), w.m(w.AEMXI, "AEMXI"), w.m(w.ASMT, "ASMT"),
       w.m(w.ASMTI, "ASMTI"), CMat(unit.data(), 3, 3, "FGRAD")},
      GPVOL, 1.0, A.FC.EPSVOL, A.FC.PLWORK, A.FC.PLVOL, Vec(none.data(), 48, "VB2"),
      Vec(none.data(), 36, "DMATP"));
  trial_state(STRSGC, L, n);
  // Into the reference space: stresses by ASMT, strains by AEMX.
  map_vectors(L.ASMT, {L.STRES, L.SIGMA, L.PRESG, L.SGTOT}, n1);
  map_vectors(L.AEMX, {L.STRAP, L.STRAT, L.STRAN}, n1);

  const int code = A.M.NTINT(C.NUMAT), potential = A.M.NCRIP(C.NUMAT);
  ivars(A, IGAUS, C.ICOMP, 1, 2);
  Array1<double>& VB2 = A.BM.VB2;
  if (potential == 6 && code == 14) {
    // The plastic stress of the cell (STRAPM, zero here) added back.
    for (int i = 1; i <= n1; ++i) {
      for (int j = 1; j <= n1; ++j)
        L.SIGMA(i) = L.SIGMA(i) + DMANX(i, j) * w.STRAPM[static_cast<std::size_t>(j - 1)];
      L.SGTOT(i) = L.SIGMA(i);
    }
    weakest_ratio(A, IGAUS);
  }
  const int nv = A.BM.L.NVARB;
  // The tangent is put in only after the last load of VB2, as weakest_ratio reloads the record and
  // would overwrite it. The law then reads and changes it through L.DMATP, and it is copied back
  // into DMATX afterwards.
  for (int j = 1; j <= 6; ++j)
    for (int i = 1; i <= 6; ++i) VB2(nv + (j - 1) * 6 + i) = DMATX(i, j);
  L.ivars = Vec(VB2.data(), VB2.extent(1), "VB2");
  L.DMATP = vector_at(VB2, nv + 1, 36);

  ShearOnlySave held;
  if (potential == 7) held.hold(L.STRES, L.SIGMA, L.SGTOT, 6, 6);
  run_beam_law(A, L, w.IND1);
  // Restored before SGTOT is copied into STRSGC, so that the component's stress takes in the
  // restored values.
  if (potential == 7) held.restore(L.STRES, L.SIGMA, L.SGTOT, 6);

  for (int j = 1; j <= 6; ++j)
    for (int i = 1; i <= 6; ++i) DMATX(i, j) = VB2(nv + (j - 1) * 6 + i);
  for (int i = 1; i <= n1; ++i) STRSGC(i) = L.SGTOT(i);
  ivars(A, IGAUS, C.ICOMP, 2, 1);
}

void RECOMP_B3D(Analysis& A, BeamCellWork& w, int IGAUS) {
  const Control& C = A.C;
  BeamData& B = A.BM;
  const int n1 = C.NSTR1;
  const CMat ASMTI = w.m(w.ASMTI, "ASMTI"), AEMXI = w.m(w.AEMXI, "AEMXI");
  map_vector(ASMTI, w.v(w.STRESC, "STRES"), n1);
  map_vector(ASMTI, w.v(w.STRSGC, "STRSGC"), n1);
  for (BeamCellWork::V* x : {&w.STRAPC, &w.STRATC, &w.STRANC, &w.VSTRANC, &w.VSTRATC})
    map_vector(AEMXI, w.v(*x, "component strain"), n1);

  // The component's internal variables weighted into the cell's.
  const double f = A.M.PROPS(C.NUMAT, 35);
  // The cell's record, slot 0, is a running sum: it is saved in auxhi, the component's record is
  // loaded over it, and the weighted total is stored back. With fractions 0.6 and 0.4 and values
  // 10 and 20, a word goes from 0 to 6 to 14. Word 9 is multiplied without the fraction: 0.9 and
  // 0.5 give 0.45.
  const long len = B.VB2.extent(1);
  std::array<double, 64> auxhi{};
  ivars(A, IGAUS, 0, 2, 2);
  for (long k = 1; k <= len && k <= 64; ++k) auxhi[static_cast<std::size_t>(k - 1)] = B.VB2(k);
  ivars(A, IGAUS, C.ICOMP, 2, 2);
  for (long k = 1; k <= len && k <= 64; ++k)
    if (k != 9) B.VB2(k) = B.VB2(k) * f + auxhi[static_cast<std::size_t>(k - 1)];
  B.VB2(9) = B.VB2(9) * w.PRODF;
  w.PRODF = B.VB2(9);
  ivars(A, IGAUS, 0, 2, 1);

  const CMat DMANX = w.m(w.DMANX, "DMANX");
  for (int j = 1; j <= n1; ++j) {
    const std::size_t jj = static_cast<std::size_t>(j - 1);
    w.SMSTR[jj] = w.SMSTR[jj] + f * w.STRSGC[jj];
    double s = 0.0;
    // Uses the plastic strain already mapped back, so SMSTP sums stresses that MODUCO_B3D turns
    // into a strain with AUXI.
    for (int k = 1; k <= n1; ++k) s += DMANX(j, k) * w.STRAPC[static_cast<std::size_t>(k - 1)];
    w.SMSTP[jj] = w.SMSTP[jj] + f * s;
  }
  w.OIND1 = w.OIND1 + f * w.IND1;
  w.OIND2 = w.OIND2 + f * w.IND2;

  const BeamCellWork::V* parts[6] = {&w.STRSGC, &w.STRATC, &w.STRAPC,
                                     &w.STRESC, &w.STRANC, &w.VSTRATC};
  // Each offset is named after the block that ends there, not the one that begins: STRAPC starts
  // after LESTRATC, just where DECOMP_B3D reads it.
  const int starts[6] = {0, B.L.LESTRSGC, B.L.LESTRATC, B.L.LESTRAPC, B.L.LESTRESC, B.L.LESTRANC};
  for (int p = 0; p < 6; ++p)
    for (int i = 1; i <= 6; ++i) B.VB3(starts[p] + i) = (*parts[p])[static_cast<std::size_t>(i - 1)];
  results(A, IGAUS, C.ICOMP, 2, 1);
}

void MODUCO_B3D(Analysis& A, int IGAUS, Vec STRSG, Vec STRAP, CVec STRAT, CVec STRAN,
                double& OIND2, double& OIND1, double& POISS, CMat AUXI, double GPVOL,
                CVec VSTRAT, CVec VSTRAN) {
  Control& C = A.C;
  BeamCellWork w;
  // Without this zero record RECOMP_B3D would add to the sums left by the previous call.
  A.BM.VB2.fill(0.0);
  ivars(A, IGAUS, 0, 2, 1);
  // The counter is the control field itself, because the stages take the component from it; it
  // ends at NCOMP + 1. With no components the stresses and indicators come out zero and POISS is
  // not set.
  for (C.ICOMP = 1; C.ICOMP <= C.NCOMP; ++C.ICOMP) {
    C.NUMAT = A.M.LCPRO(C.MATNE, 1, C.ICOMP);
    POISS = A.M.PROPS(C.NUMAT, 2);
    DECOMP_B3D(A, w, IGAUS, STRAT, STRAN, VSTRAT, VSTRAN);
    MODULP_B3D(A, w, IGAUS, GPVOL);
    RECOMP_B3D(A, w, IGAUS);
  }
  const int n1 = C.NSTR1;
  for (int i = 1; i <= n1; ++i) {
    STRSG(i) = w.SMSTR[static_cast<std::size_t>(i - 1)];
    double s = 0.0;
    for (int j = 1; j <= n1; ++j) s += AUXI(i, j) * w.SMSTP[static_cast<std::size_t>(j - 1)];
    STRAP(i) = s;
  }
  OIND1 = w.OIND1;
  OIND2 = w.OIND2;
}

}  // namespace tavro
