// Temperature at the current integration point and the thermal strain of one
// component material of a composite.
#pragma once

#include "base/analysis.h"
#include "numeric/dense_ref.h"

namespace tavro {

// T = sum of SHAPEN(k) times the value of node |LNODS(k)|: the nodal
// temperature TDISPT when ICOUP is not 1; with ICOUP = 1 the prescribed
// FIXEMT for the plane types (3-6 in the 2D and shell families, 3-5 in the 3D
// and beam families), else the scalar-field total TDISP.
void GAUSSPVAR(const Analysis& A, Family f, double& T);

// Thermal strain of simple material NUMAT within composite MATNE, into the
// caller's cleared STRANT (NTENS entries): the material's volume fraction
// times its expansion coefficients (properties 61-63 into entries 1, 2, 4),
// pushed forward as a strain with FGRAD under finite strain only, times
// T - T_ref (property 64). The 2D member counts NUCOM components in every
// layer, the 3D one NUCOMF per layer.
void DEFOAL(Analysis& A, Family f, CMat FGRAD, Vec STRANT);

}  // namespace tavro
