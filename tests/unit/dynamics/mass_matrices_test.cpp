// Element mass matrices against the closed forms of a square, a cube and a
// ring, and the Rayleigh damping.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "../output/output_fixture.h"
#include "dynamics/mass_matrices.h"

namespace tavro {
namespace {

using test::OutputModel;

// One square of side a (2D) with density rho and thickness t.
struct Square : OutputModel {
  Square(int ntype, int ngaus, double a, double rho, double t, double r0 = 0.0)
      : OutputModel(Family::Solid2D, "MEC2D", 4, 1) {
    coord(1, {r0, 0});
    coord(2, {r0 + a, 0});
    coord(3, {r0 + a, a});
    coord(4, {r0, a});
    element(1, ntype, ngaus, {1, 2, 3, 4});
    finish();
    A.M.PROPS(1, 3) = t;
    A.M.PROPS(1, 4) = rho;
  }
  double sum(int direction) {
    double s = 0;
    for (int i = direction; i <= 8; i += 2)
      for (int j = direction; j <= 8; j += 2) s += A.E.EMASA(i, j);
    return s;
  }
};

// The weight of the second direction is 1 whenever NGAUE is 1, as in the
// element stiffness: a quadrilateral with one point per direction (NGAUE =
// NGAUS = 1) weighs its point 2 instead of 4 and carries half the mass.
TEST(MassMatrices, ConsistentSquare) {
  const double a = 2.0, rho = 3.0, t = 0.5, m = rho * t * a * a;
  for (int ngaus : {1, 2}) {
    Square s(3, ngaus, a, rho, t);
    s.A.C.IMCON = 1;
    MASMAT_V2D(s.A, 1);
    const double whole = ngaus == 2 ? m : m / 2;
    EXPECT_NEAR(s.sum(1), whole, 1e-12);
    EXPECT_NEAR(s.sum(2), whole, 1e-12);
    for (int i = 1; i <= 8; ++i)
      for (int j = 1; j <= 8; ++j) {
        if ((i - j) % 2 != 0) {
          EXPECT_EQ(s.A.E.EMASA(i, j), 0.0);  // directions never coupled
        }
      }
    if (ngaus != 2) continue;
    const Array2<double>& M = s.A.E.EMASA;
    EXPECT_NEAR(M(1, 1), m / 9, 1e-12);   // node 1 with itself
    EXPECT_NEAR(M(1, 3), m / 18, 1e-12);  // nodes 1 and 2, a common side
    EXPECT_NEAR(M(2, 6), m / 36, 1e-12);  // nodes 1 and 3, opposite
    EXPECT_NEAR(M(7, 1), m / 18, 1e-12);  // nodes 4 and 1
  }
}

TEST(MassMatrices, LumpedSquareAndNoThickness) {
  const double a = 2.0, rho = 3.0;
  for (int imcon : {0, 2}) {
    for (int ngaus : {1, 2}) {
      for (double t : {0.5, 0.0}) {
        Square s(4, ngaus, a, rho, t);
        s.A.C.IMCON = imcon;
        MASMAT_V2D(s.A, 1);
        const double m = rho * (t != 0.0 ? t : 1.0) * a * a / (ngaus == 2 ? 1 : 2);
        for (int i = 1; i <= 8; ++i)
          for (int j = 1; j <= 8; ++j)
            EXPECT_NEAR(s.A.E.EMASA(i, j), i == j ? m / 4 : 0.0, 1e-12) << imcon << ngaus << t;
      }
    }
  }
}

// Axisymmetric ring of square section a at inner radius r0: the mass per
// direction is rho 2 pi (2 pi in single precision) times the integral of r.
TEST(MassMatrices, AxisymmetricRing) {
  const double a = 1.0, rho = 2.0, r0 = 3.0;
  Square s(5, 2, a, rho, 0.0, r0);
  s.A.C.IMCON = 1;
  s.A.C.KGAUS = 5;
  MASMAT_V2D(s.A, 1);
  const double two_pi = static_cast<double>(static_cast<float>(2.0 * 3.14159265358979323846));
  EXPECT_NEAR(s.sum(1), rho * two_pi * a * (r0 * a + a * a / 2), 1e-12);
  EXPECT_EQ(s.A.C.KGAUS, 9);
  EXPECT_EQ(s.A.C.IGAUS, 4);
  EXPECT_EQ(s.A.C.MATNE, 1);
  EXPECT_EQ(s.A.C.NCOMP, 1);
}

// The 2D form leaves entries outside the element's block as they were.
TEST(MassMatrices, PlaneFormKeepsOuterEntries) {
  Square s(3, 1, 1.0, 1.0, 0.0);
  Array2<double>& M = s.A.E.EMASA;
  M(M.extent(1), M.extent(2)) = 99.0;
  MASMAT_V2D(s.A, 1);
  EXPECT_EQ(M(M.extent(1), M.extent(2)), 99.0);
}

struct Cube : OutputModel {
  explicit Cube(int ntype, double rho) : OutputModel(Family::Solid3D, "MEC3D", 8, 1) {
    const double x[8][3] = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0},
                            {0, 0, 1}, {2, 0, 1}, {2, 1, 1}, {0, 1, 1}};
    for (int n = 1; n <= 8; ++n) coord(n, {x[n - 1][0], x[n - 1][1], x[n - 1][2]});
    element(1, ntype, 2, {1, 2, 3, 4, 5, 6, 7, 8});
    finish();
    A.M.PROPS(1, 4) = rho;
    A.M.PROPS(1, 3) = 10.0;  // no thickness factor in 3D
  }
};

// A box of 2 x 1 x 1: consistent entries rho V times the product over the
// directions of 1/3 (same end) or 1/6 (other end); lumped rho V / 8.
TEST(MassMatrices, SolidBox) {
  const double rho = 4.0, V = 2.0;
  const int corner[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                            {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  for (int imcon : {1, 0}) {
    Cube c(6, rho);
    c.A.C.IMCON = imcon;
    c.A.E.EMASA.fill(5.0);
    MASMATV3D(c.A, 1);
    const Array2<double>& M = c.A.E.EMASA;
    for (int k = 0; k < 8; ++k)
      for (int l = 0; l < 8; ++l)
        for (int d = 1; d <= 3; ++d)
          for (int e = 1; e <= 3; ++e) {
            double want = 0;
            if (d == e && imcon == 1) {
              want = rho * V;
              for (int q = 0; q < 3; ++q) want *= corner[k][q] == corner[l][q] ? 1.0 / 3 : 1.0 / 6;
            } else if (d == e && k == l) {
              want = rho * V / 8;
            }
            EXPECT_NEAR(M(3 * k + d, 3 * l + e), want, 1e-12);
          }
  }
  // Any other element type receives no mass; the matrix is cleared whole,
  // beyond the element's 8 x 8 block too.
  Cube f(30, rho);
  f.A.C.IMCON = 1;
  f.A.E.EMASA.fill(5.0);
  MASMATV3D(f.A, 1);
  EXPECT_EQ(f.A.C.NEVAB, 8);
  for (double v : f.A.E.EMASA.storage()) EXPECT_EQ(v, 0.0);
}

TEST(MassMatrices, AllElementsFormKeepsTheLast) {
  Square s(3, 2, 1.0, 1.0, 0.0);
  s.A.C.IMCON = 0;
  s.A.C.KGAUS = 17;
  MASMAT1_V2D(s.A);
  EXPECT_EQ(s.A.C.KGAUS, 4);
  EXPECT_EQ(s.A.C.IELEM, 2);
  EXPECT_NEAR(s.A.E.EMASA(1, 1), 0.25, 1e-15);
  Cube c(6, 1.0);
  c.A.C.IMCON = 0;
  MASMAT1V3D(c.A);
  EXPECT_NEAR(c.A.E.EMASA(1, 1), 0.25, 1e-15);
}

TEST(MassMatrices, RayleighDamping) {
  Square s(3, 1, 1.0, 1.0, 0.0);
  Control& C = s.A.C;
  ElementWork& E = s.A.E;
  C.RAYLA = 0.5, C.RAYLB = 0.25;
  for (int i = 1; i <= E.EMASA.extent(1); ++i)
    for (int j = 1; j <= E.EMASA.extent(2); ++j) {
      E.EMASA(i, j) = i + 10.0 * j;
      E.ESTIF(i, j) = i * j;
      E.EDAMP(i, j) = 1.0;
    }
  DAMPM_V3D(s.A);
  for (int i = 1; i <= E.EDAMP.extent(1); ++i)
    for (int j = 1; j <= E.EDAMP.extent(2); ++j) {
      const bool inside = i <= C.NEVAB && j <= C.NEVAB;
      EXPECT_EQ(E.EDAMP(i, j), inside ? 0.5 * (i + 10.0 * j) + 0.25 * i * j + 1.0 : 1.0);
    }
}

}  // namespace
}  // namespace tavro
