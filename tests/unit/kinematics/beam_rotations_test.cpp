// Finite rotations of the large-rotation beam: skew matrices, rotation
// vectors of rotation matrices and back, the tangent operator, the rotation
// and curvature increments of a point.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "kinematics/beam_increments.h"
#include "kinematics/beam_rotations.h"

namespace tavro {
namespace {

constexpr double pi = std::numbers::pi;

void expect_vec(const Vec3& a, const Vec3& b, double tol) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], tol) << "component " << i + 1;
}
void expect_mat(const Mat3& a, const Mat3& b, double tol) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(a[i][j], b[i][j], tol) << "entry " << i + 1 << j + 1;
}

// Rotation by angle t about the unit axis n (Rodrigues, written out here).
Mat3 about_axis(const Vec3& n, double t) {
  const double c = std::cos(t), s = std::sin(t), k = 1.0 - c;
  return {{{c + k * n[0] * n[0], k * n[0] * n[1] - s * n[2], k * n[0] * n[2] + s * n[1]},
           {k * n[1] * n[0] + s * n[2], c + k * n[1] * n[1], k * n[1] * n[2] - s * n[0]},
           {k * n[2] * n[0] - s * n[1], k * n[2] * n[1] + s * n[0], c + k * n[2] * n[2]}}};
}
Mat3 rot(const Vec3& v) {
  Mat3 R;
  TENSROT(v, R);
  return R;
}
Vec3 vec_of(Mat3 R) {
  Vec3 v{9.0, 9.0, 9.0};
  QUATERNION(R, v, 1);
  return v;
}
Vec3 scaled(const Vec3& v, double f) { return {f * v[0], f * v[1], f * v[2]}; }
// Central difference of the exponential map along v: the axial vector of
// exp(S(theta + h v)) exp(S(theta - h v))^T, an odd function of h whose
// leading term is 2 h T(theta) v.
Vec3 spatial_derivative(const Vec3& theta, const Vec3& v, double h) {
  Vec3 plus = theta, minus = theta;
  for (int i = 0; i < 3; ++i) plus[i] += h * v[i], minus[i] -= h * v[i];
  const Mat3 D = m3::mul_t(rot(plus), rot(minus));
  const Vec3 w{D[2][1] - D[1][2], D[0][2] - D[2][0], D[1][0] - D[0][1]};
  return scaled(w, 0.25 / h);
}

TEST(BeamRotations, SkewMatrixAndAxialVector) {
  Vec3 v{1.0, 2.0, 3.0};
  Mat3 S{};
  ROTASYM(v, S, 1);
  expect_mat(S, {{{0, -3, 2}, {3, 0, -1}, {-2, 1, 0}}}, 0.0);
  // S v = v x w.
  const Vec3 w{-0.5, 4.0, 1.5};
  expect_vec(m3::mul(S, w), m3::cross(v, w), 1e-15);
  Vec3 back{};
  ROTASYM(back, S, 2);
  expect_vec(back, v, 0.0);
  // A matrix that is not skew: only S(3,2), S(1,3), S(2,1) are read.
  Mat3 N{{{7, 8, 9}, {10, 11, 12}, {13, 14, 15}}};
  ROTASYM(back, N, 0);
  expect_vec(back, {14.0, 9.0, 10.0}, 0.0);
}

// TENSROT against the closed-form rotation about the axis, and its two
// properties: orthogonal with determinant 1, and the axis left in place.
TEST(BeamRotations, RotationTensorOfARotationVector) {
  const std::vector<Vec3> cases = {{0.3, -0.2, 0.1}, {0.0, 0.0, pi / 2}, {-2.5, 0.0, 0.0},
                                   {1.0, 2.0, -2.0}, {1e-7, 0.0, 2e-7}};
  for (const Vec3& v : cases) {
    const double t = m3::norm(v);
    const Mat3 R = rot(v);
    expect_mat(R, about_axis(scaled(v, 1.0 / t), t), 1e-14);
    expect_mat(m3::mul_t(R, R), m3::identity(), 1e-14);
    expect_vec(m3::mul(R, v), v, 1e-14);
  }
  expect_mat(rot({0.0, 0.0, 0.0}), m3::identity(), 0.0);
  // Rotation (t, 0, 0): rows (1, 0, 0), (0, cos t, -sin t), (0, sin t, cos t).
  expect_mat(rot({0.7, 0.0, 0.0}),
             {{{1, 0, 0}, {0, std::cos(0.7), -std::sin(0.7)}, {0, std::sin(0.7), std::cos(0.7)}}},
             1e-15);
}

// Rotation vector of a matrix: the pivot cases and the round trip from a
// vector, over small angles, half a turn, and beyond (the angle comes back
// in [0, pi]).
TEST(BeamRotations, RotationVectorOfAMatrix) {
  expect_vec(vec_of(m3::identity()), {0.0, 0.0, 0.0}, 0.0);
  // Trace pivot.
  expect_vec(vec_of(rot({0.3, -0.2, 0.1})), {0.3, -0.2, 0.1}, 1e-15);
  // R11 pivot, with the sign change of step 4 about -x.
  expect_vec(vec_of(about_axis({-1.0, 0.0, 0.0}, 2.5)), {-2.5, 0.0, 0.0}, 1e-14);
  expect_vec(vec_of(about_axis({1.0, 0.0, 0.0}, 2.5)), {2.5, 0.0, 0.0}, 1e-14);
  // Half a turn about z: R33 pivot, q = (0, 0, 0, 1).
  expect_vec(vec_of({{{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}}}), {0.0, 0.0, pi}, 1e-15);
  // A third of a turn about (1, 1, 1): the cyclic permutation of the axes,
  // R11 = R22 = R33 = trace = 0 (R33 pivot).
  const double a = 2.0 * pi / 3.0 / std::sqrt(3.0);
  expect_vec(vec_of({{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}}), {a, a, a}, 1e-14);

  struct Case {
    Vec3 v;
    double tol;
  };
  const std::vector<Case> round_trips = {
      {{1e-9, -2e-9, 0.5e-9}, 1e-22}, {{0.1, 0.2, 0.3}, 1e-15}, {{-1.2, 0.4, 2.0}, 1e-14},
      {{0.0, -3.0, 0.0}, 1e-14},      {{1.5, -1.5, 1.0}, 1e-14}, {{0.0, 0.0, pi - 1e-9}, 1e-8}};
  for (const Case& c : round_trips) {
    expect_vec(vec_of(rot(c.v)), c.v, c.tol);
    // The quaternion road back to a matrix agrees with TENSROT.
    Mat3 Q{};
    Vec3 v = c.v;
    QUATERNION(Q, v, 2);
    expect_mat(Q, rot(c.v), 1e-14);
  }
  // Beyond half a turn the same rotation comes back with its angle in [0, pi].
  expect_vec(vec_of(rot({0.0, 0.0, 4.0})), {0.0, 0.0, 4.0 - 2.0 * pi}, 1e-14);
  expect_vec(vec_of(rot({0.0, 2.0 * pi, 0.0})), {0.0, 0.0, 0.0}, 1e-14);
}

// Inputs the written steps would mishandle: the zero matrix (a third of a
// turn about z by the steps) and a matrix whose arc-sine argument rounds
// above 1 near half a turn (the arc sine would be invalid and trap).
TEST(BeamRotations, RotationVectorStaysFiniteOnDegenerateInput) {
  expect_vec(vec_of(Mat3{}), {0.0, 0.0, 0.0}, 0.0);
  const Vec3 v = vec_of({{{-1, 0, 0}, {0, -1, 0}, {0, 0, 1.0 + 8e-16}}});
  expect_vec(v, {0.0, 0.0, pi}, 1e-15);
  Mat3 R{};
  Vec3 untouched{1.0, 2.0, 3.0};
  QUATERNION(R, untouched, 3);  // other modes do nothing
  expect_vec(untouched, {1.0, 2.0, 3.0}, 0.0);
}

// Tangent operator T(theta): its transpose (JELENIC), its inverse (ROTCOMP)
// and its action (INC_COMP) against a central difference of the exponential
// map.
TEST(BeamRotations, TangentOperatorAgainstTheExponentialMap) {
  const std::vector<Vec3> thetas = {{0.3, -0.2, 0.1}, {0.0, 0.0, pi / 2}, {1.1, 0.9, -1.3}};
  const Vec3 v{0.4, -1.0, 0.7};
  for (const Vec3& th : thetas) {
    const Vec3 Tv_fd = spatial_derivative(th, v, 1e-5);

    Vec3 x = v, Tv{};
    INC_COMP(x, Tv, th, 1);
    expect_vec(Tv, Tv_fd, 1e-9);
    // Inverse: mode 2 and ROTCOMP bring T v back to v.
    Vec3 back{}, y = Tv;
    INC_COMP(back, y, th, 2);
    expect_vec(back, v, 1e-14);
    Mat3 Ti;
    ROTCOMP(th, Ti);
    expect_vec(m3::mul(Ti, Tv), v, 1e-14);
    // Transpose: T(theta)^T = T(-theta).
    Vec3 Ttv{}, Tmv{}, vv = v;
    JELENIC(th, v, Ttv);
    INC_COMP(vv, Tmv, scaled(th, -1.0), 1);
    expect_vec(Ttv, Tmv, 1e-15);
  }
  // theta = (0, 0, pi/2), v = x: T^T v = (2/pi, -2/pi, 0).
  Vec3 w{};
  JELENIC({0.0, 0.0, pi / 2}, {1.0, 0.0, 0.0}, w);
  expect_vec(w, {2.0 / pi, -2.0 / pi, 0.0}, 1e-15);
  // ROTCOMP of (0, 0, pi/2): rows [pi/4, pi/4, 0], [-pi/4, pi/4, 0], [0, 0, 1].
  Mat3 Ti;
  ROTCOMP({0.0, 0.0, pi / 2}, Ti);
  expect_mat(Ti, {{{pi / 4, pi / 4, 0}, {-pi / 4, pi / 4, 0}, {0, 0, 1}}}, 1e-15);
  // At zero rotation the operator is the identity.
  ROTCOMP({0.0, 0.0, 0.0}, Ti);
  expect_mat(Ti, m3::identity(), 0.0);
  JELENIC({0.0, 0.0, 0.0}, v, w);
  expect_vec(w, v, 0.0);
  Vec3 a = v, b{};
  INC_COMP(a, b, {0.0, 0.0, 0.0}, 1);
  expect_vec(b, v, 0.0);
}

// THETAB: the rotation of theta, the curvature increment T(theta) theta' and
// its skew matrix, by the cases worked by hand and against the exponential
// map for general vectors.
TEST(BeamRotations, RotationAndCurvatureIncrement) {
  struct Case {
    Vec3 theta, dtheta, beta;
    Mat3 R;
  };
  const std::vector<Case> cases = {
      {{0, 0, pi / 2}, {0, 0, 1}, {0, 0, 1}, {{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}}},
      {{pi / 2, 0, 0}, {0, 1, 0}, {0, 2 / pi, 2 / pi}, {{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}}},
      {{1e-8, 0, 0}, {0, 1, 0}, {0, 1, 5e-9}, {{{1, 0, 0}, {0, 1, -1e-8}, {0, 1e-8, 1}}}},
      {{0, 0, 0}, {0, 1, 0}, {0, 1, 0}, m3::identity()},
  };
  for (const Case& c : cases) {
    Mat3 R, G;
    Vec3 beta;
    THETAB(c.theta, c.dtheta, R, beta, G);
    expect_mat(R, c.R, 1e-15);
    expect_vec(beta, c.beta, 1e-15);
    expect_mat(G, m3::skew(beta), 1e-15);
  }
  const std::vector<Vec3> thetas = {{0.3, -0.2, 0.1}, {1.1, 0.9, -1.3}, {0.0, 2.9, 0.2}};
  const Vec3 dth{0.4, -1.0, 0.7};
  for (const Vec3& th : thetas) {
    Mat3 R, G;
    Vec3 beta;
    THETAB(th, dth, R, beta, G);
    expect_mat(R, rot(th), 1e-14);
    expect_vec(beta, spatial_derivative(th, dth, 1e-5), 1e-9);
    expect_mat(G, m3::skew(beta), 1e-15);
  }
}

}  // namespace
}  // namespace tavro
