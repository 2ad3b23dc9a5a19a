// Stress and strain measures for output under finite strain: the point
// records keep the second Piola-Kirchhoff stress and the Green-Lagrange
// strain; the result writers report the Cauchy stress and the Almansi strain
// of the current configuration instead, formed here from the current nodal
// displacements of the element loaded last. Vectors in Voigt order 11, 22,
// 12, 33, 13, 23 with engineering shear strains; 6 entries in 3D, 4 in 2D.
//
// None of them tests LARGE or KSTRM (the callers do); LARGE only decides
// whether the nodal table holds current positions (solid types) or plain
// displacements.
#pragma once

#include "base/analysis.h"
#include "numeric/dense_ref.h"

namespace tavro {

// Point (I, J, K) of the current 3D element. CAUCHY_V3D converts only
// element type 6 (sigma = F S F^T / det F); ALMANS_V3D converts whatever the
// type (e = F^-T E F^-1).
void CAUCHY_V3D(Analysis& A, Vec STRSG, int I, int J, int K);
void ALMANS_V3D(Analysis& A, Vec STRAT, int I, int J, int K);

// Point (I, J) of the current 2D element; types 3 to 5 only, any other type
// leaves the vector as it is.
void CAUCHY(Analysis& A, Vec STRSG, int I, int J);
void ALMANS(Analysis& A, Vec STRAT, int I, int J);

// Rescales the flow vector of the 2D plasticity: A := sqrt(A), and the first
// NSTR1 entries of VECTG get the length sqrt(A). A zero vector stays zero.
void NORMAL(const Control& C, Vec VECTG, double& A);

}  // namespace tavro
