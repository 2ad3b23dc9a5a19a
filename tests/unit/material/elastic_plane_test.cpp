/*
 * Checks the elastic matrices of 2D elements: stiffness, its inverse, conduction, rotation and the
 * mapping tensors. Most tests build a property row, send it through the fixture's helper, and
 * compare the returned record or the fixture's matrices with closed forms. Those matrices are
 * overwritten by each such call, so a result needed later has to be copied or used first. One test
 * calls the modulus routine directly to compare its two packed forms, and the last expects bad
 * constants to stop the run.
 */
#include "material/elastic/plane_2d.h"

#include <array>
#include <cmath>

#include "elastic_fixture.h"

namespace tavro::test {
namespace {

class Plane2D : public ElasticTest {
 protected:
  Plane2D() { A.C.family = Family::Solid2D; }
  // Besides returning the record, this leaves the stiffness, its inverse, the conduction matrix
  // and the rotation in D, DI, T and R, which the tests read directly.
  Record2D record(const PropertyRow& P, int ntype) {
    Record2D rec{};
    MODPS_V2D(A, 1, P, ntype, D, DI, T, R, rec);
    return rec;
  }
  Mat4 D, DI, T;
  Mat3 R;
};

// Closed forms for E = 1, nu = 0.25, order xx, yy, xy, zz.
Mat4 plane_strain_unit() {  // E / ((1 + nu)(1 - 2 nu)) = 1.6
  Mat4 M;
  M(1, 1) = M(2, 2) = M(4, 4) = 1.6 * 0.75;
  M(1, 2) = M(2, 1) = M(1, 4) = M(4, 1) = M(2, 4) = M(4, 2) = 1.6 * 0.25;
  // Shear is E / (2 (1 + nu)) = 1 / 2.5 = 0.4, the same in plane strain and plane stress.
  M(3, 3) = 0.4;
  return M;
}
Mat4 plane_stress_unit() {  // E / (1 - nu^2) = 1/0.9375, E3 t on the zz diagonal
  const double t = 1.0 / 0.9375;
  Mat4 M;
  M(1, 1) = M(2, 2) = M(4, 4) = t;
  M(1, 2) = M(2, 1) = 0.25 * t;
  M(3, 3) = 0.4;
  return M;
}

TEST_F(Plane2D, IsotropicUnitModulusInEveryPlaneForm) {
  struct Case {
    int ntype;
    Mat4 want;
  };
  // Type 3 is plane stress; types 4 and 5 share the plane-strain constants.
  const Case cases[] = {{3, plane_stress_unit()}, {4, plane_strain_unit()}, {5, plane_strain_unit()}};
  for (const Case& c : cases) {
    const Record2D rec = record(isotropic_row(1.0, 0.25), c.ntype);
    expect_near_matrix(rows_of<4>(rec, rec2d::VDMANX), c.want, 1e-15);
    expect_near_matrix(D, c.want, 1e-15);
    expect_near_matrix(upper_of<4>(rec, rec2d::VDMATX), c.want, 1e-15);
    expect_near_matrix(product(DI, c.want), Mat4::identity(), 1e-14);
    // A zero tolerance asks for the very same values, since the record should hold a copy of DI
    // and not a second computation.
    expect_near_matrix(rows_of<4>(rec, rec2d::VDMANXI), DI, 0.0);
    // Unit factors, no angle: the mapping tensors are identities.
    expect_near_matrix(rows_of<4>(rec, rec2d::AEMX), Mat4::identity(), 1e-14);
    expect_near_matrix(rows_of<4>(rec, rec2d::AEMXI), Mat4::identity(), 1e-14);
    expect_near_matrix(rows_of<4>(rec, rec2d::ASMT), Mat4::identity(), 0.0);
    expect_near_matrix(rows_of<4>(rec, rec2d::ASMTI), Mat4::identity(), 0.0);
    expect_near_matrix(rows_of<3>(rec, rec2d::ROTATION), Mat3::identity(), 0.0);
    // Record offsets count from one, hence the k - 1.
    for (int k = rec2d::VCVISC; k < rec2d::VCVISC + 16; ++k) EXPECT_EQ(rec[k - 1], 0.0);
  }
  // The closed forms themselves: E(1 - nu)/((1 + nu)(1 - 2 nu)) and E nu/(...).
  EXPECT_DOUBLE_EQ(plane_strain_unit()(1, 1), 1.2);
  EXPECT_DOUBLE_EQ(plane_strain_unit()(1, 2), 0.4);
}

TEST_F(Plane2D, RotationTurnsTheMaterialAxes) {
  OrthotropicConstants c = symmetric_orthotropic();
  PropertyRow P = orthotropic_row(c);
  // The comma runs the call first and then copies D, which the rotated call below overwrites.
  const Mat4 unrotated = (record(P, 4), D);
  P(44) = 90.0;
  const Record2D rec = record(P, 4);
  EXPECT_EQ(R(2, 1), 1.0);
  EXPECT_EQ(R(1, 2), -1.0);
  // In double precision this cosine is about 6e-17 and not zero, so the same expression is
  // compared instead of 0.0.
  EXPECT_EQ(R(1, 1), std::cos(3.141592653589793 / 2.0));
  EXPECT_EQ(R(3, 3), 1.0);
  // Three words per row put R(2,1) three places after the start of the block.
  EXPECT_EQ(rec[rec2d::ROTATION - 1 + 3], 1.0);  // R(2,1), stored row by row
  // A quarter turn exchanges the material directions 1 and 2.
  const int swap[5] = {0, 2, 1, 3, 4};
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 4; ++j) EXPECT_NEAR(D(i, j), unrotated(swap[i], swap[j]), 1e-12);
  // An isotropic material looks the same at any angle.
  PropertyRow iso = isotropic_row(1.0, 0.25);
  iso(44) = 37.0;
  record(iso, 3);
  expect_near_matrix(D, plane_stress_unit(), 1e-14);
}

TEST_F(Plane2D, RotatedStiffnessActsOnRotatedStrains) {
  // Strain along the fibre at 30 degrees: in element axes e = (c², s², 2cs, 0).
  OrthotropicConstants c = symmetric_orthotropic();
  PropertyRow P = orthotropic_row(c);
  P(44) = 30.0;
  record(P, 4);
  const double co = std::cos(30.0 * 3.141592653589793 / 180.0), si = std::sin(30.0 * 3.141592653589793 / 180.0);
  const double e[4] = {co * co, si * si, 2.0 * co * si, 0.0};
  double s[4] = {};
  // The stress has to be formed here, while D still holds the 30 degree stiffness; the next call
  // replaces it.
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) s[i] += D(i + 1, j + 1) * e[j];
  // Stress along the fibre: the plane-strain stiffness (1,1) in material axes.
  PropertyRow Pm = orthotropic_row(c);
  record(Pm, 4);
  // Column 1 of the unrotated stiffness is the stress under a unit strain along the fibre, zz
  // included.
  const double s11 = D(1, 1), s22 = D(2, 1), s33 = D(4, 1);
  // Turning the stress back to element axes weights s11 by cos² = 0.75 and s22 by sin² = 0.25. The
  // shear term has no factor 2, unlike the engineering shear strain above.
  EXPECT_NEAR(s[0], co * co * s11 + si * si * s22, 1e-10);
  EXPECT_NEAR(s[1], si * si * s11 + co * co * s22, 1e-10);
  EXPECT_NEAR(s[2], co * si * (s11 - s22), 1e-10);
  EXPECT_NEAR(s[3], s33, 1e-10);
}

TEST_F(Plane2D, PlaneStrainUpperTriangleTakesTheColumnModuli) {
  const OrthotropicConstants c = symmetric_orthotropic();
  std::array<double, 16> full{};
  std::array<double, 10> upper{}, cond{};
  MODAN_V2D(full, cond, 16, 1, 4, c, 0.0, 0.0);
  MODAN_V2D(upper, cond, 10, 0, 4, c, 0.0, 0.0);
  const double u = 1.0 / compliance_delta(c);
  // Index 1 is entry (1,2) in both forms, but the full form scales it by the row modulus E1 and
  // the upper form by the column modulus E2.
  EXPECT_DOUBLE_EQ(full[1], (c.nu31 * c.nu23 + c.nu21) * c.E1 * u);
  EXPECT_DOUBLE_EQ(upper[1], (c.nu31 * c.nu23 + c.nu21) * c.E2 * u);
  EXPECT_DOUBLE_EQ(upper[3], (c.nu21 * c.nu32 + c.nu31) * c.E3 * u);
  EXPECT_DOUBLE_EQ(upper[6], (c.nu12 * c.nu31 + c.nu32) * c.E3 * u);
  EXPECT_DOUBLE_EQ(upper[7], c.G12);
  // Positions counted from one: (1,3), (2,3), (3,1), (3,2), (3,4) and (4,3), the couplings of
  // shear with the normal directions.
  const int zero_full[] = {3, 7, 9, 10, 12, 15};
  for (int k : zero_full) EXPECT_EQ(full[k - 1], 0.0) << k;
  for (double v : cond) EXPECT_EQ(v, 0.0);
  // Plane stress keeps E3 t on the zz diagonal; other types leave zeros.
  MODAN_V2D(upper, cond, 10, 0, 3, c, 0.0, 0.0);
  EXPECT_DOUBLE_EQ(upper[9], c.E3 / (1.0 - c.nu12 * c.nu21));
  // The array still holds the plane-strain values from above, so zeros prove that the call clears
  // it; the nonzero last arguments must not reach cond either.
  MODAN_V2D(full, cond, 16, 1, 2, c, 5.0, 6.0);
  for (double v : full) EXPECT_EQ(v, 0.0);
  for (double v : cond) EXPECT_EQ(v, 0.0);
}

TEST_F(Plane2D, ScalarFieldElementCarriesConductionOnly) {
  PropertyRow P = isotropic_row(1.0, 0.25);
  P(55) = 3.0;
  P(56) = 5.0;
  const Record2D rec = record(P, 6);
  // The stiffness is all zero here, and inversion takes a zero diagonal as 1.0E-15, so both
  // inverses carry its reciprocal on the diagonal.
  const double big = 1.0 / sp(1.0e-15f);
  expect_near_matrix(rows_of<4>(rec, rec2d::VDMANX), Mat4{}, 0.0);
  expect_near_matrix(rows_of<4>(rec, rec2d::AEMX), Mat4{}, 0.0);
  for (int i = 1; i <= 4; ++i) {
    EXPECT_DOUBLE_EQ(DI(i, i), big);
    EXPECT_DOUBLE_EQ(rows_of<4>(rec, rec2d::AEMXI)(i, i), big);
  }
  EXPECT_EQ(T(1, 1), 3.0);
  EXPECT_EQ(T(2, 2), 5.0);
  EXPECT_EQ(rec[rec2d::VDMANT - 1], 3.0);
  // T is stored three words to a row, which puts (2,2) four places after (1,1).
  EXPECT_EQ(rec[rec2d::VDMANT - 1 + 4], 5.0);
  EXPECT_EQ(rec[rec2d::VDMATT - 1], 3.0);  // the isotropic reference takes P55 twice
  EXPECT_EQ(rec[rec2d::VDMATT - 1 + 4], 3.0);
}

TEST_F(Plane2D, ZeroShearModulusIsDerived) {
  const OrthotropicConstants c = symmetric_orthotropic();
  PropertyRow P = orthotropic_row(c);
  P(43) = 0.0;
  record(P, 4);
  // With equal moduli this reduces to E / (2 (1 + nu)); E = 1 and nu = 0.25 would give 0.4.
  EXPECT_NEAR(D(3, 3), 1.0 / ((1 + c.nu21) / c.E1 + (1 + c.nu12) / c.E2), 1e-13);
}

TEST_F(Plane2D, DataThatWouldDivideByZeroStops) {
  PropertyRow P = isotropic_row(1.0, 1.0);  // 1 - nu12 nu21 = 0 in plane stress
  P(43) = 1.0;
  std::string text = stop_listing([&] { record(P, 3); });
  EXPECT_NE(text.find("** SINGULAR ELASTIC CONSTANTS OF A MATERIAL **"), std::string::npos) << text;
  PropertyRow Q = isotropic_row(1.0, 0.25);
  // Deriving the shear modulus divides by the moduli, so a zero one is reported under its own
  // message and not as singular constants.
  Q(37) = 0.0;
  text = stop_listing([&] { record(Q, 4); });
  EXPECT_NE(text.find("** SHEAR MODULUS CANNOT BE DERIVED: ZERO MODULUS **"), std::string::npos)
      << text;
}

}  // namespace
}  // namespace tavro::test
