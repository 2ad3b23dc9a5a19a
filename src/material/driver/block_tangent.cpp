// Numerical tangent of a general-block component (CTANG) and its two
// services, the reload of the converged state and the restore of the main run.
#include "material/driver/block_component.h"
#include "material/driver/perturbation.h"
#include "material/driver/point_result.h"
#include "material/driver/work_arrays.h"

namespace tavro {

namespace {
// Saved main run: the point-result layout up to the fatigue words, then ETAGP, XIGP.
constexpr int kAuxLength = 7 * kBlockMaxOrder + 13;
// Room for INTVAR at its largest: with N = 6 the matrix takes 36 words, which leaves 17 for the
// internal variables, 53 in all.
constexpr int kStateLength = kBlockMaxOrder * kBlockMaxOrder + 17;
}  // namespace

void AUXDECOMP(Analysis& A, Vec STRSGC, Vec STRAT0, Vec STRAPC, double& IND1, double& IND2,
               CMat VB1, CMat VB2, int N) {
  GeneralBlock& B = A.GB;
  // State 1 of the record is unpacked without its companion strain (no_field). The fatigue words
  // go to the shared FATPT, so each perturbed run starts from the converged ones and not from
  // those the last run left.
  get_result(state_column(VB1, 1), N, N, STRSGC, STRAT0, STRAPC, no_field(), IND1, IND2,
             Vec(B.FATPT));
  // The whole extent is reloaded, matrix slot included, because MODULP writes DMANX into that slot
  // and the law may replace both it and the variables.
  for (long m = 1; m <= B.INTVAR.extent(); ++m) B.INTVAR(m) = VB2(m, 1);
}

void ORI_DB(Analysis& A, CVec AUXDB2, CVec AUXDB1, Vec STRSGORI, Vec STRATORI, Vec STRAPORI,
            Vec VSTRATORI, double& IND1, double& IND2, int N) {
  GeneralBlock& B = A.GB;
  // Only the variables come back. The matrix slot behind them keeps the last run's words until
  // CTANG overwrites it with the new tangent.
  for (int m = 1; m <= B.NVARI; ++m) B.INTVAR(m) = AUXDB2(m);
  get_result(AUXDB1, N, N, STRSGORI, STRATORI, STRAPORI, VSTRATORI, IND1, IND2, Vec(B.FATPT));
}

void CTANG(Analysis& A, CMat DMATX, CMat DMANX, Vec STRSGORI, Vec STRATORI, Vec STRAPORI,
           Vec VSTRATORI, double& IND2, double& IND1, CMat AEMX, CMat AEMXI, CMat ASMT,
           CMat ASMTI, CMat FGRAD, double DVOLU, double ETAGP, double XIGP, CMat VB1, CMat VB2,
           int N, double DETF, double& GTOT1, double& GTOT2, double& GTOT3) {
  GeneralBlock& B = A.GB;
  WorkVector<kAuxLength> auxdb1_s;
  WorkVector<kStateLength> auxdb2_s;
  const Vec AUXDB1 = auxdb1_s.view(7 * N + 13, "AUXDB1");
  const Vec AUXDB2 = auxdb2_s.view(static_cast<int>(B.INTVAR.extent()), "AUXDB2");
  WorkVector<kBlockMaxOrder> stratc, strat0, strsgc, strapc, stranc, strantc, vstratc, vstranc,
      stres;
  const Vec STRATC = stratc.view(N, "STRATC"), STRAT0 = strat0.view(N, "STRAT0");
  const Vec STRSGC = strsgc.view(N, "STRSGC"), STRAPC = strapc.view(N, "STRAPC");
  const Vec STRANC = stranc.view(N, "STRANC"), STRANTC = strantc.view(N, "STRANTC");
  const Vec VSTRATC = vstratc.view(N, "VSTRATC"), VSTRANC = vstranc.view(N, "VSTRANC");
  const Vec STRES = stres.view(N, "STRES");
  WorkMatrix<kBlockMaxOrder> cmat, dmatx_run, dmanx_run;
  const Mat CMAT = cmat.view(N, "CMAT");

  // The main run, saved.
  put_result(AUXDB1, N, N, STRSGORI, STRATORI, STRAPORI, VSTRATORI, IND1, IND2, CVec(B.FATPT));
  AUXDB1(7 * N + 12) = ETAGP;
  AUXDB1(7 * N + 13) = XIGP;
  for (int m = 1; m <= B.NVARI; ++m) AUXDB2(m) = B.INTVAR(m);

  if (all_zero(STRATORI, N)) {
    // No strain to scale a step by: the elastic matrix of the point.
    copy_matrix(DMANX, CMAT, N);
  } else {
    for (int j = 1; j <= N; ++j) {
      // The step comes from the main run's strains, which no perturbed run changes, so the columns
      // do not depend on the order they are formed in.
      const double h = forward_step(STRATORI, N, j);
      copy_vector(STRATORI, STRATC, N);
      STRATC(j) = STRATC(j) + h;
      // MODULP starts from the elastic stress of the total strain and returns an increment in the
      // same vector, so STRES is formed again for each column.
      CALTEN(DMANX, STRES, STRATC, N);
      double ind1 = 0.0, ind2 = 0.0;
      // This call must come before the increment is formed, since it is what fills STRAT0. The
      // local indicators keep those of the main run out of the perturbed ones.
      AUXDECOMP(A, STRSGC, STRAT0, STRAPC, ind1, ind2, VB1, VB2, N);
      for (int i = 1; i <= N; ++i) STRANC(i) = STRATC(i) - STRAT0(i);
      // Each run on its own copies: the finite-strain path pushes them forward.
      const Mat DMATXR = dmatx_run.view(N, "DMATX"), DMANXR = dmanx_run.view(N, "DMANX");
      copy_matrix(DMATX, DMATXR, N);
      copy_matrix(DMANX, DMANXR, N);
      MODULP(A, STRES, STRSGC, STRATC, STRANC, STRAPC, STRANTC, VSTRATC, VSTRANC, ind2, DMANXR,
             DMATXR, ASMT, AEMX, AEMXI, ASMTI, FGRAD, DVOLU, DETF, GTOT1, GTOT2, GTOT3);
      const double rh = 1.0 / h;
      // Column j is the stress change per unit of strain j: a stress going from 200.0 to 200.21
      // under h = 1.0E-6 gives 210000.
      for (int i = 1; i <= N; ++i) CMAT(i, j) = (STRSGC(i) - STRSGORI(i)) * rh;
    }
  }

  ORI_DB(A, AUXDB2, AUXDB1, STRSGORI, STRATORI, STRAPORI, VSTRATORI, IND1, IND2, N);

  int counter = B.NVARI;
  // The tangent goes in row by row and only after ORI_DB: entry (i, j) lands in word NVARI + (i -
  // 1)N + j, so (2, 1) with N = 6 is word NVARI + 7.
  for (int i = 1; i <= N; ++i)
    for (int j = 1; j <= N; ++j) B.INTVAR(++counter) = CMAT(i, j);
}

}  // namespace tavro
