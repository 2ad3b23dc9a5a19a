// The cross-section file of a beam analysis (unit 10) and its echo, the
// section report (unit 11): SECCIV3D.
//
// A section is a plane mesh of quadrilateral cells in the local y-z plane,
// each cell of one composite material. Every number of the file is checked
// before it is used: section, vertex and cell numbers within their counts
// and each given once, a cell's vertices among the vertices of its section,
// the material within 1..NMATC. A number out of range stops the run with
// the input diagnostic of its card.
#pragma once

#include "base/analysis.h"

namespace tavro {

// Reads the title, the header (NSECC, MTRAP, NVERM, a reserved word,
// IPSEC) and the section blocks; allocates the section tables (SJOUW and
// BASEQ zero); writes the report head and each block as read. Leaves unit
// 10 after the last cell card, where the section output-point block starts.
void SECCIV3D(Analysis& A);

}  // namespace tavro
