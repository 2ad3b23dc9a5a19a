// A second pair of GiD files of a shell run, beside the run's own: the base
// name plus "_Sh.post.msh" and "_Sh.post.res", on units 101 and 102, written
// by the shell output road's own writers. No step of a run calls it.
#pragma once

#include "base/analysis.h"

namespace tavro {

// MODE 1 opens both files anew and writes the mesh of 3-node triangles and
// the results header with every element's local axes (Euler angles); 2
// appends, at the total time, the node displacements and rotations and the
// membrane, bending and shear resultants at each triangle's point (the
// converged state) and the bending and shear averaged at the nodes over the
// active elements around them; 0 closes both. Any other mode does nothing. The run's
// own GiD files and the displacement copy "fort.34" are left as they were.
void SWEETOUTPUT(Analysis& A, int MODE);

}  // namespace tavro
