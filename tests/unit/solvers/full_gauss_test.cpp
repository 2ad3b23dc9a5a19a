#include "solvers/full_gauss.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/stops.h"
#include "solver_run.h"
#include "spring_system.h"
#include "stop_of.h"

namespace tavro {
namespace {

using test::SolverRun;
using test::SpringSystem;

// Every degree of freedom of the spring fixture in one full matrix.
struct FullSystem {
  int N = SpringSystem::kNodes;
  Array2<double> MATRIK{"MATRIK"};
  Array1<double> ASLOD{"ASLOD"};
  Array2<int> IFFIXM{"IFFIXM"};
  Array1<double> FIXED{"FIXED"};
  Array1<double> ASDIS{"ASDIS"};

  explicit FullSystem(const SpringSystem& sys) {
    MATRIK.allocate(N, N);
    ASLOD.allocate(N);
    IFFIXM.allocate(N, 2);
    FIXED.allocate(N);
    ASDIS.allocate(N);
    const auto K = sys.dense();
    for (int i = 1; i <= N; ++i) {
      for (int j = 1; j <= N; ++j) MATRIK(i, j) = K[i][j];
      ASLOD(i) = sys.load[i];
      IFFIXM(i, 1) = sys.fixed[i];
      FIXED(i) = sys.prescribed[i];
    }
  }
  void solve(Analysis& A) {
    GREDUC(A, N, MATRIK, ASLOD, IFFIXM, FIXED);
    BAKSUB(N, MATRIK, ASLOD, IFFIXM, FIXED, ASDIS);
  }
};

TEST(FullGauss, SolvesSymmetricAndSkewSprings) {
  for (double skew : {0.0, 0.3}) {
    SolverRun run(Family::Beam3D);
    SpringSystem sys;
    sys.skew = skew;
    FullSystem f(sys);
    f.solve(run.A);
    EXPECT_LT(test::relative_error(sys.solution(), [&](int n) { return f.ASDIS(n); }), 1e-10);
    EXPECT_EQ(f.ASDIS(6), 0.1);  // the prescribed value exactly
    EXPECT_EQ(f.ASDIS(1), 0.0);
  }
}

// One free degree of freedom among prescribed ones, wherever it stands:
// (load - sum of K(i, p) u(p)) / K(i, i).
TEST(FullGauss, SingleFreeDegreeOfFreedom) {
  SpringSystem sys;
  const auto K = sys.dense();
  for (int i = 1; i <= SpringSystem::kNodes; ++i) {
    SolverRun run(Family::Beam3D);
    FullSystem f(sys);
    double expected = sys.load[i];
    for (int p = 1; p <= f.N; ++p) {
      f.IFFIXM(p, 1) = p == i ? 0 : 1;
      f.FIXED(p) = p == i ? 0.0 : 0.01 * p;
      if (p != i) expected -= K[i][p] * f.FIXED(p);
    }
    f.solve(run.A);
    EXPECT_NEAR(f.ASDIS(i), expected / K[i][i], 1e-15);
  }
}

TEST(FullGauss, EveryDegreeOfFreedomPrescribed) {
  SolverRun run(Family::Beam3D);
  SpringSystem sys;
  FullSystem f(sys);
  for (int p = 1; p <= f.N; ++p) {
    f.IFFIXM(p, 1) = 1;
    f.FIXED(p) = p;
    f.MATRIK(p, p) = 0.0;  // prescribed diagonals are never tested
  }
  f.solve(run.A);
  for (int p = 1; p <= f.N; ++p) EXPECT_EQ(f.ASDIS(p), p);
}

// The pivot threshold is the single-precision 1.0E-10: a free diagonal of
// 1.0E-10 as a double lies below it and stops the run, 2.0E-10 passes. The
// stop goes through the family's stop routine, the equation named.
TEST(FullGauss, IncorrectPivotStopsWithItsBlock) {
  for (double pivot : {0.0, 1.0e-10, 2.0e-10}) {
    SolverRun run(Family::Beam3D);
    FullSystem f(SpringSystem{});
    f.N = 1;
    f.MATRIK(1, 1) = pivot;
    f.IFFIXM(1, 1) = 0;
    f.ASLOD(1) = pivot;
    if (pivot < 1.5e-10) {
      EXPECT_TRUE(test::stop_of([&] { f.solve(run.A); }).reported);
      EXPECT_EQ(run.console_text(),
                "tavro: INCORRECT PIVOT -- ECUACION 1 DE 1: PIVOTE " + note_value(pivot) + "\n");
      const std::string listing = run.unit_text(2);
      EXPECT_NE(listing.find(" --> ECUACION 1 DE 1: PIVOTE " + note_value(pivot) + "\n"), std::string::npos);
      EXPECT_NE(listing.find(" -->           INCORRECT PIVOT"), std::string::npos) << listing;
    } else {
      f.solve(run.A);
      EXPECT_DOUBLE_EQ(f.ASDIS(1), 1.0);
      EXPECT_EQ(run.console_text(), "");
    }
  }
}

}  // namespace
}  // namespace tavro
