// Component step of the general material block: one component material of
// one composite layer at one integration point.
//
// MODUCO selects the component's simple material, DECOMP turns the layer
// strain into the material axes and loads the converged state, MODULP runs
// the law, CTANG replaces the law's tangent by a numerical one when asked,
// and RECOMP stores the current state and hands the results back in the
// layer axes. Every step starts its law from the converged state (state 1 of
// the records); the current state (state 2) is only written.
//
// Records of one component (N components, L1 = 9N + 11, L2 = N*N + NVARI,
// L4 = N(N+1)/2 + 5N*N + 2N):
//   point result  VB1 (L1 x 2): 1..N stress, N+1..2N total strain,
//     2N+1..3N plastic strain, 3N+1 first indicator, 3N+2 second indicator,
//     3N+5..4N+4 companion strain, 7N+5..7N+11 the fatigue words;
//   internal variables VB2 (L2 x 2): NVARI variables (9 the tangent flag),
//     then the N x N matrix row by row;
//   constitutive VB4 (L4): the elastic matrix packed, AEMX, DMANX, the
//     diagonal of ASMT, ..., the diagonal of ASMTI, AEMXI.
// Vectors follow the Voigt order 11, 22, 12, 33, 13, 23; strains carry
// engineering shears. Matrices are stored by columns. N is at most 6.
#pragma once

#include <array>

#include "base/analysis.h"
#include "material/driver/law_state.h"
#include "material/laws/law_call.h"
#include "numeric/dense_ref.h"

namespace tavro {

inline constexpr int kBlockMaxOrder = 6;

// SIGMA := DMAT * STRAIN, summed column by column; N below 1 does nothing.
void CALTEN(CMat DMAT, Vec SIGMA, CVec STRAIN, int N);

// The arguments of one component step, as a layer manager hands them.
struct ComponentCall {
  Vec STRSGC;  // out: stress of the component, layer axes
  Vec STRSPC;  // out: plastic stress DMANX * plastic strain, layer axes
  Vec STRAPC;  // out: plastic strain, layer axes
  CVec STRAT;  // total strain of the component, layer axes
  CVec STRAN;  // its increment since the converged state
  double& IND1;  // out: first indicator
  double DVOLU;
  CVec VSTRAT, VSTRAN;  // companion vectors of the rate-type law
  CMat FGRAD;           // deformation gradient (finite-strain path only)
  double ETAGP, XIGP;   // natural coordinates of the point
  Mat VB1, VB2;         // the component's records, both states (columns 1 and 2)
  CVec VB4;             // its constitutive record
  int N;
  double DETF;
  double &GTOT1, &GTOT2, &GTOT3;  // run accumulators the laws add to
};

// A component material's matrices as its constitutive record gives them
// (DECOMP's unpacking, before any transformation), held for the points of
// one pass that meet the material again: the record does not change while
// the pass runs, but for the initialisation mode, which forms it anew (the
// holder then forgets them: material 0).
struct DecomposedMatrices {
  int material = 0;
  int N = 0;
  bool same_space = false;
  // Aligned as the block's own work matrices, so that the laws' whole-block
  // comparisons of them run alike.
  alignas(32) std::array<double, kBlockMaxOrder * kBlockMaxOrder> DMATX{}, DMANX{}, ASMT{}, ASMTI{},
      AEMX{}, AEMXI{};
  void hold(int law, int n, bool same, CMat dmatx, CMat dmanx, CMat asmt, CMat asmti, CMat aemx,
            CMat aemxi);
};

// `held`, when given, keeps the matrices of the last material unpacked and
// hands them back for that material instead of unpacking its record again.
void MODUCO(Analysis& A, const ComponentCall& c, DecomposedMatrices* held = nullptr);

// Prepares the component: its matrices from VB4, its strains turned from the
// layer axes (STRATL, STRANL, VSTRATL, VSTRANL) into the material axes, the
// elastic stress STRES = DMANX * STRAT, and the converged stress, plastic
// strain, indicators, fatigue words and internal variables from state 1.
// True when the material's space is the reference space itself (all four
// mapping matrices the identity, as for an isotropic material).
bool DECOMP(Analysis& A, Mat DMATX, Mat DMANX, Vec STRSGC, Vec STRES, Vec STRAT, Vec STRAN,
            Vec STRAPC, CVec STRATL, CVec STRANL, Vec VSTRAT, Vec VSTRAN, CVec VSTRATL,
            CVec VSTRANL, Vec STRANT, double& IND2, double& IND1, Mat AEMX, Mat AEMXI, Mat ASMT,
            Mat ASMTI, CMat FGRAD, CMat VB1, CMat VB2, CVec VB4, int N);

// DECOMP in two steps: the matrices from VB4 (returns whether the space is
// the reference space), then the strains, the elastic stress and the
// converged state.
bool decompose_matrices(CVec VB4, Mat DMATX, Mat DMANX, Mat AEMX, Mat AEMXI, Mat ASMT, Mat ASMTI,
                        int N);
void decompose_state(Analysis& A, Mat DMATX, Mat DMANX, Vec STRSGC, Vec STRES, Vec STRAT,
                     Vec STRAN, Vec STRAPC, CVec STRATL, CVec STRANL, Vec VSTRAT, Vec VSTRAN,
                     CVec VSTRATL, CVec VSTRANL, Vec STRANT, double& IND2, double& IND1,
                     CMat FGRAD, CMat VB1, CMat VB2, int N);

// Law dispatch of the component LAW (N = the block's NTENS): trial stress,
// mapping into the isotropic reference space, the law of INTSCH(LAW), and
// the mapping back. On return STRSG holds the new stress and STRES its
// increment over the converged stress, both in the material axes.
// `same_space`: the caller knows the four mapping matrices to be the
// identity, so the vectors are not multiplied by them (the results are
// those of the products).
void MODULP(Analysis& A, Vec STRES, Vec STRSG, Vec STRAT, Vec STRAN, Vec STRAP, CVec STRANT,
            Vec VSTRAT, Vec VSTRAN, double& IND2, Mat DMANX, Mat DMATX, CMat ASMT, CMat AEMX,
            CMat AEMXI, CMat ASMTI, CMat FGRAD, double DVOLU, double DETF, double& GTOT1,
            double& GTOT2, double& GTOT3, bool same_space = false);

// MODULP in two steps, for a caller that knows whether the mappings are the
// identity: the law call over the block's own trial vectors (`trial` holds
// them; the tangent block follows the internal variables), then the
// dispatch on it, STRSG and STRANT as for MODULP.
struct BlockTrial {
  ScratchVector<kBlockMaxOrder> sigma, presg, sgtot;  // set whole by the trial state
};
// In line: the call is then built in place, not copied out of a frame.
[[gnu::always_inline]] inline LawCall block_law_call(Analysis& A, BlockTrial& trial, Vec STRES,
                                                     const LawCallStrains& e, double& IND2,
                                                     const LawCallMatrices& m, double DVOLU,
                                                     double DETF, double& GTOT1, double& GTOT2,
                                                     double& GTOT3) {
  GeneralBlock& B = A.GB;
  const int N = B.NTENS;
  return point_law_call(N, trial.sigma.view(N, "SIGMA"), trial.sgtot.view(N, "SGTOT"), STRES,
                        trial.presg.view(N, "PRESG"), e, IND2, m, DVOLU, DETF, GTOT1, GTOT2,
                        GTOT3, Vec(B.INTVAR),
                        vector_at(B.INTVAR, B.NVARI + 1, static_cast<long>(N) * N));
}
void run_block_step(Analysis& A, LawCall& L, Vec STRSG, CVec STRANT, bool same_space);

// The law of the component's code in `table`; a code without a row runs
// none, a row without a law (or law 7 outside a dynamic interval) stops
// the run.
void run_block_law(Analysis& A, LawCall& L, const LawTable& table);

// Numerical tangent by forward differences: each total-strain component in
// turn is perturbed and the law run again from the converged state; the
// tangent replaces the matrix slot of INTVAR and everything else the main
// run produced is put back. DMATX and DMANX are the matrices as decomposed;
// every perturbed run works on its own copies of them.
void CTANG(Analysis& A, CMat DMATX, CMat DMANX, Vec STRSGORI, Vec STRATORI, Vec STRAPORI,
           Vec VSTRATORI, double& IND2, double& IND1, CMat AEMX, CMat AEMXI, CMat ASMT,
           CMat ASMTI, CMat FGRAD, double DVOLU, double ETAGP, double XIGP, CMat VB1, CMat VB2,
           int N, double DETF, double& GTOT1, double& GTOT2, double& GTOT3);

// The converged state of the component, as a perturbed run starts from it.
void AUXDECOMP(Analysis& A, Vec STRSGC, Vec STRAT0, Vec STRAPC, double& IND1, double& IND2,
               CMat VB1, CMat VB2, int N);
// Puts back what CTANG saved before its first perturbed run.
void ORI_DB(Analysis& A, CVec AUXDB2, CVec AUXDB1, Vec STRSGORI, Vec STRATORI, Vec STRAPORI,
            Vec VSTRATORI, double& IND1, double& IND2, int N);

// Stores the current state into state 2 of the records (VB1S2, VB2S2, in the
// material axes), forms STRSPC = DMANX * STRAPC and turns the stress, the
// plastic stress and the plastic strain into the layer axes.
void RECOMP(Analysis& A, CMat DMANX, Vec STRSGC, Vec STRSPC, Vec STRAPC, CVec STRATC,
            CVec VSTRATC, double IND2, double IND1, Vec VB1S2, Vec VB2S2, int N);

// Tangent of component ICOMP of the current layer from the matrix slot of
// its internal-variable record, turned into the layer axes; LAW becomes its
// simple material.
void OBCTAN(Analysis& A, Mat CTANG, int ICOMP, int N, CVec VB2);

// Euler angles whose squares add up to no more than 1.0E-9 (single
// precision) leave the axes as they are.
bool turns_axes(double a1, double a2, double a3);

}  // namespace tavro
