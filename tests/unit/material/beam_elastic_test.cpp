#include <gtest/gtest.h>

#include <array>
#include <map>
#include <cmath>
#include <string>
#include <vector>

#include "beam_section_fixture.h"
#include "material/elastic/beam_elastic.h"
#include "material/elastic/small_matrix.h"
#include "stop_of.h"

namespace tavro {
namespace {

using test::BeamElement;
using test::BeamMaterial;
using test::BeamSectionModel;
using test::rectangle_block;
using test::section_text;

// The rectangle of the cantilever: b = 1 along y, h = 2 along z, one cell.
constexpr double kB = 1.0, kH = 2.0, kE = 1.0e4, kNu = 0.25;
const std::vector<std::vector<double>> kTwoNodes = {{0, 0, 0}, {10, 0, 0}};

BeamSectionModel rectangle_model(std::vector<BeamElement> elements = {BeamElement{}},
                                 BeamMaterial m = {kE, kNu, 7.5}) {
  return BeamSectionModel(section_text(1, 1, 4, rectangle_block(1, kB, kH)), {m}, {{1}},
                          kTwoNodes, elements);
}

// Relative closeness: the cell moments come from a Gauss rule whose
// abscissa is the single-precision 1/sqrt(3).
void expect_rel(double got, double want, double tol = 1e-6) {
  EXPECT_NEAR(got, want, tol * std::abs(want)) << "want " << want;
}

// Section record 1: a diagonal stiffness `want` and its inverse.
void expect_diagonal_section(BeamSectionModel& m, const double (&want)[6]) {
  const SectionSlots s = section_slots(m.A.BM.L);
  for (int i = 1; i <= 6; ++i)
    for (int j = i; j <= 6; ++j) {
      SCOPED_TRACE("entry " + std::to_string(i) + "," + std::to_string(j));
      const double x = m.packed(1, 0, 0, s.VDMANX, i, j);
      const double xi = m.packed(1, 0, 0, s.VDMANXI, i, j);
      if (i == j) {
        expect_rel(x, want[i - 1]);
        expect_rel(xi, 1.0 / want[i - 1]);
      } else {
        EXPECT_NEAR(x, 0.0, 1e-9 * want[0]);
        EXPECT_NEAR(xi, 0.0, 1e-12);
      }
    }
}

TEST(BeamElastic, RectangleSectionStiffnessOfTheCantilever) {
  BeamSectionModel m = rectangle_model();
  Analysis& A = m.A;
  // Shear factor of a rectangle, Jourawski's 5/6 in both planes.
  expect_rel(A.BM.GAMAY(1), 5.0 / 6.0, 1e-9);
  expect_rel(A.BM.GAMAZ(1), 5.0 / 6.0, 1e-9);

  CALCIN_B3D(A);
  const SectionSlots s = section_slots(A.BM.L);
  const double G = kE / (2.0 * (1.0 + kNu)), g = 5.0 / 6.0, area = kB * kH;
  const double want[6] = {kE * area,
                          kE * kB * kH * kH * kH / 12.0,
                          kE * kH * kB * kB * kB / 12.0,
                          G * (g * kH * kB * kB * kB + g * kB * kH * kH * kH) / 12.0,
                          g * G * area,
                          g * G * area};
  expect_diagonal_section(m, want);
  // The averaged material matrix: isotropic 3D elasticity.
  const double lam = kE * kNu / ((1 + kNu) * (1 - 2 * kNu));
  expect_rel(m.packed(1, 0, 0, s.VDMANB, 1, 1), lam + 2 * G, 1e-14);
  expect_rel(m.packed(1, 0, 0, s.VDMANB, 2, 4), lam, 1e-14);
  expect_rel(m.packed(1, 0, 0, s.VDMANB, 3, 3), G, 1e-14);
  EXPECT_EQ(m.packed(1, 0, 0, s.VDMANB, 1, 3), 0.0);
  EXPECT_EQ(m.packed(1, 0, 0, s.VCVISC, 1, 1), 0.0);
  expect_rel(A.M.DENSV(1), area * 7.5, 1e-14);
  // The component record carries the same stiffness (one component, f = 1).
  expect_rel(m.packed(1, 1, 1, s.VDMANX, 2, 2), want[1]);
}

struct CellCase {
  const char* what;
  int type;
  double dy, dz;  // cell centre minus section centre
};

// MODAN_B3D by hand: E A, E A zbar, E A ybar, E Szz, E A ybar zbar,
// E Syy, torsion, shear couplings, for a centred and a shifted cell.
TEST(BeamElastic, CellStiffnessTable) {
  const std::vector<CellCase> cases = {
      {"centred", 1, 0, 0}, {"shifted", 1, 1, 2}, {"axial member", 2, 1, 2}, {"unit measure", 30, 1, 2}};
  for (const CellCase& k : cases) {
    SCOPED_TRACE(k.what);
    BeamSectionModel m = rectangle_model();
    Analysis& A = m.A;
    A.BM.CGY(1) -= k.dy;
    A.BM.CGZ(1) -= k.dz;
    A.BM.GAMAY(1) = 0.5;
    A.BM.GAMAZ(1) = 0.25;
    Control& C = A.C;
    C.NTYPE = k.type, C.ISECC = 1, C.ITRAP = 1;
    const double E = 3.0, Gxy = 1.5, Gxz = 0.5;
    C.EMODU = E, C.GMODXY = Gxy, C.GMODXZ = Gxz;
    std::array<double, 21> vx{}, vb{};
    MODAN_B3D(A, Vec(vx), Vec(vb), isotropic_constants(E, 0.0));
    const double a = kB * kH, Syy = kH * kB * kB * kB / 12 + k.dy * k.dy * a;
    const double Szz = kB * kH * kH * kH / 12 + k.dz * k.dz * a;
    std::array<double, 21> want{};
    if (k.type == 1) {
      want = {E * a, E * a * k.dz, E * a * k.dy, 0, 0, 0, E * Szz, E * a * k.dy * k.dz, 0, 0, 0,
              E * Syy, 0, 0, 0, Gxz * 0.25 * Syy + Gxy * 0.5 * Szz, -Gxy * 0.5 * k.dz * a,
              Gxz * 0.25 * k.dy * a, Gxy * 0.5 * a, 0, Gxz * 0.25 * a};
    } else {
      want[0] = k.type == 2 ? E * a : E;
    }
    for (int p = 0; p < 21; ++p) EXPECT_NEAR(vx[p], want[p], 1e-6 * std::abs(want[0])) << p + 1;
    if (k.type == 30) {
      EXPECT_EQ(vb[0], E);
      for (int p = 1; p < 21; ++p) EXPECT_EQ(vb[p], 0.0);
    } else {
      EXPECT_EQ(vb[0], E);  // nu = 0: E on the normal diagonal
      EXPECT_EQ(vb[11], E / 2);
    }
  }
}

TEST(BeamElastic, ParallelogramCellHasExactMomentsAndNoProductMoment) {
  // Base 2 along y, height 1, top shifted by 1: Syy = b h (b^2 + a^2)/12,
  // Szz = b h^3/12, product moment a b h^2/12 (left out of entry (2,3)).
  BeamSectionModel m(section_text(1, 1, 4, "1 1 4\n1 0 0\n2 2 0\n3 3 1\n4 1 1\n1 1 2 3 4 1\n"),
                     {BeamMaterial{kE, kNu, 1.0}}, {{1}}, kTwoNodes, {BeamElement{}});
  Control& C = m.A.C;
  C.NTYPE = 1, C.ISECC = 1, C.ITRAP = 1, C.EMODU = 1.0, C.GMODXY = C.GMODXZ = 0.0;
  std::array<double, 21> vx{}, vb{};
  MODAN_B3D(m.A, Vec(vx), Vec(vb), isotropic_constants(1.0, 0.0));
  expect_rel(vx[0], 2.0, 1e-14);
  expect_rel(vx[6], 2.0 / 12.0);
  expect_rel(vx[11], 10.0 / 12.0);
  EXPECT_NEAR(vx[7], 0.0, 1e-15);
}

TEST(BeamElastic, OrthotropicMaterialMatrix) {
  BeamSectionModel m = rectangle_model();
  m.A.C.NTYPE = 1, m.A.C.ISECC = 1, m.A.C.ITRAP = 1;
  OrthotropicConstants c;
  c.E1 = c.E2 = c.E3 = 1.0;
  c.nu12 = 0.3, c.nu21 = 0.1;
  c.G12 = 0.2, c.G13 = 0.3, c.G23 = 0.4;
  std::array<double, 21> vx{}, vb{};
  MODAN_B3D(m.A, Vec(vx), Vec(vb), c);
  // D = 1 - 0.3 * 0.1 = 0.97.
  EXPECT_NEAR(vb[0], 1 / 0.97, 1e-15);
  EXPECT_NEAR(vb[6], 1 / 0.97, 1e-15);
  EXPECT_NEAR(vb[1], 0.1 / 0.97, 1e-15);
  EXPECT_EQ(vb[15], 1.0);
  EXPECT_EQ(vb[11], 0.2);
  EXPECT_EQ(vb[18], 0.3);
  EXPECT_EQ(vb[20], 0.4);
  EXPECT_EQ(vb[3], 0.0);
}

TEST(BeamElastic, UnknownCellTypeStops) {
  BeamSectionModel m = rectangle_model();
  m.A.C.NTYPE = 3, m.A.C.ISECC = 1, m.A.C.ITRAP = 1;
  std::array<double, 21> vx{}, vb{};
  test::stop_of([&] { MODAN_B3D(m.A, Vec(vx), Vec(vb), OrthotropicConstants{}); });
  EXPECT_NE(m.f.listing().find(" NTYPE > 2 , REVISAR POR QUE ESTO NO EXISTE"), std::string::npos);
}

// MODPS_B3D of one component: returns X, B, XI, BI; stores its record.
struct Component {
  Matrix6 X, B, XI, BI;
};
Component component(BeamSectionModel& m, int type) {
  Control& C = m.A.C;
  C.NTYPE = type, C.ISECC = 1, C.ITRAP = 1, C.ICOMP = 1, C.NUMAT = 1;
  Component r;
  MODPS_B3D(m.A, r.X.view(), r.B.view(), r.XI.view(), r.BI.view());
  return r;
}

TEST(BeamElastic, IsotropicComponentMapsOntoItself) {
  BeamSectionModel m = rectangle_model();
  const Component c = component(m, 1);
  const SectionSlots s = section_slots(m.A.BM.L);
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) {
      const double id = i == j ? 1.0 : 0.0;
      EXPECT_NEAR(m.full(1, 1, 1, s.AEMX, i, j), id, 1e-12) << i << j;
      EXPECT_NEAR(m.full(1, 1, 1, s.AEMB, i, j), id, 1e-12) << i << j;
      EXPECT_EQ(m.full(1, 1, 1, s.ASMT, i, j), id);
      EXPECT_EQ(m.full(1, 1, 1, s.ASMTI, i, j), id);
      EXPECT_EQ(m.packed(1, 1, 1, s.VDMATX, i, j), c.X(i, j));
      EXPECT_EQ(m.packed(1, 1, 1, s.VDMATB, i, j), c.B(i, j));
      // XI and BI are the inverses of X and B.
      double xx = 0, bb = 0;
      for (int k = 1; k <= 6; ++k) xx += c.X(i, k) * c.XI(k, j), bb += c.B(i, k) * c.BI(k, j);
      EXPECT_NEAR(xx, id, 1e-12);
      EXPECT_NEAR(bb, id, 1e-12);
    }
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(m.A.BM.VB4(s.ROTMAT + 3 * (i - 1) + j - 1), i == j);
  // Derived shear modulus E / (2 (1 + nu)) and the reference left in the control area.
  EXPECT_NEAR(c.B(3, 3), kE / 2.5, 1e-10);
  EXPECT_EQ(m.A.C.EMODU, kE);
  EXPECT_NEAR(m.A.C.GMODXY, kE / 2.5, 1e-10);
}

TEST(BeamElastic, ReferenceModulusIsTheLargerOfTheFirstTwo) {
  BeamMaterial mat{200.0, 0.2, 0.0};
  mat.extra = {{37, 300.0}, {40, 900.0}};
  BeamSectionModel m = rectangle_model({BeamElement{}}, mat);
  component(m, 1);
  EXPECT_EQ(m.A.C.EMODU, 300.0);
  const SectionSlots s = section_slots(m.A.BM.L);
  EXPECT_NEAR(m.packed(1, 1, 1, s.VDMATX, 1, 1), 300.0 * kB * kH, 1e-10);
}

TEST(BeamElastic, MaterialAxesTurnedAboutZ) {
  // Orthotropic: E1 = 10, E2 = 4, E3 = 2, G13 = 0.7, G23 = 0.3.
  BeamMaterial mat{10.0, 0.0, 0.0};
  mat.extra = {{37, 4.0}, {40, 2.0}, {43, 1.0}, {68, 0.7}, {69, 0.3}, {44, 90.0}};
  BeamSectionModel straight = rectangle_model({BeamElement{}}, [&] {
    BeamMaterial s = mat;
    s.extra.erase(44);
    return s;
  }());
  BeamSectionModel turned = rectangle_model({BeamElement{}}, mat);
  const Component a = component(straight, 1), b = component(turned, 1);
  // Tensor indices 1 and 2 exchanged: 11 <-> 22, 13 <-> 23.
  EXPECT_NEAR(b.B(1, 1), a.B(2, 2), 1e-12);
  EXPECT_NEAR(b.B(2, 2), a.B(1, 1), 1e-12);
  EXPECT_NEAR(b.B(5, 5), a.B(6, 6), 1e-12);
  EXPECT_NEAR(b.B(6, 6), a.B(5, 5), 1e-12);
  EXPECT_NEAR(b.B(4, 4), a.B(4, 4), 1e-12);
}

TEST(BeamElastic, UnitMeasureComponent) {
  BeamMaterial mat{50.0, 0.0, 0.0};
  mat.extra = {{37, 80.0}, {45, 2.0}};
  BeamSectionModel m = rectangle_model({BeamElement{30}}, mat);
  const Component c = component(m, 30);
  const SectionSlots s = section_slots(m.A.BM.L);
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) {
      const double one = i == 1 && j == 1 ? 1.0 : 0.0;
      EXPECT_EQ(c.X(i, j), 50.0 * one);
      EXPECT_EQ(c.B(i, j), 50.0 * one);
      EXPECT_EQ(c.XI(i, j), 0.0);
      EXPECT_EQ(c.BI(i, j), one / 50.0);
    }
  // AEMB(1,1) = P45 E1 / Emax.
  EXPECT_NEAR(m.full(1, 1, 1, s.AEMB, 1, 1), 2.0 * 50.0 / 80.0, 1e-15);
  // Per unit volume: the section mass is fraction times density, no area.
  m.A.M.PROPS(1, 4) = 7.0;
  CALCIN_B3D(m.A);
  EXPECT_EQ(m.A.M.DENSV(1), 7.0);
}

TEST(BeamElastic, ZeroMappingFactorTakesTheSmallPivotRule) {
  BeamMaterial mat{kE, kNu, 0.0};
  mat.extra = {{46, 0.0}};
  BeamSectionModel m = rectangle_model({BeamElement{}}, mat);
  component(m, 1);
  const SectionSlots s = section_slots(m.A.BM.L);
  expect_rel(m.full(1, 1, 1, s.ASMTI, 2, 2), 1.0 / double(1.0e-15f), 1e-12);
  EXPECT_EQ(m.full(1, 1, 1, s.ASMTI, 1, 1), 1.0);
}

// The cantilever's rectangle b = 1 (y) by h = 2 (z) as two 1 x 1 cells
// stacked in z, centres 0.5 below and above the section centre.
const std::string kTwoCells = section_text(
    1, 2, 6, "1 2 6\n1 0 0\n2 1 0\n3 1 1\n4 0 1\n5 1 2\n6 0 2\n1 1 2 3 4 1\n2 4 3 5 6 1\n");

// A section of several cells, with any mapping factors: the section
// stiffness is the sum of the cells' (the parallel-axis rule for the second
// moments), and each off-centre cell gets its mapping tensors and their
// inverses. A mapping factor of 0 (the examples' shear factors 70, 71) used
// to stop the run on an exact zero pivot.
TEST(BeamElastic, TwoCellRectangleSumsItsCells) {
  struct Case {
    const char* what;
    std::map<int, double> mapping;
  };
  const Case cases[] = {{"unit factors", {}},
                        {"shear factors 0", {{70, 0.0}, {71, 0.0}}},
                        {"uneven factors", {{48, 0.5}, {70, 2.0}, {71, 4.0}}}};
  const double G = kE / (2.0 * (1.0 + kNu)), area = kB * kH;
  // Shear factors of the rectangle, whatever its cells: 5/6 both ways.
  const double gz = 5.0 / 6.0, gy = 5.0 / 6.0;
  // Second moments: two cells b x 1 at z = -0.5, +0.5, and the whole width.
  const double Szz = 2.0 * (kB / 12.0 + kB * 0.25), Syy = kH * kB * kB * kB / 12.0;
  EXPECT_DOUBLE_EQ(Szz, kB * kH * kH * kH / 12.0);
  const double want[6] = {kE * area, kE * Szz, kE * Syy, G * (gz * Syy + gy * Szz),
                          gy * G * area, gz * G * area};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BeamMaterial mat{kE, kNu, 0.0};
    mat.extra = c.mapping;
    BeamSectionModel m(kTwoCells, {mat}, {{1}}, kTwoNodes, {BeamElement{}});
    expect_rel(m.A.BM.GAMAZ(1), gz);
    expect_rel(m.A.BM.GAMAY(1), gy);
    CALCIN_B3D(m.A);
    const SectionSlots s = section_slots(m.A.BM.L);
    expect_diagonal_section(m, want);
    // The lower cell on its own carries its offset: E A zbar and the
    // torsion-shear coupling -G gy zbar A.
    expect_rel(m.packed(1, 1, 1, s.VDMANX, 1, 2), -0.5 * kE * kB);
    expect_rel(m.packed(1, 1, 1, s.VDMANX, 4, 5), 0.5 * G * gy * kB);
    if (c.mapping.empty() || c.mapping.begin()->second != 0.0) {
      // Regular mapping: the stored inverses invert the stored tensors.
      for (int cell = 1; cell <= 2; ++cell)
        for (int i = 1; i <= 6; ++i)
          for (int j = 1; j <= 6; ++j) {
            double x = 0.0, b = 0.0;
            for (int k = 1; k <= 6; ++k) {
              x += m.full(1, cell, 1, s.AEMX, i, k) * m.full(1, cell, 1, s.AEMXI, k, j);
              b += m.full(1, cell, 1, s.AEMB, i, k) * m.full(1, cell, 1, s.AEMBI, k, j);
            }
            EXPECT_NEAR(x, i == j ? 1.0 : 0.0, 1e-9) << cell << " " << i << j;
            EXPECT_NEAR(b, i == j ? 1.0 : 0.0, 1e-9) << cell << " " << i << j;
          }
    } else {
      // Singular mapping: AEMX has no inverse. The stored one is that of the
      // factors with the small-pivot replacement in ASMTI: X AEMXI =
      // ASMTI DMATX, and the bending rows, which no shear factor touches,
      // map back unchanged.
      for (int cell = 1; cell <= 2; ++cell)
        for (int i = 1; i <= 6; ++i)
          for (int j = 1; j <= 6; ++j) {
            double x = 0.0, size = 0.0;  // the sum and the size of its terms
            for (int k = 1; k <= 6; ++k) {
              const double t = m.packed(1, cell, 1, s.VDMANX, i, k) * m.full(1, cell, 1, s.AEMXI, k, j);
              x += t, size += std::abs(t);
            }
            const double want_x =
                m.full(1, cell, 1, s.ASMTI, i, i) * m.packed(1, cell, 1, s.VDMATX, i, j);
            EXPECT_NEAR(x, want_x, 1e-12 * size + 1e-9 * kE) << cell << " " << i << j;
            if (i <= 3) {
              EXPECT_NEAR(m.full(1, cell, 1, s.AEMXI, i, j), i == j ? 1.0 : 0.0, 1e-12);
            }
          }
    }
  }
}

TEST(BeamElastic, ComponentsCellsAndViscosityMix) {
  // Section 1: one cell of composite 1 (materials 1 and 2, fractions 0.6,
  // 0.4); section 2: three cells of composite 2 (material 3, law 7).
  const std::string blocks = rectangle_block(1, 1, 2, 1) +
                             "2 3 8\n1 0 0\n2 1 0\n3 2 0\n4 3 0\n5 3 1\n6 2 1\n7 1 1\n8 0 1\n"
                             "1 1 2 7 8 2\n2 2 3 6 7 2\n3 3 4 5 6 2\n";
  BeamMaterial m1{100.0, 0.0, 2.0}, m2{10.0, 0.0, 4.0}, m3{40.0, 0.0, 1.0, 7};
  m1.extra = {{35, 0.6}};
  m2.extra = {{35, 0.4}};
  m3.extra = {{35, 0.5}, {50, 0.5}};
  BeamSectionModel m(section_text(2, 3, 8, blocks), {m1, m2, m3}, {{1, 2}, {3}},
                     {{0, 0, 0}, {1, 0, 0}}, {BeamElement{1, 1}, BeamElement{1, 2}});
  CALCIN_B3D(m.A);
  const SectionSlots s = section_slots(m.A.BM.L);
  // Mixed by fraction: fractions not adding up to 1 are kept.
  EXPECT_NEAR(m.packed(1, 0, 0, s.VDMANX, 1, 1), (0.6 * 100 + 0.4 * 10) * 2.0, 1e-10);
  EXPECT_NEAR(m.A.M.DENSV(1), 2.0 * (0.6 * 2.0 + 0.4 * 4.0), 1e-14);
  EXPECT_NEAR(m.A.M.DENSV(2), 3.0 * 0.5 * 1.0, 1e-14);
  // The material matrix is the mean over the three cells, whatever their areas.
  EXPECT_NEAR(m.packed(2, 0, 0, s.VDMANB, 1, 1), 0.5 * 40.0, 1e-12);
  // Law 7 with viscosity 0.5: CVISC = 0.5 f X.
  const double x11 = m.packed(2, 0, 0, s.VDMANX, 1, 1);
  EXPECT_NEAR(x11, 0.5 * 40.0 * 3.0, 1e-10);
  EXPECT_NEAR(m.packed(2, 0, 0, s.VCVISC, 1, 1), 0.5 * x11, 1e-10);
  EXPECT_NEAR(m.packed(2, 0, 0, s.VCVISC, 2, 2), 0.5 * m.packed(2, 0, 0, s.VDMANX, 2, 2), 1e-10);
  EXPECT_EQ(m.packed(1, 0, 0, s.VCVISC, 1, 1), 0.0);
}

TEST(BeamElastic, LaterElementOfASectionDecidesItsRecord) {
  // Types 1 then 2 on section 1: the record is the axial member's, whose
  // inverse carries the reciprocals of the small-pivot replacements.
  BeamSectionModel m = rectangle_model({BeamElement{1}, BeamElement{2}});
  CALCIN_B3D(m.A);
  const SectionSlots s = section_slots(m.A.BM.L);
  const double ea = kE * kB * kH;
  expect_rel(m.packed(1, 0, 0, s.VDMANX, 1, 1), ea, 1e-14);
  EXPECT_EQ(m.packed(1, 0, 0, s.VDMANX, 2, 2), 0.0);
  expect_rel(m.packed(1, 0, 0, s.VDMANXI, 1, 1), 1 / ea, 1e-14);
  expect_rel(m.packed(1, 0, 0, s.VDMANXI, 2, 2), 1.0 / double(1.0e-15f), 1e-12);
}

TEST(BeamElastic, SectionOfOnlyBarrierElementsGetsNoRecord) {
  BeamSectionModel m = rectangle_model({BeamElement{10}});
  m.A.M.DENSV(1) = -1.0;
  CALCIN_B3D(m.A);
  const SectionSlots s = section_slots(m.A.BM.L);
  EXPECT_EQ(m.packed(1, 0, 0, s.VDMANX, 1, 1), 0.0);
  EXPECT_EQ(m.A.M.DENSV(1), -1.0);
}

TEST(BeamElastic, BadSectionsAndTypesStop) {
  {
    const std::string blocks = "1 2 6\n1 0 0\n2 1 0\n3 2 0\n4 2 1\n5 1 1\n6 0 1\n1 1 2 5 6 1\n2 2 3 4 5 1\n";
    BeamSectionModel m(section_text(1, 2, 6, blocks), {BeamMaterial{1.0, 0.0, 1.0}}, {{1}},
                       kTwoNodes, {BeamElement{30}});
    test::stop_of([&] { CALCIN_B3D(m.A); });
    const std::string l = m.f.listing();
    EXPECT_NE(l.find(" ERROR : NTRAP\n IELEM :     1\n NTYPE :    30\n NTRAP(SEC) :     2"),
              std::string::npos);
  }
  {
    BeamSectionModel m = rectangle_model({BeamElement{1}, BeamElement{50}});
    test::stop_of([&] { CALCIN_B3D(m.A); });
    EXPECT_NE(m.f.listing().find(" NTYPE.NE.1,2,30, REVISAR POR QUE ESTO NO EXISTE"),
              std::string::npos);
  }
}

}  // namespace
}  // namespace tavro
