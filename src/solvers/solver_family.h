// What the solvers of the analysis families differ in.
#pragma once

#include "base/analysis.h"

namespace tavro {

struct SolverFamilyTraits {
  int gmres_type_limit;   // element types from this code on trace to units 29/31
  int gmres_log_unit;     // log unit of the GMRES trace below that limit
  bool lu_progress;       // band LU kernels write console counters
  bool lu_coupling_refactors;  // the LU driver also factorises anew when ICOUP = 2
};

// The beam family runs the 3D solid family's GMRES.
const SolverFamilyTraits& solver_traits(Family f);

// Solver codes a family serves: 1 to 6 in the 2D, 3D solid and shell
// families; 1 to 5 and 10 in the beam family.
bool solver_code_served(Family f, int ksolv);

// Stops the run when the family does not serve the solver code KSOLV: the
// head-input stop before a family main runs, else the family stop routine.
// Called by the head check once the family and KSOLV are known.
void check_solver_code(Analysis& A, Family f);

inline constexpr const char* kSolverCodeText = "  >>>> CODIGO DE SOLVER (KSOLV) NO VALIDO PARA ESTE PROBLEMA";

}  // namespace tavro
