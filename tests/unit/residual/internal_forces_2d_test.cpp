#include "residual/internal_forces_2d.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/stop.h"
#include "residual/commit.h"
#include "setup/element_records.h"
#include "solid_model.h"

namespace tavro {
namespace {

using test::near;
using test::SolidModel;
using test::Strain;

// One four-node quadrilateral over [x0, x0 + 1] x [0, 1] of type `ntype`
// with an ngaus x ngaus rule.
struct Quad : SolidModel {
  Quad(int ntype, int ngaus = 2, double x0 = 0.0, double poisson = 0.25)
      : SolidModel(Family::Solid2D, {{x0, 0}, {x0 + 1, 0}, {x0 + 1, 1}, {x0, 1}},
                   {{{1, 2, 3, 4}, ntype, ngaus}}, 200.0, poisson) {}
};

const Strain kPlane{1.0e-3, -4.0e-4, 6.0e-4, 0, 0, 0};

// Plane strain, 2 x 2 rule: every point holds D eps (the thickness stress
// included) in its current record; the forces balance and column 3 (the
// elastic force) equals the internal force of this elastic model.
TEST(InternalForces2D, PlaneStrainQuadrilateralHoldsDEpsAtEveryPoint) {
  Quad q(4);
  q.impose(kPlane);
  RESIDU_V2D(q.A, q.services);
  const Strain sigma = test::apply(test::stiffness(4, q.E, q.nu), kPlane, 4);
  for (int i = 1; i <= 2; ++i)
    for (int j = 1; j <= 2; ++j) {
      const auto rec = q.point(1, i, j, 1, 2);
      for (int c = 1; c <= 4; ++c) {
        EXPECT_TRUE(near(rec[c - 1], sigma[c - 1], 1e-12)) << i << j << " stress " << c;
        EXPECT_TRUE(near(rec[4 + c - 1], kPlane[c - 1], 1e-15)) << i << j << " strain " << c;
      }
    }
  double sum[2] = {0, 0};
  for (int r = 1; r <= 8; ++r) {
    EXPECT_EQ(q.force(1, r, 2), q.force(1, r, 1));
    EXPECT_TRUE(near(q.force(1, r, 3), q.force(1, r, 1), 1e-13));
    sum[(r - 1) % 2] += q.force(1, r, 1);
  }
  for (double s : sum) EXPECT_TRUE(near(s, 0.0, 1e-13));
  // Node 3 at (1, 1): (sigma_xx + sigma_xy, sigma_xy + sigma_yy) / 2 (unit thickness).
  EXPECT_TRUE(near(q.force(1, 5, 1), (sigma[0] + sigma[2]) / 2, 1e-13));
  EXPECT_TRUE(near(q.force(1, 6, 1), (sigma[2] + sigma[1]) / 2, 1e-13));
  EXPECT_EQ(q.A.C.KGAUS, 4);
  EXPECT_EQ(q.A.FC.ILAYC, 1);
}

// Column 3 is B-transpose times D eps of the new total strain, whatever
// stress the converged record holds (zero in the first increment).
TEST(InternalForces2D, ElasticForceComesFromTheTotalStrain) {
  Quad q(4);
  q.impose(kPlane);
  for (int i = 1; i <= 2; ++i)
    for (int j = 1; j <= 2; ++j) {
      point_transfer(q.A, Family::Solid2D, PointRecord::Results, 1, i, j, 1, 0, 1, 0);
      q.A.DB.VB1_V2D(1) = 1.0e6;
      point_transfer(q.A, Family::Solid2D, PointRecord::Results, 1, i, j, 1, 0, 1, 1);
    }
  RESIDU_V2D(q.A, q.services);
  const Strain sigma = test::apply(test::stiffness(4, q.E, q.nu), kPlane, 4);
  EXPECT_TRUE(near(q.force(1, 5, 3), (sigma[0] + sigma[2]) / 2, 1e-13));
  EXPECT_TRUE(near(q.force(1, 5, 3), q.force(1, 5, 1), 1e-13));
}

// Every point of the element is committed, not only the first.
TEST(InternalForces2D, CommitCopiesEveryPoint) {
  Quad q(4);
  q.impose(kPlane);
  RESIDU_V2D(q.A, q.services);
  FINISH_V2D(q.A);
  for (int i = 1; i <= 2; ++i)
    for (int j = 1; j <= 2; ++j)
      for (bool vars : {false, true}) {
        const auto converged = q.point(1, i, j, 1, 1, vars);
        EXPECT_EQ(converged, q.point(1, i, j, 1, 2, vars)) << i << j;
      }
  EXPECT_GT(q.point(1, 2, 2, 1, 1)[0], 0.0);
}

// Axisymmetry: with nu = 0 and no radial displacement the stresses are
// those of plane strain and the one-point force is 2 pi r times the
// plane-strain one, r the radius of the point.
TEST(InternalForces2D, AxisymmetricForceIsTwoPiRTimesThePlaneStrainOne) {
  const double x0 = 1.5;
  Quad plane(4, 1, x0, 0.0), ring(5, 1, x0, 0.0);
  const Strain e{0, 1e-3, 0, 0, 0, 0};
  for (Quad* q : {&plane, &ring}) {
    q->impose(e);
    RESIDU_V2D(q->A, q->services);
  }
  const double r = x0 + 0.5;
  for (int k = 1; k <= 8; ++k)
    EXPECT_TRUE(near(ring.force(1, k, 1), 6.283185307179586 * r * plane.force(1, k, 1), 1e-12)) << k;
  EXPECT_GT(std::fabs(plane.force(1, 8, 1)), 1e-3);
}

// Plane stress: the thickness (property 3) scales the measure and the
// thickness strain comes from the Poisson ratios of properties 38 and 41.
TEST(InternalForces2D, PlaneStressThicknessAndThicknessStrain) {
  Quad thin(3), unit(3);
  thin.A.M.PROPS(1, 3) = 0.25;
  for (Quad* q : {&thin, &unit}) {
    q->A.M.PROPS(1, 38) = 0.2, q->A.M.PROPS(1, 41) = 0.3;
    q->impose(kPlane);
    RESIDU_V2D(q->A, q->services);
  }
  EXPECT_TRUE(near(thin.point(1, 1, 1, 1, 2)[7], -(0.2 * kPlane[0] + 0.3 * kPlane[1]), 1e-16));
  for (int k = 1; k <= 8; ++k)
    EXPECT_TRUE(near(thin.force(1, k, 1), 0.25 * unit.force(1, k, 1), 1e-14));
}

// The field type is carried over unchanged; an unknown type stops, active or not.
TEST(InternalForces2D, FieldTypeCarriedOverUnknownTypeStops) {
  Quad q(4);
  q.impose(kPlane);
  BASE5O_V2D(q.A, 1);
  q.A.E.VAREL(2) = 30;
  BASE5I_V2D(q.A, 1);
  point_transfer(q.A, Family::Solid2D, PointRecord::Results, 1, 1, 2, 1, 0, 1, 0);
  q.A.DB.VB1_V2D(3) = 7.0;
  point_transfer(q.A, Family::Solid2D, PointRecord::Results, 1, 1, 2, 1, 0, 1, 1);
  RESIDU_V2D(q.A, q.services);
  EXPECT_EQ(q.point(1, 1, 2, 1, 2), q.point(1, 1, 2, 1, 1));
  EXPECT_EQ(q.force(1, 1, 1), 0.0);

  Quad bad(4);
  BASE5O_V2D(bad.A, 1);
  bad.A.E.VAREL(2) = 7;
  BASE5I_V2D(bad.A, 1);
  bad.A.M.ACTIV(1) = 0;
  EXPECT_THROW(RESIDU_V2D(bad.A, bad.services), RunStop);
  // Through the family's stop routine, the element and its type named.
  EXPECT_EQ(bad.console_text().rfind("tavro: Unknown element type. Subroutine: RESIDU -- ELEMENTO 1: NODOS ", 0), 0u)
      << bad.console_text();
  EXPECT_NE(bad.console_text().find("; TIPO 7\n"), std::string::npos) << bad.console_text();
}

// A serial-parallel composite goes to the serial-parallel mixing, which the
// family main hands in.
TEST(InternalForces2D, SerialParallelCompositeGoesToItsMixing) {
  Quad q(4);
  q.impose(kPlane);
  q.A.M.TYCOM(1) = "SP";
  EXPECT_THROW(RESIDU_V2D(q.A, q.services), RunStop);
  static int calls = 0;
  q.services.SP_MNGER_V2D = [](Analysis&, PointRecords2D&, Vec STRSG, Vec, Vec, CVec, double&,
                               double&, CMat, double, CVec, CVec, CMat, double, double) {
    ++calls;
    STRSG(1) = 1.0;
  };
  RESIDU_V2D(q.A, q.services);
  EXPECT_EQ(calls, 4);
  EXPECT_EQ(q.point(1, 2, 1, 1, 2)[0], 1.0);
}

// In a dynamic interval the material receives the deformation gradient, not
// the velocity gradient, and DETF stays the deformation's.
TEST(InternalForces2D, DynamicIntervalKeepsTheDeformationGradient) {
  Quad stat(4), dyn(4);
  test::check_deformation_gradient_kept(stat, dyn, RESIDU_V2D);
}

}  // namespace
}  // namespace tavro

namespace tavro {
namespace {

// An inactive element keeps its converged plastic strain, S19 and S20 and
// gives no force in columns 1 and 2; its converged internal variables go to
// its current record with the elastic matrix of its composite as stored
// tangent (row by row after the 17 variables), the stiffness it takes when
// switched on.
TEST(InternalForces2D, InactiveElementKeepsItsConvergedState) {
  test::SolidModel q(Family::Solid2D, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{{1, 2, 3, 4}, 4, 2}});
  q.A.M.ACTIV(1) = 0;
  point_transfer(q.A, Family::Solid2D, PointRecord::Results, 1, 2, 1, 1, 0, 1, 0);
  Array1<double>& v = q.A.DB.VB1_V2D;
  v(1) = 5.0, v(9) = 0.125, v(13) = 0.5, v(14) = 0.75;  // stress, plastic strain, S19, S20
  point_transfer(q.A, Family::Solid2D, PointRecord::Results, 1, 2, 1, 1, 0, 1, 1);
  point_transfer(q.A, Family::Solid2D, PointRecord::Variables, 1, 2, 1, 1, 0, 1, 0);
  q.A.DB.VB2_V2D(2) = 0.25;  // a converged internal variable
  point_transfer(q.A, Family::Solid2D, PointRecord::Variables, 1, 2, 1, 1, 0, 1, 1);
  q.impose({1e-3, 0, 0, 0, 0, 0});
  RESIDU_V2D(q.A, q.services);
  const auto rec = q.point(1, 2, 1, 1, 2);
  EXPECT_EQ(rec[0], 0.0);
  EXPECT_EQ(rec[8], 0.125);
  EXPECT_EQ(rec[12], 0.5);
  EXPECT_EQ(rec[13], 0.75);
  const auto converged = q.point(1, 2, 1, 1, 1, true), now = q.point(1, 2, 1, 1, 2, true);
  for (int c = 1; c <= 17; ++c) EXPECT_EQ(now[c - 1], converged[c - 1]) << c;
  EXPECT_EQ(now[1], 0.25);
  const std::vector<double> D = test::stiffness(4, q.E, q.nu);  // plane strain, 4 x 4
  for (int c = 1; c <= 16; ++c) EXPECT_TRUE(near(now[17 + c - 1], D[c - 1], 1e-14)) << "tangent " << c;
  for (int r = 1; r <= 8; ++r) {
    EXPECT_EQ(q.force(1, r, 1), 0.0);
    EXPECT_EQ(q.force(1, r, 2), 0.0);
  }
}

}  // namespace
}  // namespace tavro
