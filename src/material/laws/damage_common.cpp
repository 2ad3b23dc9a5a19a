/*
 * Holds the closing steps that damage laws share: the elastic tangent, its pull-back on unloading,
 * the length stop and the write-back of accumulators and state. The block argument selects the
 * general block's routines and control values or those of the 2D family.
 */
#include "material/laws/damage_common.h"

#include "base/stops.h"
#include "kinematics/push_forward.h"
#include "numeric/block_stop.h"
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
  // Must follow the pull-back, which changes DMATX in place, so that the mapped tangent is built
  // from the pulled-back matrix.
  undamaged_tangent(A, L, block);
}

void length_limit_stop(Analysis& A, bool block, double lc, double limit) {
  if (block) ENDSERROR(A, "  >>>> CHARACTERISTIC LENGTH OF THE ELEMENT BEYOND LIMIT", lc, limit);
  runend(A, Family::Solid2D, " >>>> LONG. CARCTERISTICA DEL ELEMENTO MAYOR QUE EL LIMITE", lc, limit);
}

void close_scalar_damage(LawCall& L, double V, const ScalarDamage& s) {
  L.PLWORK = L.PLWORK + V * s.dpsi;
  L.EPSVOL = L.EPSVOL + s.d * V;
  if (s.d > 0.0) L.PLVOL = L.PLVOL + V;
  Vec iv = L.ivars;
  iv(4) = (1.0 - s.d) * s.tau;
  // Reads slot 4 as just written: d = 0.25, tau = 200 and strength 2 give 150 there and 300 here.
  iv(12) = s.strength * iv(4);
  iv(6) = s.d;
  iv(7) = s.psi;
  iv(8) = s.r;
}

}  // namespace tavro
