/*
 * Solves the global band system by Cholesky, LDL-transpose or LU through one shared driver. Each
 * entry point supplies three phases, which pass their results on through STIFFG (the factor) and
 * ELOADG (the right-hand side, then the solution), so their order is fixed.
 */
#include "solvers/band_drivers.h"

#include "base/stops.h"
#include "solvers/band_solvers.h"
#include "solvers/solve_request.h"
#include "solvers/solver_family.h"

namespace tavro {

namespace {

// These are plain function pointers, so the lambdas given for them cannot capture; they reach
// their data through the Analysis argument.
struct BandPhases {
  void (*factorise)(Analysis&, bool progress);
  void (*forward)(Analysis&, bool progress);
  void (*backward)(Analysis&, bool progress);
  bool coupling_refactors;  // ICOUP = 2 also forms the factor anew
  bool progress;            // shell LU console counters
};

void band_driver(Analysis& A, const ElementRoutines& R, int mode, const BandPhases& ph) {
  Control& C = A.C;
  R.assemble_global(A, mode);
  // The clock starts after the assembly, so its time is not part of the decomposition charged
  // below.
  double t1 = TIMUSE(A);
  // When this is skipped, the substitutions use the factor already in STIFFG. With KSTIF = 2 and
  // ICOUP = 2, Cholesky and LDL still factorise, while LU follows its family's trait.
  if (C.KSTIF < 2 || (ph.coupling_refactors && C.ICOUP == 2)) ph.factorise(A, ph.progress);
  double t2 = TIMUSE(A);
  charge(A, TimeCat::Decomposition, t1, t2);
  t1 = TIMUSE(A);
  ph.forward(A, ph.progress);
  t2 = TIMUSE(A);
  charge(A, TimeCat::SolveLower, t1, t2);
  t1 = TIMUSE(A);
  ph.backward(A, ph.progress);
  // Has to follow the backward phase, since ELOADG holds the solution only then.
  accumulate_solution(A, R, SolveRequest(A, mode), A.G.ELOADG, ph.progress);
  t2 = TIMUSE(A);
  charge(A, TimeCat::SolveUpper, t1, t2);
}

}  // namespace

void SOLV_CHO(Analysis& A, const ElementRoutines& R, int mode) {
  band_driver(A, R, mode,
              {[](Analysis& B, bool) { COMP_CHO(B, B.G.STIFFG, B.C.NEQ, B.C.NBAND); },
               [](Analysis& B, bool) { S_LO_CHO(B.G.STIFFG, B.G.ELOADG, B.C.NEQ, B.C.NBAND); },
               [](Analysis& B, bool) { S_UP_CHO(B.G.STIFFG, B.G.ELOADG, B.C.NEQ, B.C.NBAND); },
               true, false});
}

void SOLV_LDL(Analysis& A, const ElementRoutines& R, int mode) {
  band_driver(A, R, mode,
              {[](Analysis& B, bool) { COMP_LDL(B, B.G.STIFFG, B.C.NEQ, B.C.NBAND); },
               [](Analysis& B, bool) {
                 S_LO_LDL(B.G.STIFFG, B.G.ELOADG, B.C.NEQ, B.C.NBAND);
                 // With K = L D L^T the forward phase solves L z = b and then D y = z, leaving L^T
                 // x = y to the backward phase. The diagonal step is therefore charged to
                 // SolveLower.
                 DIAGONAL(B.G.STIFFG, B.G.ELOADG, B.C.NEQ, B.C.NBAND);
               },
               [](Analysis& B, bool) { S_UP_LDL(B.G.STIFFG, B.G.ELOADG, B.C.NEQ, B.C.NBAND); },
               true, false});
}

void SOLV_LU(Analysis& A, const ElementRoutines& R, int mode) {
  // The refactoring and progress flags come from the family stored in A.C, whereas the other two
  // drivers fix them at true and false.
  const SolverFamilyTraits& tr = solver_traits(A.C.family);
  band_driver(A, R, mode,
              {[](Analysis& B, bool p) { COMP_LU(B, B.G.STIFFG, B.C.NEQ, B.C.NBAND, p); },
               [](Analysis& B, bool p) { S_LOWER(B, B.G.STIFFG, B.G.ELOADG, B.C.NEQ, B.C.NBAND, p); },
               [](Analysis& B, bool p) { S_UPPER(B, B.G.STIFFG, B.G.ELOADG, B.C.NEQ, B.C.NBAND, p); },
               tr.lu_coupling_refactors, tr.lu_progress});
}

}  // namespace tavro
