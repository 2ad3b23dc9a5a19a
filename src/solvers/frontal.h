// Frontal solver (KSOLV 1): elements are added in their stored order into a
// dense front of the active variables, and each variable is eliminated at
// the last element that holds its node (the element record carries that
// node's number negative). Eliminated equations go, NEBUF at a time, to the
// equation scratch file; a call that keeps the stiffness (KSTIF = 2) only
// reduces the new right-hand side with the stored equations. The
// back-substitution gives the solution and, at prescribed variables, the
// reactions (left in FIXED, or FIXWO in mode 2).
//
// Variables are numbered by global degree of freedom (IPOSN - NGLIB + k of
// the node record). The scratch files are kept in memory (A.SV.FRONT).
//
// Routines used: load_element, store_element, load_node, stiffness.
#pragma once

#include "base/analysis.h"
#include "solvers/element_routines.h"

namespace tavro {

void FRONT(Analysis& A, const ElementRoutines& R, int mode);

// Positions in GSTIF: non-symmetric front, (J - 1) NFRON + I; packed
// symmetric front, J (J - 1) / 2 + I.
inline int NFUNA(int I, int J, int NFRON) { return (J - 1) * NFRON + I; }
inline int NFUNS(int I, int J) { return J * (J - 1) / 2 + I; }

}  // namespace tavro
