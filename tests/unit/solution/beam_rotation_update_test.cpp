// Large-rotation update of beam nodes: rotations composed from the left,
// rotation vectors of the total and of the step, and the Newmark rates of
// dynamic intervals.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "core/stop.h"
#include "kinematics/beam_rotations.h"
#include "mini_mesh.h"
#include "solution/beam_rotation_update.h"
#include "solution/update.h"

namespace tavro {
namespace {

constexpr double pi = std::numbers::pi;

// Rotation by t about the unit axis n (Rodrigues, written out).
Mat3 about(const Vec3& n, double t) {
  const double c = std::cos(t), s = std::sin(t), k = 1.0 - c;
  return {{{c + k * n[0] * n[0], k * n[0] * n[1] - s * n[2], k * n[0] * n[2] + s * n[1]},
           {k * n[1] * n[0] + s * n[2], c + k * n[1] * n[1], k * n[1] * n[2] - s * n[0]},
           {k * n[2] * n[0] - s * n[1], k * n[2] * n[1] + s * n[0], c + k * n[2] * n[2]}}};
}
Vec3 times(const Vec3& a, double f) { return {f * a[0], f * a[1], f * a[2]}; }

// Two beam nodes of six freedoms each.
struct Nodes : test::MiniMesh {
  Nodes() : MiniMesh(Family::Beam3D, {6, 6}, {test::element({1, 2}, 6)}) {
    A.C.LARGE = 1;
    A.BM.LOCUR.allocate(2, 3, 3, 2);
    for (int n = 1; n <= 2; ++n) set_rotation(n, m3::identity(), 1), set_rotation(n, m3::identity(), 2);
  }
  void set_rotation(int n, const Mat3& Q, int slot) {
    for (int a = 1; a <= 3; ++a)
      for (int b = 1; b <= 3; ++b) A.BM.LOCUR(n, a, b, slot) = Q[a - 1][b - 1];
  }
  Mat3 rotation(int n, int slot) const {
    Mat3 Q;
    for (int a = 1; a <= 3; ++a)
      for (int b = 1; b <= 3; ++b) Q[a - 1][b - 1] = A.BM.LOCUR(n, a, b, slot);
    return Q;
  }
  // One iteration: correction (u, theta) at node n, zero at the other.
  void iterate(int iter, int n, const Vec3& u, const Vec3& theta) {
    A.G.ASDIS.fill(0.0);
    for (int i = 1; i <= 3; ++i) {
      A.G.ASDIS(6 * (n - 1) + i) = u[i - 1];
      A.G.ASDIS(6 * (n - 1) + 3 + i) = theta[i - 1];
    }
    A.C.ITER = iter;
    RLG_UPDAT(A);
  }
  Vec3 total(int n, int col = 1) const {
    const int K = 6 * (n - 1) + 3;
    return {A.G.TDISP(K + 1, col), A.G.TDISP(K + 2, col), A.G.TDISP(K + 3, col)};
  }
  Vec3 step(int n, int col = 1) const {
    const int K = 6 * (n - 1) + 3;
    return {A.G.DDISP(K + 1, col), A.G.DDISP(K + 2, col), A.G.DDISP(K + 3, col)};
  }
  void dynamic(int inert, double beta, double gamma, double dt) {
    A.C.IDINA = 1, A.C.INERT = inert, A.C.BETNW = beta, A.C.GAMNW = gamma, A.C.DTIME = dt;
  }
};

void expect_mat(const Mat3& a, const Mat3& b, double tol) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(a[i][j], b[i][j], tol) << "entry " << i + 1 << j + 1;
}
void expect_vec(const Vec3& a, const Vec3& b, double tol) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], tol) << "component " << i + 1;
}

// A correction (t, 0, 0) on an unturned node: the rotation about x and the
// rotation vector (t, 0, 0), up to half a turn. A static interval needs no
// time increment and leaves the rates alone.
TEST(BeamRotationUpdate, TurnAboutXOfAnUnturnedNode) {
  for (double t : {0.3, 2.0, pi}) {
    Nodes m;
    m.A.C.DTIME = 0.0;  // static: no Newmark record, BETNW = 0
    m.A.G.TDISP.fill(0.0);
    for (int d = 1; d <= 12; ++d)
      for (int c : {2, 3}) m.A.G.TDISP(d, c) = m.A.G.DDISP(d, c) = 5.0;
    m.iterate(1, 1, {0.1, -0.2, 0.3}, {t, 0.0, 0.0});
    const double c = std::cos(t), s = std::sin(t);
    expect_mat(m.rotation(1, 1), {{{1, 0, 0}, {0, c, -s}, {0, s, c}}}, 1e-15);
    expect_vec(m.total(1), {t, 0.0, 0.0}, 1e-14);
    expect_vec(m.step(1), {t, 0.0, 0.0}, 1e-14);
    EXPECT_EQ(m.A.G.TDISP(3, 1), 0.3);
    EXPECT_EQ(m.A.G.DDISP(2, 1), -0.2);
    // The other node: zero correction, rotation exactly unchanged.
    expect_mat(m.rotation(2, 1), m3::identity(), 0.0);
    expect_vec(m.total(2), {0.0, 0.0, 0.0}, 0.0);
    for (int d = 1; d <= 12; ++d)
      for (int col : {2, 3}) {
        EXPECT_EQ(m.A.G.TDISP(d, col), 5.0);
        EXPECT_EQ(m.A.G.DDISP(d, col), 5.0);
      }
  }
}

// Corrections compose from the left: the step rotation is the product of
// the iteration rotations, the total that product times the rotation at the
// start of the step; theta and then -theta bring both back.
TEST(BeamRotationUpdate, CorrectionsComposeFromTheLeft) {
  Nodes m;
  const Mat3 R0 = about({0.6, 0.0, 0.8}, 1.2);
  m.set_rotation(1, R0, 1);
  m.iterate(1, 1, {}, {0.5, 0.0, 0.0});
  m.iterate(2, 1, {}, {0.0, -0.4, 0.0});
  const Mat3 step = m3::mul(about({0, -1, 0}, 0.4), about({1, 0, 0}, 0.5));
  expect_mat(m.rotation(1, 1), m3::mul(step, R0), 1e-15);
  Mat3 S;
  TENSROT(m.step(1), S);
  expect_mat(S, step, 1e-15);
  Mat3 T;
  TENSROT(m.total(1), T);
  expect_mat(T, m3::mul(step, R0), 1e-15);

  // theta, then -theta.
  Nodes b;
  b.set_rotation(2, R0, 1);
  const Vec3 theta{0.3, -0.9, 0.4};
  b.iterate(1, 2, {}, theta);
  b.iterate(2, 2, {}, times(theta, -1.0));
  expect_mat(b.rotation(2, 1), R0, 1e-15);
  expect_vec(b.step(2), {0.0, 0.0, 0.0}, 1e-15);
  expect_vec(b.total(2), times({0.6, 0.0, 0.8}, 1.2), 1e-14);
}

// Dynamic interval, trapezoidal rule (beta 1/4, gamma 1/2): the angular
// velocity and acceleration, in the frame of the committed rotation C,
// after a predictor and a corrector equal the one-shot values of the final
// step rotation vector: v = 2 C^T th / dt - v0, a = 4 (C^T th - dt v0) / dt^2 - a0.
TEST(BeamRotationUpdate, NewmarkAngularRatesInTheCommittedFrame) {
  Nodes m;
  const double dt = 0.1;
  m.dynamic(1, 0.25, 0.5, dt);
  const Mat3 C = about({0.0, 0.0, 1.0}, 0.7);
  m.set_rotation(1, C, 1);
  m.set_rotation(1, C, 2);
  const Vec3 v0{0.2, -0.1, 0.3}, a0{1.0, 2.0, -1.0};
  for (int j = 1; j <= 3; ++j) m.A.G.TDISP(3 + j, 2) = v0[j - 1], m.A.G.TDISP(3 + j, 3) = a0[j - 1];
  m.A.G.TDISP(1, 2) = 4.0;  // a translational velocity
  m.iterate(1, 1, {0.02, 0.0, 0.0}, {0.01, 0.02, 0.0});
  // Translations: the small-rotation Newmark predictor (2 du / dt - v0).
  EXPECT_NEAR(m.A.G.TDISP(1, 2), 2.0 * 0.02 / dt - 4.0, 1e-13);
  const Vec3 local1 = m3::t_mul(C, m.step(1));
  for (int j = 0; j < 3; ++j) {
    EXPECT_NEAR(m.total(1, 2)[j], 2.0 * local1[j] / dt - v0[j], 1e-13);
    EXPECT_NEAR(m.total(1, 3)[j], 4.0 * (local1[j] - dt * v0[j]) / (dt * dt) - a0[j], 1e-11);
  }
  m.iterate(2, 1, {}, {0.0, -0.005, 0.004});
  const Mat3 step = m3::mul(about({0, -0.005 / std::hypot(0.005, 0.004), 0.004 / std::hypot(0.005, 0.004)},
                                  std::hypot(0.005, 0.004)),
                            about({1 / std::sqrt(5.0), 2 / std::sqrt(5.0), 0}, 0.01 * std::sqrt(5.0)));
  Vec3 th{};
  Mat3 copy = step;
  QUATERNION(copy, th, 1);
  const Vec3 local = m3::t_mul(C, th);
  for (int j = 0; j < 3; ++j) {
    EXPECT_NEAR(m.total(1, 2)[j], 2.0 * local[j] / dt - v0[j], 1e-13);
    EXPECT_NEAR(m.total(1, 3)[j], 4.0 * (local[j] - dt * v0[j]) / (dt * dt) - a0[j], 1e-11);
    EXPECT_NEAR(m.step(1, 2)[j], 2.0 * (local[j] - local1[j]) / dt, 1e-13);
  }
  // First order (INERT 0): translational rates only.
  Nodes f;
  f.dynamic(0, 0.0, 0.0, dt);
  f.A.G.TDISP(4, 2) = 7.0;
  f.iterate(1, 1, {0.03, 0.0, 0.0}, {0.1, 0.0, 0.0});
  EXPECT_NEAR(f.A.G.TDISP(1, 2), 0.3, 1e-15);
  EXPECT_EQ(f.A.G.TDISP(4, 2), 7.0);
  EXPECT_EQ(f.A.G.DDISP(4, 2), 0.0);
}

// The update front of the beam family takes the routine as its hook.
TEST(BeamRotationUpdate, IsTheHookOfTheBeamUpdateFront) {
  Nodes m;
  Array2<double> TREACM{"TREACM"}, TREACT{"TREACT"};
  m.A.G.ASDIS(12) = 0.5;
  m.A.C.ITER = 1;
  UPDAT_B3D(m.A, m.R, 1, {TREACM, TREACT, 0}, RLG_UPDAT);
  expect_mat(m.rotation(2, 1), about({0, 0, 1}, 0.5), 1e-15);
}

TEST(BeamRotationUpdate, ZeroTimeStepStopsADynamicInterval) {
  Nodes m;
  m.dynamic(1, 0.25, 0.5, 0.0);
  EXPECT_THROW(m.iterate(1, 1, {1.0, 0.0, 0.0}, {0.1, 0.0, 0.0}), RunStop);
  EXPECT_EQ(m.A.G.TDISP(1, 1), 0.0);
  expect_mat(m.rotation(1, 1), m3::identity(), 0.0);
  EXPECT_NE(m.unit_text(2).find(" >>>> REVISAR INCREMENTO DE TIEMPO DTIME=0.0 "), std::string::npos);
}

}  // namespace
}  // namespace tavro
