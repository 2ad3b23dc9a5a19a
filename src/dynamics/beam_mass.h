// Mass matrix of one 3D beam element under small rotations (MASMATB3D).
#pragma once

#include "base/analysis.h"

namespace tavro {

// EMASA of element IELEM (cleared whole first; rows and columns node by
// node, (node - 1) NDOFN + dof, three translations then three rotations):
// the sum over the element's Gauss points of SHAPEN(i) SHAPEN(j) times the
// point's weight times the section's mass per unit length MDENSY(MATNO(1)),
// each of its 3 x 3 blocks turned from the section axes into the global
// axes with the point's reference triad (L M L^T, the columns of L the
// local axes), so that a member in any direction carries its rotary
// inertia about its own axes. Weight J WEIGP for types 1 and 2, 1 for type
// 30; types 2 and 30 take no rotational inertia. IMCON 1 takes the whole
// section matrix, any other value its diagonal only (before the turn).
// Other types stop with the "BAD NTYPE" block. Sets MATNE, MATNO2, ELCOD,
// IGAUS.
void MASMATB3D(Analysis& A, int IELEM);

}  // namespace tavro
