#include "material/laws/misaligned_damage.h"

#include <array>

#include "material/laws/isotropic_damage.h"
#include "material/surfaces/damage_threshold.h"

namespace tavro {

void DEGRAM_V2D(Analysis& A, LawCall& L) {
  const Control& C = A.C;
  const ModelArrays& M = A.M;
  Vec iv = L.ivars;
  L.flag() = 1.0;
  const double nu = M.PROPS(C.NUMAT, 2), element = damage_length_2d(A);

  // Affected zone: the state with the induced transverse stress (and the
  // matrix's Poisson share of it along the fibre) or with the induced shear.
  const double ds22 = iv(13), ds12 = iv(14);
  std::array<double, 4> s1{}, s2{};
  for (int i = 1; i <= 4; ++i) s1[i - 1] = s2[i - 1] = L.SIGMA(i);
  s1[1] = L.SIGMA(2) + ds22;
  s1[0] = L.SIGMA(1) - nu * ds22;
  s2[2] = L.SIGMA(3) + ds12;
  DamageZone z1;
  z1.lc = iv(17) != 0.0 ? iv(17) : element;
  z1.length_text = " >>>> LONG. CARCTERISTICA DESALINEACION MAYOR QUE EL LIMITE";
  z1.strict = z1.energy_stop = true;
  z1.d = iv(15);
  z1.r = iv(16);
  damage_zone_2d(A, L, {CVec(s1.data(), 4, "S"), CVec(s2.data(), 4, "S")}, z1);
  const double W1 = z1.loaded ? z1.W : 0.0;

  // Unaffected zone: the stress itself, never below 0 in measure.
  DamageZone z2;
  z2.lc = element;
  z2.strict = z2.energy_stop = z2.at_least_zero = true;
  z2.d = iv(1);
  z2.r = iv(8);
  damage_zone_2d(A, L, {CVec(L.SIGMA)}, z2);
  // An unloading zone keeps the energy density of the zone before it.
  const double W2 = z2.loaded ? z2.W : W1;

  const double w = M.FIBUCK(C.MATNE, A.FC.ILAYC, 4);
  const double d = w * z1.d + (1.0 - w) * z2.d;
  const double tau = w * z1.tau + (1.0 - w) * z2.tau;
  const double W = w * W1 + (1.0 - w) * W2;
  const double dpsi = (d - iv(6)) * W;
  for (int i = 1; i <= 4; ++i) {
    L.SIGMA(i) = (1.0 - d) * L.SIGMA(i);
    L.SGTOT(i) = L.SIGMA(i);
  }
  const double V = L.DETF * L.GPVOL;
  L.PLWORK = L.PLWORK + V * dpsi;
  L.EPSVOL = L.EPSVOL + V * d;
  if (d > 0.0) L.PLVOL = L.PLVOL + V;

  iv(15) = z1.d;
  iv(16) = z1.r;
  iv(1) = z2.d;
  iv(8) = z2.r;
  iv(6) = d;
  iv(7) = iv(7) + dpsi;
  iv(4) = (1.0 - d) * tau;
  iv(12) = z2.strength * iv(4);
}

}  // namespace tavro
