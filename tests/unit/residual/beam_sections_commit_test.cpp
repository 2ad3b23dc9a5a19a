// The section transforms of a beam point and the commit of the beam state.
#include <gtest/gtest.h>

#include <array>

#include "beam_model.h"
#include "residual/commit.h"
#include "residual/internal_forces_beam.h"

namespace tavro {
namespace {

// Section 1 of two cells: areas 1 and 2 at (y, z) = (0.5, -1) and (0.5, 0.5),
// so the centroid is (0.5, 0); shear factors 0.8 and 0.5.
void two_cell_section(Analysis& A) {
  BeamData& B = A.BM;
  B.NTRAP.allocate(1);
  B.NTRAP(1) = 2;
  for (auto* a : {&B.AREA, &B.YCG, &B.ZCG}) a->allocate(1, 2);
  for (auto* a : {&B.CGY, &B.CGZ, &B.GAMAY, &B.GAMAZ}) a->allocate(1);
  B.AREA(1, 1) = 1, B.AREA(1, 2) = 2;
  B.YCG(1, 1) = B.YCG(1, 2) = 0.5;
  B.ZCG(1, 1) = -1, B.ZCG(1, 2) = 0.5;
  B.CGY(1) = 0.5, B.CGZ(1) = 0;
  B.GAMAY(1) = 0.8, B.GAMAZ(1) = 0.5;
}

TEST(BeamSectionForces, CellStressesSumToTheGeneralizedStresses) {
  test::BeamRow m(1, 1.0);
  two_cell_section(m.A);
  // Normal stress 3 in both cells, shear 1 along local 2 in cell 1 (arm z = -1).
  std::array<double, 6> v{3, 1, 0, 3, 0, 0};
  const CMat V(v, 3, 2, "V");
  struct Case {
    int ntype;
    std::array<double, 6> F;
  };
  // N = 3 (1 + 2); moments 3 (-1 + 1) = 0; T = -(1)(-1)(1) = 1; V-Y = 1.
  const Case cases[] = {{1, {9, 0, 0, 1, 1, 0}}, {2, {9, 0, 0, 0, 0, 0}}, {30, {6, 0, 0, 0, 0, 0}},
                        {10, {0, 0, 0, 0, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ntype);
    m.A.C.NTYPE = c.ntype;
    std::array<double, 6> F{-1, -1, -1, -1, -1, -1};
    TRANESF(m.A, V, Vec(F), 1);
    for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(F[i], c.F[i]) << i;
  }
  m.A.BM.NTRAP(1) = 0;
  m.A.C.NTYPE = 1;
  std::array<double, 6> F{-1, -1, -1, -1, -1, -1};
  TRANESF(m.A, V, Vec(F), 1);
  for (double f : F) EXPECT_EQ(f, 0.0);
}

TEST(BeamSectionStrains, GeneralizedStrainsAtASectionPoint) {
  test::BeamRow m(1, 1.0);
  two_cell_section(m.A);
  Analysis& A = m.A;
  A.C.IELEM = 1;
  struct Case {
    int ntype;
    std::array<double, 6> e;
    std::array<double, 6> s;
  };
  const double Y = 0.3, Z = -0.2, eps = 1e-3, tau = 2.0, kap = 0.5;
  const Case cases[] = {
      // Axial strain: the contractions of the two ratios at every point.
      {1, {eps, 0, 0, 0, 0, 0}, {eps, -0.25 * eps, 0, -0.3 * eps, 0, 0}},
      // Twist: shears -tau Z SY' and tau Y SZ' with SY' = 0.8, SZ' = 0.5.
      {1, {0, 0, 0, tau, 0, 0}, {0, 0, -tau * Z * 0.8, 0, tau * Y * 0.5, 0}},
      // Curvatures: a linear axial strain over the section.
      {1, {0, kap, 2 * kap, 0, 0, 0}, {kap * Z + 2 * kap * Y, -0.25 * (kap * Z + 2 * kap * Y), 0,
                                       -0.3 * (kap * Z + 2 * kap * Y), 0, 0}},
      {2, {eps, 9, 9, 9, 9, 9}, {eps, -0.25 * eps, 0, -0.3 * eps, 0, 0}},
      {30, {eps, 9, 9, 9, 9, 9}, {eps, 0, 0, 0, 0, 0}},
      {10, {eps, 9, 9, 9, 9, 9}, {7, 7, 7, 7, 7, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ntype);
    A.C.NTYPE = c.ntype;
    // The converged record of the section point gives the stresses and the further strains.
    for (int w = 1; w <= 36; ++w) A.BM.VB3(w) = w;
    BASE3_B3D(A, 1, 1, 1, 0, 1, 1);
    std::array<double, 6> strsa{}, strea{5, 5, 5, 5, 5, 5}, straa{}, stral, strad, vstral, vstrad;
    stral.fill(7), strad.fill(7), vstral.fill(7), vstrad.fill(7);
    const std::array<double, 6> zero{};
    double SY = 1, SZ = 1;
    TRANDI_B3D(A, 1, Vec(strsa), CVec(strea), Vec(straa), 0.25, 0.3,
               {Vec(stral), Vec(strad), Vec(vstral), Vec(vstrad)},
               {CVec(c.e), CVec(zero), CVec(c.e), CVec(zero)}, Y, Z, SY, SZ, 1, 1);
    EXPECT_DOUBLE_EQ(SY, c.ntype == 1 ? 0.8 : 1.0);
    EXPECT_DOUBLE_EQ(SZ, c.ntype == 1 ? 0.5 : 1.0);
    for (int i = 0; i < 6; ++i) {
      EXPECT_NEAR(stral[i], c.s[i], 1e-15) << i;
      EXPECT_NEAR(vstral[i], c.s[i], 1e-15) << i;
      if (c.ntype != 10) {
        EXPECT_EQ(strad[i], 0.0);
      }
      EXPECT_EQ(strsa[i], i + 1.0);
      EXPECT_EQ(straa[i], i + 13.0);
    }
    // State 2 of the section point holds what was formed.
    BASE3_B3D(A, 1, 1, 1, 0, 2, 2);
    for (int i = 1; i <= 6; ++i) {
      EXPECT_EQ(A.BM.VB3(i), i);
      EXPECT_EQ(A.BM.VB3(6 + i), stral[i - 1]);
      EXPECT_EQ(A.BM.VB3(18 + i), 5.0);
      EXPECT_EQ(A.BM.VB3(30 + i), vstral[i - 1]);
    }
  }
}

TEST(BeamCommit, CurrentStateBecomesTheConvergedOne) {
  for (int large : {0, 1}) {
    SCOPED_TRACE(large);
    test::BeamRow m(2, 2.0, test::identity_triad(), 1, 2, large);
    Analysis& A = m.A;
    BeamData& B = A.BM;
    for (int w = 1; w <= B.L.LBASE1; ++w) B.VB1(w) = 100 + w;
    BASE1_B3D(A, 2, 2, 0, 2, 1);
    B.BASE2(1, 1, 1, 1, 2, 9) = 1.0;
    B.BASE3(2, 1, 2, 1, 2, 3) = 4.0;
    B.LOCGLOB(1, 2, 1, 2, 2) = 0.5;
    if (large == 1) {
      B.LOCUR(3, 1, 2, 1) = 0.25;
      B.DINLAR(2, 1, 12, 1) = 0.75;
    }
    A.FC.PLWORK = 2.0, A.FC.EPSVOL = 3.0, A.FC.PLVOL = 4.0;
    A.C.DISGL = 1.0;
    A.C.NTYPE = 1;
    FINISH_B3D(A);
    BASE1_B3D(A, 2, 2, 0, 1, 2);
    for (int w = 1; w <= B.L.LBASE1; ++w) EXPECT_EQ(B.VB1(w), 100 + w);
    EXPECT_EQ(B.BASE2(1, 1, 1, 1, 1, 9), 1.0);
    EXPECT_EQ(B.BASE3(2, 1, 2, 1, 1, 3), 4.0);
    EXPECT_EQ(B.LOCGLOB(1, 2, 1, 2, 3), 0.5);
    EXPECT_EQ(B.LOCGLOB(1, 2, 1, 2, 1), 0.0);  // the reference triad stays
    if (large == 1) {
      EXPECT_EQ(B.LOCUR(3, 1, 2, 2), 0.25);
      EXPECT_EQ(B.DINLAR(2, 1, 12, 2), 0.75);
    }
    EXPECT_EQ(A.C.DISGL, 3.0);
    EXPECT_EQ(A.EN.DAMGLO, 0.75);
  }
}

TEST(BeamCommit, LastElementOfANonBeamTypeCommitsOnlyTheEnergy) {
  test::BeamRow m(1, 1.0);
  Analysis& A = m.A;
  A.BM.BASE1(1, 1, 1, 2, 1) = 9.0;
  A.C.NTYPE = 10;
  A.FC.PLWORK = 2.0, A.FC.PLVOL = 0.0;
  A.EN.DAMGLO = 0.5;
  FINISH_B3D(A);
  EXPECT_EQ(A.BM.BASE1(1, 1, 1, 1, 1), 0.0);
  EXPECT_EQ(A.C.DISGL, 2.0);
  EXPECT_EQ(A.EN.DAMGLO, 0.5);  // no sums: the index keeps its value
}

}  // namespace
}  // namespace tavro
