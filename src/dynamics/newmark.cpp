/*
 * Adds the Newmark mass and damping terms to the tangent already in ESTIF, so EQSTIF must run once
 * per freshly formed tangent; a second call would add them again.
 */
#include "dynamics/newmark.h"

#include "base/stops.h"
#include "solution/update.h"

namespace tavro {

void EQSTIF(Analysis& A, Family f) {
  newmark_constants(A, f);
  const Control& C = A.C;
  ElementWork& E = A.E;
  const int n = C.NEVAB;
  if (C.INERT == 1) {
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j <= n; ++j)
        E.ESTIF(i, j) = (C.ANMK0 * E.EMASA(i, j) + C.ANMK1 * E.EDAMP(i, j)) + E.ESTIF(i, j);
  } else {
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j <= n; ++j) E.ESTIF(i, j) = C.DTINV * E.EDAMP(i, j) + E.ESTIF(i, j);
  }
}

void EQSTIF1(Analysis& A, Family f) {
  Control& C = A.C;
  if (C.DTIME == 0.0) runend(A, f, kZeroTimeStepText, 0.0, 0.0);
  // BETNW 0 would divide by zero, so both constants keep their values. BETNW 0.25, GAMNW 0.5 and
  // DTIME 0.1 give ANMK0 = 400 and ANMK1 = 20.
  if (C.BETNW == 0.0) return;
  C.ANMK0 = 1.0 / ((C.BETNW * C.DTIME) * C.DTIME);
  C.ANMK1 = (C.ANMK0 * C.GAMNW) * C.DTIME;
}

void CALMAT1(Analysis& A, Family f) {
  if (A.C.KSTIF != 1 || A.C.IDINA == 0) return;
  EQSTIF1(A, f);
}

}  // namespace tavro
