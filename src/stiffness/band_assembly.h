// Band assembly of the current element (ENSAMB_*): its stiffness ESTIF into
// the band matrix STIFFG, its loads into the right-hand side ELOADG, and the
// coupling of its free freedoms with prescribed ones, times the prescribed
// values, into the right-hand side as well.
//
// Band storage: K(r, c) of equations r (row) and c (column) lives in
// STIFFG(r, c - r + NBAND), the diagonal in column NBAND. Full storage keeps
// columns 1..2 NBAND - 1 (band LU); half storage only c <= r, columns
// 1..NBAND (Cholesky and LDL-transpose). Diagonal mode (element-by-element
// GMRES) adds K(r, r) into STIFFG(r, 1) and nothing else.
//
// The element is the one loaded (LNODS, NNODE, NDOFN, ESTIF, ELOAD, RLOAD);
// its freedom d of node i is element row (i - 1) NDOFN + d and global
// freedom IPOSN - NGLIB + d of node |LNODS(i)|; IPERM gives its equation
// (0 for a prescribed freedom). ISOLVE 1 (an equilibrium iteration) takes
// column 1 of ELOAD and the prescribed values FIXED; any other value (the
// second arc-length solve) column 1 of RLOAD and FIXWO. The loads and the
// prescribed-value terms are added at every call; the matrix only while it
// is formed anew (KSTIF < 2, or ICOUP = 2). IMODE 1 is the diagonal mode,
// any other value the band. STIFFG and ELOADG accumulate (the caller clears
// them); the node record of the last node stays loaded.
#pragma once

#include "base/analysis.h"
#include "setup/node_records.h"

namespace tavro {

// The assembly of every family, node records by `load_node`, half storage
// when `half`.
void band_assembly(Analysis& A, NodeOp load_node, bool half, int ISOLVE, int IMODE);

// The element number is not used (the element loaded is assembled).
// Half storage from KSOLV 4 on.
void ENSAMB_V2D(Analysis& A, int IELEM, int ISOLVE, int IMODE);
void ENSAMB_V3D(Analysis& A, int IELEM, int ISOLVE, int IMODE);
// Half storage for KSOLV 4 and 5 only.
void ENSAMB_SH(Analysis& A, int IELEM, int ISOLVE, int IMODE);
// The beam node records; half storage from KSOLV 4 on.
void ENSAMB_B3D(Analysis& A, int IELEM, int ISOLVE, int IMODE);

}  // namespace tavro
