/*
 * Gives the elastic section forces of a beam point as stiffness times total strain, splits them
 * into stored forces plus an increment through trial_over_stored, and returns the total in STRSG.
 */
#include "material/driver/beam_section_step.h"

#include "material/driver/law_state.h"
#include "material/driver/work_arrays.h"
#include "setup/beam_database.h"

namespace tavro {

void CALTEN_B3D(const Analysis& A, CMat DMATX, Vec STRES, CVec STRAT) {
  const int n = A.C.NSTRE;
  for (int i = 1; i <= n; ++i) {
    STRES(i) = 0.0;
    for (int j = 1; j <= n; ++j) STRES(i) = DMATX(i, j) * STRAT(j) + STRES(i);
  }
}

void MODULI_B3D(Analysis& A, Vec STRSG, Vec STRES, CVec STRAT, CMat DMATX, double& IND2,
                double& IND1, int IGAUS) {
  const Control& C = A.C;
  CALTEN_B3D(A, DMATX, STRES, STRAT);
  // The record is loaded before word 9 is changed and stored again, so its other words keep their
  // values.
  BASE2_B3D(A, C.IELEM, IGAUS, 0, 0, 2, 2);
  A.BM.VB2(9) = 1.0;
  BASE2_B3D(A, C.IELEM, IGAUS, 0, 0, 2, 1);

  WorkVector<6> presg, sigma, sgtot;
  const int n = C.NSTRE;
  const Vec PRESG = presg.view(6, "PRESG"), SIGMA = sigma.view(6, "SIGMA");
  const Vec SGTOT = sgtot.view(6, "SGTOT");
  trial_over_stored(STRSG, STRES, PRESG, SIGMA, SGTOT, n);
  IND1 = 0.0;
  IND2 = 0.0;
  for (int i = 1; i <= C.NSTR1; ++i) STRSG(i) = SGTOT(i);
}

}  // namespace tavro
