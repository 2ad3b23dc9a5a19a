// The shell family's own constitutive step (DECOMP_SH, MODULP_SH,
// RECOMP_SH), beside the general material block that the shell layers run
// through; nothing on the analysis road calls it.
#pragma once

#include <functional>

#include "base/analysis.h"
#include "numeric/dense_ref.h"

namespace tavro {

// STRES := the 6 x 6 section matrix of CALTEN_SH built from the first 3 x 3
// slot of the shell constitutive work record VB4 (words 1..9 by rows) and
// the constants of material NUMAT, times STRAN.
void DECOMP_SH(Analysis& A, CVec STRAN, Vec STRES);

// The shell laws by their code NTINT(NUMAT): 0 the elastic law, then,
// tested afresh, 4 the isotropic damage law; any other code does nothing.
// The laws come from the caller (the law subsystem) with the arguments they
// are handed on with.
using ShellLaw = std::function<void(Analysis&)>;
void MODULP_SH(Analysis& A, const ShellLaw& ECUA0_SH, const ShellLaw& DEGRAA_SH);

// VB1_SH := 0, then its words 1..LESTRSG := B(1..) and LESTRSG+1..LESTRAT
// := A(1..): the point's stresses and strains (t and z are not used).
void RECOMP_SH(Analysis& A, CVec VA, CVec VB, double T, double Z);

}  // namespace tavro
