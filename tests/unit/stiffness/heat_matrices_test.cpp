#include "stiffness/heat_matrices.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "core/stop.h"
#include "kinematics/bmatrix.h"
#include "kinematics/jacobians.h"
#include "kinematics/shape_functions.h"
#include "setup/element_records.h"
#include "solid_model.h"
#include "stiffness/point_matrices.h"
#include "stiffness/stiffness_2d.h"

namespace tavro {
namespace {

using test::Dense;
using test::SolidModel;

// One scalar-field (type 30) quadrilateral on the square [0, L]^2.
struct HeatSquare : SolidModel {
  explicit HeatSquare(double L = 1.0, int ntype = 30) : SolidModel(Family::Solid2D, 4, 1) {
    coord(1, {0, 0});
    coord(2, {L, 0});
    coord(3, {L, L});
    coord(4, {0, L});
    element(1, ntype, 2, {1, 2, 3, 4});
    finish(test::dense(4));
    BASE5O_V2D(A, 1);
    A.C.MATNE = 1;
    for (int n = 1; n <= 4; ++n)
      for (int d = 1; d <= 2; ++d) A.E.ELCOD(d, n) = x(n, d);
  }
};

// A face of length 3 with coefficient h = 2 (property 57), integrated with
// the element's two-point rule: h L / 3 on the diagonal and h L / 6 between
// the face's two nodes, added into ESTIF at the element nodes that are the
// face's nodes, in either order; the rest stays.
TEST(HeatMatrices, ConvectionFace) {
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed);
    HeatSquare m(3.0);
    m.A.M.PROPS(1, 57) = 2.0;
    m.A.B.ICONVE.allocate(1, 5);
    m.A.B.ICONVE(1, 1) = 1;
    m.A.B.ICONVE(1, 2) = reversed ? 2 : 1;
    m.A.B.ICONVE(1, 3) = reversed ? 1 : 2;
    m.A.E.ESTIF(3, 3) = 7.0;
    m.A.C.KGAUS = 5;
    CONVEC_V2D(m.A, 1, 1);
    const Dense K = m.element_matrix(m.A.E.ESTIF);
    EXPECT_NEAR(K[0][0], 2.0, 1e-14);
    EXPECT_NEAR(K[1][1], 2.0, 1e-14);
    EXPECT_NEAR(K[0][1], 1.0, 1e-14);
    EXPECT_NEAR(K[1][0], 1.0, 1e-14);
    EXPECT_EQ(K[2][2], 7.0);
    EXPECT_EQ(K[0][2] + K[0][3] + K[3][3] + K[2][3], 0.0);
    EXPECT_EQ(m.A.C.KGAUS, 7);
    EXPECT_EQ(m.A.C.NNODE, 4);
  }
}

// The heat capacity (property 58) times the mass takes the place of the
// damping on the NNODE x NNODE block, and the element keeps no mass.
TEST(HeatMatrices, HeatCapacityReplacesDamping) {
  for (Family f : {Family::Solid2D, Family::Solid3D}) {
    SolidModel m(f, 3, 1);
    m.A.M.PROPS(1, 58) = 2.0;
    m.A.E.MATNO(1) = 1;
    m.A.C.NNODE = 3;
    for (int i = 1; i <= 4; ++i)
      for (int j = 1; j <= 4; ++j) {
        m.A.E.EMASA(i, j) = i + 0.1 * j;
        m.A.E.EDAMP(i, j) = -1.0;
      }
    f == Family::Solid2D ? TERMECD_V2D(m.A) : TERMECD_V3D(m.A);
    for (int i = 1; i <= 4; ++i)
      for (int j = 1; j <= 4; ++j) {
        const bool block = i <= 3 && j <= 3;
        EXPECT_EQ(m.A.E.EDAMP(i, j), block ? 2.0 * (i + 0.1 * j) : -1.0);
        EXPECT_EQ(m.A.E.EMASA(i, j), block ? 0.0 : i + 0.1 * j);
      }
  }
}

// The type-30 branch of the point matrices: the conduction matrix k grad N_a
// . grad N_b of the unit square, and, while the stiffness is formed anew, the
// term of the temperature gradient: with CTHER = c I and T = x, c times the
// integral of dN_a/dx N_b (not symmetric).
TEST(HeatMatrices, ConductionMatrix) {
  const double k = 3.0, c = 0.6;
  for (int kstif : {2, 1}) {
    SCOPED_TRACE(kstif);
    HeatSquare m;
    Control& C = m.A.C;
    C.KSTIF = kstif;
    std::array<double, 72> gp{}, b{};
    std::array<double, 4> xj{}, s{}, ct{};
    std::array<double, 16> dm{}, dn{};
    Mat GPCOD(gp, 2, 36), B(b, 4, 18), XJACM(xj, 2, 2), CTHER(ct, 2, 2);
    Mat DMATX(dm, 4, 4), DMANT(dn, 4, 4);
    DMANT(1, 1) = DMANT(2, 2) = k;
    CTHER(1, 1) = CTHER(2, 2) = c;
    Array1<double> TEMNOD("TEMNOD");
    TEMNOD.allocate(4);
    for (int n = 1; n <= 4; ++n) TEMNOD(n) = m.x(n, 1);
    C.IGAUS = 0;
    for (int I = 1; I <= 2; ++I)
      for (int J = 1; J <= 2; ++J) {
        ++C.IGAUS;
        double DJ = 0.0;
        SFR2D(m.A, m.A.E.POSGP(J), m.A.E.POSGP(I));
        JACOB2D(m.A, XJACM, DJ, GPCOD);
        BMATT(m.A, B, m.A.B.IFLIB);
        KMATRI_V2D(m.A, B, CVec(s), GPCOD, DJ, DMATX, DMANT, CTHER, TEMNOD);
      }
    const Dense K = m.element_matrix(m.A.E.ESTIF);
    const double cond[4][4] = {{4, -1, -2, -1}, {-1, 4, -1, -2}, {-2, -1, 4, -1}, {-1, -2, -1, 4}};
    const double rows[4] = {-0.5, 0.5, 0.5, -0.5};
    const double flux = kstif == 1 ? c : 0.0;
    for (int a = 0; a < 4; ++a) {
      double sum = 0.0;
      for (int b2 = 0; b2 < 4; ++b2) sum += K[a][b2];
      EXPECT_NEAR(sum, flux * rows[a], 1e-14);
    }
    EXPECT_NEAR(K[0][0], k * 4.0 / 6.0 - flux / 6.0, 1e-14);
    for (int a = 0; a < 4; ++a)
      for (int b2 = 0; b2 < 4; ++b2)
        if (kstif == 2) {
          EXPECT_NEAR(K[a][b2], k * cond[a][b2] / 6.0, 1e-14);
        }
  }
}

// The point matrices of a scalar-field point: after the first iteration,
// with the stiffness formed anew and the tangent flag 0, the conduction
// diagonal from entries 20, 21 and the thermal coefficients from 18, 19 of
// the point's record; otherwise the composite's symmetric matrix and no
// thermal coefficients.
TEST(HeatMatrices, ScalarFieldPointMatrices) {
  for (int iter : {1, 2}) {
    SCOPED_TRACE(iter);
    HeatSquare m;
    const RecordLayout& L = m.A.L;
    const int row = m.A.DB.POS_4(1, 1);
    for (int w = 1; w <= 10; ++w) m.A.DB.VBAS4(row, L.LB4W15 + w) = w;
    m.point_tangent(1, 1, 2, 1, 9, 0.0, {});
    m.point_transfer_words(1, 2, {{18, 0.5}, {19, 0.25}, {20, 8.0}, {21, 9.0}});
    m.A.C.ITER = iter;
    std::array<double, 16> dm{}, cv{}, dn{};
    std::array<double, 4> ct{};
    Mat DMATX(dm, 4, 4), CVISC(cv, 4, 4), DMANT(dn, 4, 4), CTHER(ct, 2, 2);
    double THICK = -1.0;
    CGLOB2D(m.A, DMATX, CVISC, DMANT, CTHER, THICK, 1, 1, 2);
    EXPECT_EQ(THICK, 0.0);
    if (iter == 1) {
      EXPECT_EQ(DMANT(1, 1), 1.0);
      EXPECT_EQ(DMANT(1, 2), 2.0);
      EXPECT_EQ(DMANT(2, 1), 2.0);
      EXPECT_EQ(DMANT(4, 4), 10.0);
      EXPECT_EQ(CTHER(1, 1), 0.0);
    } else {
      EXPECT_EQ(DMANT(1, 1), 8.0);
      EXPECT_EQ(DMANT(2, 2), 9.0);
      EXPECT_EQ(DMANT(1, 2), 0.0);
      EXPECT_EQ(DMANT(4, 4), 0.0);
      EXPECT_EQ(CTHER(1, 1), 0.5);
      EXPECT_EQ(CTHER(2, 2), 0.25);
      EXPECT_EQ(CTHER(1, 2), 0.0);
    }
  }
}

// The 2D point matrices know types 1 to 5 and 30 only.
TEST(HeatMatrices, PointMatricesRefuseOtherTypes) {
  HeatSquare m;
  m.A.C.NTYPE = 6;
  std::array<double, 72> gp{}, b{};
  std::array<double, 16> d{};
  std::array<double, 4> s{}, ct{};
  Array1<double> T("TEMNOD");
  T.allocate(4);
  EXPECT_THROW(KMATRI_V2D(m.A, CMat(b, 4, 18), CVec(s), CMat(gp, 2, 36), 1.0, CMat(d, 4, 4),
                          CMat(d, 4, 4), CMat(ct, 2, 2), T),
               RunStop);
  // Through the family's stop routine, the element and its type named.
  const std::string console = m.console_text();
  EXPECT_EQ(console.rfind("tavro: UNKNOWN ELEMENT TYPE, SUBROUTINE : RIGI -- ELEMENTO ", 0), 0u) << console;
  EXPECT_NE(console.find("; TIPO 6\n"), std::string::npos) << console;
}

// An axisymmetric point on the axis carries no volume and no hoop term:
// the geometric step neither divides by zero nor adds anything.
TEST(HeatMatrices, HoopTermOnTheAxis) {
  HeatSquare m(1.0, 5);
  Control& C = m.A.C;
  C.LARGE = 1;
  C.IGAUS = 1;
  std::array<double, 72> gp{}, b{};
  std::array<double, 16> d{};
  std::array<double, 4> s{0.0, 0.0, 0.0, 5.0}, ct{};
  Array1<double> T("TEMNOD");
  T.allocate(4);
  for (int n = 1; n <= 4; ++n) m.A.E.SHAPEN(n) = 0.25;
  KMATRI_V2D(m.A, CMat(b, 4, 18), CVec(s), CMat(gp, 2, 36), 0.0, CMat(d, 4, 4), CMat(d, 4, 4),
             CMat(ct, 2, 2), T);
  for (int i = 1; i <= 8; ++i)
    for (int j = 1; j <= 8; ++j) EXPECT_EQ(m.A.E.ESTIF(i, j), 0.0);
}

}  // namespace
}  // namespace tavro
