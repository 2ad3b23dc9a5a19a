#include "material/laws/beam_dissipators.h"

#include <algorithm>
#include <cmath>

#include "base/stops.h"
#include "core/fixed.h"
#include "material/surfaces/fatigue.h"

namespace tavro {

void EQUA_DISIP_B3D(Analysis& A, LawCall& L) {
  Control& C = A.C;
  const double s1 = L.SIGMA(1), kappa = L.ivars(4);
  double dp = 0.0;
  if (std::abs(C.TOLER * 0.0001 * kappa) <= std::abs(s1) - std::abs(kappa)) {
    const double E = A.M.PROPS(C.NUMAT, 1);
    C.EMODU = E;
    if (E == 0.0) {
      C.ERRMSG = pad("*** EQUA_DISIP_B3D: MODULO ELASTICO NULO", 64);
      runend_at_point(A, Family::Beam3D, C.NUMAT, 1);
    }
    dp = std::max((std::abs(s1) - std::abs(kappa)) / E, 0.0);
    // Back to the magnitude |kappa| with the sign of sigma1; a zero trial
    // stress (at a zero threshold) stays zero.
    L.SGTOT(1) = s1 == 0.0 ? 0.0 : (1.0 - E * dp / std::abs(s1)) * s1;
    for (int i = 2; i <= C.NSTR1; ++i) L.SGTOT(i) = 0.0;
    dp = dp * (s1 < 0.0 ? -1.0 : 1.0);
  } else {
    for (int i = 1; i <= C.NSTRE; ++i) L.SGTOT(i) = L.SIGMA(i);
  }
  const double w = L.DETF * L.GPVOL;
  L.PLWORK = L.PLWORK + w * L.SGTOT(1) * dp;
  L.EPSVOL = L.EPSVOL + w * L.ivars(1);
  if (L.ivars(1) > 0.0) L.PLVOL = L.PLVOL + w;
  L.STRAP(1) = L.STRAP(1) + dp;
  for (int i = 2; i <= C.NSTR1; ++i) L.STRAP(i) = 0.0;
}

void FUNFLUE(const Analysis& A, double& F, CVec SIGMA, Vec EBASE) {
  const double s11 = SIGMA(1), s22 = SIGMA(2), s12 = SIGMA(3), s33 = SIGMA(4), s13 = SIGMA(5),
               s23 = SIGMA(6);
  const double normal =
      (s11 - s22) * (s11 - s22) + (s22 - s33) * (s22 - s33) + (s33 - s11) * (s33 - s11);
  F = std::sqrt(3.0 * (s12 * s12 + s13 * s13 + s23 * s23 + normal * 0.16666666666666666));
  EBASE(4) = A.M.PROPS(A.C.NUMAT, 7);
}

double WOHLER_B3D(Analysis& A, double SU, double SMAX, double R) {
  const double endurance = R / 3.3 + 0.7936507936507936;
  const double level = SU == 0.0 ? 0.0 : SMAX / SU;
  // The curve needs positive logarithm arguments, and below the strength a
  // negative logarithm of the endurance ratio (ratio under 1).
  if (level <= 0.0 || endurance <= 0.0 || (level < 1.0 && endurance >= 1.0))
    runend(A, Family::Beam3D, "*** WOHLER_B3D: CURVA S-N FUERA DE SU DOMINIO", level, endurance);
  return cycles_to_failure(SU, SMAX, R);
}

}  // namespace tavro
