// Solver dispatch (SOLVER_V2D, SOLVER_V3D, SOLVER_SH, SOLVER_B3D): hands the
// solve request of `mode` (1 the iteration, 2 the arc-length reference load)
// to the solver of KSOLV, with the element routines of the running family:
//   1 frontal, 2 band LU, 3 element-by-element GMRES, 4 band Cholesky,
//   5 band LDL-transpose, 6 sparse direct (2D, 3D solids, shells; its
//   pattern is set up whenever the dispatch is entered at ITER = 1),
//   10 full-matrix Gauss (beams).
// Beams are served by the beam family's routines for every code. A code the
// family does not serve stops the run through the family stop routine
// instead of leaving the request unanswered.
#pragma once

#include <functional>

#include "base/analysis.h"
#include "solvers/element_routines.h"

namespace tavro {

void SOLVER(Analysis& A, Family f, const ElementRoutines& R, int mode);

inline void SOLVER_V2D(Analysis& A, const ElementRoutines& R, int mode) { SOLVER(A, Family::Solid2D, R, mode); }
inline void SOLVER_V3D(Analysis& A, const ElementRoutines& R, int mode) { SOLVER(A, Family::Solid3D, R, mode); }
inline void SOLVER_SH(Analysis& A, const ElementRoutines& R, int mode) { SOLVER(A, Family::Shell, R, mode); }
inline void SOLVER_B3D(Analysis& A, const ElementRoutines& R, int mode) { SOLVER(A, Family::Beam3D, R, mode); }

// A solve request of the running family: the dispatch with its routines bound.
using SolveDispatch = std::function<void(Analysis&, int mode)>;

}  // namespace tavro
