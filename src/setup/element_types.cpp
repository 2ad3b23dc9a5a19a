#include "setup/element_types.h"

#include <array>

namespace tavro {

namespace {

// How a count per direction follows from the element card.
enum class Points {
  Gauss,        // NGAUS
  One,          // 1
  OneTriangle,  // 1 for a 3- or 6-node element (triangle rules), else NGAUS
  OneTetra,     // 1 for a 4-node element (tetrahedron rule), else NGAUS
  Second,       // the value just given to NGAUE
  Keep,         // unchanged
};

struct TypeRow {
  Family family;
  std::array<int, 4> codes;  // 0 = unused entry
  int NDOFN, NSTRE, NSTR1;
  Points gaul, gaue, gau3;
};

constexpr TypeRow kTypes[] = {
    {Family::Solid2D, {1}, 3, 3, 3, Points::Gauss, Points::One, Points::Keep},  // frame
    {Family::Solid2D, {2}, 2, 1, 1, Points::Gauss, Points::One, Points::Keep},  // bar
    {Family::Solid2D, {3}, 2, 3, 4, Points::Gauss, Points::OneTriangle, Points::Keep},
    {Family::Solid2D, {4, 5}, 2, 4, 4, Points::Gauss, Points::OneTriangle, Points::Keep},
    {Family::Solid2D, {30}, 1, 2, 2, Points::Gauss, Points::Gauss, Points::Keep},  // scalar field
    {Family::Solid3D, {6}, 3, 6, 6, Points::Gauss, Points::OneTetra, Points::Second},
    {Family::Solid3D, {30}, 1, 2, 2, Points::Gauss, Points::Gauss, Points::One},
    {Family::Shell, {7}, 6, 3, 4, Points::Gauss, Points::OneTriangle, Points::Keep},
    {Family::Beam3D, {1, 2, 10, 30}, 6, 6, 6, Points::Gauss, Points::One, Points::One},
    {Family::Beam3D, {50}, 3, 1, 1, Points::One, Points::One, Points::One},
};

int points(Points p, const Control& C, int keep) {
  switch (p) {
    case Points::Gauss: return C.NGAUS;
    case Points::One: return 1;
    case Points::OneTriangle: return (C.NNODE == 3 || C.NNODE == 6) ? 1 : C.NGAUS;
    case Points::OneTetra: return C.NNODE == 4 ? 1 : C.NGAUS;
    case Points::Second: return C.NGAUE;
    case Points::Keep: break;
  }
  return keep;
}

const TypeRow* find_type(Family f, int ntype) {
  for (const TypeRow& r : kTypes)
    if (r.family == f)
      for (int code : r.codes)
        if (code != 0 && code == ntype) return &r;
  return nullptr;
}

}  // namespace

void element_type(Control& C, Family f) {
  if (const TypeRow* r = find_type(f, C.NTYPE)) {
    C.NDOFN = r->NDOFN;
    C.NSTRE = r->NSTRE;
    C.NSTR1 = r->NSTR1;
    C.NGAUL = points(r->gaul, C, C.NGAUL);
    C.NGAUE = points(r->gaue, C, C.NGAUE);
    C.NGAU3 = points(r->gau3, C, C.NGAU3);
  }
  C.NEVAB = C.NDOFN * C.NNODE;
}

}  // namespace tavro
