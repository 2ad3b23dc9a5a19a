// Internal forces of the 3D solids (RESIDU_V3D): every element and
// integration point forms its strains from the current displacements
// measured from the converged state of the point, obtains its stress and
// new state through the layer stresses of the general material block, and
// integrates B-transpose times the stress into the element forces ELOAD:
// column 1 (read by the convergence test and the reactions) and column 2
// (read by the reports) the internal force, column 3 B-transpose times the
// elastic stress D eps of the total strain. The new state of each point
// goes to the current state (state 2) of its records, slot 0. The points
// of an element of one plain linear elastic material skip the block and
// form the same stress and records directly (residual/elastic_points_3d.h).
//
// Work words written: IELEM, MATNE, MATNO2, IGAUS, KGAUS, KGAUT; the energy
// sums of the pass (EPSVOL, PLWORK, PLVOL of A.FC) are cleared first and
// filled by the material laws.
#pragma once

#include "base/analysis.h"
#include "residual/layer_stresses_3d.h"
#include "residual/residual_services.h"

namespace tavro {

// Uses the services PROCOM_V, and CALCIN for points of zero strain.
// An active element of a type other than 6 writes "ERROR      : NTYPE BAD
// DEFINED" and "SUBROUTINE : ---->  RESIDU_V3D" to the console in free
// format and stops the run at once.
void RESIDU_V3D(Analysis& A, const ResidualServices& S);

}  // namespace tavro
