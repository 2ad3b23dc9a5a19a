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
  // 3D beams, for the stiffness and the internal forces of an element.
  Array3<double> ELDISB{"ELDIS"};  // (MDOFN, MNODE, 3) total, velocity, acceleration
  Array2<double> DEINC{"DEINC"};   // (3, MNODE) rotation corrections of the iteration
  Array2<double> KHINGE{"KHINGE"};  // (6 MNODE, 6 MNODE) stiffness of a hinged beam element
  Array2<double> INPDE{"INPDE"};   // (3, MNODE) translation corrections of the iteration
  Array2<double> BMATXB{"BMATX"};  // (NTENS, MEVAB) strain-displacement matrix of a point
  // Small-strain solid: the element's B^T D B dV summed over its points,
  // (3 NNODE)^2 entries in direction-major order (see SolidStiffnessSum).
  Array1<double> KSUM{"KSUM"};
};

}  // namespace tavro
