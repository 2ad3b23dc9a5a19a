// Inertia of large-rotation beams: the inertia tangent of an element, its
// addition to the stiffness, the inertia forces of a step, and the ground
// loads of the beam family, on one member of length 4 (one Gauss point at
// the middle: weight 4, both shape functions 1/2).
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "beam_model.h"
#include "dynamics/beam_inertia.h"
#include "dynamics/ground_loads.h"
#include "stop_of.h"

namespace tavro {
namespace {

using Mat3 = std::array<std::array<double, 3>, 3>;
using Vec3 = std::array<double, 3>;

constexpr double kLength = 4.0;

// A turn of 30 degrees about Z, then of 20 degrees about X: columns the
// local axes.
Mat3 turned() {
  const double pi = 3.14159265358979323846, a = pi / 6.0, b = pi / 9.0;
  const Mat3 Rz{{{std::cos(a), -std::sin(a), 0}, {std::sin(a), std::cos(a), 0}, {0, 0, 1}}};
  const Mat3 Rx{{{1, 0, 0}, {0, std::cos(b), -std::sin(b)}, {0, std::sin(b), std::cos(b)}}};
  Mat3 R{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) R[i][j] += Rz[i][k] * Rx[k][j];
  return R;
}

// One member along the first axis of `triad`, a section of mass 2 per
// length on the translations, inertia tensor J (local axes) and couplings
// that must not enter; Newmark 1/4, 1/2, dt 0.5, large rotations.
struct Member {
  test::BeamRow m;
  Mat3 J{{{3, 0, 0}, {0, 5, 0}, {0, 0, 7}}};
  explicit Member(const Mat3& triad, int ntype = 1) : m(1, kLength, triad, ntype, 1, 1) {
    Analysis& A = m.A;
    A.BM.MDENSY.allocate(1, 6, 6);
    for (int a = 1; a <= 3; ++a) A.BM.MDENSY(1, a, a) = 2.0;
    for (int a = 1; a <= 3; ++a)
      for (int b = 1; b <= 3; ++b) {
        A.BM.MDENSY(1, 3 + a, 3 + b) = J[a - 1][b - 1];
        A.BM.MDENSY(1, a, 3 + b) = A.BM.MDENSY(1, 3 + b, a) = 0.25 * (a + b);  // couplings
      }
    Control& C = A.C;
    C.IDINA = 1, C.INERT = 1, C.BETNW = 0.25, C.GAMNW = 0.5, C.DTIME = 0.5, C.ITER = 1;
    BASE5O_B3D(A, 1);
    for (int n = 1; n <= 2; ++n)
      for (int k = 1; k <= 3; ++k) A.E.ELCOD(k, n) = A.M.COORD(n, k);
  }
  void state(const Vec3& W, const Vec3& Acc, const Vec3& v, const Vec3& a) {
    for (int k = 1; k <= 3; ++k) {
      m.A.BM.DINLAR(1, 1, k, 1) = W[k - 1];
      m.A.BM.DINLAR(1, 1, 3 + k, 1) = Acc[k - 1];
      m.A.BM.DINLAR(1, 1, 6 + k, 1) = v[k - 1];
      m.A.BM.DINLAR(1, 1, 9 + k, 1) = a[k - 1];
    }
  }
};

// L J L^T.
Mat3 turn(const Mat3& L, const Mat3& J) {
  Mat3 r{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int p = 0; p < 3; ++p)
        for (int q = 0; q < 3; ++q) r[i][j] += L[i][p] * J[p][q] * L[j][q];
  return r;
}

// A point at rest with the committed triad: translations a0 w Mt, rotations
// a0 L (w J) L^T, symmetric, no coupling; the same from the second
// iteration on with no turn since the commit (T = I).
TEST(BeamInertia, PointAtRestGivesTheTurnedInertiaTimesA0) {
  for (int iter : {1, 2}) {
    SCOPED_TRACE(iter);
    Member e(turned());
    e.m.A.C.ITER = iter;
    MASMATLB3D(e.m.A, 1);
    const double a0 = 1.0 / (0.25 * 0.5 * 0.5), w = kLength;
    const Mat3 LJL = turn(turned(), e.J);
    const auto& M = e.m.A.E.EMASA;
    for (int ni = 0; ni < 2; ++ni)
      for (int nj = 0; nj < 2; ++nj)
        for (int i = 1; i <= 3; ++i)
          for (int j = 1; j <= 3; ++j) {
            const int r = 6 * ni, c = 6 * nj;
            EXPECT_NEAR(M(r + i, c + j), i == j ? 0.25 * a0 * w * 2.0 : 0.0, 1e-12);
            EXPECT_NEAR(M(r + 3 + i, c + 3 + j), 0.25 * a0 * w * LJL[i - 1][j - 1], 1e-11);
            EXPECT_NEAR(M(r + 3 + i, c + 3 + j), M(r + 3 + j, c + 3 + i), 1e-11);
            EXPECT_EQ(M(r + i, c + 3 + j), 0.0);
            EXPECT_EQ(M(r + 3 + i, c + j), 0.0);
          }
  }
}

// Types 2 and 30 carry no rotary inertia; type 30 weighs 1 whatever its length.
TEST(BeamInertia, AxialMembersCarryTranslationalMassOnly) {
  struct Case {
    int ntype;
    double weight;
  };
  for (const Case c : {Case{2, kLength}, Case{30, 1.0}}) {
    SCOPED_TRACE(c.ntype);
    Member e(test::identity_triad(), c.ntype);
    MASMATLB3D(e.m.A, 1);
    const double a0 = 1.0 / (0.25 * 0.5 * 0.5);
    EXPECT_NEAR(e.m.A.E.EMASA(1, 1), 0.25 * a0 * c.weight * 2.0, 1e-12);
    EXPECT_NEAR(e.m.A.E.EMASA(1, 7), 0.25 * a0 * c.weight * 2.0, 1e-12);
    for (int i = 4; i <= 6; ++i)
      for (int j = 4; j <= 6; ++j) EXPECT_EQ(e.m.A.E.EMASA(i, j), 0.0);
  }
}

// A spinning point (ITER 2, no turn): -skew(L (W x J W)) + a0 L J L^T
// + a1 L (skew(W) J - skew(J W)) L^T, not symmetric.
TEST(BeamInertia, SpinningPointAddsTheLinearisedGyroscopicTerms) {
  const Mat3 L = test::identity_triad();
  Member e(L);
  e.m.A.C.ITER = 2;
  const Vec3 W{0.3, -0.2, 0.5};
  e.state(W, {0, 0, 0}, {0, 0, 0}, {0, 0, 0});
  MASMATLB3D(e.m.A, 1);
  const double a0 = 16.0, a1 = 0.5 / (0.25 * 0.5), w = kLength;
  Mat3 wJ{};  // w J
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) wJ[i][j] = w * e.J[i][j];
  auto skew = [](const Vec3& v) { return Mat3{{{0, -v[2], v[1]}, {v[2], 0, -v[0]}, {-v[1], v[0], 0}}}; };
  auto mulv = [](const Mat3& M, const Vec3& v) {
    return Vec3{M[0][0] * v[0] + M[0][1] * v[1] + M[0][2] * v[2], M[1][0] * v[0] + M[1][1] * v[1] + M[1][2] * v[2],
                M[2][0] * v[0] + M[2][1] * v[1] + M[2][2] * v[2]};
  };
  const Vec3 JW = mulv(wJ, W);
  const Vec3 g{W[1] * JW[2] - W[2] * JW[1], W[2] * JW[0] - W[0] * JW[2], W[0] * JW[1] - W[1] * JW[0]};
  const Mat3 Sg = skew(g), SW = skew(W), SJW = skew(JW);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double SWJ = 0.0;
      for (int k = 0; k < 3; ++k) SWJ += SW[i][k] * wJ[k][j];
      const double expect = -Sg[i][j] + a0 * wJ[i][j] + a1 * (SWJ - SJW[i][j]);
      EXPECT_NEAR(e.m.A.E.EMASA(4 + i, 4 + j), 0.25 * expect, 1e-11);
    }
  EXPECT_GT(std::fabs(e.m.A.E.EMASA(4, 5) - e.m.A.E.EMASA(5, 4)), 1e-3);
}

// The inertia tangent goes into the stiffness unscaled (INERT 1), and not
// at all otherwise; the constants follow DTIME either way.
TEST(BeamInertia, EffectiveStiffnessAddsTheTangentAsItStands) {
  for (int inert : {1, 0}) {
    Member e(test::identity_triad());
    Analysis& A = e.m.A;
    A.C.INERT = inert;
    A.C.NEVAB = 12;
    for (int i = 1; i <= 12; ++i)
      for (int j = 1; j <= 12; ++j) A.E.ESTIF(i, j) = i + 10.0 * j, A.E.EMASA(i, j) = i - 0.5 * j;
    EQSTIFL_B3D(A);
    EXPECT_DOUBLE_EQ(A.C.ANMK0, 16.0);
    EXPECT_DOUBLE_EQ(A.C.ANMK1, 4.0);
    EXPECT_DOUBLE_EQ(A.C.DTINV, 2.0);
    EXPECT_DOUBLE_EQ(A.E.ESTIF(3, 7), 3 + 70.0 + (inert == 1 ? 3 - 3.5 : 0.0));
  }
}

// The forces of the current state: Mt a L/2 per node; a spin about a
// principal axis of J adds no moment, one off the axes adds L (W x J W)
// over the member; a point at rest adds nothing to TLOAD - ELOAD(., 2).
TEST(BeamInertia, InertiaForcesOfTheCurrentState) {
  const Mat3 L = turned();
  struct Case {
    Vec3 W;
    bool gyroscopic;
  };
  for (const Case c : {Case{{0, 0, 0.7}, false}, Case{{0.4, 0, 0.7}, true}}) {
    Member e(L);
    Analysis& A = e.m.A;
    e.state(c.W, {0, 0, 0}, {0, 0, 0}, {1.0, -2.0, 0.5});
    A.E.ELOAD.fill(0.0);
    BASE5I_B3D(A, 1);
    EQFOR1L_B3D(A);
    BASE5O_B3D(A, 1);
    const Vec3 a{1.0, -2.0, 0.5};
    for (int n = 0; n < 2; ++n)
      for (int d = 1; d <= 3; ++d) EXPECT_NEAR(A.E.ELOAD(6 * n + d, 1), 2.0 * a[d - 1] * kLength / 2, 1e-12);
    // W x J W in local axes, J = diag(3, 5, 7) times the weight 4.
    const Vec3 JW{3 * c.W[0] * kLength, 5 * c.W[1] * kLength, 7 * c.W[2] * kLength};
    const Vec3 g{c.W[1] * JW[2] - c.W[2] * JW[1], c.W[2] * JW[0] - c.W[0] * JW[2], c.W[0] * JW[1] - c.W[1] * JW[0]};
    double size = 0.0;
    for (int i = 0; i < 3; ++i) {
      double m = 0.0;
      for (int j = 0; j < 3; ++j) m += L[i][j] * g[j];
      size += std::fabs(m);
      for (int n = 0; n < 2; ++n) EXPECT_NEAR(A.E.ELOAD(6 * n + 4 + i, 1), 0.5 * m, 1e-12);
    }
    EXPECT_EQ(size > 1e-3, c.gyroscopic);
  }
  // At rest the first iteration leaves TLOAD - ELOAD(., 2).
  Member e(L);
  Analysis& A = e.m.A;
  for (int i = 1; i <= 12; ++i) A.E.TLOAD(i) = i, A.E.ELOAD(i, 2) = 0.5 * i, A.E.ELOAD(i, 1) = 99.0;
  BASE5I_B3D(A, 1);
  EQFOR0L_B3D(A);
  BASE5O_B3D(A, 1);
  for (int i = 1; i <= 12; ++i) EXPECT_DOUBLE_EQ(A.E.ELOAD(i, 1), 0.5 * i);
}

// The predictor: with velocity v and rate W at the start of the step the
// first iteration adds Mt (c1 v) and L (J c1 W + c3 W x J c3 W) (A = a = 0).
TEST(BeamInertia, PredictorForcesOfTheFirstIteration) {
  Member e(test::identity_triad());
  Analysis& A = e.m.A;
  const Vec3 W{0.2, 0.0, 0.0}, v{0.0, 0.3, 0.0};
  e.state(W, {0, 0, 0}, v, {0, 0, 0});
  A.E.TLOAD.fill(0.0), A.E.ELOAD.fill(0.0);
  BASE5I_B3D(A, 1);
  EQFOR0L_B3D(A);
  BASE5O_B3D(A, 1);
  const double c1 = 1.0 / (0.25 * 0.5);  // c3 = 1 - 0.5/0.25 = -1
  EXPECT_NEAR(A.E.ELOAD(2, 1), 0.5 * 2.0 * kLength * c1 * 0.3, 1e-12);
  EXPECT_NEAR(A.E.ELOAD(4, 1), 0.5 * 3.0 * kLength * c1 * 0.2, 1e-12);  // W along a principal axis
  EXPECT_NEAR(A.E.ELOAD(5, 1), 0.0, 1e-12);
}

// Large rotations take Newmark only: INERT not 1 stops both force routines.
TEST(BeamInertia, WithoutInertiaTheForcesStop) {
  for (auto* forces : {EQFOR0L_B3D, EQFOR1L_B3D}) {
    Member e(test::identity_triad());
    e.m.A.C.INERT = 0;
    test::stop_of([&] { forces(e.m.A); });
    EXPECT_NE(e.m.listing().find(" LARGE = 1 -----> USAR NEWMARK"), std::string::npos);
  }
}

// Ground acceleration: the inertial loads of the X translations sum to the
// member's mass times the step's acceleration change, whatever its
// direction; Z translations and rotations get nothing.
TEST(BeamInertia, GroundLoadsSumToTheMassTimesTheAccelerationChange) {
  Member e(turned());
  Analysis& A = e.m.A;
  A.C.LARGE = 0, A.C.IMCON = 1, A.C.KINTP = 3;
  for (int a = 1; a <= 3; ++a)
    for (int b = 4; b <= 6; ++b) A.BM.MDENSY(1, a, b) = A.BM.MDENSY(1, b, a) = 0.0;  // centred section
  if (!A.H.ACL.allocated()) A.H.ACL.allocate(5000, 2);
  A.H.ACL(1, 1) = 0.5, A.H.ACL(2, 1) = 2.0, A.H.ACL(1, 2) = 0.0, A.H.ACL(2, 2) = -1.0;
  A.C.INCR = 2;
  FMASIC_B3D(A);
  BASE5O_B3D(A, 1);
  double x = 0.0, y = 0.0;
  for (int n = 0; n < 2; ++n) {
    x += A.E.RLOAD(6 * n + 1, 1);
    y += A.E.RLOAD(6 * n + 2, 1);
    for (int d = 3; d <= 6; ++d) EXPECT_EQ(A.E.RLOAD(6 * n + d, 1), 0.0);
  }
  EXPECT_NEAR(x, 2.0 * kLength * 1.5, 1e-12);
  EXPECT_NEAR(y, 2.0 * kLength * -1.0, 1e-12);
}

}  // namespace
}  // namespace tavro
