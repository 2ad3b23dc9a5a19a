/*
 * Reduces an element's node and point counts to a three-part code, marks each code that occurs in
 * a table held by the Analysis object, and later writes one GaussPoints block per marked code.
 * GEOMESH must run with option 1 for the element cards before option 2, since the head declares
 * only what is already marked. The codes in the set table are the subscripts graphic_code returns,
 * so the two have to change together.
 */
#include "input/model/gid_sets.h"

#include "core/fixed.h"

namespace tavro {

namespace {

// Point maps of the result writers.
constexpr std::array<int, 9> kOnes{1, 1, 1, 1, 1, 1, 1, 1, 1};
// Triangle points form a single list: the first index runs while the second stays 1. Entries
// beyond a set's point count are filler.
constexpr std::array<int, 9> kTri3{1, 2, 3, 1, 1, 1, 1, 1, 1};
constexpr std::array<int, 9> kTri6{1, 2, 3, 4, 5, 6, 1, 1, 1};
// Quadrilaterals: corners counter-clockwise from (1, 1), then the mid-sides
// in the same turn, then the centre.
constexpr std::array<int, 9> kQuad4X{1, 2, 2, 1, 1, 1, 1, 1, 1};
constexpr std::array<int, 9> kQuad4Y{1, 1, 2, 2, 1, 1, 1, 1, 1};
// The 8-point sets share these maps, because the centre (2, 2) comes last and is simply not
// reached.
constexpr std::array<int, 9> kQuad9X{1, 3, 3, 1, 2, 3, 2, 1, 2};
constexpr std::array<int, 9> kQuad9Y{1, 1, 3, 3, 1, 2, 3, 2, 2};

constexpr std::array<GaussSet, 22> kSets{{
    {{2, 2, 1}, "G1T3", "Triangle", "TRI3", 1, kOnes, kOnes},
    {{2, 2, 3}, "G3T3", "Triangle", "TRI3", 3, kTri3, kOnes},
    {{2, 2, 5}, "G6T3", "Triangle", "TRI3", 6, kTri6, kOnes},
    {{2, 4, 1}, "G1T6", "Triangle", "TRI6", 1, kOnes, kOnes},
    {{2, 4, 3}, "G3T6", "Triangle", "TRI6", 3, kTri3, kOnes},
    {{2, 4, 5}, "G6T6", "Triangle", "TRI6", 6, kTri6, kOnes},
    {{3, 3, 1}, "G1C4", "Quadrilateral", "CUA4", 1, kOnes, kOnes},
    {{3, 3, 4}, "G4C4", "Quadrilateral", "CUA4", 4, kQuad4X, kQuad4Y},
    {{3, 3, 6}, "G8C4", "Quadrilateral", "CUA4", 8, kQuad9X, kQuad9Y},
    {{3, 3, 7}, "G9C4", "Quadrilateral", "CUA4", 9, kQuad9X, kQuad9Y},
    {{3, 5, 1}, "G1C8", "Quadrilateral", "CUA8", 1, kOnes, kOnes},
    {{3, 5, 4}, "G4C8", "Quadrilateral", "CUA8", 4, kQuad4X, kQuad4Y},
    {{3, 5, 6}, "G8C8", "Quadrilateral", "CUA8", 8, kQuad9X, kQuad9Y},
    {{3, 5, 7}, "G9C8", "Quadrilateral", "CUA8", 9, kQuad9X, kQuad9Y},
    {{3, 6, 1}, "G1C9", "Quadrilateral", "CUA9", 1, kOnes, kOnes},
    {{3, 6, 4}, "G4C9", "Quadrilateral", "CUA9", 4, kQuad4X, kQuad4Y},
    {{3, 6, 6}, "G8C9", "Quadrilateral", "CUA9", 8, kQuad9X, kQuad9Y},
    {{3, 6, 7}, "G9C9", "Quadrilateral", "CUA9", 9, kQuad9X, kQuad9Y},
    {{1, 1, 1}, "G1B2", "Linear", "VIG2", 1, kOnes, kOnes},
    {{1, 1, 2}, "G2B2", "Linear", "VIG2", 2, kOnes, kOnes},
    {{1, 2, 1}, "G1B3", "Linear", "VIG3", 1, kOnes, kOnes},
    {{1, 2, 2}, "G2B3", "Linear", "VIG3", 2, kOnes, kOnes},
}};

// Point-count class of n points (0: no class).
int point_class(int n) {
  switch (n) {
    case 1: return 1;
    case 2: return 2;
    case 3: return 3;
    case 4: return 4;
    case 6: return 5;
    case 8: return 6;
    case 9: return 7;
    default: return 0;
  }
}

// One INGRAF entry per element card.
void record_card(Analysis& A) {
  Control& C = A.C;
  Array3<int>& INGRAF = A.OUT.INGRAF;
  // Meeting element 1 again discards the marks of an earlier pass.
  if (C.IELEM == 1 || !INGRAF.allocated()) {
    INGRAF.allocate(3, 6, 7);
    INGRAF.fill(0);
  }
  const GraphicCode g = graphic_code(text_equal(C.WORDS(1), "VIGAS2D"), C.NNODE, C.NGAUL * C.NGAUE);
  // Shape 0 has no place in the table, whose subscripts start at 1, so such a card leaves no mark.
  // Repeated kinds just set the same entry again.
  if (g.shape != 0) INGRAF(g.shape, g.nodes, g.points) = 1;
}

// Head of the 2D results file.
void write_head(Analysis& A) {
  Units& U = A.U;
  U.write(4, (ListOut() << "GiD Post Results File 1.0").str());
  U.write(4, "");
  const Array3<int>& INGRAF = A.OUT.INGRAF;
  for (const GaussSet& s : kSets) {
    // The allocation test comes first so that the table is not subscripted when no card has
    // created it; the head then has no blocks.
    if (!INGRAF.allocated() || INGRAF(s.code.shape, s.code.nodes, s.code.points) != 1) continue;
    U.write(4, "");
    U.write(4, "GaussPoints " + quoted(s.name) + " Elemtype " + s.element_word + " " + quoted(s.mesh));
    U.write(4, "Number of Gauss Points: " + fx::I(1, s.points));
    U.write(4, "Natural Coordinates: Internal");
    U.write(4, "End GaussPoints");
    U.write(4, "");
  }
}

}  // namespace

GraphicCode graphic_code(bool bars, int NNODE, int npoints) {
  const int k = point_class(npoints);
  if (bars) {
    // A bar's node class is NNODE - 1: 3 nodes with 2 points give {1, 2, 2}, the set G2B3.
    if ((NNODE == 2 || NNODE == 3) && (k == 1 || k == 2)) return {1, NNODE - 1, k};
    return {};
  }
  // Node class and the point classes the element kind admits.
  struct Row {
    int nnode, shape, nodes;
    bool tri;  // triangle rules: 1, 3, 6 points; else 1, 4, 8, 9
  };
  constexpr Row rows[] = {{3, 2, 2, true}, {4, 3, 3, false}, {6, 2, 4, true},
                          {8, 3, 5, false}, {9, 3, 6, false}};
  for (const Row& r : rows) {
    if (r.nnode != NNODE) continue;
    // These are classes, not point counts: 8 nodes with 9 points have k = 7 and give {3, 5, 7},
    // the set G9C8, while 6 points (k = 5) are refused there.
    const bool admitted = r.tri ? (k == 1 || k == 3 || k == 5) : (k == 1 || k == 4 || k == 6 || k == 7);
    return admitted ? GraphicCode{r.shape, r.nodes, k} : GraphicCode{};
  }
  return {};
}

void GEOMESH(Analysis& A, int IOPT) {
  if (IOPT == 1) record_card(A);
  if (IOPT == 2) write_head(A);
}

const std::array<GaussSet, 22>& gauss_sets() { return kSets; }

std::string quoted(const std::string& name) { return "\"" + name + "\""; }

}  // namespace tavro
