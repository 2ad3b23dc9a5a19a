/*
 * Routes a solve request to the solver that KSOLV selects, once the family is known to be served
 * by that code.
 */
#include "solution/solver_dispatch.h"

#include "base/stops.h"
#include "setup/database_layout.h"
#include "solvers/band_drivers.h"
#include "solvers/frontal.h"
#include "solvers/full_gauss.h"
#include "solvers/gmres_driver.h"
#include "solvers/solver_family.h"
#include "solvers/sparse_direct.h"

namespace tavro {

void SOLVER(Analysis& A, Family f, const ElementRoutines& R, int mode) {
  Control& C = A.C;
  // The switch below has no default, so an unserved code has to be caught here or it would pass
  // without a solve.
  if (!solver_code_served(f, C.KSOLV))
    runend_naming(A, kSolverCodeText, "KSOLV " + std::to_string(C.KSOLV), C.KSOLV, 0.0);
  switch (C.KSOLV) {
    case 1:
      provide_frontal_work(A);
      FRONT(A, R, mode);
      break;
    case 2: SOLV_LU(A, R, mode); break;
    case 3: GMRES(A, R, mode); break;
    case 4: SOLV_CHO(A, R, mode); break;
    case 5: SOLV_LDL(A, R, mode); break;
    case 6:
      // Only ITER is tested, so a mode 2 request in the first iteration runs this setup too.
      if (C.ITER == 1) STARTENDPARDISO(A, R, 1);
      MAINSOLVERPARDISO(A, R, mode);
      break;
    case 10: SOLV_GAUS(A, R, mode); break;
  }
}

}  // namespace tavro
