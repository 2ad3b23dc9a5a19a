// Geometry of a misaligned fibre in a serial-parallel layer: the fraction of
// matrix that fibre buckling affects and the arc length of the wavy fibre.
// The 2D composite cards derive the buckling data of a layer with them, and
// the fibre micro-buckling model uses them as well.
#pragma once

namespace tavro {

// b := 2 P VF / (1 - VF); OUT := 1 when 2 A >= b, else 2 A / b. At VF = 1
// (b infinite) OUT takes its limit 0; with VF = 0 and A negative (b = 0, a
// negative amplitude) OUT is 0 as well.
void AFF_MATRX(double& OUT, double P, double A, double VF);

// The length of the circular arc of rise A over the chord 2b, b = W / 4:
// R := (A^2 + b^2) / (2 A), OUT := 2 R asin(b / R). A must not be 0.
void FRAC_LEN(double& OUT, double A, double W);

}  // namespace tavro
