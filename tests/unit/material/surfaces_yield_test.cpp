// Invariants, yield values and flow vectors of the five criteria, in the
// general block (four and six components) and in the 2D family.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "material/surfaces/flow_vectors.h"
#include "material/surfaces/invariants.h"
#include "surfaces_fixture.h"

namespace tavro {
namespace {

using test::kPi;

const double kPhi = kPi / 6.0;

// Properties for criterion `crit`: R = 3 (Mohr-Coulomb) or 10 (four
// parameters), alpha 0.12, gamma 3.
void material_for(Analysis& A, int crit, int ntint = 1) {
  test::Codes c;
  c.ncrit = c.ncrip = crit;
  c.ntint = ntint;
  test::set_material(A, c, {{20, crit == 3 ? 3.0 : 10.0}, {23, 0.12}, {24, 3.0}, {32, 0.0}});
}

enum class Road { Block4, Block6, Plane };

PointInvariants invariants(Analysis& A, Road road, std::array<double, 6> s, double phi,
                           int crit) {
  std::array<double, 6> strap{};
  const auto f = test::unit_f();
  PointInvariants I;
  I.YIELD = -99.0;
  if (road == Road::Plane) {
    test::set_2d_point(A, 4);
    PLINVA_V2D(A, CVec(s.data(), 4, "SIGMA"), phi, I, 0.0, CVec(strap.data(), 4, "STRAP"),
               CMat(f.data(), 3, 3, "FGRAD"));
  } else {
    const int n = road == Road::Block6 ? 6 : 4;
    test::set_block_point(A, road == Road::Block6 ? 6 : 5, n);
    PLINVA(A, CVec(s.data(), n, "SIGMA"), CVec(strap.data(), n, "STRAP"),
           CMat(f.data(), 3, 3, "FGRAD"), phi, I);
  }
  (void)crit;
  return I;
}

// The yield values of the five criteria at uniaxial tension and compression,
// pure shear and a hydrostatic stress, worked out by hand (phi = 30 deg).
TEST(SurfacesYield, FiveCriteriaAtFourStresses) {
  const std::array<std::array<double, 6>, 4> stresses = {{
      {10, 0, 0, 0, 0, 0}, {-10, 0, 0, 0, 0, 0}, {0, 0, 5, 0, 0, 0}, {3, 3, 0, 3, 0, 0}}};
  const double theta[4] = {-kPi / 6.0, kPi / 6.0, 0.0, kPi / 6.0};
  const double want[5][4] = {{10, 10, 10, 0},
                             {10, 10, 8.660254037844386, 0},
                             {30, 10, 20, 6},
                             {23.333333333333333, 10, 14.433756729740644, 6},
                             {100, 10, 53.477561, 27.409091}};
  for (Road road : {Road::Block4, Road::Block6, Road::Plane})
    for (int crit = 1; crit <= 5; ++crit)
      for (int k = 0; k < 4; ++k) {
        Analysis A;
        material_for(A, crit);
        const PointInvariants I = invariants(A, road, stresses[k], kPhi, crit);
        const double tol = crit == 5 && k >= 2 ? 1e-6 : 1e-12 * 100;
        EXPECT_NEAR(I.YIELD, want[crit - 1][k], tol) << "crit " << crit << " stress " << k;
        EXPECT_NEAR(I.THETA, theta[k], 1e-15) << k;
        EXPECT_EQ(I.DFDCT, -1.0);
      }
}

// Invariants by hand on a full 3D stress: J2 and J3 of the deviator tensor.
TEST(SurfacesYield, InvariantsOfAFullStress) {
  Analysis A;
  material_for(A, 2);
  const std::array<double, 6> s{5, -1, 2, 3, -4, 1.5};
  const PointInvariants I = invariants(A, Road::Block6, s, 0.0, 2);
  const double m = 7.0 / 3.0;
  const double d[3][3] = {{5 - m, 2, -4}, {2, -1 - m, 1.5}, {-4, 1.5, 3 - m}};
  double j2 = 0;
  for (auto& r : d)
    for (double v : r) j2 += 0.5 * v * v;
  const double j3 = d[0][0] * (d[1][1] * d[2][2] - d[1][2] * d[2][1]) -
                    d[0][1] * (d[1][0] * d[2][2] - d[1][2] * d[2][0]) +
                    d[0][2] * (d[1][0] * d[2][1] - d[1][1] * d[2][0]);
  EXPECT_NEAR(I.SMEAN, m, 1e-15);
  EXPECT_NEAR(I.VARJ2, j2, 1e-12);
  EXPECT_NEAR(I.VARJ3, j3, 1e-11);
  EXPECT_NEAR(I.STEFF, std::sqrt(j2), 1e-13);
  EXPECT_NEAR(I.YIELD, std::sqrt(3 * j2), 1e-12);
}

// The Lode-angle sine snaps to the corner beyond 0.95 (single precision).
TEST(SurfacesYield, LodeSineSnapsBeyondPointNineFive) {
  // Deviator diag(1, t, -1 - t): find t giving the sine x by bisection.
  auto sine = [](double t) {
    const double d3 = -1 - t, j2 = 0.5 * (1 + t * t + d3 * d3), j3 = t * d3;
    return 3 * std::sqrt(3.0) * j3 / (-2 * std::sqrt(j2) * j2);
  };
  for (double x : {0.951, 0.9499, -0.951, -0.9499}) {
    double lo = -0.5, hi = 1.0;  // sine runs from +1 ... to -1 monotonically on [-0.5, 1]
    for (int it = 0; it < 200; ++it) {
      const double mid = 0.5 * (lo + hi);
      ((sine(mid) - x) * (sine(lo) - x) <= 0 ? hi : lo) = mid;
    }
    const double t = 0.5 * (lo + hi);
    Analysis A;
    material_for(A, 2);
    const PointInvariants I = invariants(A, Road::Plane, {1, t, 0, -1 - t, 0, 0}, 0, 2);
    const double want = std::fabs(x) > 0.95 ? (x > 0 ? kPi / 6 : -kPi / 6) : std::asin(x) / 3;
    EXPECT_NEAR(I.THETA, want, 1e-12) << x;
  }
}

// Criterion 5 at sigma_max = 0 adds no sigma_max term; other codes leave the
// yield value alone and still form the invariants.
TEST(SurfacesYield, FourParameterAtZeroSigmaMaxAndUnknownCodes) {
  Analysis A;
  material_for(A, 5);
  // Hydrostatic -1 with a pure shear chosen so that sigma_max = 0:
  // sigma_max = 2 sqrt(J2)/sqrt3 sin(0 + 2pi/3) + sm = sqrt(J2) - 1 at theta = 0.
  const PointInvariants I = invariants(A, Road::Block4, {-1, -1, 1, -1, 0, 0}, 0, 5);
  EXPECT_NEAR(I.SIGMX, 0.0, 1e-15);
  EXPECT_NEAR(I.YIELD, (std::sqrt(3.0) + 3 * 0.12 * -1) / 0.88, 1e-14);
  for (int code : {0, 6}) {
    Analysis B;
    material_for(B, code);
    const PointInvariants J = invariants(B, Road::Block4, {10, 0, 0, 0, 0, 0}, 0, code);
    EXPECT_EQ(J.YIELD, -99.0);
    EXPECT_NEAR(J.STEFF, std::sqrt(100.0 / 3.0), 1e-13);
    EXPECT_EQ(J.DFDCT, 0.0);
  }
}

// The compressive meridian sigma_max = 0 of the four-parameter surface
// belongs to its compression side: a sigma_max of round-off size either way
// takes gamma, and the normal there is the limit of the compression side's
// (continuous from sigma_max < 0); a sigma_max clearly above 0 takes beta.
// A fixed side (a return's trial side) overrides the stress.
TEST(SurfacesYield, FourParameterMeridianBelongsToTheCompressionSide) {
  auto normal = [](double shift, int side) {
    Analysis A;
    material_for(A, 5);
    // Hydrostatic -1 + shift with the pure shear of sigma_max = shift.
    PointInvariants I =
        invariants(A, Road::Block4, {-1 + shift, -1 + shift, 1, -1 + shift, 0, 0}, 0, 5);
    EXPECT_NEAR(I.SIGMX, shift, 1e-14);
    I.SIDE = side;
    std::array<double, 4> v{};
    double anorm = 0;
    PLYIEL(A, 0, I, 1.0, 10.0, 0.12, 3.0, 0.0, 5, Vec(v.data(), 4, "V"), anorm);
    return v;
  };
  const double beta = (1 - 0.12) * 10 - 1 - 0.12, gamma = 3.0;
  const auto below = normal(-1e-9, 0), at = normal(0, 0), above = normal(3e-16, 0);
  const auto tension = normal(1e-6, 0), fixed = normal(1e-6, kCompressionSide);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(at[i], below[i], 1e-8) << i;
    EXPECT_NEAR(above[i], below[i], 1e-8) << i;
    EXPECT_NEAR(fixed[i], below[i], 1e-5) << i;
  }
  // Above the band the tension side's normal, beta in place of gamma: the
  // normal is affine in k, and beta - gamma = 4.68 moves it clearly.
  const auto forced = normal(1e-6, kTensionSide);
  EXPECT_GT(beta - gamma, 4.6);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(tension[i], forced[i]) << i;
  EXPECT_GT(std::fabs(tension[0] - fixed[0]), 1.0);
}

// Mohr-Coulomb at phi = 0 is 2 (A cos(theta) sqrt J2 + B sm), with no
// friction sensitivity; DFDFI is dF/dphi where the formula is exact:
// Drucker-Prager, and Mohr-Coulomb with R = tan^2(pi/4 + phi/2).
TEST(SurfacesYield, FrictionSensitivity) {
  const std::array<double, 6> s{7, -2, 3, 1, 0, 0};
  {
    Analysis A;
    material_for(A, 3);
    const PointInvariants I = invariants(A, Road::Block4, s, 0.0, 3);
    // M = 3: A = 2, B = -(-2)/2 = 1.
    EXPECT_NEAR(I.YIELD, 2 * (2 * std::cos(I.THETA) * I.STEFF + 1 * I.SMEAN), 1e-12);
    EXPECT_EQ(I.DFDFI, 0.0);
  }
  for (int crit : {3, 4}) {
    auto F = [&](double phi) {
      Analysis A;
      material_for(A, crit);
      const double tp = std::tan(kPi / 4 + phi / 2);
      A.GB.MATPROPS(20, 1) = tp * tp;
      return invariants(A, Road::Block4, s, phi, crit);
    };
    const double phi = 0.4, h = 1e-6;
    const double fd = (F(phi + h).YIELD - F(phi - h).YIELD) / (2 * h);
    EXPECT_NEAR(F(phi).DFDFI, fd, 1e-6 * std::fabs(fd)) << crit;
  }
}

// Kinematic shift under law 3 (components 1-4 only); finite strain with a
// unit gradient repeats the small-strain values.
TEST(SurfacesYield, BackStressAndUnitMetric) {
  Analysis A;
  material_for(A, 2, 3);
  A.GB.MATPROPS(32, 1) = 300.0;
  test::set_block_point(A, 6, 6);
  std::array<double, 6> s{100, 20, 10, -30, 5, 7}, strap{0.01, -0.005, 0.002, -0.005, 0.3, 0.3};
  const auto f = test::unit_f();
  PointInvariants I;
  PLINVA(A, CVec(s), CVec(strap), CMat(f.data(), 3, 3, "F"), 0, I);
  // The back stress (2/3) H eps_p in tensor components: the engineering
  // shears of STRAP count half, the out-of-plane shears of a solid too.
  const double h = static_cast<double>(2.0f / 3.0f) * 300.0;
  EXPECT_NEAR(I.DEVIA[0], 100 - 30 - h * 0.01, 1e-12);
  EXPECT_NEAR(I.DEVIA[2], 10 - h * 0.001, 1e-12);
  EXPECT_NEAR(I.DEVIA[4], 5.0 - h * 0.15, 1e-12);
  EXPECT_NEAR(I.DEVIA[5], 7.0 - h * 0.15, 1e-12);

  for (Road road : {Road::Block4, Road::Plane}) {
    Analysis B, C;
    material_for(B, 4);
    material_for(C, 4);
    B.GB.LARGE = B.C.LARGE = 1;
    B.GB.KSTRM = B.C.KSTRM = 3;
    const std::array<double, 6> t{7, -2, 3, 1, 0, 0};
    const PointInvariants I1 = invariants(B, road, t, 0.3, 4);
    const PointInvariants I2 = invariants(C, road, t, 0.3, 4);
    EXPECT_NEAR(I1.VARJ2, I2.VARJ2, 1e-12);
    EXPECT_NEAR(I1.YIELD, I2.YIELD, 1e-12);
  }
}

// Flow vector of criterion `crit` against central differences of F.
void check_gradient(Road road, int crit, const std::array<double, 6>& s) {
  Analysis A;
  material_for(A, crit);
  A.GB.MATPROPS(25, 1) = A.M.PROPS(1, 25) = 0.5;
  const int n = road == Road::Block6 ? 6 : 4;
  PointInvariants I = invariants(A, road, s, kPhi, crit);
  ASSERT_LT(std::fabs(I.THETA) * 57.29577951308, 29.0);
  std::array<double, 6> v{};
  double anorm = -1;
  const auto f = test::unit_f();
  if (road == Road::Plane)
    PLYIEL_V2D(A, Vec(v.data(), 4, "V"), kPhi, crit, 10.0 - 7.0 * (crit == 3), 0.12, 3.0, 0.5, I,
               anorm, CMat(f.data(), 3, 3, "F"));
  else
    PLYIEL(A, kPhi, I, 1.0, 10.0 - 7.0 * (crit == 3), 0.12, 3.0, 0.5, crit,
           Vec(v.data(), n, "V"), anorm);
  double sq = 0;
  for (int i = 0; i < n; ++i) {
    const double h = 1e-6;
    auto sp = s, sm = s;
    sp[i] += h;
    sm[i] -= h;
    Analysis B;
    material_for(B, crit);
    const double fd = (invariants(B, road, sp, kPhi, crit).YIELD -
                       invariants(B, road, sm, kPhi, crit).YIELD) / (2 * h);
    EXPECT_NEAR(v[i], fd, 2e-7 * (1 + std::fabs(fd))) << "crit " << crit << " comp " << i + 1;
    sq += v[i] * v[i];
  }
  EXPECT_NEAR(anorm, sq, 1e-12 * sq);
}

TEST(SurfacesFlow, GradientOfTheYieldValue) {
  const std::array<double, 6> s6{7, -2, 3, 1, 2.5, -1.5}, s4{7, -2, 3, 1, 0, 0},
      c6{-9, -4, 1.2, -6, -0.7, 2.0};
  for (int crit = 1; crit <= 5; ++crit) {
    check_gradient(Road::Block6, crit, s6);
    check_gradient(Road::Block4, crit, s4);
    check_gradient(Road::Plane, crit, s4);
    check_gradient(Road::Block6, crit, c6);  // compression side of criterion 5
  }
}

std::array<double, 6> flow(Road road, int code, const std::array<double, 6>& s, int ntint = 1,
                           double* anorm_out = nullptr) {
  Analysis A;
  material_for(A, 2, ntint);
  PointInvariants I = invariants(A, road, s, kPhi, 2);
  std::array<double, 6> v;
  v.fill(-5);
  double anorm = -1;
  const int n = road == Road::Block6 ? 6 : 4;
  PLYIEL(A, kPhi, I, 1.0, 3.0, 0.12, 3.0, 0.5, code, Vec(v.data(), n, "V"), anorm);
  if (anorm_out) *anorm_out = anorm;
  return v;
}

// Codes 2 and 7 are Von Mises: sqrt3 D/(2 sqrt J2) with doubled shears, and a
// squared length of 1.5; the Tresca corner takes the same vector; code 6
// is the sign of D1 or D2 in component 1; unknown codes give zeros; at a
// hydrostatic stress nothing is written.
TEST(SurfacesFlow, SpecialCodes) {
  const std::array<double, 6> s{7, -2, 3, 1, 2.5, -1.5};
  const double m = 2.0, j2 = 0.5 * (25 + 16 + 1) + 9 + 6.25 + 2.25;
  const std::array<double, 6> d{5, -4, 6, -1, 5, -3};  // shears doubled
  for (int code : {2, 7}) {
    double anorm;
    const auto v = flow(Road::Block6, code, s, 1, &anorm);
    double sq = 0;
    for (int i = 0; i < 6; ++i) {
      const double want = std::sqrt(3.0) * d[i] / (2 * std::sqrt(j2));
      EXPECT_NEAR(v[i], want, 1e-14);
      sq += want * want;
    }
    EXPECT_NEAR(anorm, sq, 1e-14);
    flow(Road::Block6, code, {7, -2, 0, 1, 0, 0}, 1, &anorm);
    EXPECT_NEAR(anorm, 1.5, 1e-14);
  }
  (void)m;
  const auto vt = flow(Road::Block4, 1, {10, 0, 0, 0, 0, 0});
  const auto vm = flow(Road::Block4, 2, {10, 0, 0, 0, 0, 0});
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(vt[i], vm[i], 1e-15);

  EXPECT_EQ(flow(Road::Block4, 6, {-3, 1, 0, 2, 0, 0}), (std::array<double, 6>{-1, 0, 0, 0, -5, -5}));
  EXPECT_EQ(flow(Road::Block4, 6, {1, 3, 0, 2, 0, 0}), (std::array<double, 6>{1, 0, 0, 0, -5, -5}));
  EXPECT_EQ(flow(Road::Block4, 6, {0, 0, 4, 0, 0, 0}), (std::array<double, 6>{1, 0, 0, 0, -5, -5}));
  double anorm;
  EXPECT_EQ(flow(Road::Block4, 8, s, 1, &anorm), (std::array<double, 6>{0, 0, 0, 0, -5, -5}));
  EXPECT_EQ(anorm, 0.0);
  EXPECT_EQ(flow(Road::Block6, 2, {3, 3, 0, 3, 0, 0}, 1, &anorm), (std::array<double, 6>{-5, -5, -5, -5, -5, -5}));
  EXPECT_EQ(anorm, -1.0);
  // Law code 3: unit length in the 2/3 norm; ANORM before the scaling.
  const auto v3 = flow(Road::Block6, 2, {7, -2, 0, 1, 0, 0}, 3, &anorm);
  double sq = 0;
  for (double x : v3) sq += x * x;
  EXPECT_NEAR(std::sqrt(static_cast<double>(2.0f / 3.0f) * sq), 1.0, 1e-14);
  EXPECT_NEAR(anorm, 1.5, 1e-14);
}

// 2D under finite strain (KSTRM 3) with a unit gradient: the Von Mises vector.
TEST(SurfacesFlow, PlaneMetricVectorAtUnitGradient) {
  Analysis A;
  material_for(A, 4);
  A.C.LARGE = 1;
  A.C.KSTRM = 3;
  const std::array<double, 6> s{7, -2, 3, 1, 0, 0};
  PointInvariants I = invariants(A, Road::Plane, s, kPhi, 4);
  std::array<double, 4> v{};
  double anorm;
  const auto f = test::unit_f();
  PLYIEL_V2D(A, Vec(v), kPhi, 4, 3, 0.12, 3, 0.5, I, anorm, CMat(f.data(), 3, 3, "F"));
  const double k = std::sqrt(3.0) / (2 * I.STEFF);
  EXPECT_NEAR(v[0], k * I.DEVIA[0], 1e-14);
  EXPECT_NEAR(v[1], k * I.DEVIA[1], 1e-14);
  EXPECT_NEAR(v[2], k * 2 * I.DEVIA[2], 1e-14);
  EXPECT_NEAR(v[3], k * I.DEVIA[3], 1e-14);
}

}  // namespace
}  // namespace tavro
