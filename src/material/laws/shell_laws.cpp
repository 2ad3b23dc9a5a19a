/*
 * Scales a layer stress by scalar damage in place, keeping the damage and its threshold in the
 * caller's record between calls.
 */
#include "material/laws/shell_laws.h"

#include <cmath>

#include "material/surfaces/damage_measures.h"

namespace tavro {

void ECUA0_SH(Analysis&, Vec) {}

void DEGRAA_SH(Analysis& A, Vec STRSG, double, double, double CLEN2, Vec REC) {
  const int m = A.C.NUMAT;
  auto P = [&](int k) { return A.M.PROPS(m, k); };
  const double E = P(1), f0 = P(30), n = P(31), g = P(54) / std::sqrt(CLEN2);
  double tau = 0.0;
  for (int i = 1; i <= 6; ++i) tau += STRSG(i) * STRSG(i);
  tau = std::sqrt(tau);
  double d = REC(6);
  // At or below the stored threshold the curve is skipped, but the old d still scales the stress.
  if (tau > REC(8)) {
    REC(8) = tau;
    const SofteningLaw law = isotropic_softening(false, false, E, 0.0, E, f0, n, g);
    d = soften(law, f0, tau).d;
    REC(6) = d;
  }
  for (int i = 1; i <= 6; ++i) STRSG(i) = (1.0 - d) * STRSG(i);
}

}  // namespace tavro
