/*
 * Computes the elastic data of one 3D material at a given temperature and stores it in a record.
 * MODPS drives the rest: it checks the mapping factors, scales the constants, derives shear moduli
 * given as zero, then builds the stiffness, its inverse and an isotropic reference. The strain
 * mapping tensor comes last because it multiplies those results together.
 */
#include "material/elastic/orthotropic_3d.h"

#include <algorithm>
#include <cmath>

#include "base/stops.h"
#include "material/elastic/local_dense.h"
#include "material/elastic/temperature_curves.h"

namespace tavro {

using elastic_local::pack;
using elastic_local::unpack;

void require_nonzero(Analysis& A, double denominator, const char* text, double v1, double v2) {
  if (denominator == 0.0) runend(A, text, v1, v2);
}

Mat6 orthotropic_stiffness(const OrthotropicConstants& c) {
  const double m = 1.0 / compliance_delta(c);
  Mat6 D;
  // Voigt position 3 is the 12 shear and position 4 the 33 normal, so the normal coupling fills
  // rows and columns 1, 2 and 4. For isotropic constants with nu = 0.25 the determinant is
  // 0.78125, which gives D(1,1) = 1.2 E and D(1,2) = 0.4 E.
  D(1, 1) = (1.0 - c.nu23 * c.nu32) * c.E1 * m;
  D(1, 2) = (c.nu31 * c.nu23 + c.nu21) * c.E1 * m;
  D(1, 4) = (c.nu21 * c.nu32 + c.nu31) * c.E1 * m;
  D(2, 1) = (c.nu13 * c.nu32 + c.nu12) * c.E2 * m;
  D(2, 2) = (1.0 - c.nu13 * c.nu31) * c.E2 * m;
  D(2, 4) = (c.nu12 * c.nu31 + c.nu32) * c.E2 * m;
  D(4, 1) = (c.nu12 * c.nu23 + c.nu13) * c.E3 * m;
  D(4, 2) = (c.nu21 * c.nu13 + c.nu23) * c.E3 * m;
  D(4, 4) = (1.0 - c.nu12 * c.nu21) * c.E3 * m;
  D(3, 3) = c.G12;
  D(5, 5) = c.G13;
  D(6, 6) = c.G23;
  return D;
}

void MODAN(std::span<double> VMAT, int N, int KIND, const OrthotropicConstants& c) {
  elastic_local::need_size(VMAT, static_cast<std::size_t>(std::max(N, 0)), "VMAT");
  std::fill_n(VMAT.begin(), std::max(N, 0), 0.0);
  if (KIND != 0 && KIND != 1) return;
  // The upper triangle takes its off-diagonal terms from the rows above.
  pack(orthotropic_stiffness(c), VMAT.first(static_cast<std::size_t>(N)), KIND == 1);
}

double derived_shear_modulus(Analysis& A, int material, int property, double nu_a, double Ea,
                             double nu_b, double Eb) {
  require_nonzero(A, Ea, kShearModulusText, material, property);
  require_nonzero(A, Eb, kShearModulusText, material, property);
  // Equal data reproduce the isotropic formula: with E = 200 and nu = 0.25 on both sides, d is
  // 0.0125 and G is 80.
  const double d = (1.0 + nu_a) / Ea + (1.0 + nu_b) / Eb;
  require_nonzero(A, d, kShearModulusText, material, property);
  return 1.0 / d;
}

namespace {
// Packs the stiffness of c into a record slot (KIND 1 full, 0 upper
// triangle) and returns the matrix as the slot holds it.
Mat6 stiffness_in_slot(std::span<double> s, int kind, const OrthotropicConstants& c) {
  MODAN(s, static_cast<int>(s.size()), kind, c);
  // Reading the slot back makes later inversions use what the record holds; for kind 0 that is the
  // upper triangle mirrored.
  Mat6 D;
  unpack(std::span<const double>(s), D, kind == 1);
  return D;
}
}  // namespace

Mat6 invert6(Analysis& A, const Mat6& M) {
  return elastic_local::inverse(M, [&](double pivot) {
    runend(A, elastic_local::kInversionText, pivot, elastic_local::kTinyPivot);
  });
}

void MODPS(Analysis& A, int material, const PropertyRow& P, double T, std::span<const double> XTE,
           std::span<const double> YDE, std::span<const double> XTV, std::span<const double> YDV,
           double (&EULER)[3], Record3D& REC) {
  // Stress space-mapping tensor, diagonal in Voigt order.
  static constexpr int kMapping[6] = {45, 46, 47, 48, 70, 71};
  double asmt[6], asmti[6];
  for (int i = 0; i < 6; ++i) {
    asmt[i] = P(kMapping[i]);
    require_nonzero(A, asmt[i], kZeroMappingText, material, kMapping[i]);
    asmti[i] = 1.0 / asmt[i];
  }
  // The angles are only handed back; this routine rotates nothing, so the slots stay in the
  // unrotated axes.
  EULER[0] = P(72);
  EULER[1] = P(44);
  EULER[2] = P(73);

  // Temperature factors: the curves give the reference modulus max(P1, P37)
  // and the Poisson ratio P2 at T; every modulus and every ratio scale alike.
  const double eref = std::max(P(1), P(37));
  double fE = 1.0, fnu = 1.0;
  if (T != P(64)) {
    if (P(65) != 0.0) {
      require_nonzero(A, eref, kZeroModulusText, material, 1);
      // With P1 = 200, P37 = 100 and a curve value of 180, fE is 0.9 and the two moduli become 180
      // and 90.
      fE = CAMBIOPORTEMP(T, XTE, YDE, static_cast<int>(std::trunc(P(65)))) / eref;
    }
    if (P(66) != 0.0) {
      require_nonzero(A, P(2), kPoissonCurveText, material, 66);
      fnu = CAMBIOPORTEMP(T, XTV, YDV, static_cast<int>(std::trunc(P(66)))) / P(2);
    }
  }

  OrthotropicConstants c;
  c.E1 = P(1) * fE;
  c.E2 = P(37) * fE;
  c.E3 = P(40) * fE;
  c.G12 = P(43) * fE;
  c.G13 = P(68) * fE;
  c.G23 = P(69) * fE;
  c.nu12 = P(2) * fnu;
  c.nu21 = P(36) * fnu;
  c.nu13 = P(38) * fnu;
  c.nu31 = P(39) * fnu;
  c.nu23 = P(41) * fnu;
  c.nu32 = P(42) * fnu;
  // A shear modulus of zero means it is to be derived. This follows the scaling so that the
  // derived value uses the constants at T.
  if (c.G12 == 0.0) c.G12 = derived_shear_modulus(A, material, 43, c.nu21, c.E1, c.nu12, c.E2);
  if (c.G13 == 0.0) c.G13 = derived_shear_modulus(A, material, 68, c.nu31, c.E1, c.nu13, c.E3);
  if (c.G23 == 0.0) c.G23 = derived_shear_modulus(A, material, 69, c.nu32, c.E2, c.nu23, c.E3);
  require_nonzero(A, compliance_delta(c), kSingularText, material, 0);

  const Mat6 DMANX = stiffness_in_slot(slot(REC, rec3d::VDMANX, 36), 1, c);
  const Mat6 DMANXI = invert6(A, DMANX);
  pack(DMANXI, slot(REC, rec3d::VDMANXI, 36), true);

  // Isotropic reference of the fictitious space.
  require_nonzero(A, 1.0 + P(2) * fnu, kSingularText, material, 0);
  const OrthotropicConstants iso = isotropic_constants(eref * fE, P(2) * fnu);
  // For equal ratios the determinant is (1 + nu)²(1 - 2 nu), so nu = 0.5 ends the run here.
  require_nonzero(A, compliance_delta(iso), kSingularText, material, 0);
  const Mat6 DI0 = stiffness_in_slot(slot(REC, rec3d::VDMATX, 21), 0, iso);
  const Mat6 CI = invert6(A, DI0);

  // Strain space-mapping tensor AEMX = CI·ASMT·DMANX and its inverse.
  Mat6 ASMT;
  for (int i = 1; i <= 6; ++i) ASMT(i, i) = asmt[i - 1];
  // With isotropic data and mapping factors of 1 the product is the identity up to rounding.
  const Mat6 AEMX = product(product(CI, ASMT), DMANX);
  pack(AEMX, slot(REC, rec3d::AEMX, 36), true);
  pack(invert6(A, AEMX), slot(REC, rec3d::AEMXI, 36), true);
  for (int i = 0; i < 6; ++i) {
    // Slot positions count from 1: the first factor goes to REC[93], its reciprocal to REC[135].
    REC[rec3d::ASMT - 1 + i] = asmt[i];
    REC[rec3d::ASMTI - 1 + i] = asmti[i];
  }
}

}  // namespace tavro
