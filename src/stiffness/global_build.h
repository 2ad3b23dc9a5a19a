// Global build of one solve (KGLOB_V2D, KGLOB_V3D, KGLOB_SH, KGLOB_B3D): clears the right-hand
// side ELOADG, the solution target of the solve (ASDIS for ISOLVE 1, column
// 1 of DISPM otherwise) and, while the matrix is formed anew, the band
// matrix STIFFG; then loads every element in turn (IELEM is the loop
// variable and ends at NELEM + 1), forms its matrices with the family's
// element routine in mode 1, weakens the matrices of an element whose
// construction step is inactive, and adds it to the system by the band
// assembly (selector 2) or, for the sparse direct solver (KSOLV 6), by the
// sparse assembly handed in by the solver. With KSOLV 6 neither ELOADG nor
// STIFFG is cleared here. Every element matrix is formed at every call,
// whatever KSTIF says. The band solver drivers call it before they
// factorise and substitute.
#pragma once

#include <functional>

#include "base/analysis.h"
#include "stiffness/element_services.h"

namespace tavro {

// Sparse assembly of the element loaded (ASSEMBLEPARDISO_V2D or _V3D with
// the solve kind and selector 2): ESTIF into the sparse values, the element
// loads and prescribed-value terms into the sparse right-hand side.
using SparseAssembly = std::function<void(Analysis&, int ISOLVE)>;

// `sparse` is needed only when KSOLV is 6, the dynamic steps of S only in
// dynamic load intervals. The 2D family forms each element's mass matrix
// ahead of its stiffness in dynamic load intervals (the point counters
// KGAUS, KGAUT kept around it); static intervals form no mass matrix.
void KGLOB(Analysis& A, Family f, int ISOLVE, const ElementServices& S = {},
           const SparseAssembly& sparse = {});

inline void KGLOB_V2D(Analysis& A, int ISOLVE, const ElementServices& S = {},
                      const SparseAssembly& sparse = {}) {
  KGLOB(A, Family::Solid2D, ISOLVE, S, sparse);
}
// Shells: a mass before the stiffness in dynamic intervals as in 2D, and
// the console lines of the assembly (an empty line, then per element
// "--- Assembling Global Stiffness Matrix . . ." with the element count,
// each over the one before, then "--- Global Stiffness Matrix... Done!").
inline void KGLOB_SH(Analysis& A, int ISOLVE, const ElementServices& S = {},
                     const SparseAssembly& sparse = {}) {
  KGLOB(A, Family::Shell, ISOLVE, S, sparse);
}
// Beams: the point counters are left as they are, no element is weakened,
// the sparse path does not exist, ELOADG is always cleared and the band over
// the columns of the solver (NBAND for KSOLV 4 and 5, else 2 NBAND);
// ISECT is the section of each element.
inline void KGLOB_B3D(Analysis& A, int ISOLVE, const ElementServices& S = {}) {
  KGLOB(A, Family::Beam3D, ISOLVE, S);
}
inline void KGLOB_V3D(Analysis& A, int ISOLVE, const ElementServices& S = {},
                      const SparseAssembly& sparse = {}) {
  KGLOB(A, Family::Solid3D, ISOLVE, S, sparse);
}

// An element of an inactive construction step (ACTIV(FELEM(IELEM)) not 1)
// keeps its place in the system with ESTIF, then EDAMP, then EMASA each
// multiplied in full by (its own largest signed entry times 1.0E-29 in
// single precision). An active element is left as it is, and so is every
// element of a family without construction steps (FELEM empty: the beams).
void weaken_inactive_element(Analysis& A);

}  // namespace tavro
