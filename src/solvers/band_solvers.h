// Band solvers of the global system: Cholesky (KSOLV 4), LDL-transpose
// (KSOLV 5) and LU without pivoting (KSOLV 2).
//
// Band storage: coefficient K(r, c) of equations r and c lies at
// STIFFG(r, NBAND + c - r); the diagonal is column NBAND. The symmetric
// solvers keep columns 1..NBAND (c <= r), LU the full band 1..2*NBAND-1.
// Factorisations work in place and leave the factor where the matrix was;
// substitutions overwrite ELOADG with the solution by equation. The corners
// of the band outside equations 1..NEQ are never touched.
#pragma once

#include "base/analysis.h"
#include "core/array.h"

namespace tavro {

// Cholesky, K = L L^T. A pivot that is not positive stops the run with
// "  >>>> MATRIZ DEFINIDA NEGATIVA O PIVOT NULO " and the numbers (equation, NBAND).
void COMP_CHO(Analysis& A, Array2<double>& STIFFG, int NEQ, int NBAND);
void S_LO_CHO(const Array2<double>& STIFFG, Array1<double>& ELOADG, int NEQ, int NBAND);
void S_UP_CHO(const Array2<double>& STIFFG, Array1<double>& ELOADG, int NEQ, int NBAND);

// LDL-transpose, K = L D L^T with unit L; indefinite matrices are accepted.
// A zero D(i) stops the run (equation, NBAND) instead of dividing by it.
void COMP_LDL(Analysis& A, Array2<double>& STIFFG, int NEQ, int NBAND);
void S_LO_LDL(const Array2<double>& STIFFG, Array1<double>& ELOADG, int NEQ, int NBAND);
void DIAGONAL(const Array2<double>& STIFFG, Array1<double>& ELOADG, int NEQ, int NBAND);
void S_UP_LDL(const Array2<double>& STIFFG, Array1<double>& ELOADG, int NEQ, int NBAND);

// LU without row exchanges, multipliers formed with the reciprocal pivot.
// A zero pivot (the last diagonal included) stops the run (equation, NBAND).
// With `progress` (the shell family) every step writes a counter record on
// the console and each loop ends with its "Done!" record.
void COMP_LU(Analysis& A, Array2<double>& STIFFG, int NEQ, int NBAND, bool progress);
void S_LOWER(Analysis& A, const Array2<double>& STIFFG, Array1<double>& ELOADG, int NEQ,
             int NBAND, bool progress);
void S_UPPER(Analysis& A, const Array2<double>& STIFFG, Array1<double>& ELOADG, int NEQ,
             int NBAND, bool progress);

// Stop texts of the factorisations.
inline constexpr const char* kCholeskyPivotText = "  >>>> MATRIZ DEFINIDA NEGATIVA O PIVOT NULO ";
inline constexpr const char* kLdlPivotText = "  >>>> PIVOT NULO EN LA FACTORIZACION L D LT ";
inline constexpr const char* kLuPivotText = "  >>>> PIVOT NULO EN LA FACTORIZACION L U ";

}  // namespace tavro
