/*
 * Turns fibre and matrix data into the length that CALNPAR divides by H, reporting a fault instead
 * of a number when no real value exists.
 */
#include "material/composite/shear_lag.h"

#include <cmath>

namespace tavro {

ShearLagFault shear_lag(const ShearLagData& d, double& value) {
  // Written as negations so that NaN fractions are refused too.
  if (!(d.Vf > 0.0) || !(d.Vm > 0.0)) return ShearLagFault::Fractions;
  if (d.r == 0.0 || d.H == 0.0 || d.Ef == 0.0) return ShearLagFault::Geometry;
  double Gm = d.Gm;
  if (Gm == 0.0) Gm = d.Em / (2.0 * (1.0 + d.num));
  const double arg = 2.0 * Gm / (d.Ef * d.r * d.r * std::log(std::sqrt(d.Vm / d.Vf + 1.0)));
  if (!(arg > 0.0) || !std::isfinite(arg)) return ShearLagFault::NoRealValue;
  const double beta = std::sqrt(arg);
  const double y = beta * d.H;
  double a;
  if (std::abs(y) > 700.0) {
    a = std::abs(y) - std::log(3.0);
  } else {
    const double x = std::cosh(y) / 3.0;
    // cosh(y) reaches 3 at |y| = 1.763, the smallest value that passes.
    if (!(x >= 1.0)) return ShearLagFault::NoRealValue;
    a = std::log(x + std::sqrt(x * x - 1.0));
  }
  value = a / beta;
  return ShearLagFault::None;
}

}  // namespace tavro
