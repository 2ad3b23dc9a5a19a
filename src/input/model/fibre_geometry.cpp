/*
 * Evaluates two closed-form fibre quantities, each returned through OUT without shared state.
 */
#include "input/model/fibre_geometry.h"

#include <cmath>

namespace tavro {

void AFF_MATRX(double& OUT, double P, double A, double VF) {
  if (VF == 1.0) {
    OUT = 0.0;
    return;
  }
  // With P = 1, VF = 0.5 and A = 0.25, b is 2 and OUT becomes 0.25.
  const double b = 2.0 * P * VF / (1.0 - VF);
  if (2.0 * A >= b) {
    OUT = 1.0;
  } else if (b == 0.0) {
    OUT = 0.0;
  } else {
    OUT = 2.0 * A / b;
  }
}

void FRAC_LEN(double& OUT, double A, double W) {
  const double b = W / 4.0;
  const double R = (A * A + b * b) / (2.0 * A);
  OUT = 2.0 * R * std::asin(b / R);
}

}  // namespace tavro
