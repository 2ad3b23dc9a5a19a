/*
 * Computes the time-integration constants and stores them in the control area; ANMK1 is built from
 * ANMK0, which therefore comes first.
 */
#include "base/newmark_constants.h"

#include "base/stops.h"

namespace tavro {

void newmark_constants(Analysis& A, Family f) {
  Control& C = A.C;
  if (C.DTIME == 0.0) runend(A, f, kZeroTimeStepText, 0.0, 0.0);
  if (C.BETNW != 0.0) C.ANMK0 = 1.0 / ((C.BETNW * C.DTIME) * C.DTIME);
  C.DTINV = 1.0 / C.DTIME;
  if (C.BETNW != 0.0) C.ANMK1 = (C.ANMK0 * C.GAMNW) * C.DTIME;
}

}  // namespace tavro
