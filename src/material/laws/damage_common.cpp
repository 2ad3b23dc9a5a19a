#include "material/laws/damage_common.h"

#include "kinematics/push_forward.h"
#include "material/elastic/anisotropy_mapping.h"

namespace tavro {

void undamaged_tangent(const Analysis& A, LawCall& L, bool block) {
  if (block)
    ANISOT(L.n, L.DMATX, L.AEMX, L.AEMXI, L.ASMT, L.ASMTI, L.DMATP);
  else
    ANISOT_V2D(A.C.NSTRE, L.DMATX, L.AEMX, L.AEMXI, L.ASMT, L.ASMTI, L.DMATP);
}

void unloading_tangent(Analysis& A, LawCall& L, bool block, int mode) {
  const int large = block ? A.GB.LARGE : A.C.LARGE;
  const int type = block ? A.GB.NTYPE : A.C.NTYPE;
  if (large != 0 && mode == 2 && type >= 3 && type <= 6) {
    if (block)
      PFB_C(A, L.DMATX, L.F, 2, L.n);
    else
      PFB_C(A, Family::Solid2D, L.DMATX, L.F, 2);
  }
  undamaged_tangent(A, L, block);
}

}  // namespace tavro
