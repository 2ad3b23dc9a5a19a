/*
 * Computes the stiffness, mapping tensors and conduction terms of one 2D component material and
 * packs them into its record. plane_material_record drives the work: it turns the mapping tensor,
 * stiffness and conduction matrix by the angle P44 into the element's axes, builds an isotropic
 * reference, and combines the results into the strain mapping tensor. The element type picks the
 * stiffness form, and plane_denominator must be checked for zero before MODAN_V2D divides by it.
 */
#include "material/elastic/plane_2d.h"

#include <algorithm>
#include <cmath>

#include "material/elastic/orthotropic_3d.h"
#include "material/elastic/packing_2d.h"
#include "numeric/euler_rotations.h"

namespace tavro {

double plane_denominator(int NTYPE, const OrthotropicConstants& c) {
  // These branches have to match the divisions in MODAN_V2D; the types that divide by nothing
  // there get 1, which passes the zero check.
  if (NTYPE == 3) return 1.0 - c.nu12 * c.nu21;
  if (NTYPE == 4 || NTYPE == 5) return compliance_delta(c);
  return 1.0;
}

void MODAN_V2D(Vec VMAT, Vec VMATT, int N, int KIND, int NTYPE, const OrthotropicConstants& c,
               double K1, double K2) {
  for (int k = 1; k <= N; ++k) VMAT(k) = 0.0;
  for (int k = 1; k <= 10; ++k) VMATT(k) = 0.0;
  if (NTYPE == 6) {
    VMATT(1) = K1;
    // The triangle is stored row by row, four values for row 1, so position 5 is entry (2, 2).
    VMATT(5) = K2;
    return;
  }
  if (KIND != 0 && KIND != 1) return;
  Matrix4 D;
  if (NTYPE == 3) {
    const double t = 1.0 / (1.0 - c.nu12 * c.nu21);
    D(1, 1) = c.E1 * t;
    D(1, 2) = c.E1 * c.nu12 * t;
    D(2, 1) = c.nu21 * c.E2 * t;
    D(2, 2) = c.E2 * t;
    D(3, 3) = c.G12;
    // The zz term is uncoupled from the plane ones; at zero, the inversion would replace it by
    // 1.0E-15.
    D(4, 4) = c.E3 * t;
  } else if (NTYPE == 4 || NTYPE == 5) {
    const double u = 1.0 / compliance_delta(c);
    D(1, 1) = (1.0 - c.nu23 * c.nu32) * c.E1 * u;
    D(2, 1) = (c.nu13 * c.nu32 + c.nu12) * c.E2 * u;
    D(2, 2) = (1.0 - c.nu13 * c.nu31) * c.E2 * u;
    D(4, 1) = (c.nu12 * c.nu23 + c.nu13) * c.E3 * u;
    D(4, 2) = (c.nu21 * c.nu13 + c.nu23) * c.E3 * u;
    D(4, 4) = (1.0 - c.nu12 * c.nu21) * c.E3 * u;
    D(3, 3) = c.G12;
    // The upper triangle takes the moduli of the columns, the full form
    // those of the rows.
    const bool full = KIND == 1;
    // plane_material_record asks for the triangle only with isotropic constants, where both
    // choices give the same value.
    D(1, 2) = (c.nu31 * c.nu23 + c.nu21) * (full ? c.E1 : c.E2) * u;
    D(1, 4) = (c.nu21 * c.nu32 + c.nu31) * (full ? c.E1 : c.E3) * u;
    D(2, 4) = (c.nu12 * c.nu31 + c.nu32) * (full ? c.E2 : c.E3) * u;
  } else {
    return;
  }
  pack(D, Vec(VMAT.data(), std::min<long>(N, VMAT.size()), VMAT.name()), KIND == 1);
}

Matrix3 CALRMA_V2D(double ANGLE) {
  const double t = ANGLE * 3.141592653589793 / 180.0;
  Matrix3 R;
  R(1, 1) = std::cos(t);
  R(1, 2) = -std::sin(t);
  R(2, 1) = std::sin(t);
  R(2, 2) = std::cos(t);
  R(3, 3) = 1.0;
  return R;
}

namespace {
// D := T·D·Tᵀ, T the Voigt transformation of the rotation by ANGLE degrees
// about the 3-axis (that of CALRMA_V2D: the Euler triple (ANGLE, 0, 0)): a
// matrix of the material axes turned into the element's axes.
void to_element_axes(Matrix4& D, double ANGLE) {
  const double angles[3] = {ANGLE, 0.0, 0.0};
  ROTM(D.view("D"), CVec(angles, 3, "ANGLES"), 4, 2);
}
}  // namespace

Matrix4 invert4(Analysis& A, const Matrix4& M) {
  Matrix4 copy = M, inv, work;
  INVERT_V2D(A, 4, copy.view("A"), inv.view("AINV"), work.view("WORK"));
  return inv;
}

void plane_material_record(Analysis& A, int material, const PropertyRow& P, int NTYPE, Matrix4& D,
                           Matrix4& DI, Matrix4& T, Matrix3& R, Record2D& REC) {
  const double eref = std::max(P(1), P(37));

  // Stress space-mapping tensor, turned into the element's axes.
  Matrix4 ASMT;
  ASMT(1, 1) = P(45);
  ASMT(2, 2) = P(46);
  ASMT(3, 3) = P(47);
  ASMT(4, 4) = P(48);
  R = CALRMA_V2D(P(44));
  // After the turn the tensor is in general no longer diagonal, so it is inverted as a full matrix
  // and not entry by entry.
  to_element_axes(ASMT, P(44));
  const Matrix4 ASMTI = invert4(A, ASMT);

  OrthotropicConstants c;
  c.E1 = P(1);
  c.nu12 = P(2);
  c.nu21 = P(36);
  c.E2 = P(37);
  c.nu13 = P(38);
  c.nu31 = P(39);
  c.E3 = P(40);
  c.nu23 = P(41);
  c.nu32 = P(42);
  c.G12 = P(43);
  if (c.G12 == 0.0) c.G12 = derived_shear_modulus(A, material, 43, c.nu21, c.E1, c.nu12, c.E2);
  require_nonzero(A, plane_denominator(NTYPE, c), kSingularText, material, 0);

  // Material stiffness and conduction, turned into the element's axes.
  std::array<double, 16> vmat{};
  std::array<double, 10> vmatt{};
  MODAN_V2D(vmat, vmatt, 16, 1, NTYPE, c, P(55), P(56));
  D = unpacked<4>(vmat, true);
  T = unpacked<4>(vmatt, false);
  to_element_axes(D, P(44));
  to_element_axes(T, P(44));
  DI = invert4(A, D);

  // Isotropic reference of the fictitious space.
  require_nonzero(A, 1.0 + P(2), kSingularText, material, 0);
  const OrthotropicConstants iso = isotropic_constants(eref, P(2));
  require_nonzero(A, plane_denominator(NTYPE, iso), kSingularText, material, 0);
  // Clearing comes before the first slot is written and leaves zeros in the viscous slot, which
  // this routine does not fill.
  REC.fill(0.0);
  auto vdmatx = slot(REC, rec2d::VDMATX, 10);
  auto vdmatt = slot(REC, rec2d::VDMATT, 10);
  // The reference goes straight into its record slots, with P55 in both directions to make the
  // conduction isotropic.
  MODAN_V2D(vdmatx, vdmatt, 10, 0, NTYPE, iso, P(55), P(55));
  const Matrix4 DI0 = unpacked<4>(vdmatx, false);
  // CI needs no turn, because an isotropic stiffness is the same in every in-plane direction.
  const Matrix4 CI = invert4(A, DI0);

  // Strain space-mapping tensor AEMX = CI·ASMT·D and its inverse.
  const Matrix4 AEMX = product(product(CI, ASMT), D);
  pack(AEMX, slot(REC, rec2d::AEMX, 16), true);
  pack(D, slot(REC, rec2d::VDMANX, 16), true);
  pack(R, slot(REC, rec2d::ROTATION, 9), true);
  pack(ASMT, slot(REC, rec2d::ASMT, 16), true);
  pack(DI, slot(REC, rec2d::VDMANXI, 16), true);
  pack(ASMTI, slot(REC, rec2d::ASMTI, 16), true);
  pack(invert4(A, AEMX), slot(REC, rec2d::AEMXI, 16), true);
  // T stays symmetric under the turn, so its upper triangle is enough.
  pack(T, slot(REC, rec2d::VDMANT, 10), false);
}

}  // namespace tavro
