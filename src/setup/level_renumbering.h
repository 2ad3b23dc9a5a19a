// Level-structure renumbering of the 2D family (option 2): adjacency lists
// from the element records, a start node at an end of the mesh found by
// comparing rooted level structures (deeper wins, then strictly narrower),
// then one node at a time the node whose numbering lets the front of
// waiting nodes grow least (ties: the smallest numbered neighbour, then the
// first in the front). Sets LPNTN(old) = new and LPNINV(new) = old; writes
// no listing.
//
// All work lives in IWORK (4-byte integers), in five areas:
//   1..NPOIN                list heads (index of a node's first pair, 0 none)
//   NPOIN+1 .. L-1          pairs (neighbour, index of the next pair or 0)
//   L+1 .. L+NPOIN          NSTART / NDEG (level lists), NACT (the front)
//   L+NPOIN+1 .. L+2*NPOIN  LEV (level of each node), NODA (front position)
//   L+2*NPOIN+1 .. L+3*NPOIN  the level list of a candidate start node
// IWORK is enlarged (and MWORK with it) when the lists of the mesh need
// more than it holds. A mesh in several parts (an unused node is a part of
// its own) is numbered part after part, each from the start node found in
// it beginning at its lowest unnumbered node.
#pragma once

#include "base/analysis.h"

namespace tavro {

// Mark of a numbered start node and the start value of the smallest
// numbered neighbour in the numbering rule.
inline constexpr int kLevelMark = 3125;

struct LevelStructure {
  int depth = 0;  // number of levels
  int width = 0;  // most nodes in one level
  int last = 0;   // nodes in the last level, held at the front of its list
};

// The whole option: adjacency lists, then for every part its start node and
// its numbering, then LPNINV from LPNTN.
void RENUM0_V2D(Analysis& A);
// Adjacency lists of the element records (the 2D element loader); returns L.
int RENUM1_V2D(Analysis& A);
// Start node of the part of `first`: level structures from `first`, and
// from every node of its last level, until none is deeper or as deep and
// strictly narrower.
int RENUM2_V2D(Analysis& A, int L, int first);
// Numbers the part of `start` from `number` on (NEWNN is LPNTN); returns
// the next number to give.
int RENUM3_V2D(Analysis& A, int L, int start, int number);
// Level structure rooted at `root`, its node lists in IWORK from word
// `list` + 1 on, levels in LEV.
LevelStructure RENUM4_V2D(Analysis& A, int L, int list, int root);
// Gives number K to one front node and updates the front of `front` nodes.
void RENUM5_V2D(Analysis& A, int L, int K, int& front);

}  // namespace tavro
