// Mass matrix of one 3D beam element under small rotations (MASMATB3D).
#pragma once

#include <array>

#include "base/analysis.h"

namespace tavro {

// EMASA of element IELEM (cleared whole first; rows and columns node by
// node, (node - 1) NDOFN + dof, three translations then three rotations):
// the integral along the element of SHAPEN(i) SHAPEN(j) times the section's
// mass per unit length MDENSY(MATNO(1)), each of its 3 x 3 blocks turned
// from the section axes into the global axes with the reference triad of
// the point (L M L^T, the columns of L the local axes), so that a member in
// any direction carries its rotary inertia about its own axes. Types 1 and 2
// integrate exactly, by Gauss-Legendre with as many points as nodes (J w),
// whatever rule their stiffness takes; type 30 sums its own points with
// weight 1; types 2 and 30 take no rotational inertia. IMCON 1 takes the whole
// section matrix, any other value its diagonal only (before the turn).
// Other types stop with the "BAD NTYPE" block. Sets MATNE, MATNO2, ELCOD,
// IGAUS.
void MASMATB3D(Analysis& A, int IELEM);

// A point's 6 x 6 block spread over the element's node pairs:
// EMASA((i-1) NDOFN + r, (j-1) NDOFN + c) += SHAPEN(i) SHAPEN(j) K(r, c).
using BeamPointBlock = std::array<std::array<double, 6>, 6>;
void add_point_block(Analysis& A, const BeamPointBlock& K);

}  // namespace tavro
