// Shared pieces of the elastic data: a material's property row, the
// orthotropic constants, and the layouts of the constitutive records.
#pragma once

#include <array>
#include <span>

#include "base/analysis.h"

namespace tavro {

// The 100 properties of one simple material, P(k) for property k.
struct PropertyRow {
  std::array<double, 100> v{};
  double operator()(int k) const { return v.at(static_cast<std::size_t>(k - 1)); }
  double& operator()(int k) { return v.at(static_cast<std::size_t>(k - 1)); }
};

// The nine orthotropic constants and three shear moduli, in the argument
// order of the stiffness routines.
struct OrthotropicConstants {
  double E1 = 0, nu12 = 0, nu21 = 0, E2 = 0, nu13 = 0, nu31 = 0, E3 = 0, nu23 = 0, nu32 = 0;
  double G12 = 0, G13 = 0, G23 = 0;
};

// Isotropic constants: every modulus E, every ratio nu, G = E / (2 (1 + nu)).
inline OrthotropicConstants isotropic_constants(double E, double nu) {
  OrthotropicConstants c;
  c.E1 = c.E2 = c.E3 = E;
  c.nu12 = c.nu21 = c.nu13 = c.nu31 = c.nu23 = c.nu32 = nu;
  c.G12 = c.G13 = c.G23 = E / (2.0 * (1.0 + nu));
  return c;
}

// Determinant of the normal block of the compliance, times E1·E2·E3.
inline double compliance_delta(const OrthotropicConstants& c) {
  return 1.0 - c.nu23 * c.nu32 - c.nu13 * c.nu31 - c.nu13 * c.nu21 * c.nu32 - c.nu12 * c.nu21 -
         c.nu12 * c.nu31 * c.nu23;
}

// Elastic record of the 3D solid family (one column of BAS4_V3D): first
// position of each slot and the record length.
namespace rec3d {
inline constexpr int VDMATX = 1;    // isotropic reference stiffness, upper triangle (21)
inline constexpr int AEMX = 22;     // strain space-mapping tensor, row by row (36)
inline constexpr int VDMANX = 58;   // orthotropic or mixed stiffness, row by row (36)
inline constexpr int ASMT = 94;     // diagonal of the stress space-mapping tensor (6)
inline constexpr int VDMANXI = 100; // inverse of VDMANX (36)
inline constexpr int ASMTI = 136;   // diagonal of the inverse of ASMT (6)
inline constexpr int AEMXI = 142;   // inverse of AEMX (36)
inline constexpr int VCVISC = 178;  // mixed viscous matrix (36)
inline constexpr int LENGTH = 213;
}  // namespace rec3d

// Elastic record of the 2D family (one row of VBAS4).
namespace rec2d {
inline constexpr int VDMATX = 1;     // isotropic reference stiffness, upper triangle (10)
inline constexpr int AEMX = 11;      // strain space-mapping tensor (16)
inline constexpr int VDMANX = 27;    // rotated material or mixed stiffness (16)
inline constexpr int ROTATION = 43;  // rotation matrix R, row by row (9)
inline constexpr int ASMT = 52;      // rotated stress space-mapping tensor (16)
inline constexpr int VDMANXI = 68;   // inverse of VDMANX (16)
inline constexpr int ASMTI = 84;     // inverse of ASMT (16)
inline constexpr int AEMXI = 100;    // inverse of AEMX (16)
inline constexpr int VCVISC = 116;   // mixed viscous matrix (16)
inline constexpr int VDMATT = 132;   // isotropic conduction matrix, upper triangle (10)
inline constexpr int VDMANT = 142;   // rotated or mixed conduction matrix, upper triangle (10)
inline constexpr int LENGTH = 151;
}  // namespace rec2d

using Record3D = std::array<double, rec3d::LENGTH>;
using Record2D = std::array<double, rec2d::LENGTH>;

// The slot of a record that starts at 1-based position `first`.
template <std::size_t L>
std::span<double> slot(std::array<double, L>& rec, int first, int length) {
  return std::span<double>(rec).subspan(static_cast<std::size_t>(first - 1),
                                        static_cast<std::size_t>(length));
}
template <std::size_t L>
std::span<const double> slot(const std::array<double, L>& rec, int first, int length) {
  return std::span<const double>(rec).subspan(static_cast<std::size_t>(first - 1),
                                              static_cast<std::size_t>(length));
}

// Material data that would make an elastic formula divide by zero stop the
// run here with the material number and a second number naming the cause.
void require_nonzero(Analysis& A, double denominator, const char* text, double v1, double v2);

inline constexpr char kZeroModulusText[] = "** MATERIAL CON MODULO ELASTICO NULO O NEGATIVO  **";
inline constexpr char kZeroMappingText[] = "** ZERO SPACE-MAPPING FACTOR OF A MATERIAL **";
inline constexpr char kShearModulusText[] = "** SHEAR MODULUS CANNOT BE DERIVED: ZERO MODULUS **";
inline constexpr char kPoissonCurveText[] = "** ZERO POISSON RATIO WITH A POISSON CURVE **";
inline constexpr char kSingularText[] = "** SINGULAR ELASTIC CONSTANTS OF A MATERIAL **";

}  // namespace tavro
