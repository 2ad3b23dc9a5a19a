// Elastic data of serial-parallel and NT layers in the 3D family's records.
#include <cmath>
#include <string>

#include "elastic_model_fixture.h"
#include "material/elastic/composite_3d.h"
#include "material/elastic/orthotropic_3d.h"
#include "setup/initial_state.h"

namespace tavro::test {
namespace {

// Materials: 1 matrix (E 3000, nu 0, density 1.2), 2 fibre (E 200000, nu 0,
// density 1.8, radius 0.004 and length 0.5), 3 a second matrix (E 3500,
// nu 0.35). Composite 1: one "SP" layer of 1 and 2 (0.4, 0.6), fibre along
// x. Composite 2: one "NT" layer of 1, 2, 3 (0.2, 0.5, 0.3).
class CompositeLayers3D : public ElasticTest {
 protected:
  CompositeLayers3D() {
    // The model is filled in first, then finish_input and OTABR02_V3D run on it. ELASTICINICIO is
    // left to the tests, so a test can still change A.M and see the change in the records.
    lay_out_model(A, {Family::Solid3D, 8, 3, 6, 12, 2, 3, 2, 1});
    put_material(A, 1, isotropic_row(3000.0, 0.0), 0, 1.2);
    PropertyRow P2 = isotropic_row(200000.0, 0.0);
    P2(32) = 0.004;
    P2(33) = 0.5;
    put_material(A, 2, P2, 0, 1.8);
    put_material(A, 3, isotropic_row(3500.0, 0.35), 0, 1.1);
    ModelArrays& M = A.M;
    M.NULAY(1) = M.NULAY(2) = 1;
    M.PVLAY(1, 1) = M.PVLAY(2, 1) = 1.0;
    M.TYLAY(1, 1) = "SP";
    M.NUCOMF(1, 1) = 2;
    part(1, 1, 0.4);
    part(1, 2, 0.6);
    // Only direction 1 is flagged parallel. The tests expect the other five directions to act in
    // series.
    M.SPDFLAG(1, 1, 1) = 1;
    M.TYLAY(2, 1) = "NT";
    // Five components for three materials: 4 and 5 name the fibre and the second matrix again, as
    // the series pair. Only the first three get a volume fraction here.
    M.NUCOMF(2, 1) = 5;
    for (int k = 1; k <= 3; ++k) M.LCPRO(2, 1, k) = k;
    M.PARTV(2, 1, 1) = 0.2;
    M.PARTV(2, 1, 2) = 0.5;
    M.PARTV(2, 1, 3) = 0.3;
    M.LCPRO(2, 1, 4) = 2;
    M.LCPRO(2, 1, 5) = 3;
    put_consecutive_element(A, 1, 1, 6, 8, 2);
    put_consecutive_element(A, 2, 2, 6, 8, 2, 5);
    finish_input(A);
    OTABR02_V3D(A);
  }
  // Serves composite 1 only, and uses k both as component number and as material number, so
  // component k must be material k.
  void part(int l, int k, double f) {
    A.M.LCPRO(1, l, k) = k;
    A.M.PARTV(1, l, k) = f;
  }
  // Reads 36 consecutive words stored by rows, starting at word first: entry (2,3) is word first +
  // 8. Columns 1 to 3 hold the materials, 4 the SP composite and 5 the NT one.
  Matrix6 record(int col, int first) {
    Matrix6 m;
    for (int i = 1; i <= 6; ++i)
      for (int j = 1; j <= 6; ++j) m(i, j) = A.DB.BAS4_V3D(first + (i - 1) * 6 + (j - 1), col);
    return m;
  }
};

TEST_F(CompositeLayers3D, SerialParallelLayerIsVoigtAlongTheFibreAndReussAcross) {
  ELASTICINICIO(A, nullptr);
  const Matrix6 D = record(4, rec3d::VDMANX);
  auto reuss = [](double m, double f) { return m * f / (0.4 * f + 0.6 * m); };
  // With nu = 0 the shear moduli are E/2, at positions 3, 5 and 6. Voigt gives 121200 for entry 1.
  // Reuss gives 6e8/81800 = 7335 for the normal entries and 1.5e8/40900 = 3667 for the shear ones.
  const double want[] = {0.4 * 3000.0 + 0.6 * 200000.0, reuss(3000.0, 200000.0),
                         reuss(1500.0, 100000.0),       reuss(3000.0, 200000.0),
                         reuss(1500.0, 100000.0),       reuss(1500.0, 100000.0)};
  for (int i = 1; i <= 6; ++i) {
    EXPECT_NEAR(D(i, i), want[i - 1], 1e-10 * want[i - 1]) << i;
    for (int j = 1; j <= 6; ++j) {
      if (j != i) {
        EXPECT_NEAR(D(i, j), 0.0, 1e-9) << i << "," << j;
      }
    }
  }
  expect_near_matrix(product(record(4, rec3d::VDMANXI), D), Matrix6::identity(), 1e-12);
  // Neither material has a viscous law in this model, so the viscous record must be exactly zero.
  expect_near_matrix(record(4, rec3d::VCVISC), Matrix6{}, 0.0);
  EXPECT_NEAR(A.M.DENSV(1), 0.4 * 1.2 + 0.6 * 1.8, 1e-15);
}

// Only the matrix follows the Kelvin law: the viscous mixing has a zero fibre
// weight, so its parallel entry is the matrix's weighted one and its serial
// entries the matrix's divided by its weight.
TEST_F(CompositeLayers3D, ViscousMatrixOfOneKelvinComponent) {
  // Must precede ELASTICINICIO, which forms the records from these arrays.
  A.M.NTINT(1) = 7;
  A.M.PROPS(1, 50) = 0.5;
  ELASTICINICIO(A, nullptr);
  const Matrix6 V = record(4, rec3d::VCVISC);
  // The weight 0.2 is the fraction 0.4 times the 0.5 set above. With a zero fibre weight m f / (km
  // f + kf m) reduces to m / km, hence 15000 for entry 2.
  EXPECT_NEAR(V(1, 1), 0.2 * 3000.0, 1e-9);
  EXPECT_NEAR(V(2, 2), 3000.0 / 0.2, 1e-9);
  EXPECT_NEAR(V(3, 3), 1500.0 / 0.2, 1e-9);
}

// k1 D1 + (k2 + k3)(n DV + (1 - n) DR) with n by hand.
TEST_F(CompositeLayers3D, NtLayerBlendsVoigtAndReussByTheShearLagParameter) {
  ELASTICINICIO(A, nullptr);
  const double Gm = 3500.0 / (2.0 * 1.35);
  // beta is about 58.7, so beta times the length 0.5 is 29.4 and n comes out near 0.963: the pair
  // works almost wholly in parallel.
  const double beta = std::sqrt(2.0 * Gm / (200000.0 * 0.004 * 0.004 * std::log(std::sqrt(0.3 / 0.5 + 1.0))));
  const double n = std::acosh(std::cosh(beta * 0.5) / 3.0) / (beta * 0.5);
  EXPECT_NEAR(NPARORI(A, 2, 1), n, 1e-13);
  const Matrix6 D1 = record(1, rec3d::VDMANX), D2 = record(2, rec3d::VDMANX), D3 = record(3, rec3d::VDMANX);
  Matrix6 S;
  // Fractions are taken within the pair (0.5/0.8 and 0.3/0.8) so that they add up to 1; the factor
  // 0.8 returns when DR is added to the sum.
  add_scaled(S, 0.5 / 0.8, record(2, rec3d::VDMANXI));
  add_scaled(S, 0.3 / 0.8, record(3, rec3d::VDMANXI));
  const Matrix6 DR = invert6(A, S);
  Matrix6 want;
  add_scaled(want, 0.2, D1);
  add_scaled(want, n * 0.5, D2);
  add_scaled(want, n * 0.3, D3);
  add_scaled(want, 0.8 * (1.0 - n), DR);
  expect_near_matrix(record(5, rec3d::VDMANX), want, 1e-9);
  // Each material counts once, giving 1.47; the repeated components 4 and 5 must add no mass.
  EXPECT_NEAR(A.M.DENSV(2), 0.2 * 1.2 + 0.5 * 1.8 + 0.3 * 1.1, 1e-15);
  expect_near_matrix(record(5, rec3d::VCVISC), Matrix6{}, 0.0);
}

TEST_F(CompositeLayers3D, NtLayerWithoutARealShearLagParameterStops) {
  // With material 0, prop is a component of the NT layer and value its fraction; otherwise prop is
  // a property of that material.
  struct Case {
    int material, prop;
    double value;
    const char* text;
  };
  // In the last case beta times the length is about 6e-4, so cosh is nearly 1 and a third of it
  // has no real acosh.
  const Case cases[] = {
      {0, 2, 0.0, "** CAPA NT CON FRACCION DE FIBRA O DE MATRIZ NULA **"},
      {0, 3, 0.0, "** CAPA NT CON FRACCION DE FIBRA O DE MATRIZ NULA **"},
      {2, 32, 0.0, "** CAPA NT: RADIO, LONGITUD O MODULO DE FIBRA NULOS **"},
      {2, 33, 0.0, "** CAPA NT: RADIO, LONGITUD O MODULO DE FIBRA NULOS **"},
      {2, 33, 1.0e-5, "** CAPA NT: COSH(BETA*H) < 3, SIN PARAMETRO N REAL **"},
  };
  for (const Case& c : cases) {
    const double fractions[3] = {A.M.PARTV(2, 1, 2), A.M.PARTV(2, 1, 3), A.M.PROPS(2, 33)};
    if (c.material == 0)
      A.M.PARTV(2, 1, c.prop) = c.value;
    else
      A.M.PROPS(c.material, c.prop) = c.value;
    const std::string text = stop_listing([&] { ELASTICINICIO(A, nullptr); });
    EXPECT_NE(text.find(c.text), std::string::npos) << text;
    // The listing also has to name the place: composite 2, layer 1.
    EXPECT_NE(text.find("0.2000E+01     0.1000E+01"), std::string::npos) << text;
    // Put everything back so that the next case fails for its own reason only.
    A.M.PARTV(2, 1, 2) = fractions[0];
    A.M.PARTV(2, 1, 3) = fractions[1];
    A.M.PROPS(2, 32) = 0.004;
    A.M.PROPS(2, 33) = fractions[2];
  }
}

}  // namespace
}  // namespace tavro::test
