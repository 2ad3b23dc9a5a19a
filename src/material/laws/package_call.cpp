#include "material/laws/package_call.h"

namespace tavro {

YieldCall package_call(const SurfaceSet& S, LawCall& L, double* dp, double* vf, double* vg,
                       double* dv) {
  const int n = S.nvec;
  YieldCall y{.SIGMA = L.SIGMA,
              .STRAP = L.STRAP,
              .FGRAD = L.F,
              .DVOLU = L.GPVOL,
              .DETF = L.DETF,
              .DMATX = L.DMATX,
              .ASMT = L.ASMT,
              .AEMX = L.AEMX,
              .GMAT3 = L.RMATC,
              .DP = CVec(dp, n, "DP"),
              .VECTF = Vec(vf, n, "VECTF"),
              .VECTG = Vec(vg, n, "VECTG"),
              .DVECT = Vec(dv, n, "DVECT"),
              .ivars = L.ivars};
  y.CAPA0 = L.ivars(1);
  y.HKINE = S.prop(32);
  y.XI = L.ETAGP;
  y.ETA = L.XIGP;
  return y;
}

}  // namespace tavro
