// Index functions: the tensor indices of a Voigt component and the entries
// of the one-dimensional Gauss table of an integration point.
#pragma once

#include "base/control.h"

namespace tavro {

// Voigt order of the whole program: positions 1..6 hold 11, 22, 12, 33, 13, 23.
// KF gives the first tensor index (1, 2, 1, 3, 1, 2), 0 outside 1..6.
int KF(int I);
// LF gives the second tensor index (1, 2, 2, 3, 3, 3); outside 1..6 it gives
// I below 3 and 3 above.
int LF(int I);

// Entry of POSGP holding the second natural coordinate of point (I, J) of
// the current element (NGAUE, NTYPE, NINTE, NNODE of the control area).
int IEQFU(const Control& C, int I, int J);
// Entry of POSGP holding the third natural coordinate of point (I, J, K).
int JEQFU(const Control& C, int I, int J, int K);

}  // namespace tavro
