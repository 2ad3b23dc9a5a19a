// Restarted GMRES(m) with Jacobi scaling for the element-by-element solver.
//
// The system D^-1 K x = D^-1 b is solved from a zero initial guess: Arnoldi
// with modified Gram-Schmidt, Givens rotations as the basis grows, restart
// after m steps; the run stops (GMERR) when `limit` steps pass without the
// rotation residual estimate, relative to |D^-1 b|, reaching TOLER.
#pragma once

#include <functional>

#include "base/analysis.h"
#include "core/array.h"

namespace tavro {

// The operator of the element-by-element driver: y := D^-1 K x (flag != 1)
// or y := b - D^-1 K x (flag = 1); x, y and b hold n entries.
using GmresOperator = std::function<void(const double* x, int n, double* y, const double* b, int flag)>;

// s := sum of x(k) y(k), k = 1..n, in increasing k from 0.
double SCALPR(const double* x, const double* y, int n);
// z := a x + b y (z may be x).
void ADVECT(double a, const double* x, double b, const double* y, double* z, int n);
// z := a x (z may be x).
void SCTVEC(double a, const double* x, double* z, int n);
// Back substitution R y = g of order k, R upper triangular packed by columns
// (entry (p, q) at r[q (q - 1) / 2 + p - 1]).
void SOLVE(const double* r, double* y, const double* g, int k);

// Entries of the work vector for n equations and Krylov dimension m:
// basis, packed triangle, cosines, sines, reduced right-hand side, coefficients.
long gmres_work_size(long n, long m);

// The solver. b (n entries, ELOADG) is scaled in place by the diagonal
// column 1 of STIFFG; the solution is left in X(1..n). WORK and X are
// (re)allocated when smaller than the layout needs. The trace goes to LULOG,
// chosen from the type of the current element and the family.
void GMR_PRE(Analysis& A, int n, int m, int limit, Array1<double>& b,
             const Array2<double>& STIFFG, Array1<double>& X, Array1<double>& WORK,
             const GmresOperator& AX);

// Failure exit: ERRMSG and DIAMSG, the diagnostic line on the listing and
// the family stop routine with two zeros.
[[noreturn]] void GMERR(Analysis& A);

}  // namespace tavro
