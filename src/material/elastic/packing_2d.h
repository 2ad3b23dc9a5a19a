// Matrix packing and inversion of the 2D family.
#pragma once

#include <span>

#include "base/analysis.h"
#include "numeric/dense_ref.h"

namespace tavro {

// Converts a constitutive matrix of order NTENS, held in a 4 x 4 array DMAT,
// to and from its record form VECT: I = 0 the upper triangle row by row
// (mirrored when unpacked, the lower triangle not read when packed), any
// other I all values row by row. KIND 1 fills DMAT, KIND 2 fills VECT, any
// other KIND does nothing. An order above 4, or a vector shorter than the
// form needs, stops the run with the subscript diagnostic.
void COMPON_V2D(int NTENS, Vec VECT, Mat DMAT, int I, int KIND);
// The same over raw storage, DMAT the 16 values of a 4 x 4 matrix by columns.
void COMPON_V2D(int NTENS, std::span<double> VECT, std::span<double> DMAT, int I, int KIND);

// AINV := inverse of the N x N matrix A by Gauss-Jordan elimination without
// pivot search (INGAUS_V2D), A unchanged on return; WORK is the caller's
// scratch. A diagonal entry below 1.0E-30 is taken as 1.0E-15; a vanishing
// pivot stops the run through the 2D stop routine.
void INVERT_V2D(Analysis& A, int N, Mat AM, Mat AINV, Mat WORK);
// The shell family's copy (nothing calls it).
inline void INVERT_SH(Analysis& A, int N, Mat AM, Mat AINV, Mat WORK) { INVERT_V2D(A, N, AM, AINV, WORK); }

}  // namespace tavro
