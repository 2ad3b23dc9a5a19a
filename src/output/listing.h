// Listing of results of the 2D and 3D solid families (unit 2): the title
// with the load factor, nodal displacements (velocities and accelerations in
// a dynamic interval), reactions, and per integration point the stresses,
// total strains and plastic strains with their principal values, as much as
// the output level of the call asks for; then the output curves.
//
// Output level: NOUTP(2) after the first iteration of an increment or when
// the increment converged in its first iteration, else NOUTP(1); 0 or less
// the title only, 1 displacements, 2 reactions, 3 the point tables. ISTATE:
// the state of the point records listed (1 converged, 2 current).
#pragma once

#include "base/analysis.h"
#include "numeric/dense_ref.h"

namespace tavro {

void OUTPUT_V3D(Analysis& A, int ISTATE);
// 2D: the scalar-field element (type 30, when it was loaded last) lists to
// unit 29 without column headers.
void OUTPUT_V2D(Analysis& A, int ISTATE);

// Global coordinates GPCOD(1..3) of the point of the current 3D element with
// natural coordinates S = POSGP(I), T = POSGP(IEQFU(I, J)), U = POSGP(JEQFU).
void GAUSPC_V3D(Analysis& A, double S, double T, double U, Vec GPCOD);
// The same in 2D (line functions for types 1 and 2): GPCOD(1..2).
void GAUSPC_V2D(Analysis& A, double S, double T, Vec GPCOD);
// The same into column KPOINT of a 2-row table.
void GAUSPO_V2D(Analysis& A, double S, double T, int KPOINT, Mat GPCOD);
// Coordinates of every integration point of the mesh: unit 28 (30 for the
// scalar-field element loaded last), a "PUNTOS DE GAUSS" line, then one line
// per point with the running point number.
void GAUSPOST_V2D(Analysis& A);

}  // namespace tavro
