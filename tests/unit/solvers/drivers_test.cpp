// Every solver code solves the assembled spring model (symmetric and, where
// the solver allows, non-symmetric) to the same solution, in both modes of
// the solve request, and again with the stiffness kept.
#include <gtest/gtest.h>

#include <cmath>

#include "solvers/band_drivers.h"
#include "solvers/frontal.h"
#include "solvers/full_gauss.h"
#include "solvers/gmres_driver.h"
#include "solvers/sparse_direct.h"
#include "spring_model.h"

namespace tavro {
namespace {

using test::SpringModel;
using test::SpringSystem;

// The dispatch of the solution control, for the test.
void solve(SpringModel& m, int mode) {
  Analysis& A = m.A;
  switch (A.C.KSOLV) {
    case 1: FRONT(A, m.R, mode); break;
    case 2: SOLV_LU(A, m.R, mode); break;
    case 3: GMRES(A, m.R, mode); break;
    case 4: SOLV_CHO(A, m.R, mode); break;
    case 5: SOLV_LDL(A, m.R, mode); break;
    case 6:
      if (A.C.ITER == 1) STARTENDPARDISO(A, m.R, 1);
      MAINSOLVERPARDISO(A, m.R, mode);
      break;
    case 10: SOLV_GAUS(A, m.R, mode); break;
    default: FAIL() << "solver code " << A.C.KSOLV;
  }
}

struct DriverCase {
  int ksolv;
  double skew;
  int isime = 0;
  int nebuf = 0;  // frontal equation block (0: NELEM + 1)
};

class DriversSolveSprings : public ::testing::TestWithParam<DriverCase> {};

TEST_P(DriversSolveSprings, BothModesAndKeptStiffness) {
  const DriverCase c = GetParam();
  SpringModel m(c.ksolv == 10 ? Family::Beam3D : Family::Solid2D, c.ksolv, c.skew, c.nebuf);
  Analysis& A = m.A;
  A.C.ISIME = c.isime;
  const auto ref1 = m.iteration.solution();
  const auto ref2 = m.reference.solution();
  auto asdis = [&](int n) { return A.G.ASDIS(n); };
  auto dispm = [&](int n) { return A.G.DISPM(n, 1); };

  // Mode 1: the iteration; column 1 of DISPM is left alone.
  A.G.DISPM.fill(-7.0);
  solve(m, 1);
  EXPECT_LT(test::relative_error(ref1, asdis), 1e-10);
  EXPECT_EQ(A.G.ASDIS(1), 0.0);
  EXPECT_EQ(A.G.ASDIS(6), 0.1);  // the prescribed value exactly
  EXPECT_EQ(A.G.DISPM(3, 1), -7.0);

  // Mode 2: the reference load; ASDIS is left alone.
  const auto kept = A.G.ASDIS.storage();
  m.set_prescribed();
  solve(m, 2);
  EXPECT_LT(test::relative_error(ref2, dispm), 1e-10);
  EXPECT_EQ(A.G.DISPM(6, 1), -0.05);
  EXPECT_EQ(A.G.ASDIS.storage(), kept);

  // A later iteration that keeps the stiffness, with new loads: the band
  // and frontal solvers use their stored factor and form no element
  // stiffness of their own; the others form the matrix again.
  A.C.ITER = 2;
  A.C.KSTIF = 2;
  m.iteration.load = {0, 0.0, -1.0, 0.5, 2.0, -3.0, 0.0};
  m.iteration.prescribed[6] = 0.2;
  m.set_prescribed();
  const auto ref3 = m.iteration.solution();
  const auto factor = A.G.STIFFG.storage();
  const int calls = m.stiffness_calls;
  solve(m, 1);
  EXPECT_LT(test::relative_error(ref3, asdis), 1e-10);
  if (c.ksolv == 1) {
    EXPECT_EQ(m.stiffness_calls, calls);
  }
  if (c.ksolv == 2 || c.ksolv == 4 || c.ksolv == 5) {
    EXPECT_EQ(A.G.STIFFG.storage(), factor);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Codes, DriversSolveSprings,
    ::testing::Values(DriverCase{1, 0.0, 0}, DriverCase{1, 0.0, 1}, DriverCase{1, 0.3, 1},
                      DriverCase{1, 0.0, 0, 3}, DriverCase{1, 0.3, 1, 4},
                      DriverCase{2, 0.0}, DriverCase{2, 0.3}, DriverCase{3, 0.0},
                      DriverCase{3, 0.3}, DriverCase{4, 0.0}, DriverCase{5, 0.0},
                      DriverCase{6, 0.0}, DriverCase{6, 0.0, 1}, DriverCase{6, 0.3, 1},
                      DriverCase{10, 0.0},
                      DriverCase{10, 0.3}));

}  // namespace
}  // namespace tavro
