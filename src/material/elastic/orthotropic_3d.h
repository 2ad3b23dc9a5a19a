// Elastic data of one simple material of the general material block:
// orthotropic stiffness and its inverse, isotropic reference, and the
// space-mapping tensors of the anisotropy model, at a temperature.
#pragma once

#include <span>

#include "base/analysis.h"
#include "material/elastic/elastic_records.h"
#include "material/elastic/small_matrix.h"

namespace tavro {

// Orthotropic stiffness in Voigt order (11, 22, 12, 33, 13, 23), packed into
// VMAT(1..N) (cleared first): KIND 1 the 36 values row by row, KIND 0 the
// 21 values of the upper triangle, any other KIND leaves VMAT zero. The
// matrix is not symmetrised. Callers make sure that the compliance
// determinant is not zero.
void MODAN(std::span<double> VMAT, int N, int KIND, const OrthotropicConstants& c);

// The full orthotropic stiffness that MODAN packs.
Mat6 orthotropic_stiffness(const OrthotropicConstants& c);

// G = 1 / ((1 + nu_a)/Ea + (1 + nu_b)/Eb), the shear modulus that stands in
// for a zero one; stops the run (material, shear property) when a modulus
// or the denominator is zero.
double derived_shear_modulus(Analysis& A, int material, int property, double nu_a, double Ea,
                             double nu_b, double Eb);

// Record of simple material `material` (property row P) at temperature T,
// with its Young-modulus and Poisson curves (XTE, YDE, XTV, YDV): writes
// EULER = (P72, P44, P73) and slots 1-177 of REC. Stops the run on data that
// would divide by zero (zero mapping factor, zero Poisson ratio with a
// Poisson curve, underivable shear modulus, singular constants).
void MODPS(Analysis& A, int material, const PropertyRow& P, double T, std::span<const double> XTE,
           std::span<const double> YDE, std::span<const double> XTV, std::span<const double> YDV,
           double (&EULER)[3], Record3D& REC);

// Inverse of a 6 x 6 constitutive matrix by Gauss-Jordan without pivot
// search; a vanishing pivot stops the run with the inversion message.
Mat6 invert6(Analysis& A, const Mat6& M);

}  // namespace tavro
