// GiD mesh file of the shell family (unit 3) and the opening of its results
// file (unit 4): the header, the three-point triangle set "G3T3" and the
// "Local Axes" result of every element.
#pragma once

#include "base/analysis.h"

namespace tavro {

// Mesh file: a node block (every node, no element) "TRIA3", the element
// block "TRI3" (every element as the triangle of its first three nodes,
// material column 1) and five empty blocks. Results file: the header, the
// set G3T3 and the Euler angles (radians) of every element's axes, from the
// matrix whose rows are the element's axes as the local-axes store keeps
// them. Leaves the current element at NELEM.
void GEOPOST_SH(Analysis& A);

}  // namespace tavro
