// Shear-lag share of an "NT" layer: the part of the fibre-matrix pair that
// works in parallel, from the fibre's radius and length and the elastic data
// of fibre and matrix.
#pragma once

namespace tavro {

struct ShearLagData {
  double Ef = 0, r = 0, H = 0;   // fibre: Young's modulus, radius, length
  double Em = 0, num = 0, Gm = 0;  // matrix: Young's modulus, Poisson's ratio, shear modulus (0: isotropic)
  double Vf = 0, Vm = 0;         // fibre and matrix fractions
};

// Why a layer has no real shear-lag share; None when it has one.
enum class ShearLagFault { None, Fractions, Geometry, NoRealValue };

// acosh(cosh(beta H) / 3) / beta with beta = sqrt(2 Gm / (Ef r^2 ln sqrt(Vm/Vf + 1))),
// Gm = Em / (2 (1 + num)) when given as zero. Fractions or geometry that
// make a divisor zero, or cosh(beta H) below 3, give a fault and leave
// `value` unset. For beta H where cosh would overflow, acosh(cosh(y)/3)
// takes its limit y - ln 3.
ShearLagFault shear_lag(const ShearLagData& d, double& value);

}  // namespace tavro
