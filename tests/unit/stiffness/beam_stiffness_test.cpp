// Stiffness pieces of the 3D beams: the section-point contribution with its
// geometric part under large rotations, and the band assembly of a beam.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "beam_model.h"
#include "stiffness/band_assembly.h"
#include "stiffness/global_build.h"
#include "stiffness/stiffness_beam.h"

namespace tavro {
namespace {

using test::Triad;

// R = rotation by 20 degrees about x after 30 degrees about z (not symmetric).
Triad turned() {
  const double a = M_PI / 6, b = M_PI / 9;
  const Triad Rz{{{std::cos(a), -std::sin(a), 0}, {std::sin(a), std::cos(a), 0}, {0, 0, 1}}};
  const Triad Rx{{{1, 0, 0}, {0, std::cos(b), -std::sin(b)}, {0, std::sin(b), std::cos(b)}}};
  Triad R{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) R[i][j] += Rx[i][k] * Rz[k][j];
  return R;
}

// The geometric part alone (zero B and D) of the middle point of one member
// of length 2 along the first axis of `triad`, with the section forces of a
// loaded state.
std::array<std::array<double, 12>, 12> geometric_part(const Triad& triad, int large = 1) {
  test::BeamRow m(1, 2.0, triad, 1, 1, large);
  Analysis& A = m.A;
  A.C.IELEM = 1;
  A.E.SHAPEN(1) = A.E.SHAPEN(2) = 0.5;
  A.E.CARTD(1, 1) = -0.5, A.E.CARTD(1, 2) = 0.5;
  std::array<double, 6 * 3> eldis{};
  for (int k = 1; k <= 3; ++k) eldis[6 + k - 1] = 2.0 * triad[k - 1][0];
  const std::array<double, 6 * 18> zero{};
  const std::array<double, 6> strsg{3.0, 0.5, -0.7, 0.2, 0.4, -0.6};
  A.E.ESTIF.fill(0.0);
  KMATRI_B3D(A, CMat(zero, 6, 18), CVec(strsg), 1.5, CMat(zero, 6, 6), CMat(eldis, 6, 3), 1);
  std::array<std::array<double, 12>, 12> K{};
  for (int i = 0; i < 12; ++i)
    for (int j = 0; j < 12; ++j) K[i][j] = A.E.ESTIF(i + 1, j + 1);
  return K;
}

// Turning the member, its triad and its positions rigidly turns the
// geometric stiffness with it: K' = T K T^T, T = diag(R, R, R, R). This
// holds only when the section forces go to global components as n = R N.
TEST(BeamGeometricStiffness, TurnsWithTheMember) {
  const auto K0 = geometric_part(test::identity_triad());
  const Triad R = turned();
  const auto K1 = geometric_part(R);
  double largest = 0.0;
  for (int i = 0; i < 12; ++i)
    for (int j = 0; j < 12; ++j) {
      double v = 0.0;
      for (int k = 0; k < 12; ++k)
        for (int l = 0; l < 12; ++l) {
          const double tik = i / 3 == k / 3 ? R[i % 3][k % 3] : 0.0;
          const double tjl = j / 3 == l / 3 ? R[j % 3][l % 3] : 0.0;
          v += tik * K0[k][l] * tjl;
        }
      EXPECT_NEAR(K1[i][j], v, 1e-12) << i << " " << j;
      largest = std::max(largest, std::abs(K0[i][j]));
    }
  EXPECT_GT(largest, 1.0);
}

// Along x with the unturned triad the blocks are those of the spatial forces
// n = (3, 0.4, -0.6) and m = (0.2, 0.5, 0.7) (M-ZZ -0.7 is conjugate to
// -t3.th') and the tangent x' = (1, 0, 0),
// weighed 1.5; node pair (1, 2): N_1 = 1/2, N'_2 = 1/2, N'_1 = -1/2, N_2 = 1/2.
TEST(BeamGeometricStiffness, BlocksOfTheSectionForces) {
  const auto K = geometric_part(test::identity_triad());
  const double w = 1.5;
  // rotation-translation: N_1 N'_2 ~n; ~n(1, 2) = -n3 = 0.6, ~n(2, 1) = n3 = -0.6.
  EXPECT_NEAR(K[3][7], w * 0.25 * 0.6, 1e-15);
  EXPECT_NEAR(K[4][6], w * 0.25 * -0.6, 1e-15);
  // translation-rotation: -N'_1 N_2 ~n; ~n(2, 3) = -n1 = -3.
  EXPECT_NEAR(K[1][11], -(-0.25) * -3.0 * w, 1e-15);
  // rotation-rotation: -N'_1 N_2 ~m + N_1 N_2 (n x'^T - (n . x') I);
  // entry (2, 2): 0 + 0.25 (0 - 3); entry (2, 1): -(-0.25) m3 + 0.25 n2.
  EXPECT_NEAR(K[4][10], w * 0.25 * -3.0, 1e-15);
  EXPECT_NEAR(K[4][9], w * (0.25 * 0.7 + 0.25 * 0.4), 1e-15);
  // translation-translation stays zero.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_EQ(K[i][6 + j], 0.0);
}

TEST(BeamGeometricStiffness, SmallRotationsAddOnlyTheSectionStiffness) {
  const auto K = geometric_part(turned(), 0);
  for (const auto& row : K)
    for (double v : row) EXPECT_EQ(v, 0.0);
}

TEST(BeamGeometricStiffness, SectionStiffnessIsBTransposeDB) {
  test::BeamRow m(1, 2.0);
  Analysis& A = m.A;
  // B of a bar: axial row -1/2, 1/2 on the x freedoms; D(1, 1) = EA = 8.
  std::array<double, 6 * 18> b{};
  const Mat B(b, 6, 18);
  B(1, 1) = -0.5, B(1, 7) = 0.5;
  std::array<double, 36> d{};
  d[0] = 8.0;
  std::array<double, 18> eldis{};
  const std::array<double, 6> strsg{};
  A.E.ESTIF.fill(0.0);
  KMATRI_B3D(A, CMat(B), CVec(strsg), 2.0, CMat(d, 6, 6), CMat(eldis, 6, 3), 1);
  // EA / L = 4 with L = 2 (weight 2 of the one point).
  EXPECT_DOUBLE_EQ(A.E.ESTIF(1, 1), 4.0);
  EXPECT_DOUBLE_EQ(A.E.ESTIF(1, 7), -4.0);
  EXPECT_DOUBLE_EQ(A.E.ESTIF(7, 7), 4.0);
  EXPECT_EQ(A.E.ESTIF(2, 2), 0.0);
}

// Two members in a row, the root node prescribed: every free entry lands in
// its band column, shared node summed; the prescribed value feeds the load.
TEST(BeamAssembly, BandOfTwoMembers) {
  for (int ksolv : {2, 4}) {
    SCOPED_TRACE(ksolv);
    test::BeamRow m(2, 2.0);
    Analysis& A = m.A;
    Control& C = A.C;
    C.KSOLV = ksolv, C.KSTIF = 1, C.NBAND = 12;
    for (int d = 1; d <= 6; ++d) A.G.IPERM(d) = 0, A.G.FIXED(d) = 0.1;
    for (int d = 7; d <= 18; ++d) A.G.IPERM(d) = d - 6;
    A.G.STIFFG.fill(0.0), A.G.ELOADG.fill(0.0);
    for (int e = 1; e <= 2; ++e) {
      BASE5O_B3D(A, e);
      for (int i = 1; i <= 12; ++i)
        for (int j = 1; j <= 12; ++j) A.E.ESTIF(i, j) = i == j ? 2.0 : (std::abs(i - j) == 6 ? -1.0 : 0.0);
      A.E.ELOAD.fill(0.0);
      ENSAMB_B3D(A, e, 1, 2);
    }
    // Node 2 (equations 1..6) is shared: 2 + 2 on the diagonal.
    EXPECT_EQ(A.G.STIFFG(1, 12), 4.0);
    EXPECT_EQ(A.G.STIFFG(7, 12), 2.0);
    // Coupling of node 2 and node 3, equation 1 with 7: below the diagonal always.
    EXPECT_EQ(A.G.STIFFG(7, 6), -1.0);
    EXPECT_EQ(A.G.STIFFG(1, 18), ksolv == 2 ? -1.0 : 0.0);
    // -K x prescribed value of the root.
    EXPECT_DOUBLE_EQ(A.G.ELOADG(1), 0.1);
  }
}

// One member of length 2 along X, one Gauss point at its middle:
// K(u1, u1) = EA / L, K(w1, w1) = GAz / L, K(w1, th_y1) = -GAz / 2 (shear w' + th_y),
// K(th_y1, th_y1) = EIy / L + GAz L / 4; the length is measured into CLENG
// at the first iteration of an interval (1 for type 30, whose point weighs
// 1: K(u1, u1) = E / L^2).
TEST(BeamElementStiffness, OnePointMember) {
  for (int ntype : {1, 30}) {
    SCOPED_TRACE(ntype);
    test::BeamRow m(1, 2.0, test::identity_triad(), ntype);
    Analysis& A = m.A;
    m.section_stiffness({20, 3, 5, 7, 11, 13});
    A.C.INCR = A.C.ITER = A.C.IFIRST = 1;
    RIGIB3D(A, 1, 1);
    if (ntype == 1) {
      EXPECT_DOUBLE_EQ(A.E.ESTIF(1, 1), 10.0);
      EXPECT_DOUBLE_EQ(A.E.ESTIF(3, 3), 6.5);
      EXPECT_DOUBLE_EQ(A.E.ESTIF(3, 5), -6.5);
      EXPECT_DOUBLE_EQ(A.E.ESTIF(5, 5), 1.5 + 6.5);
      EXPECT_DOUBLE_EQ(A.E.ESTIF(4, 10), -3.5);  // twist: -GJ / L
    } else {
      EXPECT_DOUBLE_EQ(A.E.ESTIF(1, 1), 5.0);
      EXPECT_EQ(A.E.ESTIF(3, 3), 0.0);
    }
    BASE5O_B3D(A, 1);
    EXPECT_DOUBLE_EQ(A.C.CLENG, ntype == 1 ? 2.0 : 1.0);
    // After the first iteration the stored length is kept.
    A.C.ITER = 2;
    A.C.CLENG = 0.25;
    BASE5I_B3D(A, 1);
    RIGIB3D(A, 1, 1);
    BASE5O_B3D(A, 1);
    EXPECT_DOUBLE_EQ(A.C.CLENG, ntype == 1 ? 0.25 : 1.0);
  }
}

// The beam build clears the band columns of its solver only (2 NBAND for
// LU, NBAND for Cholesky), then assembles every member.
TEST(BeamElementStiffness, GlobalBuildClearsTheColumnsOfItsSolver) {
  for (int ksolv : {2, 4}) {
    SCOPED_TRACE(ksolv);
    test::BeamRow m(1, 2.0);
    Analysis& A = m.A;
    m.section_stiffness({20, 3, 5, 7, 11, 13});
    Control& C = A.C;
    C.KSOLV = ksolv, C.KSTIF = 1, C.NBAND = 6;
    for (int d = 1; d <= 12; ++d) A.G.IPERM(d) = d <= 6 ? 0 : d - 6;
    A.G.STIFFG.fill(7.0);
    KGLOB_B3D(A, 1);
    const int nb = ksolv == 2 ? 12 : 6;
    EXPECT_DOUBLE_EQ(A.G.STIFFG(1, 6), 10.0);  // EA / L of the free end
    EXPECT_EQ(A.G.STIFFG(2, nb), ksolv == 2 ? 0.0 : 5.5);  // beyond the last equation, or GAy / L
    EXPECT_EQ(A.G.STIFFG(12, nb + 1), 7.0);
    EXPECT_EQ(C.ISECT, 1);
  }
}

}  // namespace
}  // namespace tavro
