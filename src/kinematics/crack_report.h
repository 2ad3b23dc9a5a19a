// Crack report of the 2D family: counts the elements with cracked points,
// turns the crack strains and stresses of every cracked point to the axes of
// its crack, derives the crack openings from a characteristic length,
// updates the two crack-state codes of the point and lists the result.
#pragma once

#include "base/analysis.h"

namespace tavro {

// The report. Reads the element records (BASE5O_V2D; NFISU written back
// with BASE5I_V2D) and the converged point records of slot 1 (BASE1_V2D):
// stresses 1..NTENS, crack strains 2*NTENS+1..3*NTENS, crack indicator
// 3*NTENS+1, the two crack-state codes 3*NTENS+3 and 3*NTENS+4; the codes of
// every cracked point are stored back. Lists to unit 2 when NOUTP(2) > 3,
// closing with EDISOL, the total dissipated energy of the solid (A.EN).
// Nothing is reported when the element last loaded is of type 3-5.
void FISURA_V2D(Analysis& A);

// Principal direction of the 2D tensor (a, b, c) as the 2D principal-value
// routine gives it: half the angle of atan(c / ((a - b)/2)), pi/4 when
// |(a - b)/2| <= 1.0E-7, plus pi/2 when b > a.
double principal_angle_2d(double a, double b, double c);

}  // namespace tavro
