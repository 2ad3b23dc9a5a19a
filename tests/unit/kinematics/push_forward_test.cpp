/*
 * Checks PFB_STR and PFB_C, which transform Voigt vectors and tangent matrices in place with a 3 x
 * 3 gradient and a kind number. The expected values come from plain 3 x 3 tensor algebra on M3,
 * written separately in the helpers, so the kernels are not compared with themselves. A typical
 * test builds a Front for a family, wraps the gradient with arr, keeps a copy or the expected
 * tensor, calls the kernel and then reads the overwritten argument. The tables KI, LI and voigt
 * tie the packed order 11, 22, 12, 33, 13, 23 to tensor indices, and the helpers and tests must
 * agree on it. Stops arrive as RunStop exceptions, and their text is read from the fixture's
 * listing.
 */
#include "kinematics/push_forward.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "core/stop.h"
#include "kin_fixture.h"

namespace tavro {
namespace {

using test::KinFixture;
using M3 = std::array<std::array<double, 3>, 3>;

// Tensor indices (0-based) of the Voigt components.
constexpr int KI[6] = {0, 1, 0, 2, 0, 1};
constexpr int LI[6] = {0, 1, 1, 2, 2, 2};
// Inverse of the KI and LI tables, symmetric in i and j: voigt(0, 2) and voigt(2, 0) both give 4,
// and KI[4], LI[4] are 0 and 2. The result is 0-based, so callers add 1 before indexing an Array2.
int voigt(int i, int j) {
  static const int v[3][3] = {{0, 2, 4}, {2, 1, 5}, {4, 5, 3}};
  return v[i][j];
}

// The result starts at zero through c{} because the inner loop accumulates into it.
M3 mul(const M3& a, const M3& b) {
  M3 c{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) c[i][j] += a[i][k] * b[k][j];
  return c;
}
M3 tr(const M3& a) {
  M3 t;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) t[i][j] = a[j][i];
  return t;
}
double det(const M3& f) {
  return f[0][0] * (f[1][1] * f[2][2] - f[1][2] * f[2][1]) -
         f[0][1] * (f[1][0] * f[2][2] - f[1][2] * f[2][0]) +
         f[0][2] * (f[1][0] * f[2][1] - f[1][1] * f[2][0]);
}

// Inverse by cofactors over the determinant. It has no test for a zero determinant, so it is used
// here only with gradients known to be regular.
M3 inv(const M3& a) {
  const double d = det(a);
  M3 r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      // The rows follow j and the columns follow i, which transposes the cofactor matrix. Taking
      // the indices cyclically also supplies the alternating sign: for i = 0, j = 1 the rows are
      // 2, 0 and the columns 1, 2, giving a21 a02 - a22 a01, already the negated minor.
      const int i1 = (j + 1) % 3, i2 = (j + 2) % 3, j1 = (i + 1) % 3, j2 = (i + 2) % 3;
      r[i][j] = (a[i1][j1] * a[i2][j2] - a[i1][j2] * a[i2][j1]) / d;
    }
  return r;
}

// Bridges the two index bases: M3 counts from 0, while the Array2 passed to the kernels counts
// from 1.
Array2<double> arr(const M3& m) {
  Array2<double> a("FGRAD");
  a.allocate(3, 3);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) a(i + 1, j + 1) = m[i][j];
  return a;
}

Array1<double> vec(std::initializer_list<double> v) {
  Array1<double> a("SVE");
  a.allocate(static_cast<int>(v.size()));
  int k = 1;
  for (double x : v) a(k++) = x;
  return a;
}

// Symmetric tensor of a Voigt vector; `shear_factor` turns the stored shear
// entries into tensor entries (0.5 for engineering strains), per entry.
M3 tensor(const Array1<double>& v, int n, const double shear_factor[6]) {
  // Zeroed first because n = 4 fills only 11, 22, 12 and 33; the 13 and 23 entries must then be
  // zero for the plane families.
  M3 t{};
  for (int I = 0; I < n; ++I) {
    const double x = v(I + 1) * shear_factor[I];
    t[KI[I]][LI[I]] = x;
    t[LI[I]][KI[I]] = x;
  }
  return t;
}

const double kOnes[6] = {1, 1, 1, 1, 1, 1};
// Factors that take engineering strains to tensor strains: entries 3, 5 and 6 are the shears 12,
// 13 and 23 and are halved, while entry 4 is the normal component 33. Dividing by the same factors
// goes back.
const double kEng[6] = {1, 1, 0.5, 1, 0.5, 0.5};

// A random gradient near the identity with det F > 0.2.
M3 random_f(std::mt19937& g) {
  std::uniform_real_distribution<double> u(-0.35, 0.35);
  for (;;) {
    M3 f;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) f[i][j] = (i == j ? 1.0 : 0.0) + u(g);
    // Draws again until the determinant passes. The bound keeps the inverse well conditioned,
    // which the tight absolute tolerances of the round-trip tests depend on.
    if (det(f) > 0.2) return f;
  }
}

// Fixture with the component counts and element type that the kernels read from A.C. Solid2D and
// Shell get 4 components and the other families 6; NSTR1 starts equal to NTENS, and a test may
// lower it afterwards. The default type 6 is the one for which entries 5 and 6 count as
// engineering shears.
struct Front : KinFixture {
  explicit Front(Family f, int ntype = 6) : KinFixture(3, 8, f) {
    A.C.NTENS = f == Family::Solid2D || f == Family::Shell ? 4 : 6;
    A.C.NSTR1 = A.C.NTENS;
    A.C.NTYPE = ntype;
  }
};

// Compares for exact equality, not within a tolerance: with a unit gradient each product is by 1
// or 0, so a stray shear factor or a changed inverse would show at once. Vectors have kinds 1 to 4
// and tangents kinds 1 to 6.
TEST(PushForward, IdentityReturnsEveryInputExactly) {
  for (Family fam : {Family::Solid2D, Family::Solid3D, Family::Shell, Family::Beam3D}) {
    Front f(fam);
    const auto I = arr({{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}});
    const int n = f.A.C.NTENS;
    for (int kind = 1; kind <= 4; ++kind) {
      auto v = n == 4 ? vec({0.3, -1.7, 2.1e-3, 4.4}) : vec({0.3, -1.7, 2.1e-3, 4.4, -0.9, 1e-7});
      const auto before = v.storage();
      PFB_STR(f.A, fam, v, I, kind);
      EXPECT_EQ(v.storage(), before) << "kind " << kind;
    }
    for (int kind = 1; kind <= 6; ++kind) {
      Array2<double> c("C");
      c.allocate(n, n);
      // Neither symmetric nor sparse, so an exchange of rows and columns would be noticed.
      for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) c(i, j) = 1.0 / (i + 2 * j) + (i == j);
      const auto before = c.storage();
      PFB_C(f.A, fam, c, I, kind);
      EXPECT_EQ(c.storage(), before) << "kind " << kind;
    }
  }
}

// The Voigt kernels against plain tensor products: tau = F S F^T and
// e = F^-T E F^-1 (engineering shears), in 3D and in the plane families.
TEST(PushForward, VectorKindsAgreeWithTensorProducts) {
  std::mt19937 g(7);
  for (Family fam : {Family::Solid3D, Family::Solid2D}) {
    Front f(fam);
    const int n = f.A.C.NTENS;
    for (int trial = 0; trial < 5; ++trial) {
      M3 F = random_f(g);
      // The 4-component vector has no room for 13 and 23, so F must not couple axis 3 with the
      // plane. Clearing these entries cannot make F singular: the diagonal is at least 0.65 and
      // the others at most 0.35 in size, so the determinant stays at or above (0.4225 - 0.1225) *
      // 0.65 = 0.195.
      if (n == 4) F[0][2] = F[1][2] = F[2][0] = F[2][1] = 0.0;  // plane deformation
      const auto Fa = arr(F);
      auto s = n == 4 ? vec({1.2, -0.4, 0.7, 0.3}) : vec({1.2, -0.4, 0.7, 0.3, -0.8, 0.5});
      // The expected tensor is formed before the call, since PFB_STR overwrites s. Stress shears
      // are stored as tensor entries, hence the unit factors.
      const M3 want_tau = mul(mul(F, tensor(s, n, kOnes)), tr(F));
      PFB_STR(f.A, fam, s, Fa, 1);
      for (int I = 0; I < n; ++I) EXPECT_NEAR(s(I + 1), want_tau[KI[I]][LI[I]], 1e-13);

      auto e = n == 4 ? vec({0.02, -0.01, 0.03, 0.005}) : vec({0.02, -0.01, 0.03, 0.005, 0.04, -0.02});
      const M3 Fi = inv(F);
      const M3 want_e = mul(mul(tr(Fi), tensor(e, n, kEng)), Fi);
      PFB_STR(f.A, fam, e, Fa, 3);
      // Dividing by kEng doubles the tensor shears again, because the kernel returns engineering
      // shears in the same layout as its input.
      for (int I = 0; I < n; ++I)
        EXPECT_NEAR(e(I + 1), want_e[KI[I]][LI[I]] / kEng[I], 1e-14) << I;
    }
  }
}

// Each odd kind is undone by the even kind after it: 1 by 2, 3 by 4 and, for tangents, 5 by 6. The
// second call works on the output of the first, so an error in either direction, or a shear factor
// applied on one side only, leaves a difference from the saved values.
TEST(PushForward, PullBackUndoesPushForwardForRandomGradients) {
  std::mt19937 g(11);
  for (Family fam : {Family::Solid3D, Family::Beam3D, Family::Solid2D, Family::Shell}) {
    Front f(fam);
    const int n = f.A.C.NTENS;
    for (int trial = 0; trial < 10; ++trial) {
      M3 F = random_f(g);
      if (n == 4) F[0][2] = F[1][2] = F[2][0] = F[2][1] = 0.0;
      const auto Fa = arr(F);
      for (int kind : {1, 3}) {
        auto v = n == 4 ? vec({1.2, -0.4, 0.7, 0.3}) : vec({1.2, -0.4, 0.7, 0.3, -0.8, 0.5});
        const auto before = v.storage();
        PFB_STR(f.A, fam, v, Fa, kind);
        PFB_STR(f.A, fam, v, Fa, kind + 1);
        for (int I = 1; I <= n; ++I) EXPECT_NEAR(v(I), before[I - 1], 1e-13);
      }
      for (int kind : {1, 3, 5}) {
        Array2<double> c("C");
        c.allocate(n, n);
        // The sine term has no symmetry in i and j, so the round trip must hold for tangents
        // without major symmetry too.
        for (int i = 1; i <= n; ++i)
          for (int j = 1; j <= n; ++j) c(i, j) = std::sin(i + 3.0 * j) + 4.0 * (i == j);
        const auto before = c.storage();
        PFB_C(f.A, fam, c, Fa, kind);
        PFB_C(f.A, fam, c, Fa, kind + 1);
        for (std::size_t k = 0; k < before.size(); ++k) EXPECT_NEAR(c.storage()[k], before[k], 1e-12);
      }
    }
  }
}

// Kind 1 of a tangent is the fourth-order push-forward
// c_ijmn = F_ik F_jl F_mp F_nq C_klpq of the tensor with minor symmetries.
TEST(PushForward, TangentKindOneIsTheFourthOrderPushForward) {
  std::mt19937 g(3);
  Front f(Family::Solid3D);
  const M3 F = random_f(g);
  Array2<double> c("C");
  c.allocate(6, 6);
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) c(i, j) = std::cos(1.3 * i + j) + 3.0 * (i == j);
  // Expanded to all 81 entries before the call, because PFB_C replaces c. Going through voigt
  // gives the minor symmetries; the pair (i, j) against (m, n) stays unsymmetric, as c itself is.
  double C4[3][3][3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int m = 0; m < 3; ++m)
        for (int n = 0; n < 3; ++n) C4[i][j][m][n] = c(voigt(i, j) + 1, voigt(m, n) + 1);
  PFB_C(f.A, Family::Solid3D, c, arr(F), 1);
  for (int I = 0; I < 6; ++I)
    for (int M = 0; M < 6; ++M) {
      // Sums over all nine pairs k, l and all nine pairs p, q, so both orders of each shear pair
      // contribute. A Voigt kernel has to fold these two terms into one column, which is where a
      // missing factor would appear.
      double s = 0;
      for (int k = 0; k < 3; ++k)
        for (int l = 0; l < 3; ++l)
          for (int p = 0; p < 3; ++p)
            for (int q = 0; q < 3; ++q)
              s += F[KI[I]][k] * F[LI[I]][l] * F[KI[M]][p] * F[LI[M]][q] * C4[k][l][p][q];
      EXPECT_NEAR(c(I + 1, M + 1), s, 1e-12);
    }
}

// tau(C E) = c(F) e(F): the pushed-forward tangent maps pushed-forward strains
// to pushed-forward stresses.
TEST(PushForward, TangentAndVectorsStayConsistent) {
  std::mt19937 g(5);
  Front f(Family::Solid3D);
  const auto Fa = arr(random_f(g));
  Array2<double> c("C");
  c.allocate(6, 6);
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) c(i, j) = (i == j ? 5.0 : 0.0) + 0.3 / (i + j);
  auto e = vec({0.01, -0.02, 0.015, 0.004, -0.03, 0.02});
  Array1<double> s("S");
  s.allocate(6);
  // The stress is formed from the original c and e before anything is transformed. Engineering
  // shears make the plain matrix product correct without a factor of 2, since each one already
  // stands for the two equal tensor entries. The sum accumulates, so s must start at zero.
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) s(i) += c(i, j) * e(j);
  PFB_STR(f.A, Family::Solid3D, s, Fa, 1);
  PFB_C(f.A, Family::Solid3D, c, Fa, 1);
  // Strains go with F^-T and F^-1, and these cancel the F factors that kind 1 puts on the strain
  // side of the tangent. Any other strain kind here would break the identity.
  PFB_STR(f.A, Family::Solid3D, e, Fa, 3);
  for (int i = 1; i <= 6; ++i) {
    double ce = 0;
    for (int j = 1; j <= 6; ++j) ce += c(i, j) * e(j);
    EXPECT_NEAR(ce, s(i), 1e-13);
  }
}

// An isotropic tangent looks the same in every orthonormal frame, so a rotation must give it back.
// With the numbers used, the normal diagonal is 1.7 + 2 * 0.9 = 3.5, the normal coupling 1.7 and
// the shear diagonal 0.9. The shear entry is mu and not 2 mu because it multiplies an engineering
// shear.
TEST(PushForward, RotatedIsotropicTangentIsUnchanged) {
  const double lam = 1.7, mu = 0.9;
  const double a = 0.7, b = -1.1, cc = 0.4;  // R = Rz(a) Rx(b) Rz(c)
  const M3 Rz1 = {{{std::cos(a), -std::sin(a), 0}, {std::sin(a), std::cos(a), 0}, {0, 0, 1}}};
  const M3 Rx = {{{1, 0, 0}, {0, std::cos(b), -std::sin(b)}, {0, std::sin(b), std::cos(b)}}};
  const M3 Rz2 = {{{std::cos(cc), -std::sin(cc), 0}, {std::sin(cc), std::cos(cc), 0}, {0, 0, 1}}};
  const auto R = arr(mul(mul(Rz1, Rx), Rz2));
  for (Family fam : {Family::Solid3D, Family::Beam3D}) {
    Front f(fam);
    Array2<double> c("C");
    c.allocate(6, 6);
    for (int i = 1; i <= 6; ++i)
      for (int j = 1; j <= 6; ++j) {
        // Entries 1, 2 and 4 are the normal components; the third position belongs to the shear
        // 12.
        const bool normal_i = i == 1 || i == 2 || i == 4, normal_j = j == 1 || j == 2 || j == 4;
        if (normal_i && normal_j) c(i, j) = lam + (i == j ? 2 * mu : 0.0);
        if (!normal_i && i == j) c(i, j) = mu;
      }
    const auto before = c.storage();
    PFB_C(f.A, fam, c, R, 1);
    for (std::size_t k = 0; k < before.size(); ++k) EXPECT_NEAR(c.storage()[k], before[k], 1e-14);
  }
}

// Closed-form cases for 4 components. Under simple shear 0.3 a unit 22 stress gives 11 = 0.09, 12
// = 0.3 and 22 = 1, and a shear stress of 2.5 gives 11 = 2 * 0.3 * 2.5 = 1.5.
TEST(PushForward, PlaneCases) {
  Front f(Family::Solid2D, 4);
  const double gam = 0.3;
  auto s = vec({0, 1, 0, 0});
  PFB_STR(f.A, Family::Solid2D, s, arr({{{1, gam, 0}, {0, 1, 0}, {0, 0, 1}}}), 1);
  EXPECT_NEAR(s(1), gam * gam, 1e-16);
  EXPECT_EQ(s(2), 1.0);
  EXPECT_EQ(s(3), gam);
  EXPECT_EQ(s(4), 0.0);
  auto sh = vec({0, 0, 2.5, 0});
  PFB_STR(f.A, Family::Solid2D, sh, arr({{{1, gam, 0}, {0, 1, 0}, {0, 0, 1}}}), 1);
  EXPECT_DOUBLE_EQ(sh(1), 2 * gam * 2.5);
  EXPECT_EQ(sh(3), 2.5);

  Array2<double> c("C");
  c.allocate(4, 4);
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 4; ++j) c(i, j) = i + 10.0 * j;
  const auto c0 = c;
  // A uniform stretch of 2 enters four times, giving 2^4 = 16 for every entry. Powers of two scale
  // without rounding, so kind 2 must bring back the starting values exactly.
  PFB_C(f.A, Family::Solid2D, c, arr({{{2, 0, 0}, {0, 2, 0}, {0, 0, 2}}}), 1);
  for (int k = 0; k < 16; ++k) EXPECT_EQ(c.storage()[k], 16 * c0.storage()[k]);
  PFB_C(f.A, Family::Solid2D, c, arr({{{2, 0, 0}, {0, 2, 0}, {0, 0, 2}}}), 2);
  for (int k = 0; k < 16; ++k) EXPECT_EQ(c.storage()[k], c0.storage()[k]);

  // A quarter turn about axis 3 exchanges the in-plane directions.
  c = c0;
  // F12 = -1 and F21 = 1, so new index 1 reads old index 2 with a minus sign and new index 2 reads
  // old index 1. Signs cancel in 11 and 22 but one survives in 12: c(1, 3) = -c0(2, 3) = -32,
  // while c(3, 3) has two and keeps 33. As c0 is unsymmetric, c(1, 2) = c0(2, 1) = 12 also tells
  // rows from columns.
  PFB_C(f.A, Family::Solid2D, c, arr({{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}}), 1);
  EXPECT_EQ(c(1, 1), c0(2, 2));
  EXPECT_EQ(c(1, 2), c0(2, 1));
  EXPECT_EQ(c(1, 3), -c0(2, 3));
  EXPECT_EQ(c(2, 3), -c0(1, 3));
  EXPECT_EQ(c(3, 4), -c0(3, 4));
  EXPECT_EQ(c(3, 3), c0(3, 3));
  EXPECT_EQ(c(4, 4), c0(4, 4));
  EXPECT_EQ(c(1, 4), c0(2, 4));
}

// With an element other than the 3D solid only entry 3 is an engineering
// shear: entries 5 and 6 are transformed as tensor entries.
TEST(PushForward, SolidFrontScalesEntriesFiveAndSixOnlyForTheSolidType) {
  const M3 F = {{{1, 0, 0.4}, {0.1, 1.2, 0}, {0, 0.2, 0.9}}};
  for (int ntype : {6, 5}) {
    Front f(Family::Solid3D, ntype);
    auto e = vec({0.01, 0.02, 0.03, 0.04, 0.05, 0.06});
    const double only12[6] = {1, 1, 0.5, 1, 1, 1};
    // The same factors are used to unpack the input and to pack the result, so they cancel for
    // entries 1 to 4 except through the coupling. F mixes axis 3 with the plane, which makes the
    // two element types give different results.
    const double* keep = ntype == 6 ? kEng : only12;
    const M3 want = mul(mul(tr(F), tensor(e, 6, keep)), F);
    PFB_STR(f.A, Family::Solid3D, e, arr(F), 4);
    for (int I = 0; I < 6; ++I) EXPECT_NEAR(e(I + 1), want[KI[I]][LI[I]] / keep[I], 1e-15) << ntype;
  }
}

// NSTR1 is lowered to 4 while NTENS stays 6, so the matrix is larger than the transformed block.
// Rows and columns 5 and 6 must keep their exact bits; every entry of the leading 4 x 4 block must
// change, which the fully coupled gradient brings about.
TEST(PushForward, SolidKernelTouchesOnlyTheLeadingComponents) {
  Front f(Family::Solid3D);
  f.A.C.NSTR1 = 4;
  Array2<double> c("C");
  c.allocate(6, 6);
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) c(i, j) = i * 7.0 + j;
  const auto c0 = c;
  PFB_C(f.A, Family::Solid3D, c, arr({{{1.1, 0.2, 0.1}, {0, 0.9, 0.3}, {0.1, 0, 1.3}}}), 1);
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) {
      if (i > 4 || j > 4) {
        EXPECT_EQ(c(i, j), c0(i, j));
      } else {
        EXPECT_NE(c(i, j), c0(i, j));
      }
    }
}

TEST(PushForward, GeneralBlockFrontsUseTheirOwnCountAndType) {
  Front f(Family::Solid3D, 3);  // the family's own type is not read
  std::mt19937 g(9);
  const M3 F = random_f(g);
  auto a = vec({0.01, 0.02, 0.03, 0.04, 0.05, 0.06});
  auto b = a;
  // This overload gets its component count and element type as arguments. NTYPE is 3 during the
  // call and becomes 6 only for the family call below, so equal results show that the argument was
  // used.
  PFB_STR(f.A, a, arr(F), 3, 6, 6);
  f.A.C.NTYPE = 6;
  PFB_STR(f.A, Family::Solid3D, b, arr(F), 3);
  EXPECT_EQ(a.storage(), b.storage());
  Array2<double> c("C"), d("D");
  c.allocate(6, 6);
  for (int i = 1; i <= 6; ++i) c(i, i) = 2.0 + i;
  d = c;
  PFB_C(f.A, c, arr(F), 2, 6);
  PFB_C(f.A, Family::Solid3D, d, arr(F), 2);
  EXPECT_EQ(c.storage(), d.storage());
}

// Row 2 is twice row 1, so the determinant is 1 * 4 - 2 * 2 = 0. Only kinds that invert F may
// stop: 2 and 3 for vectors and 2 to 6 for tangents. Each kind gets its own Front, so the listing
// searched belongs to that call alone.
TEST(PushForward, SingularGradientStopsWithTheInversionDiagnostic) {
  const M3 F = {{{1, 2, 0}, {2, 4, 0}, {0, 0, 1}}};
  for (int kind : {2, 3}) {
    Front f(Family::Solid2D, 4);
    auto v = vec({1, 2, 3, 4});
    EXPECT_THROW(PFB_STR(f.A, Family::Solid2D, v, arr(F), kind), RunStop);
    EXPECT_NE(f.listing().find("ERROR EN LA RUTINA DE INVERSION DE MATRICES"), std::string::npos);
  }
  for (int kind = 2; kind <= 6; ++kind) {
    Front f(Family::Solid3D);
    Array2<double> c("C");
    c.allocate(6, 6);
    EXPECT_THROW(PFB_C(f.A, Family::Solid3D, c, arr(F), kind), RunStop);
  }
  Front f(Family::Solid3D);  // the push-forward needs no inverse
  auto v = vec({1, 0, 0, 0, 0, 0});
  PFB_STR(f.A, Family::Solid3D, v, arr(F), 1);
  // Only S11 is set, so the 22 entry is F21 squared, 2 * 2 = 4.
  EXPECT_EQ(v(2), 4.0);
}

// Tries one past the last vector kind and one before the first tangent kind. The unit gradient
// rules out a stop from the inversion.
TEST(PushForward, KindOutsideTheTableStops) {
  const M3 I = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  Front f(Family::Solid3D);
  auto v = vec({1, 0, 0, 0, 0, 0});
  EXPECT_THROW(PFB_STR(f.A, Family::Solid3D, v, arr(I), 5), RunStop);
  Front g(Family::Solid3D);
  Array2<double> c("C");
  c.allocate(6, 6);
  EXPECT_THROW(PFB_C(g.A, Family::Solid3D, c, arr(I), 0), RunStop);
  EXPECT_NE(g.listing().find("TRANSFORMATION KIND OUT OF RANGE IN PFB_C"), std::string::npos);
}

}  // namespace
}  // namespace tavro
