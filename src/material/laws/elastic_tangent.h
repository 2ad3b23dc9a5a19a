// Elastic tangent of a point: under finite strain the tangent flag is
// cleared and the elastic matrix pulled back (unless KSTRM is 1, or KTMOD 1
// with KSTRM 3), then mapped from the isotropic reference space into the
// material's own space, ASMTI DMATX AEMX, into DMATP row by row.
#pragma once

#include "base/analysis.h"
#include "numeric/dense_ref.h"

namespace tavro {

// General block: order NTENS of the block, its switch copies.
void ELRIGI(Analysis& A, Mat DMATX, CMat FGRAD, CMat AEMX, CMat AEMXI, CMat ASMT, CMat ASMTI,
            Vec DMATP, double& flag);

// 2D family: 4 x 4 products, the leading NSTRE x NSTRE block into DMATP.
void ELRIGI_V2D(Analysis& A, Mat DMATX, Vec DMATP, CMat AEMX, CMat AEMXI, CMat ASMT, CMat ASMTI,
                double& flag, CMat FGRAD);

}  // namespace tavro
