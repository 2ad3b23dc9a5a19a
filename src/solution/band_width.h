// Band-width bookkeeping (CALC_NBA_V2D, CALC_NBAV3D, CALC_NBA_SH,
// CALC_NBA_B3D), right after the equation numbering at the first increment
// of a load interval when a band or element-by-element solver runs:
//   NBAND  1 + the largest difference of equation numbers of two free
//          degrees of freedom of one element (0 without any);
//   NBREN  the same over the global degree-of-freedom index, restrained
//          ones included, in the current node numbering;
//   NBORI  the same with the node records taken at the input numbers.
// Each width keeps the last element (in element order) that attains it.
// Writes the solver-information block to the listing (its unit chosen by
// the type of the last element), then stops the run when the band does not
// fit the band columns MBAND of the band solver, or when the renumbering
// widened the band. Leaves IELEM at NELEM + 1.
#pragma once

#include "base/analysis.h"
#include "solvers/element_routines.h"

namespace tavro {

// Routines used: load_element, load_node.
void CALC_NBA(Analysis& A, Family f, const ElementRoutines& R);

inline void CALC_NBA_V2D(Analysis& A, const ElementRoutines& R) { CALC_NBA(A, Family::Solid2D, R); }
inline void CALC_NBAV3D(Analysis& A, const ElementRoutines& R) { CALC_NBA(A, Family::Solid3D, R); }
inline void CALC_NBA_SH(Analysis& A, const ElementRoutines& R) { CALC_NBA(A, Family::Shell, R); }
inline void CALC_NBA_B3D(Analysis& A, const ElementRoutines& R) { CALC_NBA(A, Family::Beam3D, R); }

inline constexpr const char* kBandLuText = ">>>> MAXIMO ANCHO DE BANDA SUPERADO SOLVER ASIMETRICO";
inline constexpr const char* kBandSymText = ">>>> MAXIMO ANCHO DE BANDA SUPERADO SOLVER SIMETRICO";
inline constexpr const char* kRenumberingText = "  >>>> RENUMERACION NO OPTIMIZA ANCHO DE BANDA ";

}  // namespace tavro
