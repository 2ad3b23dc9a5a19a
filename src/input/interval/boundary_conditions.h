// Boundary conditions of a load interval: the fixity and free-code cards,
// their echo, the interval arrays, the carry-over of reactions and of the
// element load bookkeeping, then the fixity check and the thermal data.
#pragma once

#include "base/analysis.h"
#include "input/interval/thermal_data.h"

namespace tavro {

// INPU3_V2D, INPU3_V3D, INPU3_SH, INPU3_B3D. Reads the count card (NVFIX,
// NNOINT), re-creates the interval arrays (NOFIXM, NOFIXT, NOINT, IFFIXM,
// IFLIB, FIXEMM, TREACM, TREACT, and NOFIX / LIBEL where the family does),
// refuses NVFIX > NPOIN x MDOFN, makes the node numbers positive, reads and
// echoes the fixity cards (code digits per freedom, values per freedom),
// carries the reactions of nodes restrained again and the element loads over
// from the previous interval (TLOAD reset where the load changed when KBCON
// is 0), reads the free-code cards into IFLIB, then runs the fixity check and
// the thermal input (`faces` for the 3D solid and beam families).
//
// A node number outside 1..NPOIN on a fixity or free-code card (or a beam
// element number outside 1..NELEM) is stored as read but applied to no
// freedom; the fixity check stops the run with fault 23. A node with fewer
// freedoms than the card carries takes only its own.
void INPU3(Analysis& A, Family f, const FaceServices* faces = nullptr);
inline void INPU3_V2D(Analysis& A) { INPU3(A, Family::Solid2D); }
inline void INPU3_SH(Analysis& A) { INPU3(A, Family::Shell); }
inline void INPU3_V3D(Analysis& A, const FaceServices& faces) { INPU3(A, Family::Solid3D, &faces); }
inline void INPU3_B3D(Analysis& A, const FaceServices& faces) { INPU3(A, Family::Beam3D, &faces); }

// Applies the code c of a card to the n freedoms of a node: digit j (from the
// left, for NDOFN digits) at 1 restrains freedom j, a digit of 2 or more
// restrains freedom j and every later one; freedom j calls mark(j, restrained)
// for j = 1..n. Returns nothing; c is consumed digit by digit.
template <typename Mark>
void apply_code(int c, int ndofn, int n, Mark mark) {
  int p = 1;
  for (int d = 1; d < ndofn; ++d) p *= 10;
  if (ndofn < 1) p = 0;
  for (int j = 1; j <= n; ++j) {
    const bool restrained = c >= p;
    if (restrained) c -= p;
    mark(j, restrained);
    p /= 10;
  }
}

}  // namespace tavro
