// The shell family's own forms of laws 0 and 4, with the shell law
// arguments: no analysis calls them (shell layers run the general block's
// laws).
#pragma once

#include "base/analysis.h"
#include "numeric/dense_ref.h"

namespace tavro {

// Law 0: no stress of its own; the trial stress the caller holds stands.
void ECUA0_SH(Analysis& A, Vec STRSG);

// Law 4 on the six stress components STRSG of a layer point of material
// NUMAT (in: effective, out: damaged), CLEN2 the square of the
// characteristic length lc, REC the point's state record (slot 6 the
// damage d, 8 the threshold r). The equivalent stress is the Euclidean
// norm tau of the components; the point loads only when tau > r, and then
// r := tau and d := 1 - (f0 / tau) exp(A (1 - tau / f0)), A = 1 / (E n^2
// g / f0^2 - 1/2), g = Gf / lc (E property 1, f0 30, n 31, Gf 54): law 4's
// exponential softening. The stress is scaled by 1 - d; no tangent, no
// energy, no fatigue. The two unnamed arguments are not used.
void DEGRAA_SH(Analysis& A, Vec STRSG, double, double, double CLEN2, Vec REC);

}  // namespace tavro
