// The element routines of the 2D, 3D solid, shell and 3D beam families for the solvers and
// the solution-control steps: the element and node records of the element
// database, the element stiffness (with the boundary data and dynamic steps
// of the load interval in `S`), the band assembly and the global build,
// whose sparse path assembles through the sparse direct solver.
//
// The bundle refers to `S`: keep S alive while the bundle is in use.
#pragma once

#include "base/analysis.h"
#include "solution/solver_dispatch.h"
#include "solvers/element_routines.h"
#include "stiffness/element_services.h"

namespace tavro {

ElementRoutines solid_routines(Family f, const ElementServices& S);
// The beams' bundle: BASE5O_B3D, BASE5I_B3D, BASE6O_B3D, RIGIB3D,
// ENSAMB_B3D and KGLOB_B3D (no sparse path).
inline ElementRoutines beam_routines(const ElementServices& S) { return solid_routines(Family::Beam3D, S); }

// The dispatch of family f over the routines R, as the arc-length step
// calls it.
SolveDispatch solver_dispatch(Family f, const ElementRoutines& R);

// First increment of a load interval (INCR = 1), after the boundary arrays
// are restored: the equation numbering unless the frontal solver runs, and
// for the band and element-by-element solvers the band-width bookkeeping
// with the re-sizing of the band matrix in the family's order (2D and
// shells after the bookkeeping, 3D solids before it, beams none).
void number_interval_equations(Analysis& A, Family f, const ElementRoutines& R);

}  // namespace tavro
