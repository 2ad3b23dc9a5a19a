/*
 * Checks the elastic record that MODPS forms from one material's property row and, separately, the
 * packed stiffness that MODAN writes. The record tests make a row with a fixture helper, change a
 * few entries, pass it through record() and read the matrices back from their rec3d positions.
 * Expected values come from closed formulas, from products that must give the identity, or from a
 * second record of simpler data. Curves and angles are fixture members, so curves must be set
 * before record() is called and angles read after it.
 */
#include "material/elastic/orthotropic_3d.h"

#include <array>
#include <span>

#include "elastic_fixture.h"
#include "material/elastic/anisotropy_mapping.h"

namespace tavro::test {
namespace {

class Orthotropic3D : public ElasticTest {
 protected:
  // Record of one material at temperature T with the curves below.
  Record3D record(const PropertyRow& P, double T = 0.0) {
    Record3D rec{};
    MODPS(A, 1, P, T, XTE, YDE, XTV, YDV, euler, rec);
    return rec;
  }
  // All four curves start as zeros, and assigning two values to one leaves its other 18 entries
  // zero.
  std::array<double, 20> XTE{}, YDE{}, XTV{}, YDV{};
  // Output of MODPS, overwritten by each record() call, so a test sees the angles of its latest
  // record.
  double euler[3] = {};
};

// E = 1, nu = 0.25: lambda = E nu / ((1 + nu)(1 - 2 nu)) = 0.4, mu = 0.4.
Mat6 lame_stiffness(double lambda, double mu) {
  Mat6 D;
  // In the Voigt order 11, 22, 12, 33, 13, 23 the normal components are 1, 2 and 4, and the shears
  // 3, 5 and 6.
  for (int i : {1, 2, 4})
    for (int j : {1, 2, 4}) D(i, j) = lambda + (i == j ? 2.0 * mu : 0.0);
  for (int i : {3, 5, 6}) D(i, i) = mu;
  return D;
}

TEST_F(Orthotropic3D, IsotropicUnitModulusGivesTheLameMatrix) {
  const Record3D rec = record(isotropic_row(1.0, 0.25));
  const Mat6 want = lame_stiffness(0.4, 0.4);
  EXPECT_DOUBLE_EQ(rec[rec3d::VDMANX - 1], 1.2);   // (xx, xx)
  EXPECT_DOUBLE_EQ(rec[rec3d::VDMANX], 0.4);       // (xx, yy)
  // Offset 2 and not 1 after (xx, yy), because zz is the fourth component and xy the third.
  EXPECT_DOUBLE_EQ(rec[rec3d::VDMANX + 2], 0.4);   // (xx, zz)
  expect_near_matrix(rows_of<6>(rec, rec3d::VDMANX), want, 1e-15);
  // The isotropic reference is the same matrix, its upper triangle packed.
  expect_near_matrix(upper_of<6>(rec, rec3d::VDMATX), want, 1e-15);
  // The inverse is the compliance; with unit factors the mapping is the identity.
  expect_near_matrix(product(rows_of<6>(rec, rec3d::VDMANXI), want), Mat6::identity(), 1e-14);
  expect_near_matrix(rows_of<6>(rec, rec3d::AEMX), Mat6::identity(), 1e-14);
  expect_near_matrix(rows_of<6>(rec, rec3d::AEMXI), Mat6::identity(), 1e-14);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(rec[rec3d::ASMT - 1 + i], 1.0);
    EXPECT_EQ(rec[rec3d::ASMTI - 1 + i], 1.0);
  }
  // The viscous slot is not a simple material's.
  for (int k = rec3d::VCVISC; k <= rec3d::LENGTH; ++k) EXPECT_EQ(rec[k - 1], 0.0);
}

TEST_F(Orthotropic3D, StiffnessIsTheInverseOfTheCompliance) {
  const OrthotropicConstants c = symmetric_orthotropic();
  const Record3D rec = record(orthotropic_row(c));
  const Mat6 D = rows_of<6>(rec, rec3d::VDMANX);
  expect_near_matrix(product(D, compliance(c)), Mat6::identity(), 1e-13);
  expect_near_matrix(rows_of<6>(rec, rec3d::VDMANXI), compliance(c), 1e-15);
}

TEST_F(Orthotropic3D, MappingCarriesTheIsotropicReferenceToTheRealStiffness) {
  // ASMTI·DI0·AEMX = DMANX for any mapping factors: the fictitious isotropic
  // space maps back onto the orthotropic material.
  OrthotropicConstants c = symmetric_orthotropic();
  PropertyRow P = orthotropic_row(c);
  const double factors[6] = {2.0, 0.5, 1.5, 0.8, 1.25, 3.0};
  const int props[6] = {45, 46, 47, 48, 70, 71};
  // The factors follow the Voigt order, so P(70), the fifth, belongs to shear 13.
  for (int i = 0; i < 6; ++i) P(props[i]) = factors[i];
  const Record3D rec = record(P);
  Mat6 ASMT, ASMTI;
  for (int i = 1; i <= 6; ++i) {
    // Both the record position and i count from 1, hence the -2: i = 1 reads rec[ASMT - 1].
    ASMT(i, i) = rec[rec3d::ASMT - 2 + i];
    ASMTI(i, i) = rec[rec3d::ASMTI - 2 + i];
    EXPECT_EQ(ASMT(i, i), factors[i - 1]);
    EXPECT_DOUBLE_EQ(ASMTI(i, i), 1.0 / factors[i - 1]);
  }
  const Mat6 DI0 = upper_of<6>(rec, rec3d::VDMATX);
  const Mat6 AEMX = rows_of<6>(rec, rec3d::AEMX);
  std::array<double, 36> dmatp{};
  ANISOT(6, DI0.span(), AEMX.span(), rows_of<6>(rec, rec3d::AEMXI).span(), ASMT.span(),
         ASMTI.span(), dmatp);
  const Mat6 D = rows_of<6>(rec, rec3d::VDMANX);
  // The tolerance is relative to the largest modulus, 140.
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j)
      EXPECT_NEAR(dmatp[static_cast<std::size_t>((i - 1) * 6 + j - 1)], D(i, j), 1e-11 * 140.0);
  expect_near_matrix(product(rows_of<6>(rec, rec3d::AEMXI), AEMX), Mat6::identity(), 1e-12);
  // The isotropic reference uses the larger modulus and nu12.
  EXPECT_NEAR(DI0(3, 3), 140.0 / (2.0 * 1.3), 1e-12);
}

TEST_F(Orthotropic3D, EulerAnglesAreTakenInTheirOrder) {
  PropertyRow P = isotropic_row(1.0, 0.25);
  // Three different values in scattered slots, so that any exchange of angles shows.
  P(72) = 10.0;
  P(44) = 20.0;
  P(73) = 30.0;
  record(P);
  EXPECT_EQ(euler[0], 10.0);
  EXPECT_EQ(euler[1], 20.0);
  EXPECT_EQ(euler[2], 30.0);
}

TEST_F(Orthotropic3D, ZeroShearModuliAreDerivedPlaneByPlane) {
  OrthotropicConstants c = symmetric_orthotropic();
  PropertyRow P = orthotropic_row(c);
  P(43) = P(68) = P(69) = 0.0;
  const Mat6 D = rows_of<6>(record(P), rec3d::VDMANX);
  // With nu21 = 0.3 * 10 / 140 = 0.0214, this is 1 / (1.0214 / 140 + 1.3 / 10), about 7.28. For
  // equal moduli and ratios the formula reduces to E / (2 (1 + nu)).
  EXPECT_NEAR(D(3, 3), 1.0 / ((1 + c.nu21) / c.E1 + (1 + c.nu12) / c.E2), 1e-13);
  EXPECT_NEAR(D(5, 5), 1.0 / ((1 + c.nu31) / c.E1 + (1 + c.nu13) / c.E3), 1e-13);
  EXPECT_NEAR(D(6, 6), 1.0 / ((1 + c.nu32) / c.E2 + (1 + c.nu23) / c.E3), 1e-13);
  // Isotropic data: E / (2 (1 + nu)).
  EXPECT_DOUBLE_EQ(rows_of<6>(record(isotropic_row(2.6, 0.3)), rec3d::VDMANX)(3, 3), 1.0);
}

TEST_F(Orthotropic3D, TemperatureScalesModuliAndRatiosByTheirCurves) {
  PropertyRow P = isotropic_row(100.0, 0.25);
  P(64) = 20.0;  // reference temperature
  P(65) = 2.0;
  P(66) = 2.0;
  XTE = {0.0, 100.0};  // modulus 120 at 0, 40 at 100: 80 at 50
  YDE = {120.0, 40.0};
  XTV = {0.0, 100.0};  // ratio 0.2 at 0, 0.3 at 100: 0.25 at 50
  YDV = {0.2, 0.3};
  // At the reference temperature the row's constants hold unscaled: the curves would read 104 and
  // 0.22 at 20 degrees, yet the record must equal that of 100 and 0.25 exactly.
  const Mat6 at_reference = rows_of<6>(record(P, 20.0), rec3d::VDMANX);
  expect_near_matrix(at_reference, rows_of<6>(record(isotropic_row(100.0, 0.25)), rec3d::VDMANX),
                     0.0);
  // At 50 degrees: E = 80 (factor 0.8), nu = 0.25 (factor 1).
  const Record3D hot = record(P, 50.0);
  // The factor is the curve value over the row's own constant, 80 / 100 = 0.8, and not over the
  // curve's value at the reference temperature. It applies to all three moduli.
  const Mat6 want = rows_of<6>(record(isotropic_row(80.0, 0.25)), rec3d::VDMANX);
  expect_near_matrix(rows_of<6>(hot, rec3d::VDMANX), want, 1e-12);
  expect_near_matrix(upper_of<6>(hot, rec3d::VDMATX), want, 1e-12);
  // At 100 degrees: E = 40, nu = 0.3.
  expect_near_matrix(rows_of<6>(record(P, 100.0), rec3d::VDMANX),
                     rows_of<6>(record(isotropic_row(40.0, 0.3)), rec3d::VDMANX), 1e-12);
  // Without curves a temperature change leaves the constants.
  P(65) = P(66) = 0.0;
  expect_near_matrix(rows_of<6>(record(P, 50.0), rec3d::VDMANX), at_reference, 0.0);
}

TEST(Modan, PackedFormsAndTheirPositions) {
  OrthotropicConstants c = symmetric_orthotropic();
  c.nu21 = 0.05;  // no longer symmetric: the full form keeps both entries
  const Mat6 D = orthotropic_stiffness(c);
  std::array<double, 36> full{};
  // A nonzero fill shows that MODAN clears the entries it does not set.
  full.fill(7.0);
  MODAN(full, 36, 1, c);
  // Row-by-row positions of the normal block and the shear diagonal: k = 22 gives i = 21 / 6 + 1 =
  // 4 and j = 21 % 6 + 1 = 4, the entry (zz, zz).
  const int positions[] = {1, 2, 4, 7, 8, 10, 15, 19, 20, 22, 29, 36};
  for (int k = 1; k <= 36; ++k) {
    const bool set = std::find(std::begin(positions), std::end(positions), k) != std::end(positions);
    const int i = (k - 1) / 6 + 1, j = (k - 1) % 6 + 1;
    EXPECT_EQ(full[k - 1], set ? D(i, j) : 0.0) << k;
  }
  EXPECT_NE(D(1, 2), D(2, 1));
  const double delta = compliance_delta(c);
  // Before the division by delta, D(1, 2) is (0.024 * 0.4 + 0.05) * 140 = 8.344 and D(2, 1) is
  // (0.28 * 0.48 + 0.3) * 10 = 4.344. The symmetric nu21 would make both 4.344.
  EXPECT_DOUBLE_EQ(D(1, 2), (c.nu31 * c.nu23 + c.nu21) * c.E1 * (1.0 / delta));
  EXPECT_DOUBLE_EQ(D(2, 1), (c.nu13 * c.nu32 + c.nu12) * c.E2 * (1.0 / delta));
  std::array<double, 21> upper{};
  MODAN(upper, 21, 0, c);
  // The packed rows shorten from 6 entries to 1, so the diagonal falls at 1, 7, 12, 16, 19 and 21.
  // Only D(1, 2) survives here; the differing D(2, 1) has no place.
  const int upos[] = {1, 2, 4, 7, 9, 12, 16, 19, 21};
  const double uval[] = {D(1, 1), D(1, 2), D(1, 4), D(2, 2), D(2, 4), D(3, 3), D(4, 4), D(5, 5), D(6, 6)};
  for (int n = 0; n < 9; ++n) EXPECT_EQ(upper[upos[n] - 1], uval[n]);
  std::array<double, 36> none{};
  none.fill(7.0);
  // A form code other than 0 or 1, here 2, leaves the array all zero.
  MODAN(none, 36, 2, c);
  for (double v : none) EXPECT_EQ(v, 0.0);
}

TEST_F(Orthotropic3D, DataThatWouldDivideByZeroStops) {
  struct Case {
    const char* text;
    void (*spoil)(PropertyRow&);
  };
  // The Poisson case sets P(64) = 1 so that record()'s default temperature 0 differs from the
  // reference and the curve is used. In the singular case, six ratios of 0.5 give delta = 1 - 3 *
  // 0.25 - 2 * 0.125 = 0.
  const Case cases[] = {
      {"** ZERO SPACE-MAPPING FACTOR OF A MATERIAL **", [](PropertyRow& P) { P(70) = 0.0; }},
      {"** SHEAR MODULUS CANNOT BE DERIVED: ZERO MODULUS **",
       [](PropertyRow& P) { P(40) = 0.0; P(68) = 0.0; }},
      {"** ZERO POISSON RATIO WITH A POISSON CURVE **",
       [](PropertyRow& P) { P(2) = 0.0; P(66) = 2.0; P(64) = 1.0; }},
      {"** SINGULAR ELASTIC CONSTANTS OF A MATERIAL **",
       [](PropertyRow& P) { for (int k : {2, 36, 38, 39, 41, 42}) P(k) = 0.5; }},
  };
  for (const Case& c : cases) {
    // A fresh row for each case keeps one spoiled entry from setting off the stop of the next.
    PropertyRow P = orthotropic_row(symmetric_orthotropic());
    c.spoil(P);
    const std::string text = stop_listing([&] { record(P); });
    EXPECT_NE(text.find(c.text), std::string::npos) << c.text << "\n" << text;
  }
}

}  // namespace
}  // namespace tavro::test
