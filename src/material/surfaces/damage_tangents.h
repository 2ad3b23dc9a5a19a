// Tangents of a loading point of the scalar damage laws, pulled back under
// finite strain when the switches ask for it and carried to the material's
// space as ASMTI AEMX DPLAS (both mapping tensors from the left), row by row
// into the point's tangent block DMATP.
#pragma once

#include "base/analysis.h"
#include "numeric/dense_ref.h"

namespace tavro {

// Analytic: DPLAS = (1 - D) DMATX - C SIGMA (x) VECTF, C the slope of the
// damage with respect to the equivalent stress and VECTF its strain gradient.
void DARIGI(Analysis& A, CVec SIGMA, double D, double C, CMat DMATX, CMat AEMX, CMat ASMTI,
            CMat FGRAD, CVec VECTF, Vec DMATP);

// Numerical, for the tension-weighted principal-stress norm: each strain
// component perturbed by 1e-6 in turn, the damage of the perturbed effective
// stress from the isotropic damage law's softening (properties 1, 30, 31,
// 51-53), G the specific fracture energy.
void DARINU(Analysis& A, CVec SIGMA, CVec STRAT, double D, double G, CMat DMATX, CMat AEMX,
            CMat ASMTI, CMat FGRAD, Vec DMATP);

// 2D: the damaged secant (1 - D) DMATX over NSTRE components; R not read.
void DARIGI_V2D(Analysis& A, CMat DMATX, Vec DMATP, CVec R, double D, CMat ASMTI, CMat AEMX,
                CMat FGRAD);

}  // namespace tavro
