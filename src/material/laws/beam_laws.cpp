/*
 * Gives the beam family its own stop for law 15 and a temperature-scaled law 3. In a coupled
 * problem ECUAC_B3D overwrites the strength in the block's material table, runs the general ECUAC
 * on it and then restores the saved value.
 */
#include "material/laws/beam_laws.h"

#include <algorithm>

#include "base/stops.h"
#include "kinematics/shape_functions.h"
#include "kinematics/thermal.h"
#include "material/laws/deviatoric_split.h"

namespace tavro {

void ECUAJ_B3D(Analysis& A, LawCall&) {
  A.C.ERRMSG = "  >>>>  >>>>  DETENIDO EN -ECUAJ- ";
  runend_at_point(A, Family::Solid3D, A.C.IELEM, A.C.KGAUS);
}

void ECUAC_B3D(Analysis& A, LawCall& L) {
  if (A.C.ICOUP != 2) return ECUAC(A, L);
  // The strength at the point's temperature for this call only.
  double& strength = A.GB.MATPROPS(7, A.GB.LAW);
  const double own = strength;
  strength = own * MATTEMP1_B3D(A, L.ETAGP, L.XIGP, 7);
  ECUAC(A, L);
  strength = own;
}

double MATTEMP1_B3D(Analysis& A, double, double XI, int KPROP) {
  const Control& C = A.C;
  const ModelArrays& M = A.M;
  const int m = C.NUMAT;
  SFR1D(A, XI);
  double T = 0.0;
  GAUSSPVAR(A, Family::Beam3D, T);
  const double count = M.PROPS(m, 66);
  // Capped before the cast, since converting a double beyond the range of int is undefined; a NaN
  // count fails the comparison and becomes 0.
  const int n = count >= 1.0 ? static_cast<int>(std::min(count, 1.0e6)) : 0;
  if (n == 0) return 1.0;
  if (n > M.XTEMPV.extent(1))
    runend_naming(A, Family::Beam3D, " >>> TEMPERATURE CURVE WITH TOO MANY POINTS",
                  material_note(m) + ": " + std::to_string(n) + " PUNTOS", m, count);
  const double base = M.PROPS(m, KPROP);
  if (base == 0.0)
    runend_naming(A, Family::Beam3D, " >>> TEMPERATURE CURVE OF A ZERO PROPERTY",
                  material_note(m) + ": PROPIEDAD " + std::to_string(KPROP) + " NULA", m, KPROP);
  auto x = [&](int k) { return M.XTEMPV(k, m); };
  auto y = [&](int k) { return M.YDATAV(k, m); };
  double v = y(n);
  if (T <= x(1)) {
    v = y(1);
  } else {
    // Abscissae must ascend, as the first right end at or above T picks the segment. Points (20,
    // 100) and (120, 80) at T = 70 give 100 - 20 * 50 / 100 = 90; a base of 100 then returns 0.9.
    for (int k = 1; k < n; ++k)
      if (T <= x(k + 1)) {
        const double w = x(k + 1) - x(k);
        v = w == 0.0 ? y(k + 1) : y(k) + (y(k + 1) - y(k)) * (T - x(k)) / w;
        break;
      }
  }
  return v / base;
}

}  // namespace tavro
