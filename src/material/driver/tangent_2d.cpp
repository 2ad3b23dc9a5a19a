// Numerical tangent of a 2D component (CTAN_V2D, GETCT_V2D) and the
// component evaluation it repeats (MODUCO_SP2D with RECOMP_SP2D).
#include <algorithm>
#include <span>

#include "material/composite/fibre_buckling.h"
#include "material/driver/component_2d.h"
#include "material/driver/perturbation.h"
#include "material/driver/point_result.h"
#include "material/driver/records_2d.h"
#include "material/driver/work_2d.h"
#include "material/driver/work_arrays.h"
#include "material/elastic/packing_2d.h"
#include "numeric/block_helpers.h"

namespace tavro {

namespace {

constexpr int kRecordWords = 64;  // room for a 2D point-result or internal-variable record

// Turns the component's results into element axes and writes them into its
// current point-result record (the work record as the preparation loaded it).
void RECOMP_SP2D(Analysis& A, PointRecords2D& P, Vec STRSGC, Vec STRAPC, Vec STRATC,
                 Vec VSTRATC, double IND2, double IND1, CMat AEMXI, CMat ASMTI) {
  const Control& C = A.C;
  map_vector(ASMTI, STRSGC, C.NSTR1);
  map_vectors(AEMXI, {STRAPC, STRATC, VSTRATC}, C.NSTR1);
  WorkVector<7> fat_s;
  const Vec FAT = fat_s.view(7, "fatigue words");
  fatigue_to_words(A.FC.fatigue, FAT);
  put_result(Vec(A.DB.VB1_V2D), C.NTENS, C.NSTR1, STRSGC, STRATC, STRAPC, VSTRATC, IND1, IND2,
             FAT);
  store_result_2d(A, P, component_slot(A, C.ICOMP), 2);
}

// The elastic matrix of component ICOMP, unpacked from its constitutive record.
void elastic_matrix(Analysis& A, PointRecords2D& P, Mat CTAN) {
  const int N = A.C.NTENS;
  load_matrices_2d(A, P, component_slot(A, A.C.ICOMP));
  COMPON_V2D(N, std::span<double>(A.DB.VB4.data(), N * (N + 1) / 2),
             std::span<double>(CTAN.data(), 16), 0, 1);
}

}  // namespace

void MODUCO_SP2D(Analysis& A, PointRecords2D& P, Vec STRSG, Vec STRAP, CVec STRAIN,
                 CVec INCSTRA, double& W1, double& W2, double DVOLU, CVec VSTRAT, CVec VSTRAN,
                 CMat FGRAD, double XIGP, double ETAGP, double& MODE, Mat CFIBT,
                 CVec CRVSTR) {
  Control& C = A.C;
  C.NUMAT = A.M.LCPRO(C.MATNE, A.FC.ILAYC, C.ICOMP);
  Work2D w;
  w.POISS = A.M.PROPS(C.NUMAT, 2);
  WorkVector<4> strat_s;
  const Vec STRAT = strat_s.view(4, "STRAT");
  copy_vector(STRAIN, STRAT, 4);
  DECOMP_V2D(A, P, w.DMATX, w.STRSGC, w.STRES, w.STRAPC, w.STRATC, w.STRANC, w.IND2, w.IND1,
             INCSTRA, STRAT, w.POISS, w.AEMX, w.ASMT, w.DMANX, w.RMATC, w.AEMXI, w.ASMTI,
             w.DMANXI, w.STRANT, VSTRAN, VSTRAT, w.VSTRANC, w.VSTRATC, FGRAD);

  // The fibre micro-buckling hook runs for a layer with a fibre radius
  // unless the word switches it off. Values for the law go through the
  // converged record, put back after the law: the matrix hands on the
  // curved-fibre pair, the fibre's buckling model its new shape.
  const double radius = A.M.FIBUCK(C.MATNE, A.FC.ILAYC, 1);
  const bool hook = MODE >= -1.0 && radius != 0.0;
  const int slot = component_slot(A, C.ICOMP);
  WorkVector<kRecordWords> aux_s;
  const Vec AUXDB2 = aux_s.view(static_cast<int>(A.DB.VB2_V2D.extent()), "AUXDB2");
  if (hook) {
    load_ivars_2d(A, P, slot, 1);
    for (long k = 1; k <= AUXDB2.size(); ++k) AUXDB2(k) = A.DB.VB2_V2D(k);
    if (C.ICOMP == 1) {
      A.DB.VB2_V2D(13) = CRVSTR(1);
      A.DB.VB2_V2D(14) = CRVSTR(2);
      store_ivars_2d(A, P, slot, 1);
    } else {
      const Array1<double>& V = A.DB.VB2_V2D;
      double a = V(13), wl = V(14), x = V(15);
      FIBRE_BUCKLING(A, P, w.DMANX, w.DMANXI, w.RMATC, STRAIN, INCSTRA, w.STRES, MODE, CFIBT,
                     radius, a, wl, x, V(6));
    }
  }

  WorkVector<4> w4_s;
  int numreq = 0;
  MODULP_V2D(A, P, w.STRSGC, w.STRES, w.STRAPC, w.STRANT, w.DMATX, DVOLU, w.IND2, w.IND1,
             w.STRATC, w.STRANC, w.AEMX, w.ASMT, w.DMANX, w.RMATC, w.AEMXI, w.ASMTI, w.VSTRANC,
             w.VSTRATC, FGRAD, w4_s.view(4, "W4"), numreq, XIGP, ETAGP);
  if (MODE == -1.0) MODE = std::max(A.DB.VB2_V2D(6), A.DB.VB2_V2D(15));

  RECOMP_SP2D(A, P, w.STRSGC, w.STRAPC, w.STRATC, w.VSTRATC, w.IND2, w.IND1, w.AEMXI, w.ASMTI);
  copy_vector(w.STRSGC, STRSG, C.NTENS);
  copy_vector(w.STRAPC, STRAP, C.NTENS);
  W1 = w.IND2;
  W2 = w.IND1;
  if (hook) {
    for (long k = 1; k <= AUXDB2.size(); ++k) A.DB.VB2_V2D(k) = AUXDB2(k);
    store_ivars_2d(A, P, slot, 1);
  }
}

void GETCT_V2D(Analysis& A, PointRecords2D& P, Mat CTAN, Vec STRAIN, CVec STRAIN0, Vec STRESS,
               int ICOMP, CVec AUXDB1, Vec AUXDB2, double DVOLU, CVec VSTRAT, CVec VSTRAN,
               CMat FGRAD, double XIGP, double ETAGP) {
  Control& C = A.C;
  const int N = C.NTENS;
  const int slot = component_slot(A, ICOMP);
  WorkVector<4> strabkp_s, strebkp_s, auxstra_s, incstra_s;
  const Vec STRABKP = strabkp_s.view(N, "STRABKP"), STREBKP = strebkp_s.view(N, "STREBKP");
  const Vec AUXSTRA = auxstra_s.view(N, "AUXSTRA"), INCSTRA = incstra_s.view(N, "INCSTRA");
  copy_vector(STRAIN, STRABKP, N);
  copy_vector(STRESS, STREBKP, N);

  if (all_zero(STRAIN, N)) {
    // No strain to scale a step by: the component's elastic matrix.
    C.ICOMP = ICOMP;
    elastic_matrix(A, P, CTAN);
  } else {
    for (int c = 1; c <= N; ++c) {
      // Every run starts from the records as the main run left them.
      for (long k = 1; k <= AUXDB1.size(); ++k) A.DB.VB1_V2D(k) = AUXDB1(k);
      for (long k = 1; k <= AUXDB2.size(); ++k) A.DB.VB2_V2D(k) = AUXDB2(k);
      C.NUMAT = A.M.LCPRO(C.MATNE, A.FC.ILAYC, ICOMP);
      store_result_2d(A, P, slot, 2);
      store_ivars_2d(A, P, slot, 2);

      copy_vector(STRABKP, STRAIN, N);
      const double h = forward_step(STRABKP, N, c);
      STRAIN(c) = STRAIN(c) + h;
      C.ICOMP = ICOMP;
      double mode = -2.0, w1 = 0.0, w2 = 0.0;
      for (int k = 1; k <= N; ++k) {
        AUXSTRA(k) = 0.0;
        STRESS(k) = 0.0;
        INCSTRA(k) = STRAIN(k) - STRAIN0(k);
      }
      // The hook is off (-2): no fibre matrix and no curved-fibre pair needed.
      MODUCO_SP2D(A, P, STRESS, AUXSTRA, STRAIN, INCSTRA, w1, w2, DVOLU, VSTRAT, VSTRAN, FGRAD,
                  XIGP, ETAGP, mode, Mat(nullptr, 0, 0, "CFIBT"), CVec(nullptr, 0, "CRVSTR"));
      const double rh = 1.0 / h;
      for (int k = 1; k <= N; ++k) CTAN(k, c) = (STRESS(k) - STREBKP(k)) * rh;
    }
  }
  copy_vector(STRABKP, STRAIN, N);
  copy_vector(STREBKP, STRESS, N);

  const int ns = C.NSTRE;
  for (int i = 1; i <= ns; ++i)
    for (int j = 1; j <= ns; ++j) AUXDB2(17 + (i - 1) * ns + j) = CTAN(i, j);
}

void CTAN_V2D(Analysis& A, PointRecords2D& P, Mat DMATX, Vec STRATC, CVec STRANC, Vec STRSGC,
              double DVOLU, CVec VSTRAT, CVec VSTRAN, CMat FGRAD, double XIGP, double ETAGP) {
  const int icomp = A.C.ICOMP;
  const int slot = component_slot(A, icomp);
  WorkVector<kRecordWords> aux1_s, aux2_s;
  const Vec AUXDB1 = aux1_s.view(static_cast<int>(P.VB1.extent(1)), "AUXDB1");
  const Vec AUXDB2 = aux2_s.view(static_cast<int>(P.VB2.extent(1)), "AUXDB2");
  load_ivars_2d(A, P, slot, 2);
  load_result_2d(A, P, slot, 2);
  for (long k = 1; k <= AUXDB2.size(); ++k) AUXDB2(k) = A.DB.VB2_V2D(k);
  for (long k = 1; k <= AUXDB1.size(); ++k) AUXDB1(k) = A.DB.VB1_V2D(k);

  GETCT_V2D(A, P, DMATX, STRATC, STRANC, STRSGC, icomp, AUXDB1, AUXDB2, DVOLU, VSTRAT, VSTRAN,
            FGRAD, XIGP, ETAGP);

  for (long k = 1; k <= AUXDB1.size(); ++k) A.DB.VB1_V2D(k) = AUXDB1(k);
  for (long k = 1; k <= AUXDB2.size(); ++k) A.DB.VB2_V2D(k) = AUXDB2(k);
  store_result_2d(A, P, slot, 2);
  store_ivars_2d(A, P, slot, 2);
}

}  // namespace tavro
