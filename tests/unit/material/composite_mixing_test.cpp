// Serial-parallel mixing of two component matrices: closed forms of the
// rule of mixtures, the mixing conditions solved directly, and the limits.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "core/stop.h"
#include "material/composite/sp_mixing.h"
#include "test_support.h"

namespace tavro::test {
namespace {

using Dense = std::vector<double>;  // n x n by columns

// Indices start at 1 and storage runs by columns: in order 6, entry (2,3) is v[13]. The views
// point into v, so they hold only while the object lives and v keeps its size.
struct Mtx {
  int n;
  Dense v;
  explicit Mtx(int order) : n(order), v(static_cast<std::size_t>(order * order), 0.0) {}
  double& operator()(int i, int j) { return v[static_cast<std::size_t>((i - 1) + (j - 1) * n)]; }
  double operator()(int i, int j) const {
    return v[static_cast<std::size_t>((i - 1) + (j - 1) * n)];
  }
  Mat view() { return Mat(v.data(), n, n, "M"); }
  CMat cview() const { return CMat(v.data(), n, n, "M"); }
};

// The order of the matrix is the number of values given.
Mtx diag(std::initializer_list<double> d) {
  Mtx m(static_cast<int>(d.size()));
  int i = 1;
  for (double x : d) m(i, i) = x, ++i;
  return m;
}

// A symmetric positive definite 6 x 6 stiffness with couplings everywhere.
Mtx coupled6(double scale, double tilt) {
  Mtx m(6);
  // The couplings depend on i + j alone, which makes the matrix symmetric. For the tilts used, 2
  // and 5, each diagonal exceeds the sum of its row's couplings, which ensures positive
  // definiteness. Row 6 is the tightest: 3 against 2.55 at tilt 5, and dominance is lost above
  // about 5.8.
  const double d[] = {140.0, 12.0, 5.0, 11.0, 4.0, 3.0};
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j)
      m(i, j) = i == j ? scale * d[i - 1] : scale * tilt / (1.0 + i + j);
  return m;
}

// Solves a x = b by Gauss elimination with partial pivoting (test's own).
std::vector<double> solve(Mtx a, std::vector<double> b) {
  // Both arguments are copies and serve as work space. The matrix must be nonsingular, because the
  // pivots are divided by without a test.
  const int n = a.n;
  for (int k = 1; k <= n; ++k) {
    int p = k;
    for (int i = k + 1; i <= n; ++i)
      if (std::abs(a(i, k)) > std::abs(a(p, k))) p = i;
    for (int j = 1; j <= n; ++j) std::swap(a(k, j), a(p, j));
    // The right-hand side follows each row exchange, otherwise the equations would no longer match
    // their values.
    std::swap(b[static_cast<std::size_t>(k - 1)], b[static_cast<std::size_t>(p - 1)]);
    for (int i = k + 1; i <= n; ++i) {
      const double f = a(i, k) / a(k, k);
      for (int j = k; j <= n; ++j) a(i, j) -= f * a(k, j);
      b[static_cast<std::size_t>(i - 1)] -= f * b[static_cast<std::size_t>(k - 1)];
    }
  }
  std::vector<double> x(static_cast<std::size_t>(n));
  // Back substitution runs from the last row up, since each unknown needs those after it.
  for (int i = n; i >= 1; --i) {
    double s = b[static_cast<std::size_t>(i - 1)];
    for (int j = i + 1; j <= n; ++j) s -= a(i, j) * x[static_cast<std::size_t>(j - 1)];
    x[static_cast<std::size_t>(i - 1)] = s / a(i, i);
  }
  return x;
}

// Column j of the inverse solves a x = e_j. It goes through the test's own elimination, so the
// expected values don't depend on the inversion being tested.
Mtx inverse(const Mtx& a) {
  Mtx r(a.n);
  for (int j = 1; j <= a.n; ++j) {
    std::vector<double> e(static_cast<std::size_t>(a.n), 0.0);
    e[static_cast<std::size_t>(j - 1)] = 1.0;
    const auto x = solve(a, e);
    for (int i = 1; i <= a.n; ++i) r(i, j) = x[static_cast<std::size_t>(i - 1)];
  }
  return r;
}

// Flag k is for component k, counted from 1, and n can't exceed the six flags held.
SpSelectors split(std::array<int, 6> flags, int n = 6) {
  return sp_selectors([&](int k) { return flags[static_cast<std::size_t>(k - 1)]; }, n);
}

Mtx mix(Analysis& A, const Mtx& m, const Mtx& f, double km, double kf, const SpSelectors& s) {
  Mtx c(m.n);
  for (double& x : c.v) x = -99.0;  // every entry must be written
  // CCOMP_SP3D takes both matrices and then both weights, while CCOMP_SP takes each weight just
  // before its matrix.
  CCOMP_SP3D(A, m.cview(), f.cview(), km, kf, s, c.view());
  return c;
}

// The 1 in the tolerance makes it absolute for entries near zero and relative for large ones. With
// rel = 0 the entries must be equal.
void expect_near(const Mtx& a, const Mtx& b, double rel) {
  for (int i = 1; i <= a.n; ++i)
    for (int j = 1; j <= a.n; ++j)
      EXPECT_NEAR(a(i, j), b(i, j), rel * (1.0 + std::abs(b(i, j)))) << i << "," << j;
}

TEST(SerialParallelMixing, SelectorsFollowTheFlags) {
  // Parallel components are 2 and 6, serial ones 1, 3, 4 and 5. Each row of PP or PS picks one of
  // them in ascending order, so PS(3,4) would be the wrong place to look for a 1: row 3 picks
  // component 4 only if the serial list is counted from 1.
  const SpSelectors s = split({0, 1, 0, 0, 0, 1});
  EXPECT_EQ(s.NPAR, 2);
  EXPECT_EQ(s.NSER, 4);
  EXPECT_EQ(s.PP(1, 2), 1);
  EXPECT_EQ(s.PP(2, 6), 1);
  EXPECT_EQ(s.PP(1, 1), 0);
  EXPECT_EQ(s.PS(1, 1), 1);
  EXPECT_EQ(s.PS(3, 2), 1);
  EXPECT_EQ(s.PS(4, 3), 1);
  EXPECT_EQ(s.PS(5, 4), 1);
  // A flag other than 1 is serial.
  EXPECT_EQ(split({2, 1, 1, 1, 1, 1}).NSER, 1);
}

TEST(SerialParallelMixing, DiagonalComponentsGiveVoigtAndReuss) {
  Analysis A;
  const Mtx m = diag({3, 4, 1.2, 4, 1.5, 1.5}), f = diag({200, 15, 5, 15, 5, 6});
  const double km = 0.4, kf = 0.6;
  const Mtx c = mix(A, m, f, km, kf, split({1, 0, 0, 0, 0, 0}));
  // Entry 1 is 0.4 * 3 + 0.6 * 200 = 121.2; entry 2 is 4 * 15 / (0.4 * 15 + 0.6 * 4) = 60 / 8.4.
  // These values are rounded to six decimals, hence the 5e-7; the closed form below is held to
  // 1e-12.
  const double want[] = {121.2, 7.142857, 2.205882, 7.142857, 2.586207, 2.727273};
  for (int i = 1; i <= 6; ++i) {
    EXPECT_NEAR(c(i, i), want[i - 1], 5e-7);
    const double closed = i == 1 ? km * m(1, 1) + kf * f(1, 1)
                                 : m(i, i) * f(i, i) / (km * f(i, i) + kf * m(i, i));
    EXPECT_NEAR(c(i, i), closed, 1e-12 * closed);
    for (int j = 1; j <= 6; ++j) {
      if (j != i) {
        EXPECT_EQ(c(i, j), 0.0);
      }
    }
  }
}

TEST(SerialParallelMixing, FibreSplitOfOrderFour) {
  Analysis A;
  const Mtx m = diag({3, 4, 1.2, 4}), f = diag({200, 15, 5, 15});
  Mtx c(4);
  // No selectors are passed: this entry point takes component 1 as parallel and the others as
  // serial, for the order given.
  CCOMP_SP(A, 0.4, m.cview(), 0.6, f.cview(), 4, c.view());
  const double want[] = {121.2, 7.142857, 2.205882, 7.142857};
  for (int i = 1; i <= 4; ++i) EXPECT_NEAR(c(i, i), want[i - 1], 5e-7);
}

TEST(SerialParallelMixing, AllParallelIsTheRuleOfMixtures) {
  Analysis A;
  const Mtx m = coupled6(1.0, 2.0), f = coupled6(9.0, 5.0);
  // With no serial component both materials share the whole strain, so stiffnesses mix entry by
  // entry, couplings included.
  const Mtx c = mix(A, m, f, 0.35, 0.65, split({1, 1, 1, 1, 1, 1}));
  Mtx want(6);
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) want(i, j) = 0.35 * m(i, j) + 0.65 * f(i, j);
  expect_near(c, want, 1e-13);
}

TEST(SerialParallelMixing, AllSerialIsTheMixedCompliance) {
  Analysis A;
  const Mtx m = coupled6(1.0, 2.0), f = coupled6(9.0, 5.0);
  // With no parallel component the stress is shared, so compliances mix instead. The tolerance is
  // wider than in the parallel case because the expected matrix takes three inversions.
  const Mtx c = mix(A, m, f, 0.35, 0.65, split({0, 0, 0, 0, 0, 0}));
  const Mtx sm = inverse(m), sf = inverse(f);
  Mtx s(6);
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) s(i, j) = 0.35 * sm(i, j) + 0.65 * sf(i, j);
  expect_near(c, inverse(s), 1e-11);
}

// The mixing conditions solved directly for one layer strain: parallel
// entries shared, serial strains mixing to the layer's and serial stresses
// equal; the layer stress then equals C times the layer strain.
TEST(SerialParallelMixing, LayerMatrixSatisfiesTheMixingConditions) {
  Analysis A;
  const Mtx m = coupled6(1.0, 2.0), f = coupled6(9.0, 5.0);
  const double km = 0.3, kf = 0.7;
  for (const std::array<int, 6>& flags :
       {std::array<int, 6>{1, 0, 0, 0, 0, 0}, std::array<int, 6>{0, 1, 0, 0, 0, 1},
        std::array<int, 6>{1, 1, 0, 1, 0, 0}}) {
    const SpSelectors s = split(flags);
    const Mtx c = mix(A, m, f, km, kf, s);
    const std::array<double, 6> eps{1e-3, -4e-4, 2e-4, 3e-4, -1e-4, 5e-4};
    // Unknown: the matrix serial strains. Residual linear in them.
    const int ns = s.NSER;
    // Returns the stresses of matrix and fibre for trial serial strains of the matrix. Parallel
    // strains stay at the layer's, and the fibre's serial strains follow from km em + kf ef = eps,
    // which needs a nonzero kf. For a zero trial, component 2 gives ef = -4e-4 / 0.7 = -5.71e-4.
    auto residual = [&](const std::vector<double>& ems) {
      std::array<double, 6> em = eps, ef = eps;
      for (int q = 1; q <= ns; ++q) {
        const int k = s.ser[static_cast<std::size_t>(q - 1)];
        em[static_cast<std::size_t>(k - 1)] = ems[static_cast<std::size_t>(q - 1)];
        ef[static_cast<std::size_t>(k - 1)] =
            (eps[static_cast<std::size_t>(k - 1)] - km * ems[static_cast<std::size_t>(q - 1)]) / kf;
      }
      std::array<double, 6> sm{}, sf{};
      for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j) {
          sm[static_cast<std::size_t>(i - 1)] += m(i, j) * em[static_cast<std::size_t>(j - 1)];
          sf[static_cast<std::size_t>(i - 1)] += f(i, j) * ef[static_cast<std::size_t>(j - 1)];
        }
      return std::make_pair(sm, sf);
    };
    // Columns of the (linear) residual by unit vectors.
    Mtx J(ns);
    std::vector<double> rhs(static_cast<std::size_t>(ns));
    // The stress difference is linear plus a constant. The zero trial gives that constant; its
    // negative is the right-hand side, and subtracting it from a unit trial leaves one pure column
    // of J. One solve is then exact up to rounding, with no iteration.
    const auto r0 = residual(std::vector<double>(static_cast<std::size_t>(ns), 0.0));
    for (int q = 1; q <= ns; ++q) {
      const int k = s.ser[static_cast<std::size_t>(q - 1)];
      rhs[static_cast<std::size_t>(q - 1)] =
          -(r0.first[static_cast<std::size_t>(k - 1)] - r0.second[static_cast<std::size_t>(k - 1)]);
    }
    for (int p = 1; p <= ns; ++p) {
      std::vector<double> u(static_cast<std::size_t>(ns), 0.0);
      u[static_cast<std::size_t>(p - 1)] = 1.0;
      const auto r = residual(u);
      for (int q = 1; q <= ns; ++q) {
        const std::size_t k = static_cast<std::size_t>(s.ser[static_cast<std::size_t>(q - 1)] - 1);
        J(q, p) = (r.first[k] - r.second[k]) - (r0.first[k] - r0.second[k]);
      }
    }
    // Evaluating the residual at the solution gives both stress vectors that meet the conditions.
    const auto sol = residual(solve(J, rhs));
    for (int i = 1; i <= 6; ++i) {
      const std::size_t k = static_cast<std::size_t>(i - 1);
      // Parallel stresses mix by volume. Serial stresses are common to both components, so the
      // matrix's value serves, and the check below confirms that the fibre's agrees.
      const double layer =
          flags[k] == 1 ? km * sol.first[k] + kf * sol.second[k] : sol.first[k];
      if (flags[k] != 1) {
        EXPECT_NEAR(sol.first[k], sol.second[k], 1e-12);
      }
      double ce = 0.0;
      for (int j = 1; j <= 6; ++j) ce += c(i, j) * eps[static_cast<std::size_t>(j - 1)];
      EXPECT_NEAR(ce, layer, 1e-12) << i;
    }
  }
}

TEST(SerialParallelMixing, LimitsAndSymmetry) {
  Analysis A;
  const Mtx m = coupled6(1.0, 2.0), f = coupled6(9.0, 5.0);
  for (const std::array<int, 6>& flags :
       {std::array<int, 6>{1, 0, 0, 0, 0, 0}, std::array<int, 6>{0, 1, 0, 0, 0, 1},
        std::array<int, 6>{0, 0, 0, 0, 0, 0}}) {
    const SpSelectors s = split(flags);
    // Mixing a material with itself must return it for every split tried, whatever the weights.
    expect_near(mix(A, m, m, 0.25, 0.75, s), m, 1e-12);  // equal components
    expect_near(mix(A, m, f, 1.0, 0.0, s), m, 1e-12);    // no fibre
    // A weight of zero must not upset the serial part: in scalar form m f / (0 f + 1 m) is simply
    // f.
    expect_near(mix(A, m, f, 0.0, 1.0, s), f, 1e-12);    // no matrix
    const Mtx c = mix(A, m, f, 0.4, 0.6, s);
    // The tolerance is scaled by the diagonal of row i, because the couplings themselves are
    // small.
    for (int i = 1; i <= 6; ++i)
      for (int j = 1; j <= 6; ++j) EXPECT_NEAR(c(i, j), c(j, i), 1e-12 * std::abs(c(i, i)));
  }
  // Inputs untouched.
  const Mtx m0 = m, f0 = f;
  // The result is dropped on purpose; only the inputs are compared, with exact equality.
  mix(A, m, f, 0.4, 0.6, split({1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(m.v, m0.v);
  EXPECT_EQ(f.v, f0.v);
}

TEST(SerialParallelMixing, FibreSplitEqualsTheGeneralFormWithFlagOne) {
  Analysis A;
  const Mtx m = coupled6(1.0, 2.0), f = coupled6(9.0, 5.0);
  Mtx c(6);
  CCOMP_SP(A, 0.4, m.cview(), 0.6, f.cview(), 6, c.view());
  // Zero tolerance: both entry points must give the same numbers, so changing the order of the
  // arithmetic in just one of them can fail here.
  expect_near(c, mix(A, m, f, 0.4, 0.6, split({1, 0, 0, 0, 0, 0})), 0.0);
  // Order 3 (in-plane shell components).
  const Mtx m3 = diag({3, 4, 1.2}), f3 = diag({200, 15, 5});
  Mtx c3(3);
  CCOMP_SP(A, 0.4, m3.cview(), 0.6, f3.cview(), 3, c3.view());
  // Component 3 is serial: 6 / (2 + 0.72) = 2.205882, the same value as in orders 4 and 6.
  EXPECT_NEAR(c3(3, 3), 1.2 * 5 / (0.4 * 5 + 0.6 * 1.2), 1e-12);
}

TEST(SerialParallelMixing, SingularSerialMatrixOfOrderTwoStops) {
  TempDir dir;
  Analysis A;
  // Set before the mixing runs, so that the error listing lands in the temporary folder.
  A.U.set_workdir(dir.path().string());
  // Components 5 and 6 have no stiffness in either material and are the only serial ones, so the 2
  // x 2 serial matrix is all zeros.
  Mtx m = diag({3, 4, 1.2, 4, 0, 0}), f = diag({200, 15, 5, 15, 0, 0});
  EXPECT_THROW(mix(A, m, f, 0.4, 0.6, split({1, 1, 1, 1, 0, 0})), RunStop);
  // Flush before reading, since the message may still be in a buffer.
  A.U.flush_all();
  EXPECT_NE(read_file(dir.file("fort.2")).find(">>>> ERROR EN LA RUTINA DE INVERSION DE MATRICES"),
            std::string::npos);
}

}  // namespace
}  // namespace tavro::test
