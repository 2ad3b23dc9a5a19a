/*
 * Runs the GMRES solver on the small spring system, reduced to its free equations, and checks
 * solution, stops, log text and the number of operator products. DenseSystem holds the matrix, the
 * diagonal and the arrays that GMR_PRE works on, and hands it the matrix product as a callback.
 * GMR_PRE overwrites the right-hand side, so a test that needs the original loads copies them
 * first or builds them again. The product counter shows how far a solve went: one for the starting
 * residual, then one for each step.
 */
#include "solvers/gmres.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/fixed.h"
#include "solver_run.h"
#include "spring_system.h"

namespace tavro {
namespace {

using test::SolverRun;
using test::SpringSystem;

// The reduced spring system with a dense operator scaled by its diagonal.
struct DenseSystem {
  // Indexed from 1 like the solver arrays, whereas the pointers passed to the operator start at 0;
  // hence the x[j - 1] and y[i - 1] in op().
  std::vector<std::vector<double>> K;
  Array2<double> STIFFG{"STIFFG"};
  Array1<double> ELOADG{"ELOADG"};
  // X and WORK stay unallocated here; GMR_PRE gives them their size when a test has not done so.
  Array1<double> X{"X"};
  Array1<double> WORK{"WORK"};
  int n = 0;
  int products = 0;

  explicit DenseSystem(const SpringSystem& sys) {
    std::vector<double> r;
    sys.reduced(K, r);
    n = sys.neq();
    STIFFG.allocate(n, 1);
    ELOADG.allocate(n);
    // STIFFG keeps its own copy of the diagonal, so a test can later change K or STIFFG without
    // the other following.
    for (int e = 1; e <= n; ++e) {
      STIFFG(e, 1) = K[e][e];
      ELOADG(e) = r[e];
    }
  }
  // The callback holds a pointer to this object, so the DenseSystem must outlive the solve, and
  // changes made to K after construction take effect.
  GmresOperator op() {
    return [this](const double* x, int m, double* y, const double* b, int flag) {
      ++products;
      for (int i = 1; i <= m; ++i) {
        double s = 0.0;
        for (int j = 1; j <= m; ++j) s += K[i][j] * x[j - 1];
        y[i - 1] = s / STIFFG(i, 1);
        // With flag 1 the result is the residual b - Kx / diagonal, which presumes a b already
        // divided by the diagonal; with other flags it is the scaled product alone.
        if (flag == 1) y[i - 1] = b[i - 1] - y[i - 1];
      }
    };
  }
};

// The limit counts single steps, not restart cycles: dimension 3 with limit 1 stops after two
// products. The spring system has 4 equations, so dimension 4 can finish without a restart, while
// smaller dimensions restart and get a larger limit.
struct GmresCase {
  double skew;
  int krylov;
  int limit;
};

class GmresSolvesSprings : public ::testing::TestWithParam<GmresCase> {};

TEST_P(GmresSolvesSprings, MatchesDenseReference) {
  SolverRun run;
  run.A.C.TOLER = 1e-13;
  SpringSystem sys;
  sys.skew = GetParam().skew;
  DenseSystem d(sys);
  // The work vector as the model set-up sizes it for one Krylov vector: the
  // solver enlarges it for larger dimensions.
  d.WORK.allocate(gmres_work_size(d.n, 1));
  GMR_PRE(run.A, d.n, GetParam().krylov, GetParam().limit, d.ELOADG, d.STIFFG, d.X, d.WORK, d.op());
  EXPECT_GE(static_cast<long>(d.WORK.size()), gmres_work_size(d.n, GetParam().krylov));
  const auto ref = sys.solution();
  const auto p = sys.iperm();
  // A zero in iperm marks a prescribed node, which has no equation; its known value stands in for
  // X.
  EXPECT_LT(test::relative_error(ref, [&](int n) { return p[n] ? d.X(p[n]) : sys.prescribed[n]; }),
            1e-10);
  // The right-hand side is left scaled by the diagonal.
  std::vector<std::vector<double>> K;
  std::vector<double> r;
  sys.reduced(K, r);
  for (int e = 1; e <= d.n; ++e) EXPECT_DOUBLE_EQ(d.ELOADG(e), r[e] / K[e][e]);
}

INSTANTIATE_TEST_SUITE_P(Kernels, GmresSolvesSprings,
                         ::testing::Values(GmresCase{0.0, 4, 10}, GmresCase{0.3, 4, 10},
                                           GmresCase{0.0, 2, 200}, GmresCase{0.3, 3, 200},
                                           GmresCase{0.0, 1, 2000}));

TEST(Gmres, ZeroRightHandSideGivesZeroSolution) {
  SolverRun run;
  run.A.C.TOLER = 1e-10;
  SpringSystem sys;
  DenseSystem d(sys);
  d.ELOADG.fill(0.0);
  d.X.allocate(d.n);
  // Stale values from an earlier solve must not survive: the answer has to be exactly zero, not 7.
  d.X.fill(7.0);
  GMR_PRE(run.A, d.n, 3, 10, d.ELOADG, d.STIFFG, d.X, d.WORK, d.op());
  for (int e = 1; e <= d.n; ++e) EXPECT_EQ(d.X(e), 0.0);
  EXPECT_EQ(d.products, 1);  // the residual, then no step
}

// A diagonal system: the scaled operator is the identity, so the first
// step spans an invariant subspace (zero subdiagonal) and the solve ends
// exactly instead of dividing by that zero.
TEST(Gmres, InvariantSubspaceEndsTheSolve) {
  SolverRun run;
  run.A.C.TOLER = 1e-13;
  SpringSystem sys;
  DenseSystem d(sys);
  for (int i = 1; i <= d.n; ++i)
    for (int j = 1; j <= d.n; ++j)
      if (i != j) d.K[i][j] = 0.0;
  std::vector<double> b(d.n + 1);
  // The loads are saved before the solve because GMR_PRE divides ELOADG by the diagonal in place.
  for (int e = 1; e <= d.n; ++e) b[e] = d.ELOADG(e);
  GMR_PRE(run.A, d.n, 3, 10, d.ELOADG, d.STIFFG, d.X, d.WORK, d.op());
  for (int e = 1; e <= d.n; ++e) EXPECT_DOUBLE_EQ(d.X(e), b[e] / d.K[e][e]);
  // One product for the residual and one for the single step; further steps would raise the count.
  EXPECT_EQ(d.products, 2);
}

// With TOLER >= 1 the first step ends the solve: |g(2)| <= beta0.
TEST(Gmres, FirstStepAlwaysTaken) {
  SolverRun run;
  run.A.C.TOLER = 1.0;
  SpringSystem sys;
  DenseSystem d(sys);
  GMR_PRE(run.A, d.n, 3, 10, d.ELOADG, d.STIFFG, d.X, d.WORK, d.op());
  EXPECT_EQ(d.products, 2);
}

TEST(Gmres, TraceRecordsOnTheLogOfTheElementType) {
  struct Case {
    Family family;
    int ntype;
    int lusal, lulog;
  };
  // Each solid family appears on both sides of its NTYPE boundary (5 and 6, 19 and 20), where the
  // expected pair of units changes.
  const Case cases[] = {{Family::Solid2D, 5, 2, 26}, {Family::Solid2D, 6, 29, 31},
                        {Family::Solid3D, 19, 2, 8}, {Family::Solid3D, 20, 29, 31},
                        {Family::Shell, 1, 2, 26},   {Family::Beam3D, 1, 2, 8}};
  for (const Case& c : cases) {
    SolverRun run(c.family);
    run.A.C.TOLER = 1e-13;
    run.A.C.NTYPE = c.ntype;
    run.A.C.IPRGM = 1;
    SpringSystem sys;
    DenseSystem d(sys);
    GMR_PRE(run.A, d.n, 4, 10, d.ELOADG, d.STIFFG, d.X, d.WORK, d.op());
    EXPECT_EQ(run.A.C.LUSAL, c.lusal);
    EXPECT_EQ(run.A.C.LULOG, c.lulog);
    const std::string log = run.unit_text(c.lulog);
    const std::string head = " " + std::string(61, '=') + "\n" +
                             " WELCOME IN GMRES SUBROUTINE....\n" +
                             " EQUATIONS" + fx::I(12, 4) + "  KRYLOV DIM:" + fx::I(12, 4) + "\n" +
                             " INITIAL RESIDUAL :              ";
    // The heading must open the log; the residual value printed after it is left out of the
    // comparison.
    EXPECT_EQ(log.substr(0, head.size()), head);
    EXPECT_NE(log.find(" RELATIVE RESIDUAL NUMBER" + fx::I(12, 1) + "="), std::string::npos);
    EXPECT_NE(log.find(" FINAL RELATIVE RESIDUAL ="), std::string::npos);
  }
}

TEST(Gmres, WithoutTraceOnlyTheSeparator) {
  SolverRun run;
  run.A.C.TOLER = 1e-13;
  SpringSystem sys;
  DenseSystem d(sys);
  GMR_PRE(run.A, d.n, 4, 10, d.ELOADG, d.STIFFG, d.X, d.WORK, d.op());
  // Comparing the whole unit, rather than searching in it, proves that no other record is written.
  EXPECT_EQ(run.unit_text(26), " " + std::string(61, '=') + "\n");
}

TEST(Gmres, IterationLimitStopsWithDiagnosis) {
  SolverRun run;
  run.A.C.TOLER = 1e-13;
  SpringSystem sys;
  DenseSystem d(sys);
  EXPECT_THROW(GMR_PRE(run.A, d.n, 3, 1, d.ELOADG, d.STIFFG, d.X, d.WORK, d.op()), RunStop);
  const std::string log = run.unit_text(26);
  EXPECT_NE(log.find(" EXITED OF GMRES SOLVER. MAXIMUM ITERATION NUMBER REACHED\n"
                     " LAST REL. ERROR OBTAINED WAS:"),
            std::string::npos);
  EXPECT_NE(log.find(" ITER:" + fx::I(12, 1) + "\n" +
                     " MAXIMUM ITERATION NUMBER OR KRYLOV DIMENSION SHOULD BE INCREASED\n"),
            std::string::npos);
  const std::string listing = run.unit_text(2);
  EXPECT_NE(listing.find(" -->" + fx::A(70, pad("*** MAXIMO NUMERO DE ITERACIONES ALCANZADO VER ARCHIVO .LOG ", 64))),
            std::string::npos);
  EXPECT_NE(listing.find(pad("  >>>> DETENIDO EN LA RUTINA GMRES", 64)), std::string::npos);
  // The residual and the one permitted step, so the limit is enforced inside a cycle of dimension
  // 3.
  EXPECT_EQ(d.products, 2);
}

TEST(Gmres, KrylovDimensionBelowOneStops) {
  SolverRun run;
  SpringSystem sys;
  DenseSystem d(sys);
  EXPECT_THROW(GMR_PRE(run.A, d.n, 0, 10, d.ELOADG, d.STIFFG, d.X, d.WORK, d.op()), RunStop);
  // The dimension is rejected before the operator is called at all.
  EXPECT_EQ(d.products, 0);
}

TEST(Gmres, ZeroScalingDiagonalStops) {
  SolverRun run;
  SpringSystem sys;
  DenseSystem d(sys);
  d.STIFFG(3, 1) = 0.0;
  EXPECT_THROW(GMR_PRE(run.A, d.n, 2, 10, d.ELOADG, d.STIFFG, d.X, d.WORK, d.op()), RunStop);
  // The stop block prints the equation number as a real, so equation 3 is searched for as 3.0 in
  // E12.4 form.
  EXPECT_NE(run.unit_text(2).find(fx::E(12, 4, 3.0)), std::string::npos);
}

TEST(GmresHelpers, PackedBackSubstitution) {
  // R = [[2, 1, 3], [0, 4, 5], [0, 0, 8]] packed by columns; R y = (13, 23, 24).
  const double r[] = {2, 1, 4, 3, 5, 8};
  const double g[] = {13, 23, 24};
  double y[3];
  // Back-substitution runs from the last row up: 24 / 8 = 3, then (23 - 5 * 3) / 4 = 2, then (13 -
  // 1 * 2 - 3 * 3) / 2 = 1. Column j starts after the j(j - 1) / 2 entries of the columns before
  // it.
  SOLVE(r, y, g, 3);
  EXPECT_DOUBLE_EQ(y[2], 3.0);
  EXPECT_DOUBLE_EQ(y[1], 2.0);
  EXPECT_DOUBLE_EQ(y[0], 1.0);
  EXPECT_EQ(gmres_work_size(10, 1), 27);
  EXPECT_EQ(gmres_work_size(10, 3), 10 * 4 + 6 + 12 + 2);
}

}  // namespace
}  // namespace tavro
