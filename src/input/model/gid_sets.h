// Element kinds of the GiD post-processor files of the 2D and shell families:
// the graphic-code table INGRAF that the element cards fill (GEOMESH 1), and
// the Gauss-point sets the results file declares and the result writers name.
#pragma once

#include <array>
#include <string>

#include "base/analysis.h"

namespace tavro {

// Subscripts of an INGRAF entry: element shape (1 bar, 2 triangle,
// 3 quadrilateral), node class (1..6) and point-count class (1..7).
struct GraphicCode {
  int shape = 0, nodes = 0, points = 0;
};

// The entry an element card of NNODE nodes and NGAUL x NGAUE points records;
// `bars` under the type word "VIGAS2D". Shape 0 for a kind the table has no
// entry for.
GraphicCode graphic_code(bool bars, int NNODE, int npoints);

// GEOMESH(IOPT): 1 records the current element card (creating INGRAF at the
// first card, IELEM = 1, or when no card created it yet); 2 writes the head of the 2D results file (unit 4):
// the header line, an empty line, and one GaussPoints block per recorded
// kind in the order of the set table. Any other option does nothing.
void GEOMESH(Analysis& A, int IOPT);

// One Gauss-point set of the 2D results file. Sets 1 to 18 (triangles and
// quadrilaterals) carry the point map of the result writers: output point n
// of an element is the record with Gauss indices (xgaus[n-1], ygaus[n-1]).
struct GaussSet {
  GraphicCode code;
  const char* name;          // the set name without its quotes, "G4C4"
  const char* element_word;  // "Triangle", "Quadrilateral", "Linear"
  const char* mesh;          // the mesh-file group, "CUA4"
  int points;
  std::array<int, 9> xgaus, ygaus;
};

// The 22 sets in the order the head declares them; the result writers choose
// among the first 18 in the same order.
const std::array<GaussSet, 22>& gauss_sets();
inline constexpr int kSolidGaussSets = 18;

// A name enclosed in double quotes: "\"G4C4\"".
std::string quoted(const std::string& name);

}  // namespace tavro
