// Temperature curves of material properties: piecewise-linear tables of up
// to 20 points (temperature, value), extended linearly outside the table.
#pragma once

#include <span>

#include "numeric/dense_ref.h"

namespace tavro {

inline constexpr int kCurvePointLimit = 20;  // points of a temperature table

// Line through (X[0], Y[0]) and (X[1], Y[1]); SLOPE and ICPT are left as
// they are when the two temperatures coincide.
void PARAMCURLIN(const double (&X)[2], const double (&Y)[2], double& SLOPE, double& ICPT);

// Value at T of the curve through the first N points of X and Y (X
// ascending): below the table the line of points 1-2, above it the line of
// points N-1..N, inside it the line of every segment that holds T, the last
// one winning. N must lie in 2..size of the tables (the material input
// refuses other counts); a line that no segment has set yet is the constant
// value of the nearer end point.
double CAMBIOPORTEMP(double T, CVec X, CVec Y, int N);
// The same over raw storage (a column of a curve table).
double CAMBIOPORTEMP(double T, std::span<const double> X, std::span<const double> Y, int N);


}  // namespace tavro
