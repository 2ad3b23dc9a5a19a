// Full-matrix Gauss solver of the beam family (KSOLV 10): every degree of
// freedom, free or prescribed, in one square matrix, eliminated without
// pivoting in natural order; prescribed values are folded into the
// right-hand side during the elimination.
#pragma once

#include "base/analysis.h"
#include "core/array.h"

namespace tavro {

// Forward elimination of MATRIK and ASLOD (order N). A free degree of
// freedom (IFFIXM(i, 1) != 1) whose pivot is below 1.0E-10 in magnitude
// writes "     INCORRECT PIVOT" on the console and ends the run at once.
void GREDUC(Analysis& A, int N, Array2<double>& MATRIK, Array1<double>& ASLOD,
            const Array2<int>& IFFIXM, const Array1<double>& FIXED);

// Back substitution into ASDIS: the solution at free degrees of freedom
// (code 0), the prescribed value at prescribed ones (code 1).
void BAKSUB(int N, const Array2<double>& MATRIK, const Array1<double>& ASLOD,
            const Array2<int>& IFFIXM, const Array1<double>& FIXED, Array1<double>& ASDIS);

}  // namespace tavro
