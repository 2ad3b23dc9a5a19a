// Constitutive-matrix records (BASE4_V2D, BASE4_V3D, BASE4_SH) and the shell
// elements' local axes (BASE3_SH).
//
// 2D: one row of VBAS4 per composite slot, row POS_4(IMATC, ISLOT+1), so
// every component of every composite has a record of its own. 3D and shell:
// one column per material, BAS4_V3D or VBAS4, column IMAT of a simple
// material, NMATS+IMATC for the composite itself (IMAT = 0). IFLAG 1 stores
// the work vector (VB4, VB4_V3D), any other value loads; LBAS4 words.
#pragma once

#include "base/analysis.h"

namespace tavro {

// A slot the composite does not own (POS_4 entry 0) stops the run with a
// diagnostic naming POS_4 and the key.
void BASE4_V2D(Analysis& A, int IMATC, int ISLOT, int IFLAG);
void BASE4_V3D(Analysis& A, int IMATC, int IMAT, int IFLAG);
void BASE4_SH(Analysis& A, int IMATC, int IMAT, int IFLAG);

// Words 9*IELEM-8 .. 9*IELEM of VBAS3_SH (the element's rotation matrix):
// IFLAG 1 stores VB3_SH(4..12) there, 0 loads them into VB3_SH(4..12), any
// other value does nothing. VB3_SH(1..3) are never touched.
void BASE3_SH(Analysis& A, int IELEM, int IFLAG);

}  // namespace tavro
