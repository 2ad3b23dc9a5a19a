// One plane or 3D solid element and its current point, for the strain and
// B-matrix tests: shape functions and Jacobian, gradient and strain of the
// nodal values ELDIS.
#pragma once

#include "kin_fixture.h"
#include "kinematics/jacobians.h"
#include "kinematics/shape_functions.h"
#include "kinematics/strains.h"

namespace tavro::test {

struct SolidPoint : KinFixture {
  Array2<double> XJACM{"XJACM"}, FGRAD{"FGRAD"};
  Array3<double> ELDIS{"ELDIS"};
  Array1<double> STRAN{"STRAN"}, STRAT{"STRAT"}, STRFAS{"STRFAS"};
  bool solid;
  double DJACM = 0;

  // A 3D solid (three_d) or a plane element of type ntype, element 1 of an
  // active construction step.
  SolidPoint(bool three_d, int ntype, int large)
      : KinFixture(three_d ? 3 : 2, 8, three_d ? Family::Solid3D : Family::Solid2D),
        solid(three_d) {
    XJACM.allocate(3, 3);
    FGRAD.allocate(3, 3);
    ELDIS.allocate(3, 9, 2);
    A.C.NTYPE = ntype;
    A.C.LARGE = large;
    A.C.NTENS = three_d ? 6 : 4;
    A.C.NSTR1 = A.C.NTENS;
    A.C.IELEM = 1;
    for (auto* v : {&STRAN, &STRAT, &STRFAS}) v->allocate(A.C.NTENS);
    A.M.FELEM.allocate(1), A.M.FELEM(1) = 1;
    A.M.ACTIV.allocate(1), A.M.ACTIV(1) = 1;
  }
  int nd() const { return solid ? 3 : 2; }
  // Shape functions and Jacobian at natural point (a, b, c).
  void point(double a, double b, double c = 0.0) {
    if (solid) {
      SFR3D(A, a, b, c);
      JACOB3D(A, XJACM, DJACM, GPCOD);
    } else {
      SFR2D(A, b, a);
      JACOB2D(A, XJACM, DJACM, GPCOD);
    }
  }
  void gradient() {
    if (solid) {
      GRADEF_V3D(A, FGRAD, GPCOD, ELDIS, 1);
    } else {
      GRADEF(A, FGRAD, GPCOD, ELDIS, 1);
    }
  }
  // The strain routine on FGRAD (c1, c2: plane-stress Poisson ratios).
  void defo(double c1, double c2) {
    if (solid) {
      DEFO3D(A, FGRAD, STRAN, STRAT, STRFAS);
    } else {
      DEFO2D(A, c1, c2, FGRAD, STRAN, STRAT, STRFAS);
    }
  }
};

}  // namespace tavro::test
