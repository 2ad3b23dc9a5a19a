// Principal values and directions of a symmetric second-order tensor given
// as a Voigt vector (11, 22, 12, 33, 13, 23), by cyclic Jacobi sweeps with a
// threshold in the first three sweeps.
#pragma once

#include "numeric/dense_ref.h"

namespace tavro {

// EIG(k) and column k of VP are a principal value and its direction, in the
// order the rotations leave them (not sorted). N is the order (3; 1 and 2
// take the leading block). After 50 sweeps without an exactly vanishing
// off-diagonal sum the current estimates are returned.
void JACOBIEIGEN(CVec VSIGMA, int N, Vec EIG, Mat VP);

}  // namespace tavro
