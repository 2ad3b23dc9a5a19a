// GiD results of the 2D family, appended to the results file (unit 4) after
// every converged increment, as much as the output level IFEMV asks for, in
// cumulative steps: 2 displacements, 3 stresses, 4 strains, 5 principal
// values, 6 plastic strains, 7 chosen internal variables.
//
// Every Gauss-point block is written by one traversal: a block per material
// row and layer of the material-layer table MATLAY (only the composite as a
// whole unless NOUTP(3) is set), one line per integration point of every
// active element, the points in the order of the one Gauss-point set chosen
// for the step.
#pragma once

#include <string>

#include "base/analysis.h"

namespace tavro {

// Driver (ISTATE: the state of the point records, 1 converged). Returns at
// once in a dynamic interval at a step whose output mark FLEC(INCR, 3) is 0.
void POSPRO_V2D(Analysis& A, int ISTATE);

// Displacement block; every node line and the closing line are copied to
// unit 34 ("fort.34").
void POST_DISP_V2D(Analysis& A, double STEP);

// MATLAY (NMATS + 1 rows, MCOMP columns: 0 no block, 1 a block, 2 a block
// with a layer suffix) and the Gauss-point set of the step (TYPGAUS, XGAUS,
// YGAUS in A.OUT): the first set of the table the mesh holds.
void POST_PARAM_V2D(Analysis& A, Array2<int>& MATLAY);

// The first of the 18 triangle and quadrilateral sets that INGRAF marks, in
// table order, becomes the set of the step (TYPGAUS, XGAUS, YGAUS in A.OUT);
// false when the mesh marks none, the set then left as it was.
bool choose_gauss_set(Analysis& A);

// The Gauss-point writers.
void POST_STRS_V2D(Analysis& A, const Array2<int>& MATLAY, double STEP, int ISTATE);
void POST_STRA_V2D(Analysis& A, const Array2<int>& MATLAY, double STEP, int ISTATE);
void POST_PRINC_V2D(Analysis& A, const Array2<int>& MATLAY, double STEP, int ISTATE);
void POST_PLAS_V2D(Analysis& A, const Array2<int>& MATLAY, double STEP, int ISTATE);
// Internal variable i under its 5-character name.
void POST_INTV_V2D(Analysis& A, const Array2<int>& MATLAY, double STEP, int ISTATE, int i,
                   const std::string& NAME);

// Names of the internal variables of the 2D point state (17 entries).
const std::string& variable_name_2d(int i);

}  // namespace tavro
