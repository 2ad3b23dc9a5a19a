// The solver dispatch with the element routines of the 3D solid family: two
// hexahedra solved with every solver code to the same displacements, which
// satisfy the equilibrium of the element stiffnesses; both modes of the
// solve request, the stiffness kept at a later iteration, the beam codes,
// codes a family does not serve, and the arc-length step over the real
// solves.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "../stiffness/solid_model.h"
#include "core/stop.h"
#include "setup/element_records.h"
#include "solution/arc_length.h"
#include "solution/family_routines.h"
#include "solution/solver_dispatch.h"
#include "solvers/solve_request.h"
#include "solvers/solver_family.h"
#include "stiffness/stiffness_3d.h"

namespace tavro {
namespace {

using test::SolidModel;

int dof(int node, int k) { return (node - 1) * 3 + k; }

// Two unit cubes along x: [0, 1] (nodes 1-8) and [1, 2] (nodes 2, 9, 10, 3,
// 6, 11, 12, 7). The face x = 0 is held; node 5 is pulled up by 0.01 there.
// The far face carries 1 in x (iteration loads) and 0.5 in y (reference
// loads, with node 5 prescribed to 0.02 in z).
struct TwoCubes {
  std::unique_ptr<SolidModel> m;
  ElementRoutines R;

  explicit TwoCubes(int ksolv) : m(std::make_unique<SolidModel>(Family::Solid3D, 12, 2)) {
    Analysis& A = m->A;
    Control& C = A.C;
    C.KSOLV = ksolv;
    C.NKRYLO = 30;
    C.NITER = 1000;
    C.TOLER = 1e-13;
    C.NFRON = 36;
    test::unit_cube(*m);
    const double far[4][3] = {{2, 0, 0}, {2, 1, 0}, {2, 0, 1}, {2, 1, 1}};
    for (int k = 0; k < 4; ++k) m->coord(9 + k, {far[k][0], far[k][1], far[k][2]});
    m->element(2, 6, 2, {2, 9, 10, 3, 6, 11, 12, 7});
    m->finish(test::isotropic(1000.0, 0.3, 6));
    R = solid_routines(Family::Solid3D, m->S);

    DofArrays& G = A.G;
    for (int n : {1, 4, 5, 8})
      for (int k = 1; k <= 3; ++k) G.IFFIX(dof(n, k), 1) = 1;
    G.FIXED(dof(5, 3)) = 0.01;
    G.FIXWO(dof(5, 3)) = 0.02;
    R.load_element(A, 2);
    for (int local : {2, 3, 6, 7}) {
      A.E.ELOAD((local - 1) * 3 + 1, 1) = 1.0;
      A.E.RLOAD((local - 1) * 3 + 2, 1) = 0.5;
    }
    R.store_element(A, 2);
    number_interval_equations(A, Family::Solid3D, R);
  }
  Analysis& A() { return m->A; }
};

std::vector<double> asdis(const Analysis& A) {
  std::vector<double> u;
  for (int d = 1; d <= A.C.NTOTV; ++d) u.push_back(A.G.ASDIS(d));
  return u;
}
std::vector<double> dispm(const Analysis& A) {
  std::vector<double> u;
  for (int d = 1; d <= A.C.NTOTV; ++d) u.push_back(A.G.DISPM(d, 1));
  return u;
}

double largest_difference(const std::vector<double>& a, const std::vector<double>& b) {
  double s = 0.0;
  for (std::size_t i = 0; i < a.size(); ++i) s = std::max(s, std::fabs(a[i] - b[i]));
  return s;
}

// Sum of the element stiffnesses times u at every degree of freedom.
std::vector<double> internal_forces(TwoCubes& t, const std::vector<double>& u) {
  Analysis& A = t.A();
  std::vector<double> f(u.size(), 0.0);
  for (int e = 1; e <= 2; ++e) {
    RIGIV3D(A, e, 1, t.m->S);
    const ElementDofs edof(A, t.R);
    for (int a = 1; a <= A.C.NEVAB; ++a)
      for (int b = 1; b <= A.C.NEVAB; ++b) f[edof(a) - 1] += A.E.ESTIF(a, b) * u[edof(b) - 1];
  }
  return f;
}

class SolverDispatch : public ::testing::TestWithParam<int> {};

TEST_P(SolverDispatch, EverySolverCodeGivesTheSameAnswer) {
  const int ksolv = GetParam();
  TwoCubes ref(6);
  SOLVER(ref.A(), Family::Solid3D, ref.R, 1);
  SOLVER(ref.A(), Family::Solid3D, ref.R, 2);
  const auto u1 = asdis(ref.A()), u2 = dispm(ref.A());

  // The reference is in equilibrium: loads at free degrees of freedom,
  // prescribed values at restrained ones.
  const auto f = internal_forces(ref, u1);
  for (int n = 1; n <= 12; ++n)
    for (int k = 1; k <= 3; ++k) {
      const int d = dof(n, k);
      if (ref.A().G.IFFIX(d, 1)) {
        EXPECT_EQ(u1[d - 1], ref.A().G.FIXED(d));
      } else {
        const double load = (k == 1 && n >= 9) ? 1.0 : 0.0;
        EXPECT_NEAR(f[d - 1], load, 1e-10) << "node " << n << " dof " << k;
      }
    }
  EXPECT_GT(u1[dof(10, 1) - 1], 1e-3);

  TwoCubes t(ksolv);
  Analysis& A = t.A();
  SOLVER(A, Family::Solid3D, t.R, 1);
  SOLVER(A, Family::Solid3D, t.R, 2);
  EXPECT_LT(largest_difference(asdis(A), u1), 1e-9) << "KSOLV " << ksolv;
  EXPECT_LT(largest_difference(dispm(A), u2), 1e-9) << "KSOLV " << ksolv;

  // A later iteration keeps the matrix: the same answer again (the
  // frontal solver left the reactions in FIXED; the prescribed values are
  // put back).
  A.C.ITER = 2;
  A.C.KSTIF = 2;
  A.G.ASDIS.fill(0.0);
  A.G.FIXED.fill(0.0);
  A.G.FIXED(dof(5, 3)) = 0.01;
  SOLVER(A, Family::Solid3D, t.R, 1);
  EXPECT_LT(largest_difference(asdis(A), u1), 1e-9) << "KSOLV " << ksolv;
}

INSTANTIATE_TEST_SUITE_P(Codes, SolverDispatch, ::testing::Values(1, 2, 3, 4, 5, 6));

// The 2D family's routines: two plane-strain quadrilaterals held at x = 0
// and pulled at x = 2, the band matrix re-sized after the bookkeeping.
TEST(SolverDispatch, PlaneFamilyEveryCode) {
  std::vector<double> ref;
  for (int ksolv : {6, 1, 2, 3, 4, 5}) {
    SolidModel m(Family::Solid2D, 6, 2, 4);
    Analysis& A = m.A;
    A.C.KSOLV = ksolv;
    A.C.NKRYLO = 12;
    A.C.NITER = 1000;
    A.C.TOLER = 1e-13;
    A.C.NFRON = 20;
    test::two_quads(m, 4, 2.0);
    m.finish(test::isotropic(1000.0, 0.25, 4));
    const ElementRoutines R = solid_routines(Family::Solid2D, m.S);
    for (int n : {1, 6})
      for (int k = 1; k <= 2; ++k) A.G.IFFIX((n - 1) * 2 + k, 1) = 1;
    R.load_element(A, 2);
    A.E.ELOAD(3, 1) = A.E.ELOAD(5, 1) = 1.0;
    R.store_element(A, 2);
    number_interval_equations(A, Family::Solid2D, R);
    SOLVER(A, Family::Solid2D, R, 1);
    if (ref.empty()) ref = asdis(A);
    EXPECT_LT(largest_difference(asdis(A), ref), 1e-9) << "KSOLV " << ksolv;
    EXPECT_GT(A.G.ASDIS(5), 1e-4);  // node 3 moves along the pull
  }
}

// The beam dispatch serves code 10 with the routines it is given, in both
// modes (so the arc-length step of beams gets its reference solve).
TEST(SolverDispatch, BeamFullGauss) {
  TwoCubes ref(6);
  SOLVER(ref.A(), Family::Solid3D, ref.R, 1);
  SOLVER(ref.A(), Family::Solid3D, ref.R, 2);
  TwoCubes t(10);
  SOLVER(t.A(), Family::Beam3D, t.R, 1);
  SOLVER(t.A(), Family::Beam3D, t.R, 2);
  EXPECT_LT(largest_difference(asdis(t.A()), asdis(ref.A())), 1e-9);
  EXPECT_LT(largest_difference(dispm(t.A()), dispm(ref.A())), 1e-9);
}

TEST(SolverDispatch, CodesTheFamilyDoesNotServeStop) {
  for (auto [f, ksolv] : {std::pair{Family::Solid3D, 10}, std::pair{Family::Beam3D, 6},
                          std::pair{Family::Solid2D, 7}}) {
    TwoCubes t(4);
    t.A().C.family = f;
    t.A().C.KSOLV = ksolv;
    t.A().G.ASDIS.fill(-1.0);
    EXPECT_THROW(SOLVER(t.A(), f, t.R, 1), RunStop);
    EXPECT_EQ(t.A().G.ASDIS(2), -1.0);
    EXPECT_NE(t.m->listing().find(kSolverCodeText), std::string::npos);
  }
}

// The arc-length step over the real reference solve: controlled degree x of
// node 10 reaches ARCLN, with the full-matrix Gauss solver of the beams as
// with the sparse solver.
TEST(SolverDispatch, ArcLengthWithTheRealSolves) {
  for (auto [f, ksolv] : {std::pair{Family::Solid3D, 6}, std::pair{Family::Beam3D, 10}}) {
    TwoCubes t(ksolv);
    Analysis& A = t.A();
    A.C.KARCL = 4;
    A.C.NODAR = 10;
    A.C.IDOFA = 1;
    A.C.ARCLN = 0.05;
    // Reference loads along x, so the controlled degree follows the factor.
    t.R.load_element(A, 2);
    for (int local : {2, 3, 6, 7}) {
      A.E.RLOAD((local - 1) * 3 + 1, 1) = 1.0;
      A.E.RLOAD((local - 1) * 3 + 2, 1) = 0.0;
    }
    t.R.store_element(A, 2);
    SOLVER(A, f, t.R, 1);
    const SolveDispatch solve = solver_dispatch(f, t.R);
    ARCLE(A, t.R, solve);
    EXPECT_NEAR(A.G.DDISP(dof(10, 1), 1) + A.G.ASDIS(dof(10, 1)), 0.05, 1e-12) << ksolv;
    EXPECT_GT(std::fabs(A.G.DISPM(dof(10, 1), 1)), 1e-3) << ksolv;
  }
}

}  // namespace
}  // namespace tavro
