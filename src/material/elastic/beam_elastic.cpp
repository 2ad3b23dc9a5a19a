#include "material/elastic/beam_elastic.h"

#include <algorithm>
#include <array>
#include <vector>

#include "base/files.h"
#include "base/stops.h"
#include "input/beam/section_geometry.h"
#include "input/beam/section_mass.h"
#include "kinematics/jacobians.h"
#include "kinematics/push_forward.h"
#include "material/elastic/orthotropic_3d.h"
#include "material/elastic/small_matrix.h"
#include "numeric/euler_rotations.h"
#include "setup/beam_database.h"

namespace tavro {

namespace {

using Packed = std::array<double, kPacked6>;

// The listing line of an element type without section matrices, then the
// beam family's stop routine with it, the element and its nodes named.
[[noreturn]] void listing_stop(Analysis& A, const char* text) {
  A.U.write(kUnitListing, text);
  runend_naming(A, Family::Beam3D, text, element_note(A) + "; TIPO " + std::to_string(A.C.NTYPE), A.C.IELEM,
                A.C.NTYPE);
}

Matrix6 inverse6(Analysis& A, Matrix6 M) {
  Matrix6 I;
  INVERT3D(A, 6, M.view("AMAT"), I.view("AINV"));
  return I;
}

// Inverse of a matrix that has only its (1,1) entry (types 2 and 30).
Matrix6 axial_inverse(Analysis& A, const Matrix6& M, int material, int property) {
  require_nonzero(A, M(1, 1), kZeroModulusText, material, property);
  Matrix6 I;
  I(1, 1) = 1.0 / M(1, 1);
  return I;
}

// The matrix as its packed form holds it.
Matrix6 packed_back(const Matrix6& M, Vec slot) {
  pack(M, slot, false);
  return unpacked<6>(slot, false);
}

void copy_out(const Matrix6& M, Mat out) { copy_to(M, out); }

Matrix6 from_view(CMat M) {
  Matrix6 R;
  for (int j = 1; j <= 6; ++j)
    for (int i = 1; i <= 6; ++i) R(i, j) = M(i, j);
  return R;
}

// Component record: everything but the viscous slot.
void store_component_record(Analysis& A, const Matrix6 (&packed)[6], const Matrix6 (&full)[6],
                            const Matrix3& R) {
  BeamData& B = A.BM;
  const SectionSlots s = section_slots(B.L);
  Array1<double>& VB4 = B.VB4;
  const int packed_at[6] = {s.VDMATX, s.VDMATB, s.VDMANX, s.VDMANB, s.VDMANXI, s.VDMANBI};
  for (int k = 0; k < 6; ++k) pack(packed[k], vector_at(VB4, packed_at[k], kPacked6), false);
  const int full_at[6] = {s.AEMX, s.AEMB, s.ASMT, s.ASMTI, s.AEMXI, s.AEMBI};
  for (int k = 0; k < 6; ++k) pack(full[k], vector_at(VB4, full_at[k], kFull6), true);
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) VB4(s.ROTMAT + (i - 1) * 3 + j - 1) = R(i, j);
  int slot = A.C.ICOMP;
  BASE4_B3D(A, A.C.ISECC, A.C.ITRAP, slot, 1);
}

}  // namespace

SectionSlots section_slots(const BeamLayout& L) {
  return {1,
          L.LEVDMATX + 1,
          L.LEVDMATB + 1,
          L.LEAEMX + 1,
          L.LEAEMB + 1,
          L.LEVDMANX + 1,
          L.LEVDMANB + 1,
          L.LEROTMA + 1,
          L.LEASMT + 1,
          L.LEVDMANXI + 1,
          L.LEVDMANBI + 1,
          L.LEASMTI + 1,
          L.LEAEMXI + 1,
          L.LEAEMBI + 1};
}

void MODAN_B3D(Analysis& A, Vec VDMATX, Vec VDMATB, const OrthotropicConstants& c) {
  const Control& C = A.C;
  const BeamData& B = A.BM;
  for (int k = 1; k <= kPacked6; ++k) VDMATX(k) = VDMATB(k) = 0.0;
  const double E = C.EMODU;
  switch (C.NTYPE) {
    case 1: {
      const int s = C.ISECC, cell = C.ITRAP;
      const double a = B.AREA(s, cell);
      const double y = B.YCG(s, cell) - B.CGY(s), z = B.ZCG(s, cell) - B.CGZ(s);
      double Syy = 0.0, Szz = 0.0;
      GEOINER(B, s, cell, Syy, Szz);
      const double gy = B.GAMAY(s), gz = B.GAMAZ(s);
      const double Gxy = C.GMODXY, Gxz = C.GMODXZ;
      VDMATX(1) = E * a;
      VDMATX(2) = E * a * z;
      VDMATX(3) = E * a * y;
      VDMATX(7) = E * Szz;
      VDMATX(8) = E * a * z * y;
      VDMATX(12) = E * Syy;
      VDMATX(16) = Gxz * gz * Syy + Gxy * gy * Szz;
      VDMATX(17) = -Gxy * gy * z * a;
      VDMATX(18) = Gxz * gz * y * a;
      VDMATX(19) = Gxy * gy * a;
      VDMATX(21) = Gxz * gz * a;
      MODAN(VDMATB, kPacked6, 0, c);
      return;
    }
    case 2:
      VDMATX(1) = E * B.AREA(C.ISECC, C.ITRAP);
      MODAN(VDMATB, kPacked6, 0, c);
      return;
    case 30:
      VDMATX(1) = E;
      VDMATB(1) = E;
      return;
    default:
      listing_stop(A, " NTYPE > 2 , REVISAR POR QUE ESTO NO EXISTE");
  }
}

void MODPS_B3D(Analysis& A, Mat X, Mat B, Mat XI, Mat BI) {
  Control& C = A.C;
  const int m = C.NUMAT;
  const auto p = [&](int k) { return A.M.PROPS(m, k); };
  const int type = C.NTYPE;
  const bool axial_only = type == 2 || type == 30;

  const double emax = std::max(p(1), p(37));
  Matrix6 ASMT;
  const int mapping[6] = {45, 46, 47, 48, 70, 71};
  for (int i = 1; i <= 6; ++i) ASMT(i, i) = p(mapping[i - 1]);
  Matrix3 R;
  CALRME(p(44), p(72), p(73), R.view("ROTMAT"));
  const Matrix6 ASMTI = inverse6(A, ASMT);

  // Orthotropic constants; a shear modulus of exactly 0 is derived.
  OrthotropicConstants c;
  c.E1 = p(1), c.E2 = p(37), c.E3 = p(40);
  c.nu12 = p(2), c.nu21 = p(36), c.nu13 = p(38), c.nu31 = p(39), c.nu23 = p(41), c.nu32 = p(42);
  c.G12 = p(43), c.G13 = p(68), c.G23 = p(69);
  if (c.G12 == 0.0) c.G12 = derived_shear_modulus(A, m, 43, c.nu21, c.E1, c.nu12, c.E2);
  if (c.G13 == 0.0) c.G13 = derived_shear_modulus(A, m, 68, c.nu31, c.E1, c.nu13, c.E3);
  if (c.G23 == 0.0) c.G23 = derived_shear_modulus(A, m, 69, c.nu32, c.E2, c.nu23, c.E3);
  require_nonzero(A, compliance_delta(c), kSingularText, m, 0);

  C.EMODU = c.E1, C.GMODXY = c.G12, C.GMODXZ = c.G13;
  Packed vx{}, vb{};
  MODAN_B3D(A, Vec(vx), Vec(vb), c);
  Matrix6 Xm = unpacked<6>(CVec(vx), false), Bm = unpacked<6>(CVec(vb), false);
  // Both turned into the material axes.
  PFB_C(A, Family::Beam3D, Xm.view("X"), R.view("ROTMAT"), 1);
  PFB_C(A, Family::Beam3D, Bm.view("B"), R.view("ROTMAT"), 1);

  Matrix6 XIm, BIm;
  if (type <= 5) XIm = inverse6(A, Xm);
  if (type == 1) BIm = inverse6(A, Bm);
  if (axial_only) BIm = axial_inverse(A, Bm, m, 1);

  // Isotropic reference of the mapped space: modulus max(P1, P37), ratio P2.
  const OrthotropicConstants iso = [&] {
    OrthotropicConstants r;
    r.E1 = r.E2 = r.E3 = emax;
    r.nu12 = r.nu21 = r.nu13 = r.nu31 = r.nu23 = r.nu32 = p(2);
    r.G12 = r.G13 = r.G23 = derived_shear_modulus(A, m, 2, p(2), emax, p(2), emax);
    return r;
  }();
  require_nonzero(A, compliance_delta(iso), kSingularText, m, 0);
  C.EMODU = emax, C.GMODXY = C.GMODXZ = iso.G12;
  Packed v0x{}, v0b{};
  MODAN_B3D(A, Vec(v0x), Vec(v0b), iso);
  const Matrix6 DMATX = unpacked<6>(CVec(v0x), false), DMATB = unpacked<6>(CVec(v0b), false);
  const Matrix6 DMATXI = inverse6(A, DMATX);
  const Matrix6 DMATBI = axial_only ? axial_inverse(A, DMATB, m, 1) : inverse6(A, DMATB);

  // Strain mapping tensors AEMX = DMATX^-1 ASMT X, AEMB = DMATB^-1 ASMT B.
  const Matrix6 AEMX = product(product(DMATXI, ASMT), Xm);
  const Matrix6 AEMB = product(product(DMATBI, ASMT), Bm);
  // Their inverses X^-1 ASMT^-1 DMATX and B^-1 ASMT^-1 DMATB, formed from the
  // factors for a full section matrix: a mapping factor of 0 makes ASMT, and
  // so the products, singular. ASMTI carries the small-pivot replacement of
  // that factor; inverting the product instead only works while the singular
  // rows stay zero (a cell on the section's centre), and stops the run on an
  // exact zero pivot for a cell off it (every cell of a multi-cell section).
  const Matrix6 AEMXI =
      type == 1 ? product(product(XIm, ASMTI), DMATX) : inverse6(A, AEMX);
  const Matrix6 AEMBI = axial_only ? axial_inverse(A, AEMB, m, 45)
                                   : product(product(BIm, ASMTI), DMATB);

  Packed sx{}, sb{}, sxi{}, sbi{};
  const Matrix6 Xp = packed_back(Xm, Vec(sx)), Bp = packed_back(Bm, Vec(sb));
  const Matrix6 XIp = packed_back(XIm, Vec(sxi)), BIp = packed_back(BIm, Vec(sbi));
  store_component_record(A, {DMATX, DMATB, Xp, Bp, XIp, BIp}, {AEMX, AEMB, ASMT, ASMTI, AEMXI, AEMBI},
                         R);
  copy_out(Xp, X);
  copy_out(Bp, B);
  copy_out(XIp, XI);
  copy_out(BIp, BI);
}

void MODCO_B3D(Analysis& A, Mat DMANX, Mat DMANB, Mat CVISC, Mat DMANXI, double& mass) {
  Control& C = A.C;
  const ModelArrays& M = A.M;
  const BeamData& B = A.BM;
  Matrix6 X, Bm, XI, BI;
  for (C.ICOMP = 1; C.ICOMP <= C.NCOMP; ++C.ICOMP) {
    C.NUMAT = M.LCPRO(C.MATNE, 1, C.ICOMP);
    const double f = M.PROPS(C.NUMAT, 35);
    const double v = M.NTINT(C.NUMAT) == 7 ? M.PROPS(C.NUMAT, 50) : 0.0;
    const double w = 1.0 / B.NTRAP(C.ISECC);
    MODPS_B3D(A, X.view("X"), Bm.view("B"), XI.view("XI"), BI.view("BI"));
    for (int j = 1; j <= 6; ++j)
      for (int i = 1; i <= 6; ++i) {
        DMANX(i, j) = DMANX(i, j) + f * X(i, j);
        DMANB(i, j) = DMANB(i, j) + f * w * Bm(i, j);
        CVISC(i, j) = CVISC(i, j) + f * v * X(i, j);
      }
    const double rho = M.PROPS(C.NUMAT, 4);
    mass = C.NTYPE == 30 ? mass + f * rho : mass + B.AREA(C.ISECC, C.ITRAP) * f * rho;
    const Matrix6 inv = inverse6(A, from_view(DMANX));
    copy_to(inv, DMANXI);
  }
}

namespace {

// Section record of section ISECC for element type NTYPE, its component
// records and DENSV.
void form_section(Analysis& A) {
  Control& C = A.C;
  BeamData& B = A.BM;
  Matrix6 DMANX, DMANB, CVISC, DMANXI;
  double mass = 0.0;
  const int ncells = C.NTYPE == 30 ? 1 : B.NTRAP(C.ISECC);
  for (C.ITRAP = 1; C.ITRAP <= ncells; ++C.ITRAP) {
    C.MATNE = B.NTPMAT(C.ISECC, C.ITRAP);
    C.NCOMP = A.M.NUCOM(C.MATNE);
    MODCO_B3D(A, DMANX.view("DMANX"), DMANB.view("DMANB"), CVISC.view("CVISC"),
              DMANXI.view("DMANXI"), mass);
  }
  A.M.DENSV(C.ISECC) = mass;

  const SectionSlots s = section_slots(B.L);
  Array1<double>& VB4 = B.VB4;
  for (int first : {s.VDMATX, s.VDMATB, s.VDMANBI})
    for (int k = 0; k < kPacked6; ++k) VB4(first + k) = 0.0;
  for (int first : {s.AEMX, s.AEMB})
    for (int k = 0; k < kFull6; ++k) VB4(first + k) = 0.0;
  for (int k = 0; k < 9; ++k) VB4(s.ROTMAT + k) = 0.0;
  pack(DMANX, vector_at(VB4, s.VDMANX, kPacked6), false);
  pack(DMANB, vector_at(VB4, s.VDMANB, kPacked6), false);
  pack(DMANXI, vector_at(VB4, s.VDMANXI, kPacked6), false);
  pack(CVISC, vector_at(VB4, s.VCVISC, kPacked6), false);
  int slot = 0;
  BASE4_B3D(A, C.ISECC, 0, slot, 1);
}

}  // namespace

void CALCIN_B3D(Analysis& A) {
  Control& C = A.C;
  // The records depend on the section and the element type only: each
  // section is formed once, for the type of the last element that uses it
  // (the record an element-by-element pass would leave).
  std::vector<int> last_type(static_cast<std::size_t>(C.NSECC) + 1, 0);
  for (C.IELEM = 1; C.IELEM <= C.NELEM; ++C.IELEM) {
    BASE5O_B3D(A, C.IELEM);
    if (C.NTYPE == 10) continue;
    const int s = A.E.MATNO(1);
    if (C.NTYPE == 30 && A.BM.NTRAP(s) != 1) single_cell_stop(A, s);
    if (C.NTYPE != 1 && C.NTYPE != 2 && C.NTYPE != 30)
      listing_stop(A, " NTYPE.NE.1,2,30, REVISAR POR QUE ESTO NO EXISTE");
    if (s < 1 || s > C.NSECC) {
      int slot = 0;
      BASE4_B3D(A, s, 0, slot, 2);  // stops with the store's message
    }
    last_type[static_cast<std::size_t>(s)] = C.NTYPE;
  }
  for (C.ISECC = 1; C.ISECC <= C.NSECC; ++C.ISECC) {
    const int type = last_type[static_cast<std::size_t>(C.ISECC)];
    if (type == 0) continue;
    C.NTYPE = type;
    form_section(A);
  }
}

}  // namespace tavro
