// The internal-force pass of the 3D beams on a small member: section
// strains and forces of its point and the nodal forces they give.
#include <gtest/gtest.h>

#include <array>

#include "beam_model.h"
#include "residual/internal_forces_beam.h"

namespace tavro {
namespace {

// One member of length 2 along X, one Gauss point, its section stiffness
// diag(EA, EIy, EIz, GJ, GAy, GAz) in the section record.
struct Member : test::BeamRow {
  std::array<double, 6> D{20.0, 3.0, 5.0, 7.0, 11.0, 13.0};
  explicit Member(int ntype = 1) : BeamRow(1, 2.0, test::identity_triad(), ntype) {
    section_stiffness(D);
    // Node 1 at rest; node 2 moved and turned.
    const std::array<double, 6> u2{0.02, 0.03, -0.04, 0.05, 0.06, -0.07};
    for (int k = 1; k <= 6; ++k) A.G.TDISP(6 + k, 1) = u2[static_cast<std::size_t>(k - 1)];
  }
};

TEST(BeamInternalForces, SectionForcesOfThePointAndTheirNodalForces) {
  Member m;
  Analysis& A = m.A;
  RESIDU_B3D(A);
  // u' = (0.02, 0.03, -0.04) / 2, theta' = (0.05, 0.06, -0.07) / 2, theta = half of node 2's.
  const std::array<double, 6> strain{0.01, 0.03, 0.035, 0.025, 0.015 + 0.035, -0.02 + 0.03};
  BASE1_B3D(A, 1, 1, 0, 2, 2);
  for (int i = 1; i <= 6; ++i) {
    EXPECT_NEAR(A.BM.VB1(6 + i), strain[static_cast<std::size_t>(i - 1)], 1e-15) << i;
    EXPECT_NEAR(A.BM.VB1(i), m.D[static_cast<std::size_t>(i - 1)] * strain[static_cast<std::size_t>(i - 1)], 1e-14)
        << i;
  }
  EXPECT_EQ(A.BM.VB1(19), 0.0);
  EXPECT_EQ(A.BM.VB2(9), 1.0);  // the section law marks its record

  BASE5O_B3D(A, 1);
  std::array<double, 12> first{};
  for (int e = 1; e <= 12; ++e) {
    first[static_cast<std::size_t>(e - 1)] = A.E.ELOAD(e, 1);
    EXPECT_EQ(A.E.ELOAD(e, 2), A.E.ELOAD(e, 1));
    EXPECT_EQ(A.E.ELOAD(e, 3), A.E.ELOAD(e, 1));
  }
  // Equilibrium of the element: the nodal forces cancel, and so do their
  // moments about node 1 (node 2 at x = 2): m1 + m2 + r2 x f2 = 0.
  for (int k = 1; k <= 3; ++k) EXPECT_NEAR(A.E.ELOAD(k, 1) + A.E.ELOAD(6 + k, 1), 0.0, 1e-14);
  EXPECT_NEAR(A.E.ELOAD(4, 1) + A.E.ELOAD(10, 1), 0.0, 1e-14);
  EXPECT_NEAR(A.E.ELOAD(5, 1) + A.E.ELOAD(11, 1) - 2.0 * A.E.ELOAD(9, 1), 0.0, 1e-14);
  EXPECT_NEAR(A.E.ELOAD(6, 1) + A.E.ELOAD(12, 1) + 2.0 * A.E.ELOAD(8, 1), 0.0, 1e-14);
  // The axial force at node 2: N = EA u'.
  EXPECT_NEAR(A.E.ELOAD(7, 1), 20.0 * 0.01, 1e-14);

  // A second pass from the same state gives the same forces: nothing accumulates.
  RESIDU_B3D(A);
  BASE5O_B3D(A, 1);
  for (int e = 1; e <= 12; ++e) EXPECT_EQ(A.E.ELOAD(e, 1), first[static_cast<std::size_t>(e - 1)]);
}

// An axial member carries its normal force alone.
TEST(BeamInternalForces, AxialMembersCarryTheNormalForce) {
  for (int ntype : {2, 30}) {
    SCOPED_TRACE(ntype);
    Member m(ntype);
    RESIDU_B3D(m.A);
    BASE1_B3D(m.A, 1, 1, 0, 2, 2);
    EXPECT_NEAR(m.A.BM.VB1(7), 0.01, 1e-15);
    for (int i = 2; i <= 6; ++i) EXPECT_EQ(m.A.BM.VB1(6 + i), 0.0);
    BASE5O_B3D(m.A, 1);
    for (int e = 1; e <= 12; ++e) {
      const double f = e == 1 ? -0.2 : e == 7 ? 0.2 : 0.0;
      EXPECT_NEAR(m.A.E.ELOAD(e, 1), f, 1e-14) << e;
    }
  }
}

TEST(BeamInternalForces, UnknownTypeStops) {
  Member m(10);
  EXPECT_THROW(RESIDU_B3D(m.A), RunStop);
}

}  // namespace
}  // namespace tavro
