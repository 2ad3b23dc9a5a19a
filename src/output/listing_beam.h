// Listing of results of the 3D beam family (OUTPUT_B3D), to the listing
// (unit 2): the load factor; with output level 1 the node displacements and
// rotations (and the velocities and accelerations of a dynamic interval);
// level 2 adds the reactions of the restrained nodes; level 3 the
// generalized stresses, strains and plastic strains of every point (the
// record of the section as a whole, and with NOUTP(3) not 0 also those of
// the components of its composite). ISTATE: 1 converged, 2 current records.
//
// Column headings and rows of points are written for the beam element types
// 1, 2 and 30 only (type 10 gets none): a heading tests the type of the
// element loaded last, a row its own element's type. The curves of the
// family come after the listing (issue of the beam output) and are not
// written here.
#pragma once

#include "base/analysis.h"

namespace tavro {

void OUTPUT_B3D(Analysis& A, int ISTATE);

// The large-strain conversions of a beam point's stresses and strains: every
// beam element type keeps its generalized vectors as they are.
inline void CAUCHY_B3D(double*, int, int) {}
inline void ALMANS_B3D(double*, int, int) {}

}  // namespace tavro
