// The buckling of a straight fibre: the new shape by Newton's method and the
// split of the fibre's stress at the onset.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "fibre_layer_fixture.h"
#include "material/composite/fibre_buckling.h"
#include "test_support.h"

namespace tavro::test {
namespace {

constexpr double kPi = std::numbers::pi;

// A carbon-like fibre of radius 0.0035 in a matrix of modulus 3.5e3.
struct Beam {
  double r = 0.0035, E = 2.3e5, k = 3.5e3;
  double I() const { return 0.25 * kPi * std::pow(r, 4); }
  double area() const { return kPi * r * r; }
  double wlh() const { return kPi * std::pow(E * I() / k, 0.25); }
  double pcr() const { return -2.0 * std::sqrt(k * E * I()); }
};

TEST(FibreBuckling, NewShapeOfTheReferenceFibre) {
  Analysis A;
  const Beam b;
  EXPECT_NEAR(b.wlh(), 0.0294717, 5e-8);
  EXPECT_NEAR(b.pcr(), -0.616040, 5e-7);
  const double eps = -b.pcr() / (b.area() * b.E);
  EXPECT_NEAR(eps, 0.0695977, 5e-8);
  double a = 0, L = 0, fax = 0;
  EXPECT_EQ(NEWFIBSHAPE(A, b.wlh(), eps, b.k, b.E, b.I(), b.area(), a, L, fax), 7);
  EXPECT_NEAR(a, 0.0040651, 5e-8);
  EXPECT_NEAR(L, 0.0548411, 5e-8);
  EXPECT_NEAR(fax, 0.141570, 5e-7);
  // The wavelength is twice the shortened length; the half-angle of the arc
  // follows from its rise over its half chord: a / (L / 4) = tan(x / 2).
  EXPECT_NEAR(L, 2.0 * (1.0 - eps) * b.wlh(), 1e-15);
  EXPECT_NEAR(2.0 * std::atan(4.0 * a / L), 0.5764797, 5e-8);
}

// At the critical stress itself (share 1) the onset strain is the elastic
// strain of the whole stress; only the fibre-direction entries are reduced.
TEST(FibreBuckling, OnsetAtTheCriticalStress) {
  const Beam b;
  FibreLayer layer(b.k, 0.35, b.E, b.r);
  Analysis& A = layer.A;
  // Uniaxial fibre matrix (no Poisson coupling) and its inverse.
  double C[16] = {}, Ci[16] = {}, R[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  const double d[4] = {b.E, 1e4, 5e3, 1e4};
  for (int i = 0; i < 4; ++i) {
    C[5 * i] = d[i];
    Ci[5 * i] = 1.0 / d[i];
  }
  const double s1 = b.pcr() / b.area();
  double S[4] = {s1, 2.0, 3.0, 4.0};
  const double extra = -0.01;  // strain beyond the onset along the fibre
  double E[4] = {s1 / b.E + extra, 2.0 / 1e4, 3.0 / 5e3, 4.0 / 1e4}, dE[4] = {};
  double CT[16] = {}, crv[3] = {}, a = 0, L = 0, X = 0;
  HASBUCKLED(A, b.pcr(), b.wlh(), Vec(S, 4, "S"), CVec(E, 4, "E"), CVec(dE, 4, "DE"),
             CMat(R, 3, 3, "R"), CMat(C, 4, 4, "C"), CMat(Ci, 4, 4, "CI"), 0.0, b.area(), b.E,
             b.I(), b.k, Mat(CT, 4, 4, "CT"), a, L, X, 0.0, Vec(crv, 3, "CRV"));
  EXPECT_LT(X, 0.0);
  EXPECT_LT(-X, 1.0);
  EXPECT_NEAR(S[0], (1.0 + X) * s1, 1e-12 * std::abs(s1));
  EXPECT_EQ(S[1], 2.0);
  EXPECT_EQ(S[2], 3.0);
  EXPECT_EQ(S[3], 4.0);
  EXPECT_NEAR(CT[0], (1.0 + X) * b.E, 1e-9 * b.E);
  for (int i = 1; i < 16; ++i) EXPECT_EQ(CT[i], C[i]);
  // The onset shape of the reference fibre, then moved by the extra shortening.
  double a0 = 0, L0 = 0, f0 = 0;
  NEWFIBSHAPE(A, b.wlh(), -s1 / b.E, b.k, b.E, b.I(), b.area(), a0, L0, f0);
  EXPECT_LT(L, L0);
  EXPECT_GT(a, a0);
}

}  // namespace
}  // namespace tavro::test
