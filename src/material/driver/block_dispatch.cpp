// Law dispatch of the general material block (MODULP).
#include <string>

#include "material/driver/block_component.h"
#include "material/driver/law_state.h"
#include "material/driver/shear_only.h"
#include "material/driver/work_arrays.h"

namespace tavro {

namespace {

const char kStaticViscok[] = " >>> ERROR at VISCOK!! not for Static Cases";

}  // namespace

void run_block_law(Analysis& A, LawCall& L, const LawTable& table) {
  GeneralBlock& B = A.GB;
  const int code = B.INTSCH(B.LAW);
  const LawEntry* row = table.find(code);
  if (row == nullptr) return;
  if (row->dynamic_only && B.IDINA != 1.0) ENDSERROR(A, kStaticViscok, 0.0, 0.0);
  if (row->run == nullptr)
    ENDSERROR(A, std::string(" >>> CONSTITUTIVE LAW NOT AVAILABLE: ") + row->name, code, B.LAW);
  row->run(A, L);
}

void MODULP(Analysis& A, Vec STRES, Vec STRSG, Vec STRAT, Vec STRAN, Vec STRAP, CVec STRANT,
            Vec VSTRAT, Vec VSTRAN, double& IND2, Mat DMANX, Mat DMATX, CMat ASMT, CMat AEMX,
            CMat AEMXI, CMat ASMTI, CMat FGRAD, double DVOLU, double DETF, double& GTOT1,
            double& GTOT2, double& GTOT3, bool same_space) {
  GeneralBlock& B = A.GB;
  const int N = B.NTENS;
  // Mappings handed as views of the one identity storage are the identity.
  same_space = same_space || (is_reference_identity(ASMT, N) && is_reference_identity(AEMX, N) &&
                              is_reference_identity(AEMXI, N) && is_reference_identity(ASMTI, N));
  BlockTrial trial;
  LawCall L = block_law_call(A, trial, STRES, {STRAT, STRAN, STRAP, VSTRAT, VSTRAN}, IND2,
                             {DMATX, DMANX, AEMX, AEMXI, ASMT, ASMTI, FGRAD}, DVOLU, DETF, GTOT1,
                             GTOT2, GTOT3);
  run_block_step(A, L, STRSG, STRANT, same_space);
}

void run_block_step(Analysis& A, LawCall& L, Vec STRSG, CVec STRANT, bool same_space) {
  GeneralBlock& B = A.GB;
  const int N = B.NTENS;
  const Vec STRES = L.STRES, SIGMA = L.SIGMA, SGTOT = L.SGTOT;

  // Trial stress SIGMA = SGTOT of the elastic strain, and STRES its
  // increment over the converged stress.
  remove_inelastic_strains(STRES, L.DMANX, L.STRAP, STRANT, N);
  // The trial vectors are the law call's own (block_law_call).
  if (N == 6 && !storage_meets(STRES.data(), 6, STRSG.data(), 6)) {
    (void)STRSG(6), (void)STRES(6), (void)L.PRESG(6), (void)SIGMA(6), (void)SGTOT(6);
    trial_over_stored_apart6(STRSG.data(), STRES.data(), L.PRESG.data(), SIGMA.data(),
                             SGTOT.data());
  } else {
    trial_state(STRSG, L, N);
  }
  to_reference_space(L, same_space);
  const bool finite = block_finite_strain(B);
  if (finite) to_current_configuration(A, TransportSet::Block, L, STRSG);

  // The component's matrix goes with its internal variables, row by row;
  // the law may replace it.
  if (N >= 1) {
    (void)B.INTVAR(B.NVARI + 1), (void)B.INTVAR(B.NVARI + N * N);
    write_rows(L.DMANX, N, &B.INTVAR(B.NVARI + 1));
  }

  const bool shear_only = B.POTSCH(B.LAW) == 7;
  ShearOnlySave saved;
  if (shear_only) saved.hold(STRES, SIGMA, SGTOT, N, N);
  run_block_law(A, L, block_laws());
  if (shear_only) saved.restore(STRES, SIGMA, SGTOT, N);

  if (finite) to_reference_configuration(A, TransportSet::Block, L, STRSG);
  copy_vector(SGTOT, STRSG, N);

  // Back to the material's own space.
  if (same_space) {
    map_vectors(L.ASMTI, {STRES, STRSG, L.STRAP, L.STRAT, L.STRAN, L.VSTRAT, L.VSTRAN}, N, true);
  } else {
    map_vectors(L.ASMTI, {STRES, STRSG}, N);
    map_vectors(L.AEMXI, {L.STRAP, L.STRAT, L.STRAN, L.VSTRAT, L.VSTRAN}, N);
  }
}

}  // namespace tavro
