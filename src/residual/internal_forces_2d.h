// Internal forces of the 2D solids (RESIDU_V2D; RESI2D for one point):
// plane stress (3), plane strain (4) and axisymmetric (5) elements; the
// scalar-field type 30 is carried over unchanged. The structure is that of
// the 3D pass: every point of every element forms its strains from the
// converged state, obtains its stress from the constitutive driver
// (classical mixing, or serial-parallel mixing for an "SP" composite), and
// integrates B-transpose times the stress into ELOAD columns 1 and 2;
// column 3 gets B-transpose times the elastic stress D eps of the total
// strain, as in the 3D family. Every integration point of the element's
// rule is computed and stored, slot 0, state 2.
//
// Work words written: IELEM, MATNE, MATNO2, NCOMP, IGAUS, KGAUS, KGAUT, the
// composite layer word ILAYC (left at 1) and the energy sums of the pass.
#pragma once

#include "base/analysis.h"
#include "residual/element_pass.h"
#include "residual/residual_services.h"

namespace tavro {

// Uses the services PROCOM_V, and SP_MNGER_V2D for serial-parallel
// composites. A type other than 3, 4, 5 and 30, active or not, writes
// "Unknown element type. Subroutine: RESIDU" to the console in free format
// and stops the run at once.
void RESIDU_V2D(Analysis& A, const ResidualServices& S);

// One point (I, J) of the loaded element, its record loaded into W.record
// (slot 0, state 1), which receives the new values.
void RESI2D(Analysis& A, const ResidualServices& S, SolidPassWork& W, int I, int J);

// STRSG := D STRAT over NSTR1 components. On the finite-strain path (LARGE
// not 0, KSTRM 2, types 3-5) formed on copies of the strain and of D in the
// current configuration and pulled back, D pushed forward first when KTMOD
// is 1.
void elastic_stress_2d(Analysis& A, Vec STRSG, CVec STRAT, CMat DMANX, CMat FGRAD);

}  // namespace tavro
