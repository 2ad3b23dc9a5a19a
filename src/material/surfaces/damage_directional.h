// Tension and compression damage of the directional damage law: each
// routine raises its threshold r when the equivalent stress tau passes it
// and evaluates its softening curve (material property 51 or 94: 1 linear,
// 2 double logistic, 3 exponential with a hyperbolic part, other none) with
// the parameters a, b, c of properties 95-97 or 98-100 of the block's
// current material.
#pragma once

#include "base/analysis.h"

namespace tavro {

// TAU may be lowered in place by the cap of the linear tension curve. G is
// the energy term n^2 Gf / lc. On loading r := tau, DD := new d - d, d := new d;
// otherwise nothing is written.
void DTEN(Analysis& A, double& TAU, double& R, double R0, double E, double G, double& DD,
          double& D);
void DCOM(Analysis& A, double& TAU, double& R, double R0, double E, double G, double& DD,
          double& D);

}  // namespace tavro
