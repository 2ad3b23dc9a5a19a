// Temperature at the current integration point and the thermal strain of one
// component material of a composite.
#pragma once

#include "base/analysis.h"
#include "core/array.h"

namespace tavro {

// Where nodal temperatures come from.
struct NodalTemperatures {
  const Array2<double>& TDISPT;  // (NPOIN, 3) nodal temperatures, column 1
  const Array1<int>& FIXEMT;     // prescribed temperatures by node, whole degrees
  const Array2<double>& TDISP;   // (NTOTV, 3) totals; dof n = node n for the scalar field
};

// The composite tables and material properties the thermal strain reads.
struct CompositeTables {
  const Array1<int>& NULAY;    // layers of each composite
  const Array1<int>& NUCOM;    // components of each composite (2D family)
  const Array2<int>& NUCOMF;   // components of each layer (3D family)
  const Array3<int>& LCPRO;    // simple material of each component
  const Array2<double>& PVLAY;  // volume fraction of each layer
  const Array3<double>& PARTV;  // volume fraction of each component in its layer
  const Array2<double>& PROPS;  // (NMATS, 100): 61-63 expansion coefficients, 64 zero-strain temperature
};

// T = sum of SHAPEN(k) times the value of node |LNODS(k)|: TDISPT when ICOUP
// is not 1; with ICOUP = 1 the prescribed FIXEMT for the plane types (3-6 in
// the 2D and shell families, 3-5 in the 3D and beam families), else TDISP.
void GAUSSPVAR(const Control& C, Family f, double& T, const Array1<double>& SHAPEN,
               const Array1<int>& LNODS, const NodalTemperatures& temp);

// Thermal strain of simple material NUMAT within composite MATNE, into the
// caller's cleared STRANT (NTENS entries): the material's volume fraction
// times its expansion coefficients (entries 1, 2, 4), pushed forward as a
// strain with FGRAD under finite strain only, times T - T_ref. The 2D member
// counts NUCOM components in every layer, the 3D one NUCOMF per layer.
void DEFOAL(Analysis& A, Family f, const Array2<double>& FGRAD, Array1<double>& STRANT,
            const Array1<double>& SHAPEN, const Array1<int>& LNODS, const NodalTemperatures& temp,
            const CompositeTables& comp);

}  // namespace tavro
