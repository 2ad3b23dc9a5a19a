// Element-by-element GMRES (KSOLV 3): the global matrix is never stored.
// The driver assembles the right-hand side of the solve request and, when
// the matrix is formed anew, adds the element diagonals to the scaling
// diagonal in column 1 of STIFFG (cleared only where the band arrays are
// created); every product of the iteration forms the element matrices again.
//
// Routines used: load_element, load_node, mass, stiffness, assemble_element.
#pragma once

#include "base/analysis.h"
#include "solvers/element_routines.h"

namespace tavro {

void GMRES(Analysis& A, const ElementRoutines& R, int mode);

// The GMRES entry: solves the n equations of right-hand side b (ELOADG)
// with the element-by-element operator into X, at most `limit` steps,
// Krylov dimension m.
void SOLV_GMR(Analysis& A, const ElementRoutines& R, int n, Array1<double>& b, int limit, int m);

// y := D^-1 K x (flag != 1) or b - D^-1 K x (flag = 1), K the sum of the
// element matrices, D column 1 of STIFFG; n equations.
void AX(Analysis& A, const ElementRoutines& R, const double* x, int n, double* y, const double* b,
        int flag);

// XLOC(e) := x(IPERM(p)) for every element degree of freedom e of the loaded
// element with an equation, 0 for the others.
void GATHER(Analysis& A, const ElementRoutines& R, const double* x, Array1<double>& XLOC);
// y(IPERM(p)) += YLOC(e) for every element degree of freedom with an equation.
void SCATTER(Analysis& A, const ElementRoutines& R, double* y, const Array1<double>& YLOC);

}  // namespace tavro
