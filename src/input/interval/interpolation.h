// Resampling of an accelerogram component onto the time-step grid of a
// dynamic load interval.
#pragma once

#include "base/analysis.h"

namespace tavro {

// INTERP_V2D, INTERP_SH (time table `T` given), INTERP_V3D, INTERP_B3D (time
// table TC). Resamples column `col` of the value table `X` (the accelerogram
// ACC) in place onto the grid 0, DTIME, 2 DTIME, ... by linear interpolation
// between the points of `T`, up to grid point KINTP and the last table time
// T(N); later grid points are 0. Each grid time is located in the table,
// however densely the table is sampled; grid times before a first table
// time above 0 take the first value. `F` is the work table: on return its first
// NSTEP + 1 entries equal the new column. N (the point count) becomes
// NSTEP + 1. More than 5000 grid or table points stop the run through the
// stop routine of family `f` with the table limit.
void INTERP(Analysis& A, Family f, int& N, const Array1<double>& T, Array2<double>& X, int col,
            Array1<double>& F);
inline void INTERP_V2D(Analysis& A, int& N, const Array1<double>& TC1A, Array2<double>& X,
                       int col, Array1<double>& F) {
  INTERP(A, Family::Solid2D, N, TC1A, X, col, F);
}
inline void INTERP_SH(Analysis& A, int& N, const Array1<double>& TC1A, Array2<double>& X,
                      int col, Array1<double>& F) {
  INTERP(A, Family::Shell, N, TC1A, X, col, F);
}
inline void INTERP_V3D(Analysis& A, int& N, Array2<double>& X, int col, Array1<double>& F) {
  INTERP(A, Family::Solid3D, N, A.H.TC, X, col, F);
}
inline void INTERP_B3D(Analysis& A, int& N, Array2<double>& X, int col, Array1<double>& F) {
  INTERP(A, Family::Beam3D, N, A.H.TC, X, col, F);
}

}  // namespace tavro
