// Second allocation of the 2D, 3D-solid and shell families (ALOKA2_V2D,
// ALOKA2_V3D, ALOKA2_SH) and the band measurement (EVALMBANDA_V2D,
// EVALMBANDA_V3D, EVALMBANDA_SH).
#pragma once

#include "base/analysis.h"

namespace tavro {

// mode 1 (once NTOTV is known): creates and zeroes the degree-of-freedom
//   arrays, sets the GMRES work size for NTOTV equations and the Krylov
//   dimension NKRYLO (1 when none was read) and creates X and WORK anew.
// mode 2 (first increment of a load interval, band solvers): measures the
//   band into MBAND, then creates STIFFG (rows, band_columns) and ELOADG
//   (rows) anew, zeroed; rows is NTOTV, in the shell family NEQ.
// Any other mode does nothing.
void ALOKA2(Analysis& A, Family f, int mode);

// Band columns STIFFG is created with: those the solver code reads and
// writes for the current numbering, whose largest spread of free equation
// numbers inside one element is `spread` (-1: no free equation), so
// NBAND = spread + 1: LU (2) 2 NBAND - 1, GMRES (3) 1 (the diagonal),
// Cholesky and LDL-transpose (4, 5) NBAND; any other code MBAND. Never more
// than MBAND, so a band the bookkeeping rejects is still rejected.
int band_columns(int KSOLV, int spread, int MBAND);

// The beam family's one call: the degree-of-freedom arrays and GMRES
// vectors of mode 1, then STIFFG (NTOTV, MBAND) with the band width preset
// by the beam layout (500), never measured, and ELOADG of 10 NTOTV entries.
void ALOKA2_B3D(Analysis& A);

// GMRES work length for n equations and Krylov dimension m:
// n(m+1) + m(m+1)/2 + 4m + 2 (2n + 7 for m = 1).
long gmres_work_length(long n, long m);

// MBAND := factor * m + margin (2D: m; 3D: 2m + 5; shell: m + 100), m the
// widest band column NBAND + IPERM(b) - IPERM(a) over the ordered pairs of
// free degrees of freedom of every element, from the element and node
// records in the current numbering (0 without free pairs). Leaves IELEM at
// NELEM + 1 and the last element and node loaded.
void EVALMBANDA(Analysis& A, Family f);

}  // namespace tavro
