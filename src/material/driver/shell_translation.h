// Translation of the shell family's data for the general material block.
#pragma once

#include "base/analysis.h"
#include "numeric/dense_ref.h"

namespace tavro {

// Exchanges components 3 and 4 of the nine six-component vectors of a
// 65-word shell point record (the shell's order 11, 22, 33, 12, 13, 23 and
// the block's 11, 22, 12, 33, 13, 23); its own inverse.
void TRADDATABASE1(Vec V);

// The 213-word constitutive record of simple material IMAT as the block
// reads it: the plane-stress elastic matrix DMANX of a shell layer at the
// temperature TEMPL (temperature curves of properties 65 and 66), its
// inverse for element types 6 and 7, the isotropic reference matrix and the
// space-mapping tensors. Also sets MAEULER(1..3, IMAT) = (P44, P72, P73), the
// triple of the shell model input.
void TRADDATABASE4(Analysis& A, Vec VB4, int IMAT, double TEMPL);

}  // namespace tavro
