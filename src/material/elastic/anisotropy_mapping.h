// Anisotropy by space mapping: the laws integrate a material in a
// fictitious isotropic space; its constitutive matrix is carried back to the
// real anisotropic space as ASMTI·DMATX·AEMX.
#pragma once

#include "base/analysis.h"
#include "base/general_block.h"
#include "numeric/dense_ref.h"

namespace tavro {

// DMATP(1..N²) := ASMTI·DMATX·AEMX row by row, the N x N operands seen by
// columns (N at most 6). AEMXI and ASMT are passed through and not read.
void ANISOT(int N, CMat DMATX, CMat AEMX, CMat AEMXI, CMat ASMT, CMat ASMTI, Vec DMATP);

// The 2D form: the products over 4 x 4 whatever the element type, and only
// the leading NSTRE x NSTRE block copied row by row into DMATP(1..NSTRE²);
// the rest of DMATP is left as it was.
void ANISOT_V2D(int NSTRE, CMat DMATX, CMat AEMX, CMat AEMXI, CMat ASMT, CMat ASMTI, Vec DMATP);

// Elastic tangent of a point of the general block, N = B.NTENS components:
// under finite strain (B.LARGE not 0) the tangent flag is cleared and, unless
// KSTRM is 1 or KTMOD is 1 with KSTRM 3, DMATX is pulled back in place with
// the inverse of FGRAD on its four indices; then DMATP := ANISOT of DMATX.
void ELRIGI(Analysis& A, const GeneralBlock& B, Mat DMATX, CMat FGRAD, CMat AEMX, CMat AEMXI,
            CMat ASMT, CMat ASMTI, Vec DMATP, double& flag);

// The 2D form, with the family's switches and pull-back and ANISOT_V2D over
// the element type's NSTRE components.
void ELRIGI_V2D(Analysis& A, Mat DMATX, Vec DMATP, CMat AEMX, CMat AEMXI, CMat ASMT, CMat ASMTI,
                double& flag, CMat FGRAD);

}  // namespace tavro
