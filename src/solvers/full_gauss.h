// Full-matrix Gauss solver of the beam family (KSOLV 10): every degree of
// freedom, free or prescribed, in one square matrix, eliminated without
// pivoting in natural order; prescribed values are folded into the
// right-hand side during the elimination.
#pragma once

#include "base/analysis.h"
#include "core/array.h"
#include "solvers/element_routines.h"

namespace tavro {

// The driver: MATRIK and ASLOD of order N = NTOTV exist only during the call
// (the full matrix is created only when this solver is chosen). Every
// element is loaded, its stiffness formed and added whole; the matrix is
// eliminated anew at every call, whatever KSTIF. Rows and columns are the
// global degrees of freedom of the node records; IFFIX column 1 (the
// interval's fixity codes, restored at every increment) tells prescribed
// (1) from free (0). Mode 1 solves the iteration into ASDIS; any other mode
// the reference load (RLOAD, FIXWO) into column 1 of DISPM.
// Routines used: load_element, load_node, stiffness.
void SOLV_GAUS(Analysis& A, const ElementRoutines& R, int mode);

// Adds the loaded element's ESTIF and column 1 of `load` to MATRIK and ASLOD.
void ENSAM(Analysis& A, const ElementRoutines& R, const Array2<double>& load,
           Array2<double>& MATRIK, Array1<double>& ASLOD);

// Forward elimination of MATRIK and ASLOD (order N). A free degree of
// freedom (IFFIXM(i, 1) != 1) whose pivot is below 1.0E-10 in magnitude
// stops through the stop routine of the family now running with "
// INCORRECT PIVOT", the equation and the pivot named.
void GREDUC(Analysis& A, int N, Array2<double>& MATRIK, Array1<double>& ASLOD,
            const Array2<int>& IFFIXM, const Array1<double>& FIXED);

// Back substitution into ASDIS: the solution at free degrees of freedom
// (code 0), the prescribed value at prescribed ones (code 1).
void BAKSUB(int N, const Array2<double>& MATRIK, const Array1<double>& ASLOD,
            const Array2<int>& IFFIXM, const Array1<double>& FIXED, Array1<double>& ASDIS);

}  // namespace tavro
