// The matrices of the implicit returns: second derivatives of the flow
// function and the return-mapping matrix Q.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "material/surfaces/return_matrices.h"
#include "surfaces_fixture.h"

namespace tavro {
namespace {

using V6 = std::array<double, 6>;
using M6 = std::array<double, 36>;

// sqrt(3 J2) of a stress in the order 11, 22, 12, 33, 13, 23.
double von_mises(const V6& s) {
  const double m = (s[0] + s[1] + s[3]) / 3;
  const double a = s[0] - m, b = s[1] - m, c = s[3] - m;
  return std::sqrt(3 * (0.5 * (a * a + b * b + c * c) + s[2] * s[2] + s[4] * s[4] + s[5] * s[5]));
}
V6 gradient(V6 s) {
  V6 g{};
  for (int i = 0; i < 6; ++i) {
    const double h = 1e-4;
    V6 p = s, q = s;
    p[i] += h;
    q[i] -= h;
    g[i] = (von_mises(p) - von_mises(q)) / (2 * h);
  }
  return g;
}

TEST(SurfacesReturn, AnalyticSecondDerivativesOfVonMises) {
  Analysis A;
  test::set_material(A, {}, {});
  test::set_block_point(A, 6, 6);
  const V6 s{120, -40, 35, 60, -25, 18};
  const V6 g = gradient(s);
  M6 h{};
  ASSERT_TRUE(PLY2DERI(A, von_mises(s), CVec(g.data(), 6, "G"), Mat(h.data(), 6, 6, "H")));
  for (int j = 0; j < 6; ++j) {
    V6 p = s, q = s;
    const double d = 1e-3;
    p[j] += d;
    q[j] -= d;
    const V6 gp = gradient(p), gq = gradient(q);
    for (int i = 0; i < 6; ++i)
      EXPECT_NEAR(h[j * 6 + i], (gp[i] - gq[i]) / (2 * d), 1e-6) << i << " " << j;
  }
}

// VECTG = 0 leaves P / F; below element type 6 rows and columns 5 and 6
// keep what they held; F = 0 writes nothing and says so.
TEST(SurfacesReturn, AnalyticFormWithoutNormal) {
  Analysis A;
  test::set_material(A, {}, {});
  for (int type : {5, 6}) {
    test::set_block_point(A, type, 6);
    const V6 g{};
    M6 h;
    h.fill(7.0);
    const Mat H(h.data(), 6, 6, "H");
    ASSERT_TRUE(PLY2DERI(A, 2.0, CVec(g.data(), 6, "G"), H));
    const int normal[] = {1, 2, 4};
    for (int i : normal)
      for (int j : normal) EXPECT_EQ(H(i, j), i == j ? 0.5 : -0.25);
    EXPECT_EQ(H(3, 3), 1.5);
    EXPECT_EQ(H(1, 3), 0.0);
    EXPECT_EQ(H(5, 5), type == 6 ? 1.5 : 7.0);
    EXPECT_EQ(H(1, 6), type == 6 ? 0.0 : 7.0);
    EXPECT_EQ(H(6, 5), type == 6 ? 0.0 : 7.0);
  }
  test::set_2d_point(A, 5);
  M6 h;
  h.fill(7.0);
  const V6 g{};
  EXPECT_FALSE(PLY2DERI_V2D(A, 0.0, CVec(g.data(), 4, "G"), Mat(h.data(), 4, 4, "H")));
  EXPECT_EQ(h[0], 7.0);
}

// A Von Mises point of either set with identity mappings.
struct Point {
  Analysis A;
  int n;
  std::array<double, 36> D{}, I{};
  std::array<double, 9> F = test::unit_f();
  V6 strap{}, dp{}, vf{}, vg{}, dv{};
  std::array<double, 17> iv = test::point_state(250);
  explicit Point(bool plane, int ntype) : n(plane ? 4 : 6) {
    test::set_material(A, {}, {{1, 200000}, {2, 0.3}, {7, 250}, {8, 3}});
    if (plane)
      test::set_2d_point(A, ntype);
    else
      test::set_block_point(A, ntype, 6);
    for (int i = 0; i < n; ++i) D[i * n + i] = I[i * n + i] = 1.0;
  }
  SurfaceSet set() { return n == 4 ? set_2d(A) : block_set(A); }
  YieldCall call(const V6& s) {
    return YieldCall{.SIGMA = CVec(s.data(), n, "S"),
                     .STRAP = CVec(strap.data(), n, "STRAP"),
                     .FGRAD = CMat(F.data(), 3, 3, "F"),
                     .DVOLU = 1,
                     .DETF = 1,
                     .DMATX = CMat(D.data(), n, n, "D"),
                     .ASMT = CMat(I.data(), n, n, "ASMT"),
                     .AEMX = CMat(I.data(), n, n, "AEMX"),
                     .GMAT3 = CMat(I.data(), 3, 3, "G3"),
                     .DP = CVec(dp.data(), n, "DP"),
                     .VECTF = Vec(vf.data(), n, "VECTF"),
                     .VECTG = Vec(vg.data(), n, "VECTG"),
                     .DVECT = Vec(dv.data(), n, "DVECT"),
                     .ivars = Vec(iv.data(), 17, "IV")};
  }
};

// The numerical form of a Von Mises point: symmetric, close to the analytic
// one (a zero shear component among the stresses takes the small step),
// the caller's normals untouched, whatever the flow type.
TEST(SurfacesReturn, NumericalSecondDerivatives) {
  for (bool plane : {false, true}) {
    Point p(plane, plane ? 5 : 6);
    const V6 s{180, -40, 0, 60, 30, -12};
    YieldCall y = p.call(s);
    const SurfaceSet S = p.set();
    yield_package_reduced(p.A, S, y);
    const V6 vg = p.vg, vf = p.vf;
    const double f = y.YIELD;
    // A constant flow type after the first iteration: the perturbed
    // evaluations still form their flow vectors.
    y.KFLUX = 1;
    p.A.GB.ITER = p.A.C.ITER = 2;
    M6 num{}, ana{};
    numerical_second_derivatives(p.A, S, y, CVec(s.data(), p.n, "S"), y.VECTG,
                                 Mat(num.data(), p.n, p.n, "H"));
    ASSERT_TRUE(second_derivatives(S, f, y.VECTG, Mat(ana.data(), p.n, p.n, "H")));
    EXPECT_EQ(p.vg, vg);
    EXPECT_EQ(p.vf, vf);
    EXPECT_EQ(y.YIELD, f);
    for (int i = 0; i < p.n; ++i)
      for (int j = 0; j < p.n; ++j) {
        EXPECT_EQ(num[i * p.n + j], num[j * p.n + i]);
        // Forward differences: first order in the step 2e-4 |s|.
        EXPECT_NEAR(num[i * p.n + j], ana[i * p.n + j], 1e-3 * ana[p.n * 2 + 2]) << i << j;
      }
  }
}

// Plane stress: four evaluations, the 3 x 3 block formed, row and column 4 zero.
TEST(SurfacesReturn, NumericalFormInPlaneStress) {
  Point p(true, 3);
  const V6 s{180, -40, 20, 0, 0, 0};
  YieldCall y = p.call(s);
  const SurfaceSet S = p.set();
  yield_package_reduced(p.A, S, y);
  M6 num;
  num.fill(9.0);
  const Mat H(num.data(), 4, 4, "H");
  numerical_second_derivatives(p.A, S, y, CVec(s.data(), 4, "S"), y.VECTG, H);
  for (int k = 1; k <= 4; ++k) {
    EXPECT_EQ(H(4, k), 0.0);
    EXPECT_EQ(H(k, 4), 0.0);
  }
  EXPECT_GT(H(1, 1), 0.0);
}

// Q (I + dlambda D H) = I; the identity at dlambda = 0 and for H = 0; in
// plane stress row and column 4 of the identity; D = I, H = c I gives
// I / (1 + dlambda c).
TEST(SurfacesReturn, ReturnMatrix) {
  for (bool plane : {false, true})
    for (int type : {3, 5, 6}) {
      if (plane && type == 6) continue;
      Point p(plane, type);
      const int n = p.n;
      M6 d{}, h{}, q{};
      for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
          d[j * n + i] = (i == j ? 300.0 : 0.0) + 20.0 / (1 + i + j);
          h[j * n + i] = (i == j ? 0.004 : 0.0) + 0.001 * std::cos(i + j);
        }
      const SurfaceSet S = p.set();
      const Mat Q(q.data(), n, n, "Q");
      for (double dl : {0.0, 0.7}) {
        return_matrix(p.A, S, CMat(h.data(), n, n, "H"), CMat(d.data(), n, n, "D"), dl, Q);
        const int m = plane && type == 3 ? 3 : n;
        for (int i = 1; i <= n; ++i)
          for (int j = 1; j <= n; ++j) {
            // (I + dl D H)(k, j) over the m x m block, the identity elsewhere.
            double s = 0;
            for (int k = 1; k <= n; ++k) {
              double b = k == j ? 1.0 : 0.0;
              if (k <= m && j <= m)
                for (int l = 1; l <= m; ++l) b += dl * d[(l - 1) * n + k - 1] * h[(j - 1) * n + l - 1];
              s += Q(i, k) * b;
            }
            EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-12) << plane << type << dl;
            if (dl == 0.0 || i > m || j > m) {
              EXPECT_NEAR(Q(i, j), i == j ? 1.0 : 0.0, 1e-15);
            }
          }
      }
      M6 eye{}, ch{};
      for (int i = 0; i < n; ++i) {
        eye[i * n + i] = 1.0;
        ch[i * n + i] = 0.5;
      }
      return_matrix(p.A, S, CMat(ch.data(), n, n, "H"), CMat(eye.data(), n, n, "D"), 2.0, Q);
      for (int i = 1; i <= (plane && type == 3 ? 3 : n); ++i) EXPECT_NEAR(Q(i, i), 0.5, 1e-15);
    }
}

// The factorised bracket against the inverse that return_matrix forms, on
// a table of Von Mises states (H analytic at the stress, D isotropic):
// Q v and, in 2D where the return applies Q^T, Q^T v agree to round-off,
// also when the bracket is formed from F and VECTG without H; and Q v
// solves (I + dlambda D H) x = v, the product formed here. F = 0 has no
// bracket.
TEST(SurfacesReturn, FactorisedBracketSolvesAsTheInverse) {
  const V6 states[] = {{320, -40, 35, 60, -25, 18}, {-150, 210, -90, 5, 70, -30},
                       {260, 250, 1, 255, 0, 0}, {10, -5, 400, 3, 2, 1}};
  const double e = 200000, nu = 0.3, g = e / (2 * (1 + nu)), lam = e * nu / ((1 + nu) * (1 - 2 * nu));
  for (bool plane : {false, true})
    for (int type : {3, 5, 6}) {
      if (plane && type == 6) continue;
      Point p(plane, type);
      const int n = p.n;
      M6 d{};
      const int normal[] = {0, 1, 3};
      for (int a : normal)
        for (int b : normal)
          if (a < n && b < n) d[b * n + a] = lam + (a == b ? 2 * g : 0);
      for (int a : {2, 4, 5})
        if (a < n) d[a * n + a] = g;
      const SurfaceSet S = p.set();
      for (const V6& st : states)
        for (double dl : {1e-6, 3e-4, 0.02}) {
          const V6 vg = gradient(st);
          M6 h{}, q{};
          ASSERT_TRUE(second_derivatives(S, von_mises(st), CVec(vg.data(), n, "G"),
                                         Mat(h.data(), n, n, "H")));
          return_matrix(p.A, S, CMat(h.data(), n, n, "H"), CMat(d.data(), n, n, "D"), dl,
                        Mat(q.data(), n, n, "Q"));
          SmallFactor f, fa;
          factor_return_matrix(p.A, S, CMat(h.data(), n, n, "H"), CMat(d.data(), n, n, "D"), dl, f);
          // The same bracket from F and VECTG without H.
          ASSERT_TRUE(factor_analytic_return_matrix(p.A, S, von_mises(st), CVec(vg.data(), n, "G"),
                                                    CMat(d.data(), n, n, "D"), dl, fa));
          ASSERT_EQ(f.order(), n);
          ASSERT_EQ(fa.order(), n);
          const V6 v{0.3, -1.2, 0.7, 2.0, -0.4, 0.9};
          for (bool tr : {false, true}) {
            V6 x = v, xa = v;
            f.solve(x.data(), tr);
            fa.solve(xa.data(), tr);
            for (int i = 0; i < n; ++i) EXPECT_NEAR(xa[i], x[i], 1e-13 * (1 + std::fabs(x[i])));
            double scale = 0;
            for (int i = 0; i < n; ++i) {
              double qv = 0;
              for (int j = 0; j < n; ++j) qv += (tr ? q[i * n + j] : q[j * n + i]) * v[j];
              scale = std::max(scale, std::fabs(qv));
              EXPECT_NEAR(x[i], qv, 1e-13 * (1 + std::fabs(qv))) << plane << type << dl << tr << i;
            }
            EXPECT_GT(scale, 0.0);
          }
          SmallFactor none;
          EXPECT_FALSE(factor_analytic_return_matrix(p.A, S, 0.0, CVec(vg.data(), n, "G"),
                                                     CMat(d.data(), n, n, "D"), dl, none));
          // The bracket itself: unit diagonal, dl D H over the summed block.
          const int m = plane && type == 3 ? 3 : n;
          V6 x = v;
          f.solve(x.data());
          for (int i = 0; i < n; ++i) {
            double bx = x[i];
            if (i < m)
              for (int j = 0; j < m; ++j)
                for (int k = 0; k < m; ++k) bx += dl * d[k * n + i] * h[j * n + k] * x[j];
            EXPECT_NEAR(bx, v[i], 1e-12) << plane << type << dl << i;
          }
        }
    }
}

}  // namespace
}  // namespace tavro
