#include "kinematics/thermal.h"

#include <gtest/gtest.h>

#include "kin_fixture.h"

namespace tavro {
namespace {

using test::KinFixture;

// A four-node element over nodes 1-4 with three temperature sources, and a
// composite table of two composites.
struct Thermal : KinFixture {
  Array1<int> LNODS{"LNODS"}, FIXEMT{"FIXEMT"};
  Array2<double> TDISPT{"TDISPT"}, TDISP{"TDISP"}, FGRAD{"FGRAD"};
  Array1<int> NULAY{"NULAY"}, NUCOM{"NUCOM"};
  Array2<int> NUCOMF{"NUCOMF"};
  Array3<int> LCPRO{"LCPRO"};
  Array2<double> PVLAY{"PVLAY"}, PROPS{"PROPS"};
  Array3<double> PARTV{"PARTV"};
  Array1<double> STRANT{"STRANT"};

  explicit Thermal(Family f) : KinFixture(3, 8, f) {
    A.C.NNODE = 4;
    A.C.NTENS = f == Family::Solid2D ? 4 : 6;
    A.C.NSTR1 = A.C.NTENS;
    A.C.NTYPE = f == Family::Solid2D ? 4 : 6;
    A.C.ICOUP = 2;
    LNODS.allocate(8), FIXEMT.allocate(4), TDISPT.allocate(4, 3), TDISP.allocate(4, 3);
    FGRAD.allocate(3, 3);
    for (int i = 1; i <= 3; ++i) FGRAD(i, i) = 1.0;
    for (int k = 1; k <= 4; ++k) {
      LNODS(k) = k;
      TDISPT(k, 1) = 100.0 + 10 * k;
      FIXEMT(k) = 20 + k;
      TDISP(k, 1) = -5.0 * k;
    }
    const double N[4] = {0.1, 0.2, 0.3, 0.4};
    for (int k = 1; k <= 4; ++k) SHAPEN(k) = N[k - 1];
    // Composite 1: one layer whose only component is material 1. Composite 2:
    // two layers (0.6, 0.4); material 2 is in both, material 3 in the first.
    NULAY.allocate(2), NUCOM.allocate(2), NUCOMF.allocate(2, 2);
    LCPRO.allocate(2, 2, 3), PVLAY.allocate(2, 2), PARTV.allocate(2, 2, 3), PROPS.allocate(3, 100);
    NULAY(1) = 1, NUCOM(1) = 1, NUCOMF(1, 1) = 1, LCPRO(1, 1, 1) = 1, PVLAY(1, 1) = 1.0,
    PARTV(1, 1, 1) = 1.0;
    NULAY(2) = 2, NUCOM(2) = 2, NUCOMF(2, 1) = 2, NUCOMF(2, 2) = 1;
    PVLAY(2, 1) = 0.6, PVLAY(2, 2) = 0.4;
    LCPRO(2, 1, 1) = 2, PARTV(2, 1, 1) = 0.7, LCPRO(2, 1, 2) = 3, PARTV(2, 1, 2) = 0.3;
    LCPRO(2, 2, 1) = 2, PARTV(2, 2, 1) = 1.0;
    LCPRO(2, 2, 2) = 2, PARTV(2, 2, 2) = 0.5;  // read only where a layer counts two
    for (int m = 1; m <= 3; ++m) {
      PROPS(m, 61) = 1e-5 * m, PROPS(m, 62) = 2e-5 * m, PROPS(m, 63) = 3e-5 * m;
      PROPS(m, 64) = 100.0;
    }
    STRANT.allocate(A.C.NTENS);
  }
  NodalTemperatures temps() { return {TDISPT, FIXEMT, TDISP}; }
  CompositeTables tables() { return {NULAY, NUCOM, NUCOMF, LCPRO, PVLAY, PARTV, PROPS}; }
  double point_temperature() {
    double T = -1;
    GAUSSPVAR(A.C, A.C.family, T, SHAPEN, LNODS, temps());
    return T;
  }
  void strain(int composite, int material) {
    A.C.MATNE = composite, A.C.NUMAT = material;
    STRANT.fill(0.0);
    DEFOAL(A, A.C.family, FGRAD, STRANT, SHAPEN, LNODS, temps(), tables());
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
  t.FGRAD(1, 1) = 0.01;
  t.strain(1, 1);
  const double dT = t.point_temperature() - 100.0;
  EXPECT_NEAR(t.STRANT(1), 1e-5 * dT, 1e-18);
  EXPECT_NEAR(t.STRANT(4), 3e-5 * dT, 1e-18);
  EXPECT_EQ(t.STRANT(3), 0.0);
}

}  // namespace
}  // namespace tavro
