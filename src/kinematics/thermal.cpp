/*
 * Interpolates the temperature at the current integration point and turns it into the thermal
 * strain of one component material. DEFOAL builds a strain per degree, pushes it forward under
 * finite strain, then scales it by the temperature GAUSSPVAR returns less the reference. Both read
 * the current element and point from A, so SHAPEN and LNODS must already belong to that point.
 */
#include "kinematics/thermal.h"

#include <cstdlib>

#include "kinematics/push_forward.h"

namespace tavro {

namespace {

// Highest element type whose points take the prescribed nodal temperatures
// in an uncoupled problem.
int last_prescribed_type(Family f) {
  return f == Family::Solid3D || f == Family::Beam3D ? 5 : 6;
}

bool layered_by_layer(Family f) { return f == Family::Solid3D || f == Family::Beam3D; }

}  // namespace

void GAUSSPVAR(const Analysis& A, Family f, double& T) {
  const Control& C = A.C;
  const DofArrays& G = A.G;
  const bool prescribed = C.NTYPE >= 3 && C.NTYPE <= last_prescribed_type(f);
  T = 0.0;
  for (int k = 1; k <= C.NNODE; ++k) {
    // A node number may be negative; its magnitude alone indexes the nodal arrays.
    const int n = std::abs(A.E.LNODS(k));
    double v;
    if (C.ICOUP != 1) {
      v = G.TDISPT(n, 1);
    } else if (prescribed) {
      v = static_cast<double>(G.FIXEMT(n));
    } else {
      v = G.TDISP(n, 1);
    }
    T += A.E.SHAPEN(k) * v;
  }
}

void DEFOAL(Analysis& A, Family f, CMat FGRAD, Vec STRANT) {
  const Control& C = A.C;
  const ModelArrays& comp = A.M;
  const int m = C.MATNE, mat = C.NUMAT;
  double phi = 0.0;
  // Shares add up over layers: 0.5 x 0.6 in one and 0.5 x 0.2 in another give phi = 0.4.
  for (int l = 1; l <= comp.NULAY(m); ++l) {
    const int ncomp = layered_by_layer(f) ? comp.NUCOMF(m, l) : comp.NUCOM(m);
    for (int c = 1; c <= ncomp; ++c)
      if (comp.LCPRO(m, l, c) == mat) phi += comp.PVLAY(m, l) * comp.PARTV(m, l, c);
  }
  STRANT(1) = phi * comp.PROPS(mat, 61);
  STRANT(2) = phi * comp.PROPS(mat, 62);
  STRANT(4) = phi * comp.PROPS(mat, 63);
  const double tref = comp.PROPS(mat, 64);
  // Under small strain FGRAD is a displacement gradient: nothing to push.
  if (C.LARGE != 0) PFB_STR(A, f, STRANT, FGRAD, 3);
  double T = 0.0;
  GAUSSPVAR(A, f, T);
  for (int i = 1; i <= C.NTENS; ++i) STRANT(i) = (T - tref) * STRANT(i);
}

}  // namespace tavro
