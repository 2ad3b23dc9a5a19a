/*
 * Creates the arrays sized by the number of equations, and the band matrix sized by the numbering.
 * Mode 1 of ALOKA2 makes the vectors and the GMRES work space; mode 2 follows once elements, nodes
 * and IPERM hold the current numbering, because the band is measured from them. The measurement
 * leaves its width in MBAND and hands back the raw spread, and both feed band_columns. The beam
 * entry skips the measurement and uses the MBAND already set.
 */
#include "setup/band_arrays.h"

#include <algorithm>
#include <climits>

#include "setup/element_records.h"
#include "setup/family_traits.h"
#include "setup/node_records.h"
#include "setup/sizes.h"

namespace tavro {

using namespace setup;

// For n = 100 and m = 20 the terms are 2100 + 210 + 80 + 2 = 2392. The halving is exact because
// m(m + 1) is even; a negative n counts as 0.
long gmres_work_length(long n, long m) {
  const std::string w = "WORK";
  long len = size_mul(w, clamp0(n), size_add(w, m, 1));
  len = size_add(w, len, size_mul(w, m, size_add(w, m, 1)) / 2);
  len = size_add(w, len, size_mul(w, 4, m));
  return size_add(w, len, 2);
}

namespace {

void provide_dof_arrays(Analysis& A, const SetupTraits& t) {
  DofArrays& G = A.G;
  const long ntotv = A.C.NTOTV;
  provide(G.IFFIX, ntotv, t.iffix_columns);
  provide(G.FIXEM, ntotv);
  provide(G.IPERM, ntotv);
  provide(G.FIXED, ntotv);
  provide(G.FIXWO, ntotv);
  provide(G.ASDIS, ntotv);
  provide(G.DDISP, ntotv, 3);
  provide(G.TDISP, ntotv, 3);
  provide(G.TDISPM, ntotv, 3);
  provide(G.DISPM, ntotv, 3);
  provide(G.STFOR, ntotv);
  provide(G.TOFOR, ntotv);
  provide(A.C.NPM, 500, 2);
  provide(G.IFFIXT, ntotv, 2);
  provide(G.FIXEMT, ntotv);
  provide(G.TDISPT, A.C.NPOIN, 3);

  // The work vector holds the layout of the Krylov dimension the solver is given.
  SolverWork& S = A.S;
  const long krylov = A.C.NKRYLO > 0 ? A.C.NKRYLO : 1;
  S.gmres_work_size = gmres_work_length(ntotv, krylov);
  S.X.deallocate();
  S.WORK.deallocate();
  provide(S.X, ntotv);
  provide(S.WORK, S.gmres_work_size);
}

int measure_band(Analysis& A, const SetupTraits& t);

void provide_band_matrix(Analysis& A, const SetupTraits& t) {
  // Must come first: it sets the MBAND that band_columns takes below as its upper limit.
  const int spread = measure_band(A, t);
  DofArrays& G = A.G;
  const long rows = t.band_rows_neq ? A.C.NEQ : A.C.NTOTV;
  G.STIFFG.deallocate();
  G.ELOADG.deallocate();
  provide(G.STIFFG, rows, band_columns(A.C.KSOLV, spread, A.C.MBAND));
  provide(G.ELOADG, rows);
}

}  // namespace

// With spread 4 and MBAND 20, LU gets 9 columns, GMRES 1, Cholesky 5 and other codes 20; with
// MBAND 7, LU is cut to 7. A spread of -1 counts as 0.
int band_columns(int KSOLV, int spread, int MBAND) {
  const long d = std::max(spread, 0);
  long need = MBAND;
  if (KSOLV == 2) need = 2 * d + 1;           // LU: the full band
  if (KSOLV == 3) need = 1;                   // GMRES: the diagonal
  if (KSOLV == 4 || KSOLV == 5) need = d + 1;  // Cholesky, LDL-transpose: the lower half
  return static_cast<int>(std::max(0L, std::min<long>(need, MBAND)));
}

void ALOKA2(Analysis& A, Family f, int mode) {
  const SetupTraits& t = setup_traits(f);
  if (mode == 1) provide_dof_arrays(A, t);
  if (mode == 2) provide_band_matrix(A, t);
}

void ALOKA2_B3D(Analysis& A) {
  provide_dof_arrays(A, setup_traits(Family::Beam3D));
  DofArrays& G = A.G;
  const long ntotv = A.C.NTOTV;
  provide(G.STIFFG, ntotv, A.C.MBAND);
  provide(G.ELOADG, size_mul("ELOADG", 10, ntotv));
}

void EVALMBANDA(Analysis& A, Family f) { measure_band(A, setup_traits(f)); }

namespace {

int measure_band(Analysis& A, const SetupTraits& t) {
  const ElementLoad load = element_loader(t.family);
  Control& C = A.C;

  // Every ordered pair (a, b) of free degrees of freedom of one element is
  // visited, a = b included, so the widest column of an element is NBAND plus
  // the spread of its free equation numbers.
  long widest = 0;
  int spread = -1;
  for (C.IELEM = 1; C.IELEM <= C.NELEM; ++C.IELEM) {
    load(A, C.IELEM);
    int lowest = INT_MAX, highest = INT_MIN;
    for (int i = 1; i <= C.NNODE && C.NDOFN > 0; ++i) {
      BASE6O(A, A.E.LNODS(i));
      for (int k = 1; k <= C.NDOFN; ++k) {
        // IPOSN is the node's last position: with IPOSN 12 and NGLIB 3, k = 1 .. 3 reads positions
        // 10, 11 and 12.
        const int eq = A.G.IPERM(C.IPOSN - C.NGLIB + k);
        if (eq <= 0) continue;
        lowest = std::min(lowest, eq);
        highest = std::max(highest, eq);
      }
    }
    // Without a free equation the bounds keep their start values, and subtracting them would
    // overflow. Equations 3, 7 and 12 give spread 9, so NBAND 10 makes the widest column 19.
    if (highest >= lowest) {
      widest = std::max(widest, static_cast<long>(C.NBAND) + highest - lowest);
      spread = std::max(spread, highest - lowest);
    }
  }
  C.MBAND = word32("MBAND", size_add("MBAND", size_mul("MBAND", t.band_factor, widest), t.band_margin));
  return spread;
}

}  // namespace

}  // namespace tavro
