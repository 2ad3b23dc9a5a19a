// Steps of the forward-difference tangents (general block and 2D family):
// a strain component x(j) is perturbed by 1.0E-5 x(j), a zero component by
// 1.0E-5 times the smallest non-zero magnitude, and no step is smaller in
// magnitude than the floor 1.0E-10 times the largest magnitude (both
// factors single precision). A strain without any non-zero component has
// no step: the tangents then take the elastic matrix of the point.
#pragma once

#include <cmath>

#include "core/degrees.h"
#include "numeric/dense_ref.h"

namespace tavro {

inline bool all_zero(CVec x, int n) {
  for (int i = 1; i <= n; ++i)
    if (x(i) != 0.0) return false;
  return true;
}

// Step of component j; x must have a non-zero component.
inline double forward_step(CVec x, int n, int j) {
  double largest = 0.0, smallest = 0.0;
  bool first = true;
  for (int i = 1; i <= n; ++i) {
    const double a = std::fabs(x(i));
    if (a == 0.0) continue;
    if (first || a > largest) largest = a;
    if (first || a < smallest) smallest = a;
    first = false;
  }
  const double floor = sp(1.0e-10f) * largest;
  const double h = x(j) != 0.0 ? sp(1.0e-5f) * x(j) : sp(1.0e-5f) * smallest;
  return std::fabs(h) > floor ? h : floor;
}

}  // namespace tavro
