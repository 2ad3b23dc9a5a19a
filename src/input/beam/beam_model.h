// The beam model of the data file (INPUB3D): element cards, node records,
// composite cards, coordinates, then the material cards (CONSTI_B3D).
//
// Every number on these cards is checked before it is used: element,
// section, node, composite and material numbers within their ranges, each
// element, composite, node and material given once, NNODE within MNODE
// before the node list is read, the rule code one of the beam rules; a node
// that no element holds is refused. Each fault stops with the input
// diagnostic of its card.
#pragma once

#include "base/analysis.h"

namespace tavro {

// Needs the head sizes and the cross-section counts (NSECC, MTRAP). Lays out
// the beam stores, allocates, reads and echoes the mesh, then CONSTI_B3D.
void INPUB3D(Analysis& A);

// The material cards of the beam family with their echo, the closing card,
// the current element's rule, the element-record check and the output-curve
// definitions.
void CONSTI_B3D(Analysis& A);

}  // namespace tavro
