// Newmark constants and effective stiffness, the held-mass road's drivers,
// the effective forces of a step from rest and the ground-acceleration
// loads, on one element.
#include <gtest/gtest.h>

#include <string>

#include "../output/output_fixture.h"
#include "core/stop.h"
#include "dynamics/effective_forces.h"
#include "dynamics/ground_loads.h"
#include "dynamics/mass_matrices.h"
#include "dynamics/newmark.h"

namespace tavro {
namespace {

using test::OutputModel;

// One unit square of plane stress (2D) with density rho, unit thickness.
struct Square : OutputModel {
  explicit Square(double rho = 1.0, int nelem = 1) : OutputModel(Family::Solid2D, "MEC2D", 6, nelem) {
    coord(1, {0, 0});
    coord(2, {1, 0});
    coord(3, {1, 1});
    coord(4, {0, 1});
    coord(5, {2, 0});
    coord(6, {2, 1});
    element(1, 3, 2, {1, 2, 3, 4});
    if (nelem > 1) element(2, 3, 2, {2, 5, 6, 3});
    finish();
    A.M.PROPS(1, 4) = rho;
  }
  // Element matrices with entries i + 10 j (stiffness), 2 (i + j) (mass)
  // and i - j (damping) over the 8 x 8 block.
  void fill_matrices() {
    ElementWork& E = A.E;
    A.C.NEVAB = 8;
    for (int i = 1; i <= 8; ++i)
      for (int j = 1; j <= 8; ++j) {
        E.ESTIF(i, j) = i + 10.0 * j;
        E.EMASA(i, j) = 2.0 * (i + j);
        E.EDAMP(i, j) = i - j;
      }
  }
};

TEST(Newmark, ConstantsAndSecondOrderEffectiveStiffness) {
  Square s;
  Control& C = s.A.C;
  C.BETNW = 0.25, C.GAMNW = 0.5, C.DTIME = 0.1, C.INERT = 1;
  s.fill_matrices();
  EQSTIF_V2D(s.A);
  EXPECT_EQ(C.ANMK0, 399.99999999999994);  // 1 / ((0.25 x 0.1) x 0.1)
  EXPECT_EQ(C.ANMK1, 20.0);
  EXPECT_EQ(C.DTINV, 10.0);
  for (int i = 1; i <= 8; ++i)
    for (int j = 1; j <= 8; ++j)
      EXPECT_EQ(s.A.E.ESTIF(i, j), (C.ANMK0 * 2.0 * (i + j) + 20.0 * (i - j)) + (i + 10.0 * j));
  // Entries outside the element's block are left alone.
  EXPECT_EQ(s.A.E.ESTIF(9, 9), 0.0);
}

TEST(Newmark, FirstOrderProblemAddsTheDampingOverTheStep) {
  for (double beta : {0.25, 0.0}) {
    Square s;
    Control& C = s.A.C;
    C.BETNW = beta, C.GAMNW = 0.5, C.DTIME = 0.5, C.INERT = 0;
    C.ANMK0 = C.ANMK1 = -1.0;
    s.fill_matrices();
    EQSTIF_V3D(s.A);
    for (int i = 1; i <= 8; ++i)
      for (int j = 1; j <= 8; ++j) EXPECT_EQ(s.A.E.ESTIF(i, j), 2.0 * (i - j) + (i + 10.0 * j));
    // A zero beta (refused with inertia) leaves the unused constants alone.
    EXPECT_EQ(C.ANMK0, beta == 0.0 ? -1.0 : 16.0);
    EXPECT_EQ(C.ANMK1, beta == 0.0 ? -1.0 : 4.0);
  }
}

TEST(Newmark, ZeroTimeStepStops) {
  Square s;
  Control& C = s.A.C;
  C.BETNW = 0.25, C.DTIME = 0.0, C.INERT = 1, C.ANMK0 = 7.0;
  s.fill_matrices();
  EXPECT_THROW(EQSTIF_V2D(s.A), RunStop);
  EXPECT_EQ(C.ANMK0, 7.0);
  EXPECT_EQ(s.A.E.ESTIF(1, 1), 11.0);
  EXPECT_NE(test::read_file(s.dir.file("case.mec.sal")).find("REVISAR INCREMENTO DE TIEMPO DTIME=0.0"),
            std::string::npos);
  Square t;
  t.A.C.DTIME = 0.0, t.A.C.IDINA = 1;
  EXPECT_THROW(EQFOR0_V2D(t.A), RunStop);
  Square u;
  u.A.C.DTIME = 0.0, u.A.C.IDINA = 1, u.A.C.KSTIF = 1;
  EXPECT_THROW(CALMAT1_V2D(u.A), RunStop);
}

// The held road's driver sets the constants when the stiffness is formed
// anew in a dynamic interval, and nothing otherwise.
TEST(Newmark, AllElementsDriverSetsTheConstants) {
  struct Case {
    int KSTIF, IDINA;
    double anmk0;
  };
  for (const Case& c : {Case{1, 1, 400.0}, Case{0, 1, -1.0}, Case{1, 0, -1.0}}) {
    Square s;
    Control& C = s.A.C;
    C.KSTIF = c.KSTIF, C.IDINA = c.IDINA;
    C.BETNW = 0.25, C.GAMNW = 0.5, C.DTIME = 0.1, C.ANMK0 = C.ANMK1 = -1.0;
    CALMAT1_V2D(s.A);
    EXPECT_NEAR(C.ANMK0, c.anmk0, 1e-12);
  }
  Square s;
  s.A.C.BETNW = 0.5, s.A.C.GAMNW = 0.5, s.A.C.DTIME = 1.0;
  EQSTIF1_V3D(s.A);
  EXPECT_EQ(s.A.C.ANMK0, 2.0);
  EXPECT_EQ(s.A.C.ANMK1, 1.0);
}

// The held matrices are the element routines' own: every element's mass as
// MASMAT_V2D forms it, handed over with the element loaded.
TEST(HeldMass, EqualsTheFormedMass) {
  Square s(3.0, 2);
  Control& C = s.A.C;
  C.IMCON = 1;
  C.ILOAD = 2;
  EXPECT_THROW(held_mass(s.A, 1), RunStop);  // nothing held yet
  MASMAT1_V2D(s.A);
  EXPECT_EQ(s.A.HM.interval, 2);
  for (int e : {1, 2}) {
    MASMAT_V2D(s.A, e);
    const std::vector<double> formed = s.A.E.EMASA.storage();
    s.A.E.EMASA.fill(0.0);
    C.KGAUS = 3;
    held_mass(s.A, e);
    EXPECT_EQ(s.A.E.EMASA.storage(), formed);
    EXPECT_EQ(C.KGAUS, 7);  // advanced by the element's points
    C.IMASS = 1;
    s.A.E.EMASA.fill(0.0);
    element_mass(s.A, Family::Solid2D, e);
    EXPECT_EQ(s.A.E.EMASA.storage(), formed);
    C.IMASS = 0;
  }
  C.ILOAD = 3;  // a later interval forms its own
  EXPECT_THROW(held_mass(s.A, 1), RunStop);
}

// The Rayleigh damping of the held road takes the held mass of the element
// handed over last, whatever EMASA holds, and equals the element rule's on
// the held mass to the last bit (the 2D held road is unchanged by it).
TEST(HeldMass, RayleighDampingOfTheHeldRoad) {
  Square s(3.0, 2);
  Control& C = s.A.C;
  C.IMCON = 1;
  C.ILOAD = 1;
  C.RAYLA = 0.7, C.RAYLB = 0.03;
  EXPECT_THROW(DAMPM1_V2D(s.A), RunStop);  // nothing held yet
  MASMAT1_V2D(s.A);
  ElementWork& E = s.A.E;
  for (int e : {1, 2}) {
    held_mass(s.A, e);
    const int n = C.NEVAB;
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j <= n; ++j) E.ESTIF(i, j) = 1.0 / (i + j), E.EDAMP(i, j) = 0.1 * i;
    const Array2<double> damping = E.EDAMP;
    DAMPM(s.A);
    const std::vector<double> element_rule = E.EDAMP.storage();
    E.EDAMP = damping;
    const Array2<double> mass = E.EMASA;
    E.EMASA.fill(-9.0);
    DAMPM1_V2D(s.A);
    EXPECT_EQ(E.EDAMP.storage(), element_rule);
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j <= n; ++j)
        EXPECT_NEAR(E.EDAMP(i, j), 0.7 * mass(i, j) + 0.03 / (i + j) + 0.1 * i, 1e-14);
  }
}

// From rest the first iteration's right-hand side is the external load less
// the internal force, exactly, and the later iterations add nothing; a first-
// order problem too.
TEST(EffectiveForces, FromRest) {
  for (int inert : {1, 0}) {
    Square s(2.0, 2);
    Control& C = s.A.C;
    C.IDINA = 1, C.INERT = inert, C.IMCON = 1;
    C.BETNW = 0.25, C.GAMNW = 0.5, C.DTIME = 0.1, C.RAYLA = 0.3, C.RAYLB = 0.01;
    for (int e : {1, 2}) {
      BASE5O_V2D(s.A, e);
      for (int i = 1; i <= 8; ++i) {
        s.A.E.TLOAD(i) = 0.1 * i + e;
        s.A.E.ELOAD(i, 1) = 99.0;
        s.A.E.ELOAD(i, 2) = 0.03 * i * i - e;
      }
      BASE5I_V2D(s.A, e);
    }
    EQFOR0_V2D(s.A);
    EXPECT_EQ(C.IELEM, 3);
    for (int e : {1, 2}) {
      BASE5O_V2D(s.A, e);
      for (int i = 1; i <= 8; ++i) EXPECT_EQ(s.A.E.ELOAD(i, 1), (0.1 * i + e) - (0.03 * i * i - e));
    }
    EQFOR1_V2D(s.A);
    BASE5O_V2D(s.A, 2);
    for (int i = 1; i <= 8; ++i) EXPECT_EQ(s.A.E.ELOAD(i, 1), (0.1 * i + 2) - (0.03 * i * i - 2));
  }
}

// Ground loads of step INCR: the step's change of each component times the
// row sums of the element mass, on the first two freedoms of every node.
TEST(GroundLoads, RowSumsTimesTheStepsChange) {
  struct Case {
    int INCR, KINTP;
    double a1, a2;  // the change of the two components
  };
  // ACL: 0, 1, 2, 1, 0 and half of it (the resampled record of the reader).
  const Case cases[] = {{1, 5, 0.0, 0.0}, {2, 5, 1.0, 0.5}, {4, 5, -1.0, -0.5},
                        {4, 3, -2.0, -1.0}, {5, 3, 0.0, 0.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.INCR << " " << c.KINTP);
    Square s(2.0);
    Control& C = s.A.C;
    const double acl[] = {0, 1, 2, 1, 0};
    for (int j = 1; j <= 5; ++j) {
      const bool kept = j <= c.KINTP;
      s.A.H.ACL(j, 1) = kept ? acl[j - 1] : 0.0;
      s.A.H.ACL(j, 2) = kept ? 0.5 * acl[j - 1] : 0.0;
    }
    C.INCR = c.INCR, C.KINTP = c.KINTP, C.IMCON = 1;
    FMASIC_V2D(s.A);
    BASE5O_V2D(s.A, 1);
    // Every node of the unit square carries a quarter of its mass 2.
    for (int node = 0; node < 4; ++node) {
      EXPECT_NEAR(s.A.E.RLOAD(2 * node + 1, 1), 0.5 * c.a1, 1e-14);
      EXPECT_NEAR(s.A.E.RLOAD(2 * node + 2, 1), 0.5 * c.a2, 1e-14);
    }
  }
}

TEST(GroundLoads, FirstStepTakesTheFullFirstValue) {
  Square s(2.0);
  s.A.H.ACL(1, 1) = 3.0;
  s.A.C.INCR = 1, s.A.C.KINTP = 0, s.A.C.IMCON = 0;
  FMASIC(s.A, Family::Solid2D);
  BASE5O_V2D(s.A, 1);
  EXPECT_NEAR(s.A.E.RLOAD(1, 1), 1.5, 1e-14);
  EXPECT_EQ(s.A.E.RLOAD(2, 1), 0.0);
}

}  // namespace
}  // namespace tavro
