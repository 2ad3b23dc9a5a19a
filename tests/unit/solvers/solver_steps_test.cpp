// Driver steps shared by the solvers: the element-by-element operator, the
// sparse set-up, the accumulation of the solution, the scaling of inactive
// elements and the check of the solver code.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/fixed.h"
#include "stiffness/global_build.h"
#include "solvers/band_drivers.h"
#include "solvers/frontal.h"
#include "solvers/full_gauss.h"
#include "solvers/gmres_driver.h"
#include "solvers/solver_family.h"
#include "solvers/sparse_direct.h"
#include "solvers/sparse_engine.h"
#include "spring_model.h"

namespace tavro {
namespace {

using test::SolverRun;
using test::SpringModel;

// Only the element stiffness advances the integration-point counters; every
// solve with the matrix formed anew adds the element diagonals to the
// scaling diagonal, which keeps them until the band arrays are created again.
TEST(GmresDriver, CountersAndAccumulatedScalingDiagonal) {
  SpringModel m(Family::Solid2D, 3, 0.3);
  GMRES(m.A, m.R, 1);
  EXPECT_EQ(m.A.C.KGAUS, m.A.C.NELEM);
  const auto K = m.iteration.dense();
  const auto p = m.iteration.iperm();
  for (int n = 1; n <= SpringModel::kNodes; ++n) {
    if (!p[n]) continue;
    EXPECT_DOUBLE_EQ(m.A.G.STIFFG(p[n], 1), K[n][n]);
  }
  m.set_prescribed();
  GMRES(m.A, m.R, 2);
  for (int n = 1; n <= SpringModel::kNodes; ++n) {
    if (!p[n]) continue;
    EXPECT_DOUBLE_EQ(m.A.G.STIFFG(p[n], 1), 2.0 * K[n][n]);
  }
  EXPECT_LT(test::relative_error(m.reference.solution(), [&](int n) { return m.A.G.DISPM(n, 1); }),
            1e-10);
}

// The element mass enters the element work of a dynamic interval only (once
// per stiffness formed): a static interval forms none, and a family that
// holds its masses for dynamic intervals has none to hand over then.
TEST(GmresDriver, ElementMassOnlyInDynamicIntervals) {
  for (int idina : {0, 1}) {
    SCOPED_TRACE(idina);
    SpringModel m(Family::Solid2D, 3, 0.3);
    m.A.C.IDINA = idina;
    int masses = 0;
    m.R.mass = [&masses](Analysis& B, int) {
      B.E.EMASA.fill(0.0);
      ++masses;
    };
    GMRES(m.A, m.R, 1);
    EXPECT_GT(m.stiffness_calls, 0);
    EXPECT_EQ(masses, idina == 1 ? m.stiffness_calls : 0);
    EXPECT_LT(test::relative_error(m.iteration.solution(), [&](int n) { return m.A.G.ASDIS(n); }), 1e-10);
  }
}

// The operator with x = 0: flag 0 gives 0, flag 1 gives b.
TEST(GmresDriver, OperatorOfTheZeroVector) {
  SpringModel m(Family::Solid2D, 3, 0.0);
  GMRES(m.A, m.R, 1);  // forms the scaling diagonal
  const int n = m.A.C.NEQ;
  std::vector<double> x(n, 0.0), y(n, 9.0), b{1.0, 2.0, 3.0, 4.0};
  AX(m.A, m.R, x.data(), n, y.data(), b.data(), 0);
  for (double v : y) EXPECT_EQ(v, 0.0);
  AX(m.A, m.R, x.data(), n, y.data(), b.data(), 1);
  EXPECT_EQ(y, b);
}

// An element of 10 nodes with 3 degrees of freedom each (30 element degrees
// of freedom, more than the 27 of the original element vectors), node 1
// held: the element-by-element solution equals the band Cholesky one.
TEST(GmresDriver, ElementsWithMoreThan27Freedoms) {
  constexpr int kNodes = 10, kDofn = 3, kNevab = kNodes * kDofn;
  std::vector<double> solution[2];
  for (int ksolv : {3, 4}) {
    SpringModel m(Family::Solid3D, ksolv, 0.0);
    Analysis& A = m.A;
    Control& C = A.C;
    C.NPOIN = kNodes;
    C.NELEM = 1;
    C.MNODE = kNodes;
    C.MDOFN = kDofn;
    C.MEVAB = kNevab;
    C.NTOTV = kNevab;
    C.NEQ = kNevab - kDofn;
    C.NBAND = C.NEQ;  // one element couples every equation
    C.MBAND = 2 * C.NBAND - 1;
    C.NKRYLO = 30;
    C.NTYPE = 1;
    for (auto* v : {&A.G.IPERM}) v->allocate(kNevab);
    A.G.IFFIX.allocate(kNevab, 2);
    for (auto* v : {&A.G.FIXED, &A.G.FIXWO, &A.G.ASDIS, &A.G.ELOADG}) v->allocate(kNevab);
    A.G.DISPM.allocate(kNevab, 3);
    A.G.STIFFG.allocate(kNevab, C.MBAND);
    for (int d = kDofn + 1; d <= kNevab; ++d) A.G.IPERM(d) = d - kDofn;
    for (int d = 1; d <= kDofn; ++d) A.G.IFFIX(d, 1) = 1;
    A.E.LNODS.allocate(kNodes);
    for (auto* a : {&A.E.ESTIF, &A.E.EMASA, &A.E.EDAMP}) a->allocate(kNevab, kNevab);
    A.E.ELOAD.allocate(kNevab, 3);
    A.E.RLOAD.allocate(kNevab, 3);
    m.R.load_element = [](Analysis& B, int) {
      B.C.NNODE = kNodes;
      B.C.NDOFN = kDofn;
      B.C.NEVAB = kNevab;
      for (int i = 1; i <= kNodes; ++i) B.E.LNODS(i) = i;
      for (int e = 1; e <= kNevab; ++e) B.E.ELOAD(e, 1) = std::sin(e);
    };
    m.R.load_node = [](Analysis& B, int n) {
      B.C.NGLIB = kDofn;
      B.C.IPOSN = kDofn * std::abs(n);
    };
    m.R.stiffness = [](Analysis& B, int) {
      // A chain of the degrees of freedom: 4 on the diagonal, -1 beside it.
      B.E.ESTIF.fill(0.0);
      for (int e = 1; e <= kNevab; ++e) {
        B.E.ESTIF(e, e) = 4.0;
        if (e > 1) B.E.ESTIF(e, e - 1) = B.E.ESTIF(e - 1, e) = -1.0;
      }
    };
    if (ksolv == 3) GMRES(A, m.R, 1);
    else SOLV_CHO(A, m.R, 1);
    solution[ksolv - 3] = A.G.ASDIS.storage();
  }
  for (int d = 0; d < kNevab; ++d) EXPECT_NEAR(solution[0][d], solution[1][d], 1e-12);
}

TEST(SparseDriver, SetUpAndRelease) {
  SpringModel m(Family::Shell, 6, 0.0);
  SparseSolverData& P = m.A.SV.PARD;
  STARTENDPARDISO(m.A, m.R, 2);
  EXPECT_FALSE(P.IA_PARD.allocated());
  STARTENDPARDISO(m.A, m.R, 1);
  EXPECT_EQ(P.N_PARD, 4);
  EXPECT_EQ(P.NRHS_PARD, 1);
  // Free nodes 2..5 with their free neighbours: 2 {2 3 4}, 3 {2 3 4},
  // 4 {2 3 4 5}, 5 {4 5}; the symmetric system (ISIME 0) keeps the lower
  // triangle, 2 {2}, 3 {2 3}, 4 {2 3 4}, 5 {4 5}.
  EXPECT_EQ(P.NNZ_PARD, 8);
  EXPECT_EQ(P.A_PARD.size(), 8u);
  STARTENDPARDISO(m.A, m.R, 0);
  for (bool allocated : {P.NEIG_NODES.allocated(), P.IA_PARD.allocated(), P.JA_PARD.allocated(),
                         P.A_PARD.allocated(), P.B_PARD.allocated(), P.X_PARD.allocated()})
    EXPECT_FALSE(allocated);
  EXPECT_EQ(P.NNZ_PARD, 8);
  STARTENDPARDISO(m.A, m.R, 0);  // nothing left to release
}

// Increments of one pattern: the pattern and the engine's analysis stay from
// one increment's end to the next increment's set-up, so three increments
// of two solves each analyse once; each solve matches the dense
// elimination of the springs. Holding node 3 as well (a new interval's
// fixities: 3 equations, other numbers) makes the pattern anew for a new
// engine, whose solution is the dense one of the new fixities.
TEST(SparseDriver, IncrementsOfOnePatternAnalyseOnce) {
  SpringModel m(Family::Solid2D, 6, 0.0);
  Analysis& A = m.A;
  const SparseSolverData& P = A.SV.PARD;
  auto increment = [&] {
    for (A.C.ITER = 1; A.C.ITER <= 2; ++A.C.ITER) {
      if (A.C.ITER == 1) STARTENDPARDISO(A, m.R, 1);
      MAINSOLVERPARDISO(A, m.R, 1);
      EXPECT_LT(test::relative_error(m.iteration.solution(), [&](int n) { return A.G.ASDIS(n); }),
                1e-12);
    }
    end_increment_sparse(A);
  };
  SparseEngineState st;
  for (int incr = 1; incr <= 3; ++incr) {
    increment();
    // Between increments the engine stays, with its one analysis.
    st = sparse_engine_state(P.PT);
    EXPECT_TRUE(st.started);
    EXPECT_EQ(st.analyses, 1);
  }
  EXPECT_EQ(P.NNZ_PARD, 8);  // free nodes 2..5: the lower triangle of SetUpAndRelease
  ASSERT_TRUE(P.IA_PARD.allocated());

  m.iteration.fixed[3] = 1;
  m.iteration.prescribed[3] = -0.02;
  const auto perm = m.iteration.iperm();
  for (int n = 1; n <= SpringModel::kNodes; ++n) {
    A.G.IFFIX(n, 1) = m.iteration.fixed[n];
    A.G.IPERM(n) = perm[n];
  }
  A.C.NEQ = m.iteration.neq();
  m.set_prescribed();
  increment();
  // Free nodes 2, 4, 5 (equations 1..3): 2 {2 4}, 4 {2 4 5}, 5 {4 5} give
  // the lower triangle 1 {1}, 2 {1 2}, 3 {2 3}.
  EXPECT_EQ(P.N_PARD, 3);
  EXPECT_EQ(P.NNZ_PARD, 5);
  EXPECT_EQ(P.IA_PARD.storage(), (std::vector<int>{1, 2, 4, 6}));
  st = sparse_engine_state(P.PT);
  EXPECT_EQ(st.analyses, 1);  // a new engine's one analysis
  EXPECT_EQ(A.G.ASDIS(3), -0.02);

  // The release at the end of the run leaves nothing held.
  STARTENDPARDISO(A, m.R, 0);
  EXPECT_EQ(P.PT.engine, nullptr);
  EXPECT_FALSE(P.IA_PARD.allocated());
}

// A symmetric system found indefinite solves by pivoting in its engine; at
// the increment's end that engine and the pattern are released, so that
// the next increment starts again as positive definite.
TEST(SparseDriver, IndefiniteIncrementReleasesItsEngine) {
  SpringModel m(Family::Solid2D, 6, 0.0);
  Analysis& A = m.A;
  m.R.stiffness = [](Analysis& B, int e) {
    // Spring 3-4 negative: the free block of nodes 2..5 is indefinite
    // (its matrix has a negative eigenvalue) yet regular.
    const double k = e == 3 ? -60.0 : 10.0;
    B.E.ESTIF(1, 1) = B.E.ESTIF(2, 2) = k;
    B.E.ESTIF(1, 2) = B.E.ESTIF(2, 1) = -k;
  };
  A.C.ITER = 1;
  STARTENDPARDISO(A, m.R, 1);
  MAINSOLVERPARDISO(A, m.R, 1);
  EXPECT_TRUE(sparse_engine_state(A.SV.PARD.PT).general_symmetric);
  end_increment_sparse(A);
  EXPECT_EQ(A.SV.PARD.PT.engine, nullptr);
  EXPECT_FALSE(A.SV.PARD.IA_PARD.allocated());
}

// The pattern follows the node numbers that the element loader hands out
// (the current numbering), not the numbers kept in the records.
TEST(SparseDriver, PatternInTheCurrentNumbering) {
  SpringModel m(Family::Solid2D, 6, 0.0);
  auto load = m.R.load_element;
  m.R.load_element = [load](Analysis& B, int e) {
    load(B, e);
    for (int a = 1; a <= 2; ++a) B.E.LNODS(a) = 7 - B.E.LNODS(a);  // new = 7 - old
  };
  STARTENDPARDISO(m.A, m.R, 1);
  // The springs in the new numbering: 6-5 5-4 4-3 3-2 2-1 6-4 5-3 3-1 (new
  // node 1 is old node 6, in springs 5-6 and 4-6). Free nodes 2..5 take
  // equations 1..4; their patches 2 {1 2 3}, 3 {1..5}, 4 {3 4 5 6},
  // 5 {3 4 5 6} give the lower triangle 1 {1}, 2 {1 2}, 3 {2 3},
  // 4 {2 3 4} (the old numbering would give 3 {1 2 3}, 4 {3 4}).
  const SparseSolverData& P = m.A.SV.PARD;
  ASSERT_EQ(P.NNZ_PARD, 8);
  EXPECT_EQ(P.IA_PARD.storage(), (std::vector<int>{1, 2, 4, 6, 9}));
  EXPECT_EQ(P.JA_PARD.storage(), (std::vector<int>{1, 1, 2, 2, 3, 2, 3, 4}));
  // The node adjacency served the pattern only: it is not kept.
  EXPECT_FALSE(P.NEIG_NODES.allocated());
}

// With every degree of freedom prescribed (NEQ = 0) each solver returns the
// prescribed values.
TEST(AllPrescribed, EverySolverReturnsThePrescribedValues) {
  for (int ksolv : {1, 2, 3, 4, 5, 6, 10}) {
    SpringModel m(ksolv == 10 ? Family::Beam3D : Family::Solid2D, ksolv, 0.0);
    Analysis& A = m.A;
    for (int n = 1; n <= SpringModel::kNodes; ++n) {
      A.G.IFFIX(n, 1) = 1;
      A.G.IPERM(n) = 0;
      A.G.FIXED(n) = 0.01 * n;
    }
    A.C.NEQ = 0;
    switch (ksolv) {
      case 1: FRONT(A, m.R, 1); break;
      case 2: SOLV_LU(A, m.R, 1); break;
      case 3: GMRES(A, m.R, 1); break;
      case 4: SOLV_CHO(A, m.R, 1); break;
      case 5: SOLV_LDL(A, m.R, 1); break;
      case 6:
        STARTENDPARDISO(A, m.R, 1);
        MAINSOLVERPARDISO(A, m.R, 1);
        break;
      default: SOLV_GAUS(A, m.R, 1); break;
    }
    for (int n = 1; n <= SpringModel::kNodes; ++n) EXPECT_DOUBLE_EQ(A.G.ASDIS(n), 0.01 * n) << ksolv;
  }
}

// The shell LU driver counts the nodes of the accumulation on the console.
TEST(BandDrivers, ShellLuCountsTheNodes) {
  SpringModel m(Family::Shell, 2, 0.3);
  SOLV_LU(m.A, m.R, 1);
  const std::string out = m.run.console_text();
  // The first record starts a line (its first blank is line control).
  const std::string evals = "   --- Evals Displacements Itself...";
  EXPECT_NE(out.find("\n" + evals.substr(1) + fx::I(6, 1) + "/" + fx::I(6, 6) + "\n"),
            std::string::npos);
  EXPECT_NE(out.find("\r" + evals + fx::I(6, 6) + "/" + fx::I(6, 6)), std::string::npos);
  EXPECT_EQ(out.substr(out.size() - 54), "\r   --- Evals Displacements....... Done!" + fx::X(14));
  EXPECT_LT(test::relative_error(m.iteration.solution(), [&](int n) { return m.A.G.ASDIS(n); }),
            1e-10);
}

TEST(InactiveElements, ScaledByTheirLargestEntry) {
  SpringModel m(Family::Solid2D, 4, 0.0);
  Analysis& A = m.A;
  A.M.FELEM(3) = 2;  // construction step 2, not active
  A.M.ACTIV(2) = 0;
  const double tiny = static_cast<double>(1.0e-29f);
  struct Case {
    double a11, a12;
    double factor;  // the largest entry times 1.0E-29
  };
  for (const Case& c : {Case{2.0, -1.0, 2.0 * tiny}, Case{-3.0, -1.0, -1.0 * tiny},
                        Case{0.0, -1.0, 0.0}}) {
    A.C.IELEM = 3;
    A.E.ESTIF.fill(c.a12);
    A.E.ESTIF(1, 1) = c.a11;
    A.E.EMASA.fill(5.0);
    A.E.EDAMP.fill(0.0);
    weaken_inactive_element(A);
    EXPECT_EQ(A.E.ESTIF(1, 1), c.factor * c.a11);
    EXPECT_EQ(A.E.ESTIF(2, 1), c.factor * c.a12);
    EXPECT_EQ(A.E.EMASA(2, 2), 5.0 * tiny * 5.0);
    EXPECT_EQ(A.E.EDAMP(1, 2), 0.0);
  }
  A.C.IELEM = 2;  // an active element is left as it is
  A.E.ESTIF.fill(4.0);
  weaken_inactive_element(A);
  EXPECT_EQ(A.E.ESTIF(1, 1), 4.0);
}

TEST(SolverCodes, FamiliesServeTheirCodes) {
  for (Family f : {Family::Solid2D, Family::Solid3D, Family::Shell, Family::Beam3D})
    for (int k = -1; k <= 11; ++k) {
      const bool served = f == Family::Beam3D ? (k >= 1 && k <= 5) || k == 10 : k >= 1 && k <= 6;
      EXPECT_EQ(solver_code_served(f, k), served);
    }
  struct Case {
    Family running;
    Family checked;
    int ksolv;
    bool summary;  // the family stop routine writes the run summary
  };
  for (const Case& c : {Case{Family::None, Family::Beam3D, 6, false},
                        Case{Family::Solid3D, Family::Solid3D, 10, true},
                        Case{Family::Shell, Family::Shell, 0, true}}) {
    SolverRun run(c.running);
    run.A.C.KSOLV = c.ksolv;
    EXPECT_THROW(check_solver_code(run.A, c.checked), RunStop);
    const std::string listing = test::read_file(run.dir.file("fort.2"));
    EXPECT_NE(listing.find(pad(kSolverCodeText, 64)), std::string::npos);
    EXPECT_NE(listing.find(fx::E(12, 4, c.ksolv)), std::string::npos);
    EXPECT_EQ(listing.find("STOP CARD FOUND") != std::string::npos, c.summary);
  }
  SolverRun run(Family::Beam3D);
  run.A.C.KSOLV = 10;
  check_solver_code(run.A, Family::Beam3D);
}

}  // namespace
}  // namespace tavro
