// Sparse direct solution of the free equations (KSOLV 6).
#pragma once

#include "base/analysis.h"
#include "core/array.h"

namespace tavro {

// The call sequence of one solve: control entries, analysis, numerical
// factorisation, solution with refinement, release. An error of a phase
// writes "The following ERROR was detected: " and the engine's number on
// the console, the release still runs, and the run ends (stop code 1,
// without the family stop routine). N = 0 succeeds without the engine.
void sparse_solve(Analysis& A, int N, int NRHS, const Array1<int>& IA, const Array1<int>& JA,
                  const Array1<double>& AV, const Array1<double>& B, Array1<double>& X);

}  // namespace tavro
