// Anisotropy by space mapping: the laws integrate a material in a
// fictitious isotropic space; its constitutive matrix is carried back to the
// real anisotropic space as ASMTI·DMATX·AEMX.
#pragma once

#include <span>

#include "base/analysis.h"
#include "base/general_block.h"

namespace tavro {

// DMATP(1..N²) := ASMTI·DMATX·AEMX row by row, the N x N operands stored by
// columns (N at most 6). AEMXI and ASMT are passed through and not read.
void ANISOT(int N, std::span<const double> DMATX, std::span<const double> AEMX,
            std::span<const double> AEMXI, std::span<const double> ASMT,
            std::span<const double> ASMTI, std::span<double> DMATP);

// The 2D form: the products over 4 x 4 whatever the element type, and only
// the leading NSTRE x NSTRE block copied row by row into DMATP(1..NSTRE²);
// the rest of DMATP is left as it was.
void ANISOT_V2D(int NSTRE, std::span<const double> DMATX, std::span<const double> AEMX,
                std::span<const double> AEMXI, std::span<const double> ASMT,
                std::span<const double> ASMTI, std::span<double> DMATP);

}  // namespace tavro
