// Isoparametric shape functions and their derivatives with respect to the
// natural coordinates, at one point of the current element.
//
// The node count comes from NNODE of the control area; the current-point
// arrays of the element work area receive the values: SHAPEN(k) is N_k and
// DERIV(d, k) the derivative of N_k by natural coordinate d.
// Node orders (natural coordinates, counter-clockwise, corners and mid-sides
// alternating in the quadratic elements):
//   line 2:  -1, +1                    line 3:  -1, 0, +1
//   tri 3:   (0,0) (1,0) (0,1)         tri 6:   (0,0) (1/2,0) (1,0) (1/2,1/2) (0,1) (0,1/2)
//   quad 4:  (-1,-1) (1,-1) (1,1) (-1,1)
//   quad 8:  (-1,-1) (0,-1) (1,-1) (1,0) (1,1) (0,1) (-1,1) (-1,0);  quad 9: + (0,0)
//   tet 4:   (0,0,0) (1,0,0) (0,1,0) (0,0,1)
//   hex 8:   face zeta = -1 counter-clockwise from (-1,-1,-1), then face zeta = +1
#pragma once

#include <array>
#include <cstddef>

#include "base/analysis.h"

namespace tavro {

// Lines of 2 nodes, or 3 for any other NNODE: SHAPEN(1..2|3) and DERIV(1, ..).
// Nothing else is cleared or written. Serves the 2D, 3D, shell and beam
// families alike.
void SFR1D(Analysis& A, double s);

// Triangles and quadrilaterals of 3, 4, 6, 8 and 9 nodes. The SECOND natural
// coordinate t comes first, then the first one s, whose derivatives go to
// row 1 of DERIV. Clears SHAPEN(1..MNODE) and DERIV(1..2, 1..MNODE) first; an
// unsupported NNODE leaves those zeros. Row 3 of DERIV, where it exists, is
// not touched. Serves the 2D family, the faces of 3D solids and the beams.
void SFR2D(Analysis& A, double t, double s);

// Tetrahedron of 4 and hexahedron of 8 nodes, at (xi, eta, zeta). Clears both
// arrays whole; any other NNODE writes two console records and stops the run.
void SFR3D(Analysis& A, double xi, double eta, double zeta);

// SHAPEN and DERIV of the 3D solids (bricks of 8 nodes, tetrahedra of 4)
// at the points of an element loop, formed by SFR3D once per point number
// and copied in afterwards: the points of a rule sit at the same natural
// coordinates in every element. A point number met at other coordinates
// or node count is formed (and held) anew; other elements, or work arrays
// larger than a brick's, go to SFR3D itself.
class BrickShapeTable {
 public:
  // What SFR3D(xi, eta, zeta) writes, for point number `point` (IGAUS).
  void evaluate(Analysis& A, int point, double xi, double eta, double zeta);

 private:
  struct Entry {
    int nnode = 0;               // 0: not formed yet
    std::size_t ns = 0, nd = 0;  // the storage sizes of SHAPEN and DERIV
    double xi = 0, eta = 0, zeta = 0;
    std::array<double, 8> shape{};
    std::array<double, 24> deriv{};
  };
  std::array<Entry, 36> entries_{};
};

}  // namespace tavro
