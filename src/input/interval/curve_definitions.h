// Output-curve definitions: the "CURV," block at the end of the model part
// of the data file, read into NCURV, CURVA and KDATS.
#pragma once

#include "base/analysis.h"

namespace tavro {

// INPCU_V2D, INPCUV3D, INPCU_SH (an axis string in free format, then its
// items by key) and INPCU_B3D (one A8,5I5 record per axis). Scans at most 101
// records for "CURV," (its count in columns 6-10), allocates CURVA
// (NCURV + 1, 3) blank and KDATS (NCURV, 10) zero, reads every curve, and
// turns the degree of freedom of a "FORCE" axis into its position in the
// element's force vector. Stops through the family's stop routine when the
// block is missing or a "FORCE" node is not a node of its element (an
// element number outside 1..NELEM included).
void INPCU(Analysis& A, Family f);
inline void INPCU_V2D(Analysis& A) { INPCU(A, Family::Solid2D); }
inline void INPCUV3D(Analysis& A) { INPCU(A, Family::Solid3D); }
inline void INPCU_SH(Analysis& A) { INPCU(A, Family::Shell); }
inline void INPCU_B3D(Analysis& A) { INPCU(A, Family::Beam3D); }

// Number of items that follow an axis string of the free-format readers,
// by its key (characters 3 to 7 of the string).
int curve_axis_items(const std::string& axis);

}  // namespace tavro
