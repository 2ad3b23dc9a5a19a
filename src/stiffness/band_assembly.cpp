/*
 * Scatters one element's matrix and loads into the global equations in two passes. The first notes
 * where each element node's freedoms begin; the second visits pairs of element freedoms using
 * those offsets alone, so no node record is reloaded in the inner loops. The wrappers at the end
 * choose only the node loader and the storage.
 */
#include "stiffness/band_assembly.h"

#include <array>
#include <cstdlib>
#include <string>

#include "core/stop.h"
#include "setup/beam_database.h"

namespace tavro {

void band_assembly(Analysis& A, NodeOp load_node, bool half, int ISOLVE, int IMODE) {
  Control& C = A.C;
  const ElementWork& E = A.E;
  DofArrays& G = A.G;
  const Array2<double>& load = ISOLVE == 1 ? E.ELOAD : E.RLOAD;
  const Array1<double>& prescribed = ISOLVE == 1 ? G.FIXED : G.FIXWO;
  const bool form = C.KSTIF < 2 || C.ICOUP == 2;
  const int ndofn = C.NDOFN;

  // Global freedom before the first of each element node, loaded once per
  // node; the last node's record stays loaded.
  std::array<int, 64> first{};
  if (C.NNODE > static_cast<int>(first.size()))
    fatal("BAND ASSEMBLY: " + std::to_string(C.NNODE) + " NODES IN ONE ELEMENT");
  for (int i = 1; i <= C.NNODE; ++i) {
    load_node(A, std::abs(E.LNODS(i)));
    // IPOSN belongs to the record just loaded, so it must be read before the next load.
    first[i - 1] = C.IPOSN - C.NGLIB;
  }

  for (int i = 1; i <= C.NNODE; ++i)
    for (int k = 1; k <= ndofn; ++k) {
      const int m = first[i - 1] + k, e = (i - 1) * ndofn + k;
      const int r = G.IPERM(m);
      // Added outside the column loops, so each load entry counts once per row.
      if (r > 0) G.ELOADG(r) = G.ELOADG(r) + load(e, 1);
      for (int j = 1; j <= C.NNODE; ++j)
        for (int l = 1; l <= ndofn; ++l) {
          const int u = first[j - 1] + l, f = (j - 1) * ndofn + l;
          const int c = G.IPERM(u);
          // Stands before the form test so that prescribed values still reach the right-hand side
          // when the matrix is kept.
          if (c == 0 && r > 0) G.ELOADG(r) = G.ELOADG(r) - E.ESTIF(e, f) * prescribed(u);
          if (!form || r <= 0 || c <= 0) continue;
          if (IMODE == 1) {
            if (c == r) G.STIFFG(r, 1) = G.STIFFG(r, 1) + E.ESTIF(e, f);
          } else {
            // With NBAND 4 and r = 5, c = 3 gives column 2, while c = 7 gives 6, which half
            // storage skips.
            const int b = c - r + C.NBAND;
            if (!half || b <= C.NBAND) G.STIFFG(r, b) = G.STIFFG(r, b) + E.ESTIF(e, f);
          }
        }
    }
}

void ENSAMB_V2D(Analysis& A, int, int ISOLVE, int IMODE) {
  band_assembly(A, BASE6O_V2D, A.C.KSOLV >= 4, ISOLVE, IMODE);
}

void ENSAMB_V3D(Analysis& A, int, int ISOLVE, int IMODE) {
  band_assembly(A, BASE6O_V3D, A.C.KSOLV >= 4, ISOLVE, IMODE);
}

void ENSAMB_SH(Analysis& A, int, int ISOLVE, int IMODE) {
  band_assembly(A, BASE6O_SH, A.C.KSOLV == 4 || A.C.KSOLV == 5, ISOLVE, IMODE);
}

void ENSAMB_B3D(Analysis& A, int, int ISOLVE, int IMODE) {
  band_assembly(A, BASE6O_B3D, A.C.KSOLV >= 4, ISOLVE, IMODE);
}

}  // namespace tavro
