// Effective forces of a dynamic time step (solid families): the first
// iteration's right-hand side (EQFOR0_*) and the inertia and damping forces
// of every later iterate (EQFOR1_*), in column 1 of each element's ELOAD.
//
// For every element: load its record, form its matrices with the element
// stiffness routine in mode 2 (tangent ESTIF, mass EMASA, damping EDAMP),
// weaken those of an inactive construction step as the global build does,
// gather the velocities and accelerations of its nodes (TDISP columns 2 and
// 3, prescribed freedoms included) into EDISP, form the forces, store the
// record. Elements above the family's threshold type (2D 5, 3D and beams 6,
// shells 7: the shell triangle is mechanical) are damping-only (capacity)
// elements. The beams weaken no inactive
// element, and every later iteration leaves a trace: "IITER --->" ITER
// " SMALL" on unit 28, one line per element on unit 32.
#pragma once

#include "base/analysis.h"

namespace tavro {

// ELOAD(., 1) := TLOAD - ELOAD(., 2) - EMASA (predictor acceleration)
// - EDAMP (predictor velocity) (INERT = 1; the damping only with RAYLA or
// RAYLB not 0; a damping-only element adds EDAMP (predictor velocity));
// INERT not 1: TLOAD - ELOAD(., 2). DTIME exactly 0 stops before any record
// is touched.
void EQFOR0(Analysis& A, Family f);
inline void EQFOR0_V2D(Analysis& A) { EQFOR0(A, Family::Solid2D); }
inline void EQFOR0_V3D(Analysis& A) { EQFOR0(A, Family::Solid3D); }
inline void EQFOR0_B3D(Analysis& A) { EQFOR0(A, Family::Beam3D); }
inline void EQFOR0_SH(Analysis& A) { EQFOR0(A, Family::Shell); }

// ELOAD(., 1) += EMASA a + EDAMP v (INERT = 1, the damping only with RAYLA or
// RAYLB not 0; damping-only elements EDAMP v); INERT not 1: EDAMP v.
void EQFOR1(Analysis& A, Family f);
inline void EQFOR1_V2D(Analysis& A) { EQFOR1(A, Family::Solid2D); }
inline void EQFOR1_V3D(Analysis& A) { EQFOR1(A, Family::Solid3D); }
inline void EQFOR1_B3D(Analysis& A) { EQFOR1(A, Family::Beam3D); }
inline void EQFOR1_SH(Analysis& A) { EQFOR1(A, Family::Shell); }

}  // namespace tavro
