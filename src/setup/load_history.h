// Load-history tables (ALLOCAUNO_V2D, ALLOCAUNO_V3D, ALLOCAUNO_SH and the
// beam family's ALLOCAUNO, one body): FLEC, FACTD, FACTDM, FACTDT, TC, FAU,
// ACC, ACL with 5000 rows each and IPRTYP (NELEM), all zeroed. Runs once per
// run, right after the model input.
#pragma once

#include "base/analysis.h"

namespace tavro {

void ALLOCAUNO(Analysis& A);

}  // namespace tavro
