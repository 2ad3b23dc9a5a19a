// The loads of one load interval of the 3D beam family (LOADPSB3D), added
// as equivalent nodal forces to the reference load (RLOAD column 1) of the
// element records, which keep what earlier intervals put there.
//
// Gravity: the section's mass per unit length DENSV times GRAVY, along the
// direction (0, 0, -1) turned by the angles FI, THETA, HI, on the three
// translations of every node of the element types 1 and 2; elements of
// types 10 and 30 carry none.
#pragma once

#include "base/analysis.h"

namespace tavro {

// Title, control card, point loads (each to the lowest-numbered element that
// holds its node), gravity, side loads, the closing line, the dynamic record
// of a dynamic interval and the echo of every element's reference load.
void LOADPSB3D(Analysis& A);

// The releases of the interval's free-code cards: every element a card names
// must carry its release switch (MATNO(2) not 0), and large rotations take
// no release. Either fault stops the run with the element's number.
void check_beam_releases(Analysis& A);

}  // namespace tavro
