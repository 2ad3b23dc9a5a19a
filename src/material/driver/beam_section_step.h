// The section-point step of the 3D beam family: the section forces of one
// Gauss point on the element axis from its section strains, elastically
// with the section's stiffness, whatever law codes its materials carry.
//
// Section vectors (NTENS = 6, subscripts from 1): 1 axial force / strain,
// 2 moment / curvature about local y, 3 about local z, 4 torque / twist,
// 5 and 6 shear forces / strains along y and z. Matrices are NTENS x NTENS
// views, entry (i, j) row i, column j.
#pragma once

#include "base/analysis.h"
#include "numeric/dense_ref.h"

namespace tavro {

// STRES(i) := sum over j of DMATX(i, j) STRAT(j), i, j = 1..NSTRE (the
// total strain, not an increment); entries above NSTRE are not touched.
void CALTEN_B3D(const Analysis& A, CMat DMATX, Vec STRES, CVec STRAT);

// The step of Gauss point IGAUS of element IELEM:
//   STRSG  in: the converged section forces; out: DMATX STRAT, formed as the
//          converged forces plus the increment (entries 1..NSTR1);
//   STRES  out: the increment of the section forces over the converged ones;
//   STRAT  in: the total section strains; DMATX in: the section stiffness;
//   IND1, IND2 out: the point's two indicators, set to 0.
// Marks word 9 of the point's whole-section internal-variable record
// (BASE2 cell 0, slot 0, current state) with 1.0.
void MODULI_B3D(Analysis& A, Vec STRSG, Vec STRES, CVec STRAT, CMat DMATX, double& IND2,
                double& IND1, int IGAUS);

}  // namespace tavro
