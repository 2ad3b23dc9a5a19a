#include "material/elastic/shell_sections.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "setup/point_records.h"
#include "shell_model.h"

namespace tavro {
namespace {

using test::ShellModel;
using test::ShellRun;
using test::shell_material;

// A fan of flat triangles, one per composite; the composites and
// materials under test.
ShellModel one_triangle(const std::string& composites, const std::string& materials, int nmatc,
                        int nmats, int mcomp = 2) {
  ShellModel m;
  m.nodes = {{0, 0, 0}};
  for (int k = 0; k <= nmatc; ++k) m.nodes.push_back({std::cos(0.5 * k), std::sin(0.5 * k), 0});
  for (int k = 1; k <= nmatc; ++k) m.elements.push_back({1, k + 1, k + 2});
  m.composites = composites;
  m.materials = materials;
  m.nmatc = nmatc;
  m.nmats = nmats;
  m.mcomp = mcomp;
  m.loads = std::to_string(nmatc + 2) + "\n0 0 0 0 0 0\n";
  return m;
}

// Slot starting at `first` of VBAS4 column `col`, as a 3 x 3 matrix.
Matrix3 slot(const Analysis& A, int col, int first) {
  Matrix3 M;
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) M(i, j) = A.DB.VBAS4(first + 3 * (i - 1) + j - 1, col);
  return M;
}
// Section blocks of composite c.
Matrix3 membrane(const Analysis& A, int c) { return slot(A, A.C.NMATS + c, recsh::VDMANX); }
Matrix3 bending(const Analysis& A, int c) { return slot(A, A.C.NMATS + c, recsh::BEND); }
Matrix3 coupling(const Analysis& A, int c) { return slot(A, A.C.NMATS + c, recsh::COUPLE); }

void expect_near(const Matrix3& a, const Matrix3& b, double tol) {
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) EXPECT_NEAR(a(i, j), b(i, j), tol) << i << "," << j;
}

// An orthotropic material: E1 = 1000, E2 = 100, nu12 = 0.3, G = 50.
constexpr double kE1 = 1000, kE2 = 100, kNu = 0.3, kG = 50;
double q11() { return kE1 / (1 - kNu * kNu * kE1 / kE2); }
double q22() { return kE2 / (1 - kNu * kNu * kE1 / kE2); }
double q12() { return kNu * kE1 / (1 - kNu * kNu * kE1 / kE2); }

std::string ortho(int number, double angle = 0.0, double angle3 = 0.0) {
  return shell_material(number, kE1, kNu, 0.0, angle, angle3, kE2, kG);
}

TEST(ShellSections, LayerTurnedNinetyDegreesExchangesItsNormalStiffnesses) {
  // Composite 1: the layer at 0 degrees; composite 2: the same at 90.
  ShellModel m = one_triangle("1 1\nP 1.0 0 0 0\n1 1 1.0\n2 1\nP 1.0 90 0 0\n1 1 1.0\n",
                              ortho(1), 2, 1);
  ShellRun r(m.file(), test::shell_setup);
  ASSERT_EQ(r.status, 0) << r.listing();
  const Matrix3 a0 = membrane(r.A, 1), a90 = membrane(r.A, 2);
  EXPECT_NEAR(a0(1, 1), q11(), 1e-10);
  EXPECT_NEAR(a0(2, 2), q22(), 1e-10);
  EXPECT_NEAR(a0(1, 2), q12(), 1e-10);
  EXPECT_NEAR(a0(3, 3), kG, 1e-12);
  EXPECT_NEAR(a90(1, 1), q22(), 1e-10);
  EXPECT_NEAR(a90(2, 2), q11(), 1e-10);
  EXPECT_NEAR(a90(1, 2), q12(), 1e-10);  // no sign change under the strain rule
  EXPECT_NEAR(a90(2, 1), q12(), 1e-10);
  EXPECT_NEAR(a90(3, 3), kG, 1e-10);
  EXPECT_NEAR(a90(1, 3), 0.0, 1e-10);
}

TEST(ShellSections, InverseAtFortyFiveDegreesIsTheComplianceTurnedByTheStrainRule) {
  ShellModel m = one_triangle("1 1\nP 1.0 0 0 0\n1 1 1.0\n", ortho(1, 45.0), 1, 1);
  ShellRun r(m.file(), test::shell_setup);
  ASSERT_EQ(r.status, 0) << r.listing();
  const double det = q11() * q22() - q12() * q12();
  const double s11 = q22() / det, s22 = q11() / det, s12 = -q12() / det, s66 = 1 / kG;
  const Matrix3 DI = slot(r.A, 1, recsh::VDMANXI);
  EXPECT_NEAR(DI(1, 1), (s11 + s22 + 2 * s12 + s66) / 4, 1e-14);
  EXPECT_NEAR(DI(2, 2), (s11 + s22 + 2 * s12 + s66) / 4, 1e-14);
  EXPECT_NEAR(DI(1, 2), (s11 + s22 + 2 * s12 - s66) / 4, 1e-14);
  EXPECT_NEAR(DI(3, 3), s11 + s22 - 2 * s12, 1e-14);
  EXPECT_NEAR(DI(1, 3), (s11 - s22) / 2, 1e-14);
  // An isotropic layer stays isotropic when turned.
  ShellModel iso = one_triangle("1 1\nP 1.0 45 0 0\n1 1 1.0\n", shell_material(1, 1000, 0.25), 1, 1);
  ShellRun ri(iso.file(), test::shell_setup);
  ASSERT_EQ(ri.status, 0) << ri.listing();
  const double d = 1000 / (1 - 0.0625);
  Matrix3 q;
  q(1, 1) = q(2, 2) = d;
  q(1, 2) = q(2, 1) = 0.25 * d;
  q(3, 3) = 1000 / 2.5;
  expect_near(membrane(ri.A, 1), q, 1e-9);
}

TEST(ShellSections, AngleOnTheMaterialOrOnTheLayerGivesTheSameSection) {
  // Material 1 at 30 degrees (split over its first and third angles) in
  // composite 1; material 2 at 0 in a layer at 30 in composite 2.
  ShellModel m = one_triangle("1 1\nP 1.0 0 0 0\n1 1 1.0\n2 1\nP 1.0 10 0 20\n1 2 1.0\n",
                              ortho(1, 25.0, 5.0) + ortho(2), 2, 2);
  ShellRun r(m.file(), test::shell_setup);
  ASSERT_EQ(r.status, 0) << r.listing();
  expect_near(membrane(r.A, 1), membrane(r.A, 2), 1e-10);
  expect_near(bending(r.A, 1), bending(r.A, 2), 1e-12);
}

TEST(ShellSections, CrossPlyLaminateFollowsLaminationTheory) {
  const double h = 0.2;
  // [0/90], the 0 degree layer at the bottom; and one layer against two halves.
  ShellModel m = one_triangle(
      "1 2\nP 0.1 0 0 0\n1 1 1.0\nP 0.1 90 0 0\n1 1 1.0\n"
      "2 1\nP 0.2 0 0 0\n1 1 1.0\n3 2\nP 0.1 0 0 0\n1 1 1.0\nP 0.1 0 0 0\n1 1 1.0\n",
      ortho(1), 3, 1);
  ShellRun r(m.file(), test::shell_setup);
  ASSERT_EQ(r.status, 0) << r.listing();
  const Matrix3 A = membrane(r.A, 1), B = coupling(r.A, 1), D = bending(r.A, 1);
  EXPECT_NEAR(A(1, 1), (q11() + q22()) * h / 2, 1e-11);
  EXPECT_NEAR(A(2, 2), (q11() + q22()) * h / 2, 1e-11);
  // Layer 1 (0 degrees) is the bottom face, whose arm is +h/4.
  EXPECT_NEAR(B(1, 1), (q11() - q22()) * h * h / 8, 1e-12);
  EXPECT_NEAR(B(2, 2), -(q11() - q22()) * h * h / 8, 1e-12);
  EXPECT_NEAR(B(1, 2), 0.0, 1e-12);
  EXPECT_NEAR(D(1, 1), (q11() + q22()) * h * h * h / 24, 1e-13);
  EXPECT_NEAR(D(2, 2), (q11() + q22()) * h * h * h / 24, 1e-13);
  EXPECT_NEAR(D(1, 2), q12() * h * h * h / 12, 1e-13);
  EXPECT_NEAR(D(3, 3), kG * h * h * h / 12, 1e-13);
  expect_near(membrane(r.A, 2), membrane(r.A, 3), 1e-12);
  expect_near(bending(r.A, 2), bending(r.A, 3), 1e-14);
  expect_near(coupling(r.A, 3), Matrix3{}, 1e-14);
  EXPECT_NEAR(r.A.M.ZHLAY(1, 1), 0.05, 1e-16);
  EXPECT_NEAR(r.A.M.ZHLAY(1, 2), -0.05, 1e-16);
}

TEST(ShellSections, SectionDensityAndLayerPositions) {
  ShellModel m = one_triangle("1 3\nP 1 0 0 0\n1 1 1.0\nP 2 0 0 0\n2 1 0.5 2 0.5\nP 3 0 0 0\n1 2 1.0\n",
                              shell_material(1, 1000, 0.3, 2.0) + shell_material(2, 500, 0.2, 4.0), 1,
                              2, 3);
  ShellRun r(m.file(), test::shell_setup);
  ASSERT_EQ(r.status, 0) << r.listing();
  // Arms are depths below the mid-surface: layer 1 (bottom) at +2.5.
  EXPECT_NEAR(r.A.M.ZHLAY(1, 1), 2.5, 1e-15);
  EXPECT_NEAR(r.A.M.ZHLAY(1, 2), 1.0, 1e-15);
  EXPECT_NEAR(r.A.M.ZHLAY(1, 3), -1.5, 1e-15);
  EXPECT_NEAR(r.A.M.DENSV(1), 1 * 2.0 + 2 * (0.5 * 2.0 + 0.5 * 4.0) + 3 * 4.0, 1e-13);
}

TEST(ShellSections, InitialStateOfEveryLayerComponent) {
  // Two layers of two components each: four records with the elastic matrix
  // of their own material, words 1..17 untouched.
  ShellModel m = one_triangle("1 2\nP 1 0 0 0\n2 1 0.5 2 0.5\nP 1 0 0 0\n2 2 0.3 1 0.7\n",
                              shell_material(1, 1000, 0.25) + shell_material(2, 400, 0.0, 0, 0, 0, 200),
                              1, 2, 2);
  ShellRun r(m.file(), test::shell_setup);
  ASSERT_EQ(r.status, 0) << r.listing();
  Analysis& A = r.A;
  for (int l = 1; l <= 2; ++l)
    for (int c = 1; c <= 2; ++c) {
      const int mat = A.M.LCPRO(1, l, c);
      BASE2_SH(A, 1, 1, 1, A.M.LOCMA(1, l, c), 1, 2);
      auto D = [&](int i, int j) { return A.DB.VB2_SH(17 + 6 * (j - 1) + i); };
      const double E = mat == 1 ? 1000 : 400, E2 = mat == 1 ? 1000 : 200, nu = mat == 1 ? 0.25 : 0.0;
      EXPECT_NEAR(D(1, 1), E / (1 - nu * nu), 1e-10);
      EXPECT_NEAR(D(2, 2), E2 / (1 - nu * nu), 1e-10);
      EXPECT_NEAR(D(4, 4), E, 1e-12);
      EXPECT_EQ(A.DB.VB2_SH(9), 1.0);  // the tangent flag word is kept
    }
}

TEST(ShellSections, MaterialRecordSlots) {
  // Material 1: E1 = 100 below E2 = 400 (the reference takes 400), angle 0.
  ShellModel m = one_triangle("1 1\nP 1.0 0 0 0\n1 1 1.0\n",
                              shell_material(1, 100, 0.1, 0, 0, 0, 400), 1, 1);
  ShellRun r(m.file(), test::shell_setup);
  ASSERT_EQ(r.status, 0) << r.listing();
  const Analysis& A = r.A;
  const double d0 = 400 / (1 - 0.01);
  EXPECT_NEAR(A.DB.VBAS4(1, 1), d0, 1e-10);         // packed D0(1,1)
  EXPECT_NEAR(A.DB.VBAS4(2, 1), 0.1 * d0, 1e-10);   // D0(1,2)
  EXPECT_NEAR(A.DB.VBAS4(6, 1), 400 / 2.2, 1e-10);  // G0
  expect_near(slot(A, 1, recsh::VROTM), Matrix3::identity(), 0.0);
  // The strain mapping tensor D0^-1 D maps the material's strains into the
  // reference space (factors 1): AEMX D^-1 = D0^-1.
  const Matrix3 D = slot(A, 1, recsh::VDMANX), DI = slot(A, 1, recsh::VDMANXI);
  expect_near(product(D, DI), Matrix3::identity(), 1e-14);
  for (int k : {16, 30, 67, 75, 109, 117}) EXPECT_EQ(A.DB.VBAS4(k, 1), 0.0) << k;
}

TEST(ShellSections, SerialParallelMixingLimits) {
  Analysis A;
  Matrix3 M, F, C;
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) {
      M(i, j) = (i == j ? 10.0 : 1.0) * i;
      F(i, j) = (i == j ? 40.0 : 2.0) + j;
    }
  M(2, 3) = M(3, 2) = 1.5;
  F(2, 3) = F(3, 2) = 2.5;
  F(1, 2) = F(2, 1) = 3.0;
  F(1, 3) = F(3, 1) = 4.0;
  M(1, 2) = M(2, 1) = 1.0;
  M(1, 3) = M(3, 1) = 1.0;
  CCOMPSP_SH(A, 1.0, M.view(), 0.0, F.view(), 3, C.view());
  expect_near(C, M, 1e-12);
  CCOMPSP_SH(A, 0.0, M.view(), 1.0, F.view(), 3, C.view());
  expect_near(C, F, 1e-12);
  CCOMPSP_SH(A, 0.4, M.view(), 0.6, M.view(), 3, C.view());
  expect_near(C, M, 1e-12);
  CCOMPSP_SH(A, 0.4, M.view(), 0.6, F.view(), 3, C.view());
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) EXPECT_NEAR(C(i, j), C(j, i), 1e-12);
  // Parallel entry: the rule of mixtures when the serial parts decouple.
  Matrix3 Md = Matrix3::identity(), Fd = Matrix3::identity();
  add_scaled(Md, 9.0, Matrix3::identity());
  add_scaled(Fd, 99.0, Matrix3::identity());
  CCOMPSP_SH(A, 0.5, Md.view(), 0.5, Fd.view(), 3, C.view());
  EXPECT_NEAR(C(1, 1), 55.0, 1e-12);
  EXPECT_NEAR(C(2, 2), 1.0 / (0.5 / 10 + 0.5 / 100), 1e-12);
}

TEST(ShellSections, SerialParallelLayerStoresTheFibreStiffness) {
  ShellModel m = one_triangle("1 1\nSP 1.0 0 0 0\n1 0.4 2 0.6 1 0 0 0 0 0\n",
                              shell_material(1, 100, 0.3, 1.0) + shell_material(2, 5000, 0.25, 3.0), 1, 2);
  ShellRun r(m.file(), test::shell_setup);
  ASSERT_EQ(r.status, 0) << r.listing();
  EXPECT_NEAR(r.A.M.FIBUCK(1, 1, 6), 5000 / (1 - 0.25 * 0.25), 1e-9);
  EXPECT_NEAR(r.A.M.DENSV(1), 0.4 * 1.0 + 0.6 * 3.0, 1e-14);
  // The layer is the matrix (component 1) and the fibre (2) mixed, times t.
  Matrix3 Qm, Qf, C;
  Qm(1, 1) = Qm(2, 2) = 100 / 0.91;
  Qm(1, 2) = Qm(2, 1) = 30 / 0.91;
  Qm(3, 3) = 100 / 2.6;
  Qf(1, 1) = Qf(2, 2) = 5000 / 0.9375;
  Qf(1, 2) = Qf(2, 1) = 1250 / 0.9375;
  Qf(3, 3) = 5000 / 2.5;
  CCOMPSP_SH(r.A, 0.4, Qm.view(), 0.6, Qf.view(), 3, C.view());
  expect_near(membrane(r.A, 1), C, 1e-9);
  // Along the fibres both share the strain: nearly the rule of mixtures;
  // across them the stress: nearly the serial mean.
  EXPECT_LT(C(1, 1), 0.4 * Qm(1, 1) + 0.6 * Qf(1, 1));
  EXPECT_LT(C(2, 2), 0.5 * (0.4 * Qm(2, 2) + 0.6 * Qf(2, 2)));
}

}  // namespace
}  // namespace tavro
