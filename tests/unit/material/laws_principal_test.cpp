// Principal stresses of a point for the laws and the result output.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>

#include "base/analysis.h"
#include "material/laws/principal_stresses.h"
#include "numeric/jacobi.h"

namespace tavro {
namespace {

constexpr double kPi = std::numbers::pi;

// In-plane values and angle: the fixtures worked out by hand.
TEST(LawsPrincipal, InPlaneValuesAndAngle) {
  struct Case {
    double sx, sy, sxy, s1, s2, ang;
  };
  const Case cases[] = {
      {3.0, 3.0, 0.0, 3.0, 3.0, 0.7853981635},                       // equal normals
      {3.0, 3.0, -2.0, 5.0, 1.0, 0.7853981635},                      // the sign plays no part
      {0.0, 2.0, 1.0, 1.0 + std::sqrt(2.0), 1.0 - std::sqrt(2.0), 1.570796327 - kPi / 8.0},
      {2.0, 0.0, -1.0, 1.0 + std::sqrt(2.0), 1.0 - std::sqrt(2.0), -kPi / 8.0},
      {5.0, 1.0, 0.0, 5.0, 1.0, 0.0},
      {1.0, 5.0, 0.0, 5.0, 1.0, 1.570796327},
      {0.0, 1.0, 0.1, 0.5 + std::sqrt(0.26), 0.5 - std::sqrt(0.26),
       1.570796327 + 0.5 * std::atan(-0.2)},
      {0.0, 1.5e-7, 4.0, 4.0 + 0.75e-7, 0.75e-7 - 4.0, 1.570796327 + 0.7853981635},  // |d| <= 1e-7
  };
  for (const Case& c : cases) {
    double s1, s2, ang;
    PSTRE2(c.sx, c.sy, c.sxy, s1, s2, ang);
    EXPECT_NEAR(s1, c.s1, 1e-14 * (1 + std::fabs(c.s1))) << c.sx << " " << c.sy << " " << c.sxy;
    EXPECT_NEAR(s2, c.s2, 1e-14 * (1 + std::fabs(c.s2)));
    EXPECT_NEAR(ang, c.ang, 1e-15);
    // The normal stress along the angle is S1 (outside the equal-normals case).
    if (std::fabs(c.sx - c.sy) > 2e-7) {
      const double cs = std::cos(ang), sn = std::sin(ang);
      EXPECT_NEAR(c.sx * cs * cs + c.sy * sn * sn + 2 * c.sxy * sn * cs, s1, 1e-9);
    }
  }
  double a1, a2, a3, b1, b2, b3;
  PSTRE2(1.0, -3.0, 0.7, a1, a2, a3);
  PRINSI_V2D(1.0, -3.0, 0.7, b1, b2, b3);
  EXPECT_EQ(a1, b1);
  PRINSI_SH(1.0, -3.0, 0.7, b1, b2, b3);
  EXPECT_EQ(a3, b3);
}

// Three-dimensional values: descending, and the eigenvalues of the tensor
// as the Jacobi solver finds them.
TEST(LawsPrincipal, ThreeDimensionalValues) {
  std::array<double, 6> s{10, -4, 3, 7, 1, -2};
  std::array<double, 3> p{}, eig{};
  std::array<double, 9> vp{};
  PSTRE3(CVec(s), Vec(p));
  JACOBIEIGEN(CVec(s), 3, Vec(eig), Mat(vp.data(), 3, 3, "VP"));
  std::sort(eig.begin(), eig.end(), std::greater<>());
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(p[k], eig[k], 1e-12 * 11) << k;
  EXPECT_NEAR(p[0], 10.71358, 1e-5);
  EXPECT_NEAR(p[2], -5.00518, 1e-5);

  const std::array<double, 6> hydro{2, 2, 0, 2, 0, 0};
  PSTRE3(CVec(hydro), Vec(p));
  EXPECT_EQ(p, (std::array<double, 3>{2, 2, 2}));
  for (double sg : {1.0, -1.0}) {
    const std::array<double, 6> uni{sg, 0, 0, 0, 0, 0};
    PSTRE3(CVec(uni), Vec(p));
    const std::array<double, 3> want = sg > 0 ? std::array<double, 3>{1, 0, 0}
                                              : std::array<double, 3>{0, 0, -1};
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(p[k], want[k], 1e-15) << sg;
  }
}

// The dispatch by element type.
TEST(LawsPrincipal, DispatchByElementType) {
  Analysis A;
  const std::array<double, 6> s{1.0, 2.0, 0.5, 9.0, 0.0, 0.0};
  std::array<double, 6> p;
  p.fill(-1.0);
  A.C.NTYPE = 4;
  PRINSI_V3D(A, CVec(s), Vec(p));
  EXPECT_EQ(p[2], 9.0);  // the normal stress 33, even above S1
  double s1, s2, ang;
  PSTRE2(1.0, 2.0, 0.5, s1, s2, ang);
  EXPECT_EQ(p[0], s1);
  EXPECT_EQ(p[3], ang);
  EXPECT_EQ(p[4], -1.0);  // entries beyond 4 not written
  A.C.NTYPE = 6;
  PRINSI_V3D(A, CVec(s), Vec(p));
  EXPECT_EQ(p[3], 0.0);
  EXPECT_GE(p[0], p[1]);

  A.GB.NTENS = 6;
  A.GB.ELVAR.allocate(5);
  A.GB.ELVAR(2) = 3.0;
  p.fill(-1.0);
  PRINSI(A, CVec(s), Vec(p));
  EXPECT_EQ(p[4], 0.0);  // cleared over the block's component count
  EXPECT_EQ(p[2], 9.0);
}

// The 3D output rows (type 6): the Jacobi eigenvalues, descending, for
// tensors with each shear alone and all together, and the normal values of
// a tensor without deviator (negative zeros among its shears under a
// compressive mean); entry 4 cleared, entry 5 left alone.
TEST(LawsPrincipal, OutputRowsOfSolids) {
  Analysis A;
  A.C.NTYPE = 6;
  const std::array<std::array<double, 6>, 5> cases{{{3, 1, 2, -1, 0, 0},
                                                    {-2, 4, 0, 1, -3, 0},
                                                    {0, -1, 0, 5, 0, 2.5},
                                                    {-8, 6, 1.5, 2, -0.5, 3},
                                                    {-4, -4, -0.0, -4, -0.0, 0.0}}};
  for (const auto& s : cases) {
    std::array<double, 6> p;
    p.fill(-1.0);
    PRINSI_V3D(A, CVec(s), Vec(p));
    std::array<double, 3> eig{};
    std::array<double, 9> vp{};
    JACOBIEIGEN(CVec(s), 3, Vec(eig), Mat(vp.data(), 3, 3, "VP"));
    std::sort(eig.begin(), eig.end(), std::greater<>());
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(p[k], eig[k], 1e-12 * 10) << s[0] << " " << k;
    EXPECT_EQ(p[3], 0.0);
    EXPECT_EQ(p[4], -1.0);
  }
}

}  // namespace
}  // namespace tavro
