#include "solvers/band_solvers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/fixed.h"
#include "solver_run.h"
#include "spring_system.h"

namespace tavro {
namespace {

using test::SolverRun;
using test::SpringSystem;

enum class Band { Cholesky, Ldl, Lu };

// Factorises and solves the band system of the spring fixture in place.
void band_solve(Analysis& A, Band kind, Array2<double>& S, Array1<double>& b, int neq, int nb,
                bool factorise = true) {
  switch (kind) {
    case Band::Cholesky:
      if (factorise) COMP_CHO(A, S, neq, nb);
      S_LO_CHO(S, b, neq, nb);
      S_UP_CHO(S, b, neq, nb);
      break;
    case Band::Ldl:
      if (factorise) COMP_LDL(A, S, neq, nb);
      S_LO_LDL(S, b, neq, nb);
      DIAGONAL(S, b, neq, nb);
      S_UP_LDL(S, b, neq, nb);
      break;
    case Band::Lu:
      if (factorise) COMP_LU(A, S, neq, nb, false);
      S_LOWER(A, S, b, neq, nb, false);
      S_UPPER(A, S, b, neq, nb, false);
      break;
  }
}

// The factors computed the textbook way on the band as stored (column by
// column, every update in place): the kernels must give the same factors to
// the bit, whatever the shape of the band. Storage beyond NEQ rows and the
// band's columns must stay untouched.
void reference_factor(Band kind, Array2<double>& R, int neq, int nb) {
  switch (kind) {
    case Band::Cholesky:
      for (int d = 1; d <= neq; ++d) {
        for (int i = std::max(1, d - nb + 1); i <= d - 1; ++i)
          for (int j = d; j <= std::min(i + nb - 1, neq); ++j)
            R(j, nb + d - j) = R(j, nb + d - j) - R(d, nb + i - d) * R(j, nb + i - j);
        const double p = R(d, nb), root = std::sqrt(p), r = 1.0 / root;
        for (int j = d + 1; j <= std::min(d + nb - 1, neq); ++j) R(j, nb + d - j) = r * R(j, nb + d - j);
        R(d, nb) = p / root;
      }
      break;
    case Band::Ldl:
      for (int i = 1; i <= neq; ++i) {
        double s = 0.0;
        for (int j = std::max(i - nb + 1, 1); j <= i - 1; ++j) {
          const double lij = R(i, nb + j - i);
          s += lij * R(j, nb) * lij;
        }
        const double d = R(i, nb) - s;
        R(i, nb) = d;
        for (int k = i + 1; k <= std::min(i + nb - 1, neq); ++k) {
          double t = 0.0;
          for (int l = std::max(k - nb + 1, 1); l <= i - 1; ++l)
            t += R(k, nb + l - k) * R(i, nb + l - i) * R(l, nb);
          R(k, nb + i - k) = (R(k, nb + i - k) - t) / d;
        }
      }
      break;
    case Band::Lu:
      for (int i = 1; i <= neq - 1; ++i) {
        const double r = 1.0 / R(i, nb);
        const int e = std::min(i + nb - 1, neq);
        for (int j = i + 1; j <= e; ++j) R(j, nb + i - j) = R(j, nb + i - j) * r;
        for (int j = i + 1; j <= e; ++j)
          for (int k = i + 1; k <= e; ++k)
            R(k, nb + j - k) = R(k, nb + j - k) - R(k, nb + i - k) * R(i, nb + j - i);
      }
      break;
  }
}

TEST(BandSolvers, FactorsEqualTheColumnFormToTheBit) {
  SolverRun run;
  for (Band kind : {Band::Cholesky, Band::Ldl, Band::Lu})
    for (const auto& [neq, nb] : std::vector<std::pair<int, int>>{
             {1, 1}, {5, 1}, {3, 5}, {7, 3}, {9, 4}, {12, 5}, {30, 7}, {40, 12},
             // Longer than the rows the kernels hold at a time, with bands
             // narrower and wider than a block of rows.
             {400, 9}, {300, 70}, {520, 130}}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(kind)) + ": " + std::to_string(neq) + " x " +
                   std::to_string(nb));
      const int width = kind == Band::Lu ? 2 * nb - 1 : nb;
      Array2<double> S("STIFFG"), R("REFERENCE");
      S.allocate(neq + 2, width + 1);
      // A diagonally dominant band with irregular values; the extra row and
      // column carry markers.
      unsigned seed = 12345u + static_cast<unsigned>(neq * 31 + nb);
      auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<double>((seed >> 8) % 10007u) / 10007.0 - 0.5;
      };
      for (int j = 1; j <= neq + 2; ++j)
        for (int c = 1; c <= width + 1; ++c) S(j, c) = j > neq || c > width ? 99.0 + j + c : next();
      for (int j = 1; j <= neq; ++j) S(j, nb) = 2.0 * width + 1.0 + next();
      R.allocate(neq + 2, width + 1);
      for (int j = 1; j <= neq + 2; ++j)
        for (int c = 1; c <= width + 1; ++c) R(j, c) = S(j, c);
      reference_factor(kind, R, neq, nb);
      switch (kind) {
        case Band::Cholesky: COMP_CHO(run.A, S, neq, nb); break;
        case Band::Ldl: COMP_LDL(run.A, S, neq, nb); break;
        case Band::Lu: COMP_LU(run.A, S, neq, nb, false); break;
      }
      for (int j = 1; j <= neq + 2; ++j)
        for (int c = 1; c <= width + 1; ++c) ASSERT_EQ(S(j, c), R(j, c)) << j << ", " << c;
    }
}

struct BandCase {
  Band kind;
  double skew;
};

class BandSolvesSprings : public ::testing::TestWithParam<BandCase> {};

TEST_P(BandSolvesSprings, MatchesDenseReferenceAndReusesFactor) {
  SolverRun run;
  SpringSystem sys;
  sys.skew = GetParam().skew;
  const bool full = GetParam().kind == Band::Lu;
  Array2<double> S("STIFFG");
  Array1<double> b("ELOADG");
  sys.band(full, S, b);
  const int neq = sys.neq(), nb = sys.nband();
  ASSERT_EQ(neq, 4);
  ASSERT_EQ(nb, 3);
  band_solve(run.A, GetParam().kind, S, b, neq, nb);

  const auto ref = sys.solution();
  const auto p = sys.iperm();
  auto got = [&](int n) { return p[n] ? b(p[n]) : sys.prescribed[n]; };
  EXPECT_LT(test::relative_error(ref, got), 1e-10);

  // Equilibrium of the free nodes with the assembled springs.
  const auto K = sys.dense();
  for (int i = 1; i <= SpringSystem::kNodes; ++i) {
    if (!p[i]) continue;
    double r = -sys.load[i];
    for (int j = 1; j <= SpringSystem::kNodes; ++j) r += K[i][j] * got(j);
    EXPECT_NEAR(r, 0.0, 1e-12);
  }

  // The stored factor solves a new right-hand side without a new factorisation.
  Array1<double> b2("ELOADG");
  Array2<double> unused("STIFFG");
  sys.band(full, unused, b2);
  const Array2<double> factor = S;
  band_solve(run.A, GetParam().kind, S, b2, neq, nb, false);
  for (int e = 1; e <= neq; ++e) EXPECT_EQ(b2(e), b(e));
  EXPECT_EQ(S.storage(), factor.storage());
}

INSTANTIATE_TEST_SUITE_P(Kernels, BandSolvesSprings,
                         ::testing::Values(BandCase{Band::Cholesky, 0.0}, BandCase{Band::Ldl, 0.0},
                                           BandCase{Band::Lu, 0.0}, BandCase{Band::Lu, 0.3}));

TEST(BandCholesky, FactorReproducesMatrix) {
  SolverRun run;
  SpringSystem sys;
  Array2<double> S("STIFFG");
  Array1<double> b("ELOADG");
  sys.band(false, S, b);
  const Array2<double> K = S;
  const int neq = sys.neq(), nb = sys.nband();
  COMP_CHO(run.A, S, neq, nb);
  auto L = [&](int r, int c) { return (c <= r && r - c < nb) ? S(r, nb + c - r) : 0.0; };
  for (int r = 1; r <= neq; ++r)
    for (int c = std::max(1, r - nb + 1); c <= r; ++c) {
      double s = 0.0;
      for (int k = 1; k <= c; ++k) s += L(r, k) * L(c, k);
      EXPECT_NEAR(s, K(r, nb + c - r), 1e-12) << r << "," << c;
    }
}

// [[1, 2], [2, 1]]: indefinite. Cholesky stops at equation 2 with NBAND 2;
// LDL-transpose gives D = (1, -3), L(2, 1) = 2 and the exact solution.
void indefinite(Array2<double>& S, Array1<double>& b, bool full) {
  S.allocate(2, full ? 3 : 2);
  b.allocate(2);
  S(1, 2) = 1.0;
  S(2, 1) = 2.0;
  S(2, 2) = 1.0;
  if (full) S(1, 3) = 2.0;
  b(1) = 3.0;  // x = (1, 1)
  b(2) = 3.0;
}

TEST(BandCholesky, NonPositivePivotStopsWithEquationAndBand) {
  SolverRun run;
  Array2<double> S("STIFFG");
  Array1<double> b("ELOADG");
  indefinite(S, b, false);
  EXPECT_THROW(COMP_CHO(run.A, S, 2, 2), RunStop);
  const std::string listing = run.unit_text(2);
  EXPECT_NE(listing.find(" -->" + fx::A(70, pad("  >>>> MATRIZ DEFINIDA NEGATIVA O PIVOT NULO ", 64))),
            std::string::npos);
  EXPECT_NE(listing.find(fx::X(13) + fx::E(12, 4, 2.0) + fx::X(3) + fx::E(12, 4, 2.0)),
            std::string::npos);
}

TEST(BandCholesky, NegativeFirstDiagonalStopsBeforeOtherColumns) {
  SolverRun run;
  Array2<double> S("STIFFG");
  Array1<double> b("ELOADG");
  indefinite(S, b, false);
  S(1, 2) = -1.0;
  EXPECT_THROW(COMP_CHO(run.A, S, 2, 2), RunStop);
  EXPECT_EQ(S(2, 1), 2.0);
  EXPECT_NE(run.unit_text(2).find(fx::E(12, 4, 1.0) + fx::X(3) + fx::E(12, 4, 2.0)),
            std::string::npos);
}

TEST(BandLdl, IndefiniteMatrix) {
  SolverRun run;
  Array2<double> S("STIFFG");
  Array1<double> b("ELOADG");
  indefinite(S, b, false);
  band_solve(run.A, Band::Ldl, S, b, 2, 2);
  EXPECT_EQ(S(1, 2), 1.0);
  EXPECT_EQ(S(2, 2), -3.0);
  EXPECT_EQ(S(2, 1), 2.0);
  EXPECT_DOUBLE_EQ(b(1), 1.0);
  EXPECT_DOUBLE_EQ(b(2), 1.0);
}

// A zero pivot stops the run with the equation and NBAND instead of a
// division by zero (the traps are on in the tests).
TEST(BandZeroPivot, LdlAndLuStopWithDiagnostic) {
  struct Case {
    Band kind;
    double k11, k22;
    int equation;
    const char* text;
  };
  const Case cases[] = {
      {Band::Ldl, 0.0, 1.0, 1, kLdlPivotText},
      {Band::Ldl, 1.0, 4.0, 2, kLdlPivotText},  // D(2) = 4 - 2 * 1 * 2 = 0
      {Band::Lu, 0.0, 1.0, 1, kLuPivotText},
      {Band::Lu, 1.0, 4.0, 2, kLuPivotText},  // last diagonal 4 - 2 * 2 = 0
  };
  for (const Case& c : cases) {
    SolverRun run;
    Array2<double> S("STIFFG");
    Array1<double> b("ELOADG");
    const bool full = c.kind == Band::Lu;
    indefinite(S, b, full);
    S(1, 2) = c.k11;
    S(2, 2) = c.k22;
    EXPECT_THROW(band_solve(run.A, c.kind, S, b, 2, 2), RunStop);
    const std::string listing = run.unit_text(2);
    EXPECT_NE(listing.find(pad(c.text, 64)), std::string::npos);
    EXPECT_NE(listing.find(fx::E(12, 4, c.equation) + fx::X(3) + fx::E(12, 4, 2.0)),
              std::string::npos);
  }
}

TEST(BandSolvers, DiagonalBandDividesByTheDiagonal) {
  for (Band kind : {Band::Cholesky, Band::Ldl, Band::Lu}) {
    SolverRun run;
    Array2<double> S("STIFFG");
    Array1<double> b("ELOADG");
    S.allocate(3, 1);
    b.allocate(3);
    for (int i = 1; i <= 3; ++i) {
      S(i, 1) = 4.0 * i;
      b(i) = 2.0;
    }
    band_solve(run.A, kind, S, b, 3, 1);
    for (int i = 1; i <= 3; ++i) EXPECT_DOUBLE_EQ(b(i), 2.0 / (4.0 * i));
  }
}

TEST(BandSolvers, NoEquationsTouchNothing) {
  for (Band kind : {Band::Cholesky, Band::Ldl, Band::Lu}) {
    SolverRun run;
    Array2<double> S("STIFFG");
    Array1<double> b("ELOADG");
    band_solve(run.A, kind, S, b, 0, 1);
    EXPECT_EQ(b.size(), 0u);
  }
}


// Free equations that no element reaches leave the band width at 0: the
// diagonal column 0 lies outside the band matrix, and every kernel that would
// read it stops through the subscript check of STIFFG instead of reading
// before the array.
TEST(BandSolvers, ZeroBandWidthWithEquationsStopsOnTheSubscriptCheck) {
  for (Band kind : {Band::Cholesky, Band::Ldl, Band::Lu}) {
    SolverRun run;
    Array2<double> S("STIFFG");
    Array1<double> b("ELOADG");
    S.allocate(2, 3);
    b.allocate(2);
    b(1) = b(2) = 1.0;
    try {
      band_solve(run.A, kind, S, b, 2, 0);
      ADD_FAILURE() << "no stop for kernel " << static_cast<int>(kind);
    } catch (const RunStop& stop) {
      EXPECT_NE(std::string(stop.what()).find("STIFFG"), std::string::npos) << stop.what();
    }
    Array2<double> T("STIFFG");
    T.allocate(2, 3);
    EXPECT_THROW(band_solve(run.A, kind, T, b, 2, 0, false), RunStop);
  }
}
// The shell kernels count their steps on the console: the first record
// starts a line, later ones ("+") write over it, "Done!" closes the loop.
TEST(BandLuProgress, ConsoleCountersOfTheShellKernels) {
  SolverRun run(Family::Shell);
  Array2<double> S("STIFFG");
  Array1<double> b("ELOADG");
  S.allocate(3, 1);
  b.allocate(3);
  for (int i = 1; i <= 3; ++i) S(i, 1) = b(i) = 1.0;
  COMP_LU(run.A, S, 1, 1, true);
  S_LOWER(run.A, S, b, 3, 1, true);
  S_UPPER(run.A, S, b, 3, 1, true);
  const std::string expected =
      "\r   --- Factorization A=LU........ Done!" + fx::X(15) + "\n" +
      "   --- Solving The System Ly=b     1/     3\n" +
      "\r   --- Solving The System Ly=b     2/     3" +
      "\r   --- Solving The System Ly=b     3/     3" +
      "\r   --- Solving The System Ly=b... Done!" + fx::X(14) + "\n" +
      "   --- Solving The System Ux=y     3/     3\n" +
      "\r   --- Solving The System Ux=y     3/     2" +
      "\r   --- Solving The System Ux=y     3/     1" +
      "\r   --- Solving The System Ux=y... Done!" + fx::X(14);
  EXPECT_EQ(run.console_text(), expected);
}

}  // namespace
}  // namespace tavro
