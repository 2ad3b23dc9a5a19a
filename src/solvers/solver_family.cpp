/*
 * Keeps the constants in which the solver families differ and the solver codes each accepts, and
 * stops the run on a code not served.
 */
#include "solvers/solver_family.h"

#include "base/stops.h"
#include "core/fixed.h"

namespace tavro {

const SolverFamilyTraits& solver_traits(Family f) {
  static const SolverFamilyTraits solid2d{6, 26, false, false};
  static const SolverFamilyTraits solid3d{20, 8, false, true};
  static const SolverFamilyTraits shell{6, 26, true, false};
  static const SolverFamilyTraits beam{20, 8, false, true};
  switch (f) {
    case Family::Solid3D: return solid3d;
    case Family::Shell: return shell;
    case Family::Beam3D: return beam;
    // Any family not named above, None included, gets the 2D solid values.
    default: return solid2d;
  }
}

bool solver_code_served(Family f, int ksolv) {
  if (f == Family::Beam3D) return (ksolv >= 1 && ksolv <= 5) || ksolv == 10;
  return ksolv >= 1 && ksolv <= 6;
}

void check_solver_code(Analysis& A, Family f) {
  const int ksolv = A.C.KSOLV;
  if (solver_code_served(f, ksolv)) return;
  const std::string note = "KSOLV " + std::to_string(ksolv);
  A.U.write(2, " --> " + note);
  // Here the family running counts, not f: with none running the text goes as an argument,
  // otherwise it is put in ERRMSG before the family stop is called.
  if (A.C.family == Family::None) RUNEND(A, ksolv, 0.0, pad(kSolverCodeText, 64), note);
  A.C.ERRMSG = pad(kSolverCodeText, 64);
  RUNEND_FAMILY(A, A.C.family, ksolv, 0.0, note);
}

}  // namespace tavro
