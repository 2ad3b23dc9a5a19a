#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "core/stop.h"
#include "dynamics/effective_forces.h"
#include "dynamics/mass_matrices.h"
#include "setup/element_records.h"
#include "shell_model.h"

namespace tavro {
namespace {

// A tilted triangle of area sqrt(3)/2, density 3, one layer of thickness
// 0.1 (property 3, the plane thickness, is not read by the shells).
test::ShellModel tilted() {
  test::ShellModel m;
  m.nodes = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  m.elements = {{1, 2, 3}};
  m.loads = "3\n0 0 0 0 0 0\n";
  m.materials = test::shell_material(1, 1000, 0.25, 3.0);
  return m;
}

TEST(ShellMass, LumpedAndConsistentMassInTheElementPlane) {
  test::ShellRun r(tilted().file(), test::shell_setup);
  ASSERT_EQ(r.status, 0) << r.listing();
  Analysis& A = r.A;
  const double area = std::sqrt(3.0) / 2;
  const double mass = 3.0 * 0.1 * area, rotary = 3.0 * (0.1 * 0.1 * 0.1 / 12) * area;
  for (int imcon : {0, 1}) {
    A.C.IMCON = imcon;
    A.E.EMASA.fill(0.0);
    MASMAT_SH(A, 1);
    for (int k = 1; k <= 3; ++k)
      for (int l = 1; l <= 3; ++l)
        for (int m = 1; m <= 6; ++m) {
          // Translations rho t, rotations rho t^3 / 12 per unit area. The
          // shell's three points integrate the consistent mass exactly:
          // total (1 + delta) / 12.
          const double total = m <= 3 ? mass : rotary;
          const double consistent = k == l ? total / 6 : total / 12;
          const double expected = imcon == 1 ? consistent : (k == l ? total / 3 : 0.0);
          EXPECT_NEAR(A.E.EMASA(6 * (k - 1) + m, 6 * (l - 1) + m), expected, 1e-15);
          if (m < 6) {
            EXPECT_EQ(A.E.EMASA(6 * (k - 1) + m, 6 * (l - 1) + m + 1), 0.0);
          }
        }
  }
  A.C.IMCON = 0;
  MASMAT1_SH(A);
  EXPECT_NEAR(A.E.EMASA(1, 1), mass / 3, 1e-14);
}

// Two layers of 0.05 with densities 3 (below) and 1 (above): rho t =
// 0.15 + 0.05 on the translations, sum rho (t z^2 + t^3 / 12) with z = -+0.025
// on the rotations (lumped: a third of the element's on each node).
TEST(ShellMass, LayeredSectionMassOnTranslationsAndRotations) {
  test::ShellModel m = tilted();
  m.nmats = 2;
  m.materials = test::shell_material(1, 1000, 0.25, 3.0) + test::shell_material(2, 1000, 0.25, 1.0);
  m.composites = "1 2\nP 0.05 0 0 0\n1 1 1.0\nP 0.05 0 0 0\n1 2 1.0\n";
  test::ShellRun r(m.file(), test::shell_setup);
  ASSERT_EQ(r.status, 0) << r.listing();
  Analysis& A = r.A;
  const double area = std::sqrt(3.0) / 2, t = 0.05, z = 0.025;
  const double translational = (3.0 + 1.0) * t * area;
  const double rotary = (3.0 + 1.0) * (t * z * z + t * t * t / 12) * area;
  A.C.IMCON = 0;
  MASMAT_SH(A, 1);
  for (int k = 0; k < 3; ++k)
    for (int d = 1; d <= 6; ++d)
      EXPECT_NEAR(A.E.EMASA(6 * k + d, 6 * k + d), (d <= 3 ? translational : rotary) / 3, 1e-15);
}

// The held road: MASMAT1_SH holds every element's matrix for the interval,
// the element mass hands it over, and DAMPM1_SH forms RAYLA times it plus
// RAYLB times ESTIF onto EDAMP whatever EMASA holds; nothing held for the
// interval stops the run.
test::ShellModel two_triangles() {
  test::ShellModel m = tilted();
  m.nodes.push_back({1, 1, 1});
  m.elements.push_back({1, 4, 2});
  m.loads = "4\n0 0 0 0 0 0\n";
  return m;
}

TEST(ShellMass, HeldMatricesAndTheirRayleighDamping) {
  test::ShellRun r(two_triangles().file(), test::shell_setup);
  ASSERT_EQ(r.status, 0) << r.listing();
  Analysis& A = r.A;
  Control& C = A.C;
  C.IMCON = 1;
  EXPECT_TRUE(holds_mass(A, Family::Shell));
  EXPECT_THROW(DAMPM1_SH(A), RunStop);
  MASMAT1_SH(A);
  for (int e = 1; e <= 2; ++e) {
    MASMAT_SH(A, e);
    const Array2<double> formed = A.E.EMASA;
    A.E.EMASA.fill(7.0);
    element_mass(A, Family::Shell, e);
    for (int i = 1; i <= 18; ++i)
      for (int j = 1; j <= 18; ++j) EXPECT_EQ(A.E.EMASA(i, j), formed(i, j));
    C.RAYLA = 0.3;
    C.RAYLB = 0.02;
    for (int i = 1; i <= 18; ++i)
      for (int j = 1; j <= 18; ++j) {
        A.E.ESTIF(i, j) = i + 2.0 * j;
        A.E.EDAMP(i, j) = 1.0;
      }
    A.E.EMASA.fill(-5.0);
    DAMPM1_SH(A);
    for (int i = 1; i <= 18; ++i)
      for (int j = 1; j <= 18; ++j)
        EXPECT_NEAR(A.E.EDAMP(i, j), 0.3 * formed(i, j) + 0.02 * (i + 2.0 * j) + 1.0, 1e-14);
  }
  C.ILOAD = 2;  // another interval: the matrices are not its own
  EXPECT_THROW(element_mass(A, Family::Shell, 1), RunStop);
}

// The shell triangle carries inertia in the effective forces: with every
// node accelerated by 1 along x, the later-iteration forces add, over the x
// rows of both elements, their mass rho t (area 1 + area 2) = 3 0.1 sqrt(3),
// and nothing elsewhere; from rest the first iteration leaves TLOAD less the
// internal force.
TEST(ShellMass, EffectiveForcesCarryTheShellInertia) {
  test::ShellRun r(two_triangles().file(), test::shell_setup);
  ASSERT_EQ(r.status, 0) << r.listing();
  Analysis& A = r.A;
  Control& C = A.C;
  C.IDINA = 1, C.INERT = 1, C.IMCON = 1;
  C.BETNW = 0.25, C.GAMNW = 0.5, C.DTIME = 0.1, C.RAYLA = C.RAYLB = 0.0;
  MASMAT1_SH(A);
  for (int e = 1; e <= 2; ++e) {
    BASE5O_SH(A, e);
    for (int i = 1; i <= 18; ++i) A.E.TLOAD(i) = 0.5 * i, A.E.ELOAD(i, 1) = 9.0, A.E.ELOAD(i, 2) = 0.1 * e;
    BASE5I_SH(A, e);
  }
  A.G.TDISP.fill(0.0);
  EQFOR0_SH(A);
  for (int e = 1; e <= 2; ++e) {
    BASE5O_SH(A, e);
    for (int i = 1; i <= 18; ++i) EXPECT_EQ(A.E.ELOAD(i, 1), 0.5 * i - 0.1 * e);
    for (int i = 1; i <= 18; ++i) A.E.ELOAD(i, 1) = 0.0;
    BASE5I_SH(A, e);
  }
  for (int n = 1; n <= 4; ++n) A.G.TDISP(6 * (n - 1) + 1, 3) = 1.0;
  EQFOR1_SH(A);
  std::array<double, 6> sums{};
  for (int e = 1; e <= 2; ++e) {
    BASE5O_SH(A, e);
    for (int i = 1; i <= 18; ++i) sums[static_cast<std::size_t>((i - 1) % 6)] += A.E.ELOAD(i, 1);
  }
  EXPECT_NEAR(sums[0], 3.0 * 0.1 * std::sqrt(3.0), 1e-14);
  for (int d = 1; d < 6; ++d) EXPECT_EQ(sums[static_cast<std::size_t>(d)], 0.0) << d;
}

}  // namespace
}  // namespace tavro
