/*
 * Drives the iterative solver without a global matrix. One pass over the elements assembles the
 * right-hand side; the solver then calls back for products, each of which loads and forms the
 * elements again, gathers their entries of x, multiplies and scatters. The solution is last spread
 * over the global degrees of freedom. The passes share IELEM and the integration-point counters in
 * the control block, so values held there before a solve are lost.
 */
#include "stiffness/global_build.h"
#include "solvers/gmres_driver.h"

#include "base/stops.h"
#include "solvers/gmres.h"
#include "solvers/solve_request.h"

namespace tavro {

namespace {

// Loads element IELEM and forms its mass (a dynamic interval's only: a
// static one has none, and held masses exist only for dynamic intervals)
// and its stiffness; only the stiffness advances the integration-point
// counters.
void element_work(Analysis& A, const ElementRoutines& R) {
  Control& C = A.C;
  // The stiffness has to start from the counters the element began with, so they are put back
  // after the load and again after the mass.
  const int kgaus = C.KGAUS, kgaut = C.KGAUT;
  R.load_element(A, C.IELEM);
  C.KGAUS = kgaus;
  C.KGAUT = kgaut;
  if (R.mass && C.IDINA == 1) R.mass(A, C.IELEM);
  C.KGAUS = kgaus;
  C.KGAUT = kgaut;
  const double t1 = TIMUSE(A);
  R.stiffness(A, C.IELEM);
  weaken_inactive_element(A);
  charge(A, TimeCat::StiffnessMatrix, t1, TIMUSE(A));
}

}  // namespace

void GATHER(Analysis& A, const ElementRoutines& R, const double* x, Array1<double>& XLOC) {
  const ElementDofs dof(A, R);
  for (int e = 1; e <= A.C.NEVAB; ++e) {
    const int eq = A.G.IPERM(dof(e));
    // A freedom without an equation enters the product as zero; its prescribed value joins the
    // result in accumulate_solution.
    XLOC(e) = eq >= 1 ? x[eq - 1] : 0.0;
  }
}

void SCATTER(Analysis& A, const ElementRoutines& R, double* y, const Array1<double>& YLOC) {
  const ElementDofs dof(A, R);
  for (int e = 1; e <= A.C.NEVAB; ++e)
    if (const int eq = A.G.IPERM(dof(e)); eq > 0) y[eq - 1] = y[eq - 1] + YLOC(e);
}

void AX(Analysis& A, const ElementRoutines& R, const double* x, int n, double* y, const double* b,
        int flag) {
  Control& C = A.C;
  // Element vectors of the largest element, so any element type fits.
  Array1<double> XLOC("XLOC"), YLOC("YLOC");
  XLOC.allocate(C.MEVAB);
  YLOC.allocate(C.MEVAB);
  for (int e = 0; e < n; ++e) y[e] = 0.0;
  // Every product walks the elements from the first, so the counters must restart with it.
  C.KGAUS = 0;
  C.KGAUT = 0;
  for (C.IELEM = 1; C.IELEM <= C.NELEM; ++C.IELEM) {
    element_work(A, R);
    GATHER(A, R, x, XLOC);
    for (int e = 1; e <= C.NEVAB; ++e) {
      double s = 0.0;
      for (int f = 1; f <= C.NEVAB; ++f) s += A.E.ESTIF(e, f) * XLOC(f);
      YLOC(e) = s;
    }
    SCATTER(A, R, y, YLOC);
  }
  // Dividing comes after the last element, when y holds the full sums. GMR_PRE has by then stopped
  // on a zero diagonal.
  for (int e = 1; e <= n; ++e) y[e - 1] = y[e - 1] / A.G.STIFFG(e, 1);
  if (flag == 1)
    for (int e = 0; e < n; ++e) y[e] = b[e] - y[e];
}

void SOLV_GMR(Analysis& A, const ElementRoutines& R, int n, Array1<double>& b, int limit, int m) {
  GMR_PRE(A, n, m, limit, b, A.G.STIFFG, A.S.X, A.S.WORK,
          [&A, &R](const double* x, int k, double* y, const double* rhs, int flag) {
            AX(A, R, x, k, y, rhs, flag);
          });
}

void GMRES(Analysis& A, const ElementRoutines& R, int mode) {
  Control& C = A.C;
  const SolveRequest q(A, mode);
  // GMR_PRE leaves the vector of the last solve divided by the diagonal, so it is cleared and
  // built anew for each solve.
  A.G.ELOADG.fill(0.0);
  q.clear_result();
  C.KGAUS = 0;
  C.KGAUT = 0;
  for (C.IELEM = 1; C.IELEM <= C.NELEM; ++C.IELEM) {
    element_work(A, R);
    const double t1 = TIMUSE(A);
    R.assemble_element(A, C.IELEM, mode, 1);
    charge(A, TimeCat::Assembly, t1, TIMUSE(A));
  }
  const double t1 = TIMUSE(A);
  SOLV_GMR(A, R, C.NEQ, A.G.ELOADG, C.NITER, C.NKRYLO);
  accumulate_solution(A, R, q, A.S.X);
  charge(A, TimeCat::Decomposition, t1, TIMUSE(A));
}

}  // namespace tavro
