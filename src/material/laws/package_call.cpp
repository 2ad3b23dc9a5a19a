#include "material/laws/package_call.h"

namespace tavro {

YieldCall package_call(const SurfaceSet& S, LawCall& L, double* dp, double* vf, double* vg,
                       double* dv) {
  // The checked reads first; then every member in one initializer, so that
  // the call is written once, not cleared first.
  const int n = S.nvec;
  const double capa0 = L.ivars(1);
  const double hkine = S.prop(32);
  return YieldCall{.SIGMA = L.SIGMA,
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
                   .ivars = L.ivars,
                   .CAPA0 = capa0,
                   .HKINE = hkine,
                   .XI = L.ETAGP,
                   .ETA = L.XIGP};
}

}  // namespace tavro
