// Elementary functions in degrees.
#pragma once

#include <cmath>
#include <numbers>

namespace tavro {

inline constexpr double kDegToRad = std::numbers::pi / 180.0;
// Exact at whole multiples of 90 degrees, as the platform's degree functions.
inline double sind(double a) {
  const double r = std::fmod(a, 360.0);
  if (r == 0.0 || r == 180.0 || r == -180.0) return 0.0;
  if (r == 90.0 || r == -270.0) return 1.0;
  if (r == -90.0 || r == 270.0) return -1.0;
  return std::sin(r * kDegToRad);
}
inline double cosd(double a) {
  const double r = std::fmod(a, 360.0);
  if (r == 90.0 || r == -90.0 || r == 270.0 || r == -270.0) return 0.0;
  if (r == 0.0) return 1.0;
  if (r == 180.0 || r == -180.0) return -1.0;
  return std::cos(r * kDegToRad);
}
inline double tand(double a) { return std::tan(a * kDegToRad); }
inline double asind(double x) { return std::asin(x) / kDegToRad; }
inline double acosd(double x) { return std::acos(x) / kDegToRad; }
inline double atand(double x) { return std::atan(x) / kDegToRad; }
inline double atan2d(double y, double x) { return std::atan2(y, x) / kDegToRad; }

// Single-precision literal kept at its single-precision value.
constexpr double sp(float x) { return static_cast<double>(x); }

}  // namespace tavro
