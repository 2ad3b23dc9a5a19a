// GiD mesh file (base name plus ".post.msh", unit 3) of the 2D and 3D solid
// families, written once at set-up before node renumbering, followed by the
// head of the results file (unit 4).
#pragma once

#include "base/analysis.h"

namespace tavro {

// 2D: one mesh per element kind the model has (triangles and
// quadrilaterals, or under "VIGAS2D" two- and three-node bars) with the
// elements of that node count, corner nodes first; the first mesh carries
// the coordinates of every node. Then the results head (GEOMESH 2). Leaves
// IELEM at NELEM + 1.
void GEOPOST_V2D(Analysis& A);

// 3D: one mesh of the element kind of the element loaded last (tetrahedra
// "TETRA-G1" or hexahedra "HEXA-G8"), every node and every element in its
// own node order; then the results head with that one Gauss-point set. Keeps
// the set name for the result writers. Leaves IELEM at NELEM + 1.
void GEOPOST_V3D(Analysis& A);

// The results file (unit 4) of a run that starts afresh begins empty, before
// its head: blocks an earlier run on the same base name left there would
// repeat the steps of this one. (A resumed run cuts it back to its record
// instead and writes no head.)
void begin_results_file(Analysis& A);

// Node numbers of element IELEM only: VB5 := its record, LNODS(k) := 0 for a
// stored 0, else LPNTN(|stored node|), k = 1..MNODE.
void READNODE_V2D(Analysis& A, int IELEM);

}  // namespace tavro
