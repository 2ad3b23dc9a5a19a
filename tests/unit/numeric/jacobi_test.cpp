/*
 * Checks JACOBIEIGEN, which turns the six stored components of a symmetric 3 x 3 tensor into
 * principal values and directions. Inputs follow the order 11, 22, 12, 33, 13, 23, and solve sizes
 * the outputs before the call and hands them back in a Result. Small tensors are compared with
 * known values; random ones are rebuilt from their decomposition and compared with an independent
 * solution of the cubic.
 */
#include "numeric/jacobi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <random>

#include "numeric_test_util.h"

namespace tavro {
namespace {

using test::square;
using test::vector_of;

// Column k of vp is the direction that belongs to eig(k), so the two must be reordered together or
// not at all.
struct Result {
  Array1<double> eig{"EIG"};
  Array2<double> vp{"VP"};
};
Result solve(const Array1<double>& v) {
  Result r;
  r.eig.allocate(3);
  r.vp.allocate(3, 3);
  JACOBIEIGEN(v, 3, r.eig, r.vp);
  return r;
}

TEST(Jacobi, DiagonalTensorNeedsNoRotation) {
  const Result r = solve(vector_of("VSIGMA", {1, 3, 0, 2, 0, 0}));
  EXPECT_EQ(r.eig.storage(), (std::vector<double>{1, 3, 2}));
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(r.vp(i, j), i == j ? 1.0 : 0.0);
}

TEST(Jacobi, PureShearOneRotation) {
  // Only component 12 is set, so the 1-2 block [0 1; 1 0] gives -1 and 1, and the third value
  // keeps its exact 0.
  const Result r = solve(vector_of("VSIGMA", {0, 0, 1, 0, 0, 0}));
  EXPECT_NEAR(r.eig(1), -1, 1e-16);
  EXPECT_NEAR(r.eig(2), 1, 1e-16);
  EXPECT_EQ(r.eig(3), 0);
  const double h = 1 / std::sqrt(2.0);
  const double cols[3][3] = {{h, -h, 0}, {h, h, 0}, {0, 0, 1}};
  for (int k = 1; k <= 3; ++k)
    for (int i = 1; i <= 3; ++i) EXPECT_NEAR(r.vp(i, k), cols[k - 1][i - 1], 2e-16);
}

TEST(Jacobi, WorkedTensorComesBackUnsorted) {
  // The tensor is [10 3 1; 3 -4 -2; 1 -2 7]; the three values below sum to its trace, 13.
  const Result r = solve(vector_of("VSIGMA", {10, -4, 3, 7, 1, -2}));
  EXPECT_NEAR(r.eig(1), 10.71358, 5e-6);
  EXPECT_NEAR(r.eig(2), -5.00518, 5e-6);
  EXPECT_NEAR(r.eig(3), 7.29160, 5e-6);
}

// Principal values of a symmetric 3 x 3 tensor by the trigonometric solution
// of its characteristic cubic, ascending.
std::array<double, 3> closed_form(const std::array<std::array<double, 3>, 3>& a) {
  const double p1 = a[0][1] * a[0][1] + a[0][2] * a[0][2] + a[1][2] * a[1][2];
  const double q = (a[0][0] + a[1][1] + a[2][2]) / 3;
  const double p2 = (a[0][0] - q) * (a[0][0] - q) + (a[1][1] - q) * (a[1][1] - q) +
                    (a[2][2] - q) * (a[2][2] - q) + 2 * p1;
  // p is the divisor below and is zero for a multiple of the identity, which must not be passed
  // in.
  const double p = std::sqrt(p2 / 6);
  std::array<std::array<double, 3>, 3> b{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) b[i][j] = (a[i][j] - (i == j ? q : 0.0)) / p;
  const double detb = b[0][0] * (b[1][1] * b[2][2] - b[1][2] * b[2][1]) -
                      b[0][1] * (b[1][0] * b[2][2] - b[1][2] * b[2][0]) +
                      b[0][2] * (b[1][0] * b[2][1] - b[1][1] * b[2][0]);
  // Round-off can carry detb / 2 slightly past 1 in size, where acos would give NaN.
  const double rr = std::clamp(detb / 2, -1.0, 1.0);
  const double phi = std::acos(rr) / 3;
  const double e1 = q + 2 * p * std::cos(phi);
  const double e3 = q + 2 * p * std::cos(phi + 2 * std::numbers::pi / 3);
  // phi lies in [0, pi/3], so e1 is the largest and e3 the smallest; the middle value follows from
  // the trace 3 q.
  return {e3, 3 * q - e1 - e3, e1};
}

// V diag(EIG) V^T gives the tensor back, V is orthonormal, and the values
// agree with the closed form.
TEST(Jacobi, DecompositionReconstructsTheTensor) {
  std::mt19937 gen(21);
  std::uniform_real_distribution<double> u(-100.0, 100.0);
  for (int k = 0; k < 200; ++k) {
    auto v = vector_of("VSIGMA", {u(gen), u(gen), u(gen), u(gen), u(gen), u(gen)});
    if (k % 4 == 0) v(5) = v(6) = 0;  // a principal direction along 3
    if (k % 7 == 0) v(2) = v(1);      // equal diagonal entries
    const Result r = solve(v);
    const std::array<std::array<double, 3>, 3> t = {
        {{v(1), v(3), v(5)}, {v(3), v(2), v(6)}, {v(5), v(6), v(4)}}};
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 3; ++j) {
        double rec = 0, orth = 0;
        for (int m = 1; m <= 3; ++m) {
          rec += r.vp(i, m) * r.eig(m) * r.vp(j, m);
          orth += r.vp(m, i) * r.vp(m, j);
        }
        EXPECT_NEAR(rec, t[i - 1][j - 1], 1e-11) << k;
        EXPECT_NEAR(orth, i == j ? 1.0 : 0.0, 1e-14) << k;
      }
    std::array<double, 3> e = {r.eig(1), r.eig(2), r.eig(3)};
    // The solver's values come unsorted while closed_form is ascending, so they are sorted before
    // pairing.
    std::sort(e.begin(), e.end());
    const auto c = closed_form(t);
    for (int m = 0; m < 3; ++m) EXPECT_NEAR(e[m], c[m], 1e-9) << k;
  }
}

TEST(Jacobi, OrderOutsideTheTensorStops) {
  Array1<double> eig("EIG");
  eig.allocate(4);
  auto vp = square("VP", 4);
  EXPECT_THROW(JACOBIEIGEN(vector_of("VSIGMA", {1, 2, 3, 4, 5, 6}), 4, eig, vp), RunStop);
}

}  // namespace
}  // namespace tavro
