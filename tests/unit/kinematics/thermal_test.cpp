/*
 * Checks how nodal temperatures become a point temperature and then the thermal strain of one
 * material in a layered composite. The fixture fills the nodal sources, shape functions, composite
 * table and expansion properties inside the shared A, and each test overrides a few control values
 * before calling. GAUSSPVAR interpolates the temperature from the source that ICOUP, NTYPE and the
 * family select. DEFOAL scales each expansion coefficient by the temperature excess and the
 * material's volume fraction, and under LARGE also pushes the strain forward through FGRAD.
 */
#include "kinematics/thermal.h"

#include <gtest/gtest.h>

#include "kin_fixture.h"

namespace tavro {
namespace {

using test::KinFixture;

// A four-node element over nodes 1-4 with three temperature sources, and a
// composite table of two composites.
struct Thermal : KinFixture {
  Array2<double> FGRAD{"FGRAD"};
  Array1<double> STRANT{"STRANT"};
  Array2<double>& TDISPT;

  // The base class, and so A, is built before TDISPT is bound. The reference names the array
  // object itself, so the allocate call below does not break it.
  explicit Thermal(Family f) : KinFixture(3, 8, f), TDISPT(A.G.TDISPT) {
    A.C.NNODE = 4;
    A.C.NTENS = f == Family::Solid2D ? 4 : 6;
    A.C.NSTR1 = A.C.NTENS;
    A.C.NTYPE = f == Family::Solid2D ? 4 : 6;
    A.C.ICOUP = 2;
    DofArrays& G = A.G;
    G.FIXEMT.allocate(4), G.TDISPT.allocate(4, 3), G.TDISP.allocate(4, 3);
    FGRAD.allocate(3, 3);
    for (int i = 1; i <= 3; ++i) FGRAD(i, i) = 1.0;
    for (int k = 1; k <= 4; ++k) {
      // With the weights 0.1 to 0.4 the three sources interpolate to 130 (TDISPT), 23 (FIXEMT) and
      // -15 (TDISP), so reading the wrong one cannot pass.
      G.TDISPT(k, 1) = 100.0 + 10 * k;
      G.FIXEMT(k) = 20 + k;
      G.TDISP(k, 1) = -5.0 * k;
    }
    const double N[4] = {0.1, 0.2, 0.3, 0.4};
    for (int k = 1; k <= 4; ++k) SHAPEN(k) = N[k - 1];
    // Composite 1: one layer whose only component is material 1. Composite 2:
    // two layers (0.6, 0.4); material 2 is in both, material 3 in the first.
    ModelArrays& M = A.M;
    M.NULAY.allocate(2), M.NUCOM.allocate(2), M.NUCOMF.allocate(2, 2);
    M.LCPRO.allocate(2, 2, 3), M.PVLAY.allocate(2, 2), M.PARTV.allocate(2, 2, 3);
    M.PROPS.allocate(3, 100);
    M.NULAY(1) = 1, M.NUCOM(1) = 1, M.NUCOMF(1, 1) = 1, M.LCPRO(1, 1, 1) = 1;
    M.PVLAY(1, 1) = 1.0, M.PARTV(1, 1, 1) = 1.0;
    M.NULAY(2) = 2, M.NUCOM(2) = 2, M.NUCOMF(2, 1) = 2, M.NUCOMF(2, 2) = 1;
    M.PVLAY(2, 1) = 0.6, M.PVLAY(2, 2) = 0.4;
    M.LCPRO(2, 1, 1) = 2, M.PARTV(2, 1, 1) = 0.7, M.LCPRO(2, 1, 2) = 3, M.PARTV(2, 1, 2) = 0.3;
    M.LCPRO(2, 2, 1) = 2, M.PARTV(2, 2, 1) = 1.0;
    M.LCPRO(2, 2, 2) = 2, M.PARTV(2, 2, 2) = 0.5;  // read only where a layer counts two
    // The coefficients grow with the material number, so picking the wrong material changes the
    // strain.
    for (int m = 1; m <= 3; ++m) {
      M.PROPS(m, 61) = 1e-5 * m, M.PROPS(m, 62) = 2e-5 * m, M.PROPS(m, 63) = 3e-5 * m;
      M.PROPS(m, 64) = 100.0;
    }
    STRANT.allocate(A.C.NTENS);
  }
  double point_temperature() {
    // Starts at a value no test expects, which shows that the call really writes T, even for an
    // element without nodes.
    double T = -1;
    GAUSSPVAR(A, A.C.family, T);
    return T;
  }
  void strain(int composite, int material) {
    A.C.MATNE = composite, A.C.NUMAT = material;
    // Cleared so that strain from an earlier call cannot show up in the next result.
    STRANT.fill(0.0);
    DEFOAL(A, A.C.family, FGRAD, STRANT);
  }
};

double sum(const double v[4]) { return 0.1 * v[0] + 0.2 * v[1] + 0.3 * v[2] + 0.4 * v[3]; }

TEST(Thermal, PointTemperatureFromTheSourceOfTheProblem) {
  const double tdispt[4] = {110, 120, 130, 140}, fixemt[4] = {21, 22, 23, 24},
               tdisp[4] = {-5, -10, -15, -20};
  struct Case {
    Family f;
    int icoup, ntype;
    const double* want;
  };
  for (Case c : {Case{Family::Solid2D, 2, 4, tdispt}, Case{Family::Solid2D, 1, 4, fixemt},
                 Case{Family::Solid2D, 1, 6, fixemt}, Case{Family::Solid2D, 1, 30, tdisp},
                 Case{Family::Solid3D, 1, 5, fixemt}, Case{Family::Solid3D, 1, 6, tdisp},
                 Case{Family::Shell, 1, 6, fixemt}, Case{Family::Beam3D, 1, 6, tdisp}}) {
    Thermal t(c.f);
    t.A.C.ICOUP = c.icoup, t.A.C.NTYPE = c.ntype;
    // A negative node number must still contribute its node: the expected sum keeps the 0.2 share
    // of node 2.
    t.LNODS(2) = -2;
    EXPECT_NEAR(t.point_temperature(), sum(c.want), 1e-12) << c.icoup << " " << c.ntype;
  }
  Thermal t(Family::Solid3D);
  t.A.C.NNODE = 0;
  EXPECT_EQ(t.point_temperature(), 0.0);
}

TEST(Thermal, SingleMaterialCompositeGivesItsExpansion) {
  Thermal t(Family::Solid3D);
  t.A.C.LARGE = 1;
  const double dT = sum(std::array<double, 4>{110, 120, 130, 140}.data()) - 100.0;
  t.strain(1, 1);
  // The excess is 130 - 100 = 30, giving 3e-4, 6e-4 and 9e-4. The third normal strain sits in slot
  // 4 because slot 3 is a shear.
  const double want[6] = {1e-5 * dT, 2e-5 * dT, 0, 3e-5 * dT, 0, 0};
  for (int i = 1; i <= 6; ++i) EXPECT_NEAR(t.STRANT(i), want[i - 1], 1e-18) << i;
  // At the zero-strain temperature there is none.
  for (int k = 1; k <= 4; ++k) t.TDISPT(k, 1) = 100.0;
  t.strain(1, 1);
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(t.STRANT(i), 0.0);
}

TEST(Thermal, VolumeFractionAddsEveryShareOfTheMaterial) {
  Thermal t3(Family::Solid3D);
  t3.strain(2, 2);  // 0.6 * 0.7 + 0.4 * 1.0; the second layer has one component
  const double dT = t3.point_temperature() - 100.0;
  // The share is 0.42 + 0.4 = 0.82, so the strain is 0.82 * 2e-5 * 30 = 4.92e-4.
  EXPECT_NEAR(t3.STRANT(1), (0.6 * 0.7 + 0.4) * 2e-5 * dT, 1e-18);
  t3.strain(1, 3);  // not a component of composite 1
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(t3.STRANT(i), 0.0);
  Thermal t2(Family::Solid2D);
  t2.strain(2, 2);  // every layer counts two components: adds 0.4 * 0.5
  EXPECT_NEAR(t2.STRANT(1), (0.6 * 0.7 + 0.4 + 0.4 * 0.5) * 2e-5 * dT, 1e-18);
}

TEST(Thermal, FiniteStrainPushesTheStrainForward) {
  Thermal t(Family::Solid3D);
  t.A.C.LARGE = 1;
  // Strain components scale with the inverse stretch squared: 1/4 along axis 1, 1 along axis 2 and
  // 4 along axis 3.
  t.FGRAD(1, 1) = 2.0, t.FGRAD(3, 3) = 0.5;
  t.strain(1, 1);
  const double dT = t.point_temperature() - 100.0;
  EXPECT_NEAR(t.STRANT(1), 1e-5 / 4 * dT, 1e-18);
  EXPECT_NEAR(t.STRANT(2), 2e-5 * dT, 1e-18);
  EXPECT_NEAR(t.STRANT(4), 3e-5 * 4 * dT, 1e-18);
}

// Under small strain FGRAD is a displacement gradient (singular for plane
// types): the strain is used as it stands.
TEST(Thermal, SmallStrainIsNotPushedForward) {
  Thermal t(Family::Solid2D);
  t.FGRAD.fill(0.0);
  // A push-forward would divide by 0.01 squared and turn 3e-4 into 3, so the check on slot 1 tells
  // the two paths apart.
  t.FGRAD(1, 1) = 0.01;
  t.strain(1, 1);
  const double dT = t.point_temperature() - 100.0;
  EXPECT_NEAR(t.STRANT(1), 1e-5 * dT, 1e-18);
  EXPECT_NEAR(t.STRANT(4), 3e-5 * dT, 1e-18);
  EXPECT_EQ(t.STRANT(3), 0.0);
}

}  // namespace
}  // namespace tavro
