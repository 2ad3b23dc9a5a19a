/*
 * Checks the Euler angle and Voigt rotation routines against an independent calculation with plain
 * 3 x 3 tensors. Library results in one-based arrays are copied into zero-based M3 matrices, and
 * the expected values are multiplied out there and compared entry by entry. The tests build up
 * from the matrix made of three angles, to its 6 x 6 form acting on stresses, to vectors and
 * material matrices turned by it. The vector and matrix rotations overwrite their argument, so a
 * copy is kept wherever the input is needed again. Random tests each seed their own generator and
 * do not depend on the order they run in.
 */
#include "numeric/euler_rotations.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <random>

#include "numeric_test_util.h"

namespace tavro {
namespace {

using test::rows_matrix;
using test::square;
using test::vector_of;

using M3 = std::array<std::array<double, 3>, 3>;  // [row][column], 0-based
// Also scales the expected angles of EULERANGLE mode 1, which returns radians although mode 2
// takes degrees.
constexpr double kRad = std::numbers::pi / 180.0;

// Goes through the subscripts, not storage(), so the result does not depend on how Array2 lays out
// its entries.
M3 from(const Array2<double>& a) {
  M3 m{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m[i][j] = a(i + 1, j + 1);
  return m;
}
// The braces on c matter: the triple loop adds into entries that must start at zero.
M3 mul(const M3& a, const M3& b) {
  M3 c{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) c[i][j] += a[i][k] * b[k][j];
  return c;
}
M3 tr(const M3& a) {
  M3 t{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) t[i][j] = a[j][i];
  return t;
}
// Rotations about one axis, for an independent Rz Rx Rz.
M3 rz(double deg) {
  const double c = std::cos(deg * kRad), s = std::sin(deg * kRad);
  return M3{{{c, -s, 0}, {s, c, 0}, {0, 0, 1}}};
}
// Sends axis 2 onto axis 3: rx(90) has -1 at row 2, column 3 and 1 at row 3, column 2, the signs
// the 90 degree tilt below expects from CALRME.
M3 rx(double deg) {
  const double c = std::cos(deg * kRad), s = std::sin(deg * kRad);
  return M3{{{1, 0, 0}, {0, c, -s}, {0, s, c}}};
}

// Voigt positions of the tensor entries (0-based): 11 22 12 33 13 23.
constexpr int kI[6] = {0, 1, 0, 2, 0, 1};
// Place p + 1 of a vector holds entry (kI[p], kJ[p]). Normal components sit at places 1, 2 and 4
// and shears at 3, 5 and 6, so the first four places, 11 22 12 33, form the order 4 vector.
constexpr int kJ[6] = {0, 1, 1, 2, 2, 2};
// Tensor of a Voigt vector; `shear` is 1 for stresses, 2 for engineering strains.
M3 tensor(const Array1<double>& v, double shear) {
  // Both (i, j) and (j, i) are written, since a Voigt vector stores each shear once. With shear 2,
  // a stored 12 strain of -1 becomes -0.5 in each of the two entries.
  M3 t{};
  for (int p = 0; p < 6; ++p) {
    const double x = kI[p] == kJ[p] ? v(p + 1) : v(p + 1) / shear;
    t[kI[p]][kJ[p]] = x;
    t[kJ[p]][kI[p]] = x;
  }
  return t;
}
// The inverse of tensor(): shears are multiplied by the factor that was divided out there, so both
// calls for one vector must use the same value.
void expect_voigt(const Array1<double>& v, const M3& t, double shear, double tol) {
  for (int p = 0; p < 6; ++p) {
    const double x = kI[p] == kJ[p] ? t[kI[p]][kJ[p]] : shear * t[kI[p]][kJ[p]];
    EXPECT_NEAR(v(p + 1), x, tol) << "component " << p + 1;
  }
}

double uniform(std::mt19937& gen) {
  return std::uniform_real_distribution<double>(-10.0, 10.0)(gen);
}
Array1<double> random_vector(std::mt19937& gen, int n, const std::string& name) {
  Array1<double> v(name);
  v.allocate(n);
  for (int i = 1; i <= n; ++i) v(i) = uniform(gen);
  return v;
}
// A braced list is evaluated left to right, so the three draws fill the angles in a fixed order
// for a given seed.
Array1<double> random_angles(std::mt19937& gen) {
  std::uniform_real_distribution<double> u(-180.0, 180.0);
  return vector_of("ANGLES", {u(gen), u(gen), u(gen)});
}

TEST(RotationMatrix, ZxzProductWithItsWorkedValues) {
  auto R = square("R", 3);
  CALRME(0, 0, 0, R);
  EXPECT_EQ(R.storage(), rows_matrix("I", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}).storage());
  // The double nearest to pi / 2 is not exact, so its cosine is this small number and not zero.
  // The comparisons below are exact and expect CALRME to keep it.
  const double c90 = 6.123233995736766e-17;
  // Without tilt both outer rotations are about the 3-axis, so 90 degrees in the first or the last
  // angle gives the same matrix.
  for (auto angles : {std::array<double, 3>{90, 0, 0}, std::array<double, 3>{0, 0, 90}}) {
    CALRME(angles[0], angles[1], angles[2], R);
    EXPECT_EQ(R(1, 1), c90);
    EXPECT_EQ(R(2, 2), c90);
    EXPECT_EQ(R(1, 2), -1);
    EXPECT_EQ(R(2, 1), 1);
    EXPECT_EQ(R(3, 3), 1);
  }
  CALRME(0, 90, 0, R);
  EXPECT_EQ(R(1, 3), 0);
  EXPECT_EQ(R(2, 3), -1);
  EXPECT_EQ(R(3, 3), c90);
  EXPECT_EQ(R(2, 2), c90);
  EXPECT_EQ(R(3, 2), 1);

  std::mt19937 gen(5);
  for (int k = 0; k < 20; ++k) {
    const auto a = random_angles(gen);
    CALRME(a(1), a(2), a(3), R);
    // The factor order counts: the third angle acts on a vector first and the first angle last.
    const M3 expect = mul(mul(rz(a(1)), rx(a(2))), rz(a(3)));
    const M3 r = from(R);
    const M3 rtr = mul(tr(r), r);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        EXPECT_NEAR(r[i][j], expect[i][j], 1e-15);
        EXPECT_NEAR(rtr[i][j], i == j ? 1.0 : 0.0, 1e-15);
      }
  }
}

TEST(EulerAngles, MatrixFromAnglesUsesDegreeFunctions) {
  auto E = square("EMAT", 3);
  auto ang = vector_of("EANG", {0, 0, 0});
  EULERANGLE(E, ang, 2);
  EXPECT_EQ(E.storage(), rows_matrix("I", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}).storage());
  ang = vector_of("EANG", {90, 0, 0});
  EULERANGLE(E, ang, 2);
  // Exact zeros on the diagonal here, where CALRME gives 6.1e-17 for the same angles. The random
  // angles below therefore compare the two routines only to 1e-15.
  EXPECT_EQ(E.storage(), rows_matrix("Rz", {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}).storage());

  std::mt19937 gen(6);
  auto R = square("R", 3);
  for (int k = 0; k < 20; ++k) {
    ang = random_angles(gen);
    EULERANGLE(E, ang, 2);
    CALRME(ang(1), ang(2), ang(3), R);
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 3; ++j) EXPECT_NEAR(E(i, j), R(i, j), 1e-15);
  }
}

// Angles back from the transpose of the KMODE 2 matrix, in radians.
TEST(EulerAngles, AnglesFromMatrixRoundTrip) {
  struct Case {
    double phi, theta, psi;  // in
    double ephi, epsi;       // out, degrees
  };
  // With theta 0 the matrix is Rz(10) Rz(50) = Rz(60), so the split is lost and all of it is
  // expected in psi. The last row expects 200 and 250, not -160 and -110, while -20 and -90 stay
  // negative, which pins down the quadrant chosen for each angle.
  const Case cases[] = {
      {30, 60, -20, 30, -20},  // arc-tangent branch for phi
      {10, 0, 50, 0, 60},      // theta 0: only the sum is defined
      {90, 45, 10, 90, 10},    // |b| below the limit, a > 0
      {-90, 45, 10, -90, 10},  // |b| below the limit, a < 0
      {30, 60, 90, 30, 90},    // |v| below the limit for psi
      {200, 120, 250, 200, 250},
  };
  for (const Case& c : cases) {
    auto M = square("M", 3);
    auto T = square("EMAT", 3);
    auto ang = vector_of("EANG", {c.phi, c.theta, c.psi});
    EULERANGLE(M, ang, 2);
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 3; ++j) T(i, j) = M(j, i);
    const auto keep = T;
    // ang still holds the input degrees and is overwritten with radians: 30 must come back as
    // about 0.5236.
    EULERANGLE(T, ang, 1);
    EXPECT_EQ(T.storage(), keep.storage());
    EXPECT_NEAR(ang(1), c.ephi * kRad, 1e-12) << c.phi;
    EXPECT_NEAR(ang(2), c.theta * kRad, 1e-12) << c.theta;
    EXPECT_NEAR(ang(3), c.epsi * kRad, 1e-12) << c.psi;
  }
  auto T = square("EMAT", 3);
  auto ang = vector_of("EANG", {1, 2, 3});
  EULERANGLE(T, ang, 3);  // other modes do nothing
  EXPECT_EQ(ang.storage(), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(T.storage(), std::vector<double>(9, 0.0));
}

TEST(VoigtTransformation, StressTransformationOfTheTensorProduct) {
  auto Q = rows_matrix("OLDA", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
  auto T6 = square("NEWA", 6);
  N_ROTM(Q, T6, 6);
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) EXPECT_EQ(T6(i, j), i == j ? 1.0 : 0.0);
  auto T5 = square("NEWA", 5);
  // Filled with 3 beforehand so that the zeros expected next must have been written by the call.
  T5.fill(3);
  NEW_ROTM_SH(Q, T5, 5);
  EXPECT_EQ(T5.storage(), std::vector<double>(25, 0.0));

  // T(Q) s is the Voigt vector of Q sigma Q^T, for any 3 x 3 Q; the order-4
  // matrix is the leading block of the order-6 one.
  std::mt19937 gen(8);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  for (int k = 0; k < 10; ++k) {
    // Q is deliberately not orthogonal. The identity is algebraic in the entries of Q, for example
    // T(1, 3) = 2 Q(1, 1) Q(1, 2) because the 12 stress enters the tensor twice.
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 3; ++j) Q(i, j) = u(gen);
    N_ROTM(Q, T6, 6);
    auto s = random_vector(gen, 6, "S");
    auto out = vector_of("O", {0, 0, 0, 0, 0, 0});
    for (int i = 1; i <= 6; ++i)
      for (int j = 1; j <= 6; ++j) out(i) += T6(i, j) * s(j);
    const M3 q = from(Q);
    expect_voigt(out, mul(mul(q, tensor(s, 1)), tr(q)), 1, 1e-13);
    auto T4 = square("NEWA", 4);
    N_ROTM(Q, T4, 4);
    for (int i = 1; i <= 4; ++i)
      for (int j = 1; j <= 4; ++j) EXPECT_EQ(T4(i, j), T6(i, j));
  }
}

TEST(RotateVector, WorkedCases) {
  // A stress along global x lies along the second material axis.
  auto s = vector_of("STRES", {1, 0, 0, 0, 0, 0});
  // R^T x R turns the unit vector along axis 1 into the first row of R, (0, -1, 0), and its square
  // lands in 22. The tolerance leaves room for the 6.1e-17 that a rounded cosine of 90 degrees
  // puts in the 12 place.
  ROTV(s, vector_of("ANGLES", {90, 0, 0}), 6, 1, 2);
  const std::vector<double> e1 = {0, 1, 0, 0, 0, 0};
  for (int i = 1; i <= 6; ++i) EXPECT_NEAR(s(i), e1[i - 1], 1e-16);

  auto eps = vector_of("STRAN", {1, 0, 0, 0, 0, 0});
  ROTV(eps, vector_of("ANGLES", {45, 0, 0}), 6, 1, 1);
  auto sig = vector_of("STRES", {1, 0, 0, 0, 0, 0});
  ROTV(sig, vector_of("ANGLES", {45, 0, 0}), 6, 1, 2);
  // The first row of R is (0.707, -0.707, 0), so the tensor has 0.5, 0.5 and a 12 entry of -0.5.
  // The strain stores twice that, -1, and the stress stores it as it is.
  const std::vector<double> es = {0.5, 0.5, -1, 0, 0, 0}, ss = {0.5, 0.5, -0.5, 0, 0, 0};
  for (int i = 1; i <= 6; ++i) {
    EXPECT_NEAR(eps(i), es[i - 1], 1e-15);
    EXPECT_NEAR(sig(i), ss[i - 1], 1e-15);
  }

  auto z = vector_of("V", {1, 2, 3, 4, 5});
  ROTV(z, vector_of("ANGLES", {0, 0, 0}), 5, 1, 2);  // no transformation of order 5
  EXPECT_EQ(z.storage(), std::vector<double>(5, 0.0));
  // The last argument chooses strain (1) or stress (2); another value stops the run.
  EXPECT_THROW(ROTV(s, vector_of("ANGLES", {0, 0, 0}), 6, 1, 3), RunStop);

  // The shell twin with the rotation itself: 90 degrees about the 3-axis.
  auto v4 = vector_of("V", {1, 0, 0, 0});
  ROTV_SP_SH(v4, rows_matrix("AROT", {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}), 4, 2, 2);
  EXPECT_EQ(v4.storage(), (std::vector<double>{0, 1, 0, 0}));
}

// Against the tensor form: IFLAG 1 gives R^T x R, IFLAG 2 gives R x R^T, for
// stresses and for strains with engineering shears; invariants and the work
// product stay, and the two directions undo each other.
TEST(RotateVector, AgreesWithTheTensorFormAndKeepsInvariants) {
  std::mt19937 gen(9);
  auto R = square("R", 3);
  for (int k = 0; k < 20; ++k) {
    const auto ang = random_angles(gen);
    CALRME(ang(1), ang(2), ang(3), R);
    const M3 r = from(R);
    auto sig = random_vector(gen, 6, "STRES");
    auto eps = random_vector(gen, 6, "STRAN");
    const auto sig0 = sig, eps0 = eps;
    // The plain sum of six products equals the full tensor product, since each engineering shear
    // strain already counts both symmetric entries.
    const double work0 = sig(1) * eps(1) + sig(2) * eps(2) + sig(3) * eps(3) + sig(4) * eps(4) +
                         sig(5) * eps(5) + sig(6) * eps(6);
    ROTV(sig, ang, 6, 1, 2);
    ROTV(eps, ang, 6, 1, 1);
    expect_voigt(sig, mul(mul(tr(r), tensor(sig0, 1)), r), 1, 1e-13);
    expect_voigt(eps, mul(mul(tr(r), tensor(eps0, 2)), r), 2, 1e-13);

    const M3 a = tensor(sig0, 1), b = tensor(sig, 1);
    // Trace, sum of the principal 2 x 2 minors and determinant. With entries up to 10 they grow by
    // about a factor of ten each, and the tolerances below widen in the same steps.
    auto inv = [](const M3& t) {
      const double i1 = t[0][0] + t[1][1] + t[2][2];
      const double i2 = t[0][0] * t[1][1] + t[1][1] * t[2][2] + t[0][0] * t[2][2] -
                        t[0][1] * t[0][1] - t[1][2] * t[1][2] - t[0][2] * t[0][2];
      const double i3 = t[0][0] * (t[1][1] * t[2][2] - t[1][2] * t[2][1]) -
                        t[0][1] * (t[1][0] * t[2][2] - t[1][2] * t[2][0]) +
                        t[0][2] * (t[1][0] * t[2][1] - t[1][1] * t[2][0]);
      return std::array<double, 3>{i1, i2, i3};
    };
    const auto ia = inv(a), ib = inv(b);
    EXPECT_NEAR(ib[0], ia[0], 1e-12);
    EXPECT_NEAR(ib[1], ia[1], 1e-11);
    EXPECT_NEAR(ib[2], ia[2], 1e-10);
    double work = 0;
    for (int i = 1; i <= 6; ++i) work += sig(i) * eps(i);
    EXPECT_NEAR(work, work0, 1e-11);

    ROTV(sig, ang, 6, 2, 2);
    ROTV(eps, ang, 6, 2, 1);
    for (int i = 1; i <= 6; ++i) {
      EXPECT_NEAR(sig(i), sig0(i), 1e-13);
      EXPECT_NEAR(eps(i), eps0(i), 1e-13);
    }
  }
}

TEST(RotateVector, OrderFourKeepsThirtyThreeApartWithoutTilt) {
  std::mt19937 gen(10);
  std::uniform_real_distribution<double> u(-180.0, 180.0);
  for (int k = 0; k < 5; ++k) {
    // With the middle angle zero the turn is about the 3-axis alone, so 33 does not mix with the
    // others and 13 and 23 stay zero. Only then can order 4 match order 6.
    const auto ang = vector_of("ANGLES", {u(gen), 0, u(gen)});
    auto v4 = random_vector(gen, 4, "V");
    auto v6 = vector_of("V", {v4(1), v4(2), v4(3), v4(4), 0, 0});
    ROTV(v4, ang, 4, 1, 2);
    ROTV(v6, ang, 6, 1, 2);
    for (int i = 1; i <= 4; ++i) EXPECT_NEAR(v4(i), v6(i), 1e-14);
    EXPECT_NEAR(v6(5), 0, 1e-15);
    EXPECT_NEAR(v6(6), 0, 1e-15);
  }
}

// D' maps turned strains to turned stresses; an isotropic D is unchanged by
// any rotation; the two directions undo each other.
TEST(RotateMatrix, ConsistentWithVectorRotation) {
  std::mt19937 gen(12);
  for (int k = 0; k < 10; ++k) {
    const auto ang = random_angles(gen);
    // Alternates the direction so that both values of IFLAG are tried; 3 - iflag further down is
    // the opposite one.
    const int iflag = k % 2 ? 1 : 2;
    auto D = square("DMATX", 6);
    for (int i = 1; i <= 6; ++i)
      for (int j = 1; j <= 6; ++j) D(i, j) = uniform(gen);
    const auto D0 = D;
    auto eps = random_vector(gen, 6, "STRAN");
    auto sig = vector_of("STRES", {0, 0, 0, 0, 0, 0});
    // The stress must be formed before D and eps are turned, because it is then turned on its own
    // and compared with the turned D times the turned eps.
    for (int i = 1; i <= 6; ++i)
      for (int j = 1; j <= 6; ++j) sig(i) += D(i, j) * eps(j);
    ROTM(D, ang, 6, iflag);
    ROTV(eps, ang, 6, iflag, 1);
    ROTV(sig, ang, 6, iflag, 2);
    for (int i = 1; i <= 6; ++i) {
      double s = 0;
      for (int j = 1; j <= 6; ++j) s += D(i, j) * eps(j);
      EXPECT_NEAR(s, sig(i), 1e-11);
    }
    ROTM(D, ang, 6, 3 - iflag);
    for (int i = 1; i <= 6; ++i)
      for (int j = 1; j <= 6; ++j) EXPECT_NEAR(D(i, j), D0(i, j), 1e-12);
  }

  const double lam = 3.0, mu = 2.0;
  auto C = square("DMATX", 6);
  // Places 1, 2 and 4 are the normal components, giving 3 + 4 = 7 on the diagonal and 3 off it.
  // The shear places get mu, not 2 mu, because the strains they multiply are engineering shears.
  for (int i : {1, 2, 4})
    for (int j : {1, 2, 4}) C(i, j) = lam + (i == j ? 2 * mu : 0.0);
  for (int i : {3, 5, 6}) C(i, i) = mu;
  const auto C0 = C;
  ROTM(C, vector_of("ANGLES", {33, 71, -12}), 6, 1);
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) EXPECT_NEAR(C(i, j), C0(i, j), 1e-14);

  auto Z = square("A", 5);
  Z.fill(1);
  // Order 5 has no transformation, so the matrix of ones comes back as zeros even for zero angles.
  ROTM(Z, vector_of("ANGLES", {0, 0, 0}), 5, 2);
  EXPECT_EQ(Z.storage(), std::vector<double>(25, 0.0));
  auto I = square("A", 6);
  for (int i = 1; i <= 6; ++i) I(i, i) = 1;
  auto J = I;
  ROTM(J, vector_of("ANGLES", {0, 0, 0}), 6, 1);
  EXPECT_EQ(J.storage(), I.storage());
}

TEST(RotateMatrix, ShellThreeByThreeTurnsAsATensor) {
  std::mt19937 gen(13);
  auto R = square("R", 3);
  CALRME(25, 40, -70, R);
  const M3 r = from(R);
  auto C = square("CMX", 3);
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) C(i, j) = uniform(gen);
  const auto C0 = C;
  // At order 3 the matrix is turned directly as a tensor by R, with no 6 x 6 form in between and
  // no shear factors.
  ROTM_SP_SH(C, R, 3, 1);  // R^T C R
  const M3 expect = mul(mul(tr(r), from(C0)), r);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(C(i + 1, j + 1), expect[i][j], 1e-13);
  ROTM_SP_SH(C, R, 3, 2);
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) EXPECT_NEAR(C(i, j), C0(i, j), 1e-14);
  auto C4 = square("CMX", 4);
  EXPECT_THROW(ROTM_SP_SH(C4, R, 4, 1), RunStop);  // R has order 3
}

}  // namespace
}  // namespace tavro
