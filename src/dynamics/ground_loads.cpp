/*
 * Turns the step's change of ground acceleration into element loads: element_mass loads each
 * record and fills EMASA, the matrix rows are summed into RLOAD column 1, and BASE5I stores the
 * record before the next element takes over the shared work area.
 */
#include "dynamics/ground_loads.h"

#include <array>

#include "dynamics/mass_matrices.h"
#include "setup/element_records.h"

namespace tavro {

void FMASIC(Analysis& A, Family f) {
  Control& C = A.C;
  ElementWork& E = A.E;
  const Array2<double>& ACL = A.H.ACL;
  std::array<double, 2> acc{0.0, 0.0};
  for (int k = 1; k <= 2; ++k) {
    if (C.INCR == 1)
      acc[k - 1] = ACL(1, k);
    else if (C.INCR <= C.KINTP + 1)
      acc[k - 1] = ACL(C.INCR, k) - ACL(C.INCR - 1, k);
  }
  const int nelem = C.NELEM;
  for (C.IELEM = 1; C.IELEM <= nelem; ++C.IELEM) {
    element_mass(A, f, C.IELEM);  // loads the element record
    const int n = C.NNODE * C.NDOFN;
    // The column is replaced, not accumulated, so loads left in the record by an earlier step do
    // not add up.
    for (int r = 1; r <= n; ++r) E.RLOAD(r, 1) = 0.0;
    for (int k = 1; k <= C.NNODE; ++k)
      for (int m = 1; m <= C.NDOFN && m <= 2; ++m) {
        const int r = (k - 1) * C.NDOFN + m;
        for (int c = 1; c <= n; ++c) E.RLOAD(r, 1) += acc[m - 1] * E.EMASA(r, c);
      }
    BASE5I(A, f, C.IELEM);
  }
}

}  // namespace tavro
