// Translation of the shell family's data for the general material block.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "core/degrees.h"
#include "core/stop.h"
#include "driver_fixture.h"
#include "material/driver/shell_translation.h"

namespace tavro::test {
namespace {

TEST(DriverShell, ComponentOrderExchange) {
  std::array<double, 65> v{};
  for (int k = 0; k < 65; ++k) v[k] = 100 + k;
  for (int first : {1, 7, 13, 23, 29, 35, 41, 54, 60})
    for (int i = 0; i < 6; ++i) v[first - 1 + i] = i + 1;
  const auto before = v;
  TRADDATABASE1(Vec(v));
  for (int first : {1, 7, 13, 23, 29, 35, 41, 54, 60})
    for (int i = 0; i < 6; ++i) EXPECT_EQ(v[first - 1 + i], (std::array<int, 6>{1, 2, 4, 3, 5, 6}[i]));
  for (int k : {19, 20, 21, 22, 47, 50, 53}) EXPECT_EQ(v[k - 1], 100 + k - 1);
  TRADDATABASE1(Vec(v));
  EXPECT_EQ(v, before);
}

struct ShellMaterial {
  explicit ShellMaterial(Analysis& an) : A(an) {
    A.M.PROPS.allocate(1, 100);
    A.M.MAEULER.allocate(3, 1);
    for (int k : {45, 46, 47, 48, 70, 71}) P(k) = 1.0;
  }
  double& P(int k) { return A.M.PROPS(1, k); }
  // The record's matrices: packed DMATX, then AEMX, DMANX, AEMXI row by row.
  M6 dmatx() const {
    M6 d{};
    int k = 0;
    for (int i = 1; i <= 6; ++i)
      for (int j = i; j <= 6; ++j) at(d, i, j) = at(d, j, i) = rec[k++];
    return d;
  }
  M6 rows(int first) const {
    M6 d{};
    for (int i = 1; i <= 6; ++i)
      for (int j = 1; j <= 6; ++j) at(d, i, j) = rec[first - 1 + (i - 1) * 6 + j - 1];
    return d;
  }
  void build(double templ) { TRADDATABASE4(A, Vec(rec), 1, templ); }

  Analysis& A;
  std::array<double, 213> rec;
};

M6 times(const M6& a, const M6& b) {
  M6 c{};
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j)
      for (int k = 1; k <= 6; ++k) at(c, i, j) += at(a, i, k) * at(b, k, j);
  return c;
}

// Equal moduli and ratios, no shear modulus, the reference temperature:
// the layer's matrix is the isotropic plane-stress one (shear E/(2(1+nu)),
// the out-of-plane terms 1.0E-10), and the mappings are the identity.
TEST(DriverShell, IsotropicLayerRecord) {
  Analysis A;
  ShellMaterial m(A);
  const double E = 200.0, nu = 0.25;
  m.P(1) = m.P(37) = E;
  m.P(2) = m.P(36) = nu;
  m.P(44) = 30.0;
  m.P(72) = 10.0;
  m.P(73) = 20.0;
  m.rec.fill(-1.0);
  m.build(0.0);
  const M6 D = m.rows(58);
  EXPECT_DOUBLE_EQ(at(D, 1, 1), E / (1 - nu * nu));
  EXPECT_DOUBLE_EQ(at(D, 2, 1), nu * E / (1 - nu * nu));
  EXPECT_DOUBLE_EQ(at(D, 3, 3), E / (2 * (1 + nu)));
  EXPECT_EQ(at(D, 6, 6), sp(1.0e-10f));
  EXPECT_EQ(m.dmatx(), D);
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) {
      EXPECT_NEAR(at(m.rows(22), i, j), i == j, 1e-12);   // AEMX
      EXPECT_NEAR(at(m.rows(142), i, j), i == j, 1e-12);  // AEMXI
    }
  for (int k = 100; k <= 135; ++k) EXPECT_EQ(m.rec[k - 1], 0.0);  // element type not 6 or 7
  for (int k = 178; k <= 213; ++k) EXPECT_EQ(m.rec[k - 1], 0.0);
  // The shell triple: property 44 turns in the plane, 72 would tilt.
  EXPECT_EQ(A.M.MAEULER(1, 1), 30.0);
  EXPECT_EQ(A.M.MAEULER(2, 1), 10.0);
  EXPECT_EQ(A.M.MAEULER(3, 1), 20.0);
}

// Moduli whose product lies beyond the double range still derive their
// shear modulus (each modulus is checked for zero, not their product).
TEST(DriverShell, LargeModuliDeriveTheirShearModulus) {
  Analysis A;
  ShellMaterial m(A);
  const double E = 1.0e200, nu = 0.25;
  m.P(1) = m.P(37) = E;
  m.P(2) = m.P(36) = nu;
  m.build(0.0);
  EXPECT_DOUBLE_EQ(at(m.rows(58), 3, 3), E / (2 * (1 + nu)));
}

// An orthotropic layer with stress mapping factors and a modulus curve:
// DMATX AEMX = ASMT DMANX, AEMX AEMXI = I, and the moduli follow the curve.
TEST(DriverShell, OrthotropicLayerAtATemperature) {
  Analysis A;
  A.GB.NTYPE = 7;
  ShellMaterial m(A);
  m.P(1) = 140.0;
  m.P(37) = 10.0;
  m.P(2) = 0.3;
  m.P(36) = 0.3 * 10.0 / 140.0;
  m.P(43) = 5.0;
  m.P(45) = 2.0;
  m.P(64) = 20.0;
  m.P(65) = 2.0;
  A.M.XTEMPE.allocate(20, 1);
  A.M.YDATAE.allocate(20, 1);
  A.M.XTEMPE(2, 1) = 100.0;
  A.M.YDATAE(1, 1) = 140.0;
  A.M.YDATAE(2, 1) = 70.0;
  m.build(50.0);  // the curve gives 105: every modulus times 0.75
  const M6 D = m.rows(58), Dt = m.dmatx(), AE = m.rows(22), AEI = m.rows(142);
  const double r = 1.0 / (1.0 - m.P(2) * m.P(36));
  EXPECT_DOUBLE_EQ(at(D, 1, 1), 0.75 * 140.0 * r);
  EXPECT_DOUBLE_EQ(at(D, 3, 3), 0.75 * 5.0);
  EXPECT_DOUBLE_EQ(at(Dt, 1, 1), 0.75 * 140.0 / (1 - 0.09));
  M6 S{};
  for (int i = 1; i <= 6; ++i) at(S, i, i) = m.rec[93 + i - 1];
  EXPECT_EQ(at(S, 1, 1), 2.0);
  EXPECT_EQ(m.rec[135], 0.5);  // the reciprocal
  const M6 lhs = times(Dt, AE), rhs = times(S, D), id = times(AE, AEI);
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) {
      EXPECT_NEAR(at(lhs, i, j), at(rhs, i, j), 1e-9 * 300.0) << i << "," << j;
      EXPECT_NEAR(at(id, i, j), i == j, 1e-9) << i << "," << j;
    }
  const M6 DI = m.rows(100), back = times(D, DI);  // element type 7: the inverse is kept
  for (int i = 1; i <= 6; ++i) EXPECT_NEAR(at(back, i, i), 1.0, 1e-9);
}

TEST(DriverShell, ZeroMappingFactorStops) {
  TempDir dir;
  Analysis A;
  A.U.set_workdir(dir.path().string());
  A.C.family = Family::Shell;
  ShellMaterial m(A);
  m.P(1) = m.P(37) = 1.0;
  m.P(47) = 0.0;
  EXPECT_THROW(m.build(0.0), RunStop);
}

}  // namespace
}  // namespace tavro::test
