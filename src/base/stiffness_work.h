// Work arrays of the element stiffness routines that the kinematics take as
// checked arrays: kept in the Analysis and sized at their first use, so no
// element of a global build allocates. Every value read in a call is written
// first in that call.
#pragma once

#include "core/array.h"

namespace tavro {

struct StiffnessWork {
  Array3<double> ELDIS{"ELDIS"};  // (dofs, nodes, 2) nodal values of the element
  Array1<double> TEMNOD{"TEMNOD"};  // (MNODE) nodal temperatures (scalar-field types)
  Array2<double> CONVK{"CONVK"};    // (MEVAB, MEVAB) convection matrix of one face
};

}  // namespace tavro
