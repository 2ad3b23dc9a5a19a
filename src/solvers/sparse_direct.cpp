#include "solvers/sparse_direct.h"

#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "base/stops.h"
#include "core/fixed.h"
#include "solvers/fingerprint.h"
#include "solvers/solve_request.h"
#include "solvers/sparse_assembly.h"
#include "solvers/sparse_engine.h"
#include "solvers/sparse_pattern.h"

namespace tavro {

namespace {
// A symmetric system (ISIME 0, fixed for the run) is held as its lower
// triangle and goes to the engine in its symmetric mode.
bool lower_triangle(const Analysis& A) { return A.C.ISIME == 0; }

// The end of a run whose engine failed in `phase` (11, 22, 33; -1 its
// release): the error block in the listing names the solver, its error
// number and what it means, with the number and the phase as its two
// values, and the run summary follows.
[[noreturn]] void engine_stop(Analysis& A, int error, int phase) {
  runend(A,
         "  >>>> MUMPS SPARSE SOLVER ERROR " + std::to_string(error) + ": " + sparse_error_meaning(error),
         error, phase);
}
}  // namespace

void sparse_solve(Analysis& A, int N, int NRHS, const Array1<int>& IA, const Array1<int>& JA,
                  const Array1<double>& AV, const Array1<double>& B, Array1<double>& X) {
  if (N <= 0) return;
  // Every array the engine reads must hold what the pattern says.
  const int nnz = IA(N + 1) - 1;
  (void)IA(1);
  if (nnz >= 1) {
    (void)JA(nnz);
    (void)AV(nnz);
  }
  (void)B(N * NRHS);
  (void)X(N * NRHS);

  SparseControl IPARM{};
  IPARM[0] = 1;    // use these entries
  IPARM[1] = 2;    // nested dissection
  IPARM[7] = 9;    // refinement steps during analysis and factorisation
  IPARM[9] = 13;   // pivot perturbation 1.0E-13
  IPARM[10] = 1;   // scaling
  IPARM[17] = -1;  // report the non-zeros of the factors
  IPARM[18] = -1;  // report the operation count
  const int mtype = lower_triangle(A) ? kMatrixSymmetric : kMatrixGeneral;
  SparseHandle& PT = A.SV.PARD.PT;
  int error = 0, phase = 0;
  const double* a = AV.data();
  const int* ia = IA.data();
  const int* ja = JA.data();
  // One phase; a failure writes its number on the console.
  auto run = [&](int p, const double* b, double* x) {
    phase = p;
    sparse_engine(PT, p, mtype, N, a, ia, ja, NRHS, IPARM, b, x, error);
    if (error != 0) A.U.write(Units::kConsole, (ListOut() << "The following ERROR was detected: " << error).str());
  };
  // The summary charges the analysis and factorisation to the
  // decomposition, the solution phase (both substitutions and the
  // refinement in one) to the lower solve.
  double t1 = TIMUSE(A);
  sparse_engine_forward_in_factorisation(PT);
  run(11, nullptr, nullptr);
  if (error == 0) run(22, B.data(), X.data());
  double t2 = TIMUSE(A);
  charge(A, TimeCat::Decomposition, t1, t2);
  if (error == 0) {
    IPARM[7] = 2;
    run(33, B.data(), X.data());
    charge(A, TimeCat::SolveLower, t2, TIMUSE(A));
  }
  // After a failed phase the engine is released at once; after a success it
  // keeps its analysis for the next solve on the same pattern, until the
  // release of the sparse data.
  if (error != 0) {
    release_engine(A);
    engine_stop(A, error, phase);
  }
}

void release_engine(Analysis& A) {
  int release_error = 0;
  sparse_engine(A.SV.PARD.PT, -1, 0, 0, nullptr, nullptr, nullptr, 0, SparseControl{}, nullptr,
                nullptr, release_error);
  if (release_error != 0) {
    A.U.write(Units::kConsole,
              (ListOut() << "The following ERROR on release stage was detected: " << release_error).str());
    engine_stop(A, release_error, -1);
  }
}

}  // namespace tavro

namespace tavro {

namespace {
// Releases the engine and every array of the sparse data.
void release_sparse_data(Analysis& A) {
  SparseSolverData& P = A.SV.PARD;
  release_engine(A);
  P.NEIG_NODES.deallocate();
  P.IA_PARD.deallocate();
  P.JA_PARD.deallocate();
  P.A_PARD.deallocate();
  P.B_PARD.deallocate();
  P.X_PARD.deallocate();
}

// Key of everything the pattern is made from: the sizes, the storage
// (lower triangle or full), the nodes of every element, the degrees of
// freedom of every node and the equation numbers. Never 0 (0: no key).
std::uint64_t pattern_source_key(const Analysis& A, const Array2<int>& nodes,
                                 const std::vector<std::pair<int, int>>& node_dofs) {
  const Control& C = A.C;
  const int sizes[] = {C.NEQ, C.NPOIN, C.NELEM, C.MNODE, lower_triangle(A) ? 1 : 0};
  std::uint64_t h = fingerprint(sizes, std::size(sizes));
  h = fingerprint(nodes.storage().data(), nodes.storage().size(), h);
  static_assert(sizeof(std::pair<int, int>) == 2 * sizeof(int));
  h = fingerprint(&node_dofs.front().first, 2 * node_dofs.size(), h);
  h = fingerprint(A.G.IPERM.storage().data(), A.G.IPERM.storage().size(), h);
  return h | 1;
}
}  // namespace

void STARTENDPARDISO(Analysis& A, const ElementRoutines& R, int flag) {
  SparseSolverData& P = A.SV.PARD;
  Control& C = A.C;
  if (flag == 1) {
    // Nodes of every element in the current numbering, 0 beyond its own count.
    const int width = C.MNODE;
    Array2<int> nodes("ENOD");
    nodes.allocate(width, C.NELEM);
    for (int e = 1; e <= C.NELEM; ++e) {
      R.load_element(A, e);
      for (int k = 1; k <= C.NNODE && k <= width; ++k) nodes(k, e) = std::abs(A.E.LNODS(k));
    }
    // First degree of freedom and count of every node, read once for the
    // pattern and the ordering blocks.
    std::vector<std::pair<int, int>> node_dofs(static_cast<std::size_t>(C.NPOIN) + 1);
    for (int n = 1; n <= C.NPOIN; ++n) {
      R.load_node(A, n);
      node_dofs[static_cast<std::size_t>(n)] = {C.IPOSN - C.NGLIB + 1, C.NGLIB};
    }
    // The pattern held from the last increment, made from the same inputs,
    // stays with the engine's analysis of it; any other is made anew for a
    // new engine.
    const std::uint64_t key = pattern_source_key(A, nodes, node_dofs);
    if (P.IA_PARD.allocated()) {
      if (sparse_engine_source(P.PT) == key && P.N_PARD == C.NEQ &&
          P.IA_PARD.size() == static_cast<std::size_t>(C.NEQ) + 1 &&
          sparse_engine_analysis_reusable(P.PT)) {
        P.NRHS_PARD = 1;
        sparse_engine_pattern_kept(P.PT);
        return;
      }
      release_sparse_data(A);
    }
    P.N_PARD = C.NEQ;
    P.NRHS_PARD = 1;
    PARD_NEIGHBORNODES(C.NPOIN, C.NELEM, width, [&nodes](int e, int k) { return nodes(k, e); },
                       P.NEIG_NODES);
    const NodeDofs dofs = [&node_dofs](int n) { return node_dofs[static_cast<std::size_t>(n)]; };
    PARD_POSVECTORS(P.N_PARD, C.NPOIN, dofs, P.NEIG_NODES, A.G.IPERM,
                    {P.NNZ_PARD, P.IA_PARD, P.JA_PARD, P.A_PARD, P.B_PARD, P.X_PARD,
                     lower_triangle(A)});
    sparse_engine_blocks(P.PT, node_equation_blocks(C.NPOIN, dofs, P.NEIG_NODES, A.G.IPERM));
    sparse_engine_set_source(P.PT, key);
    // Nothing reads the adjacency once the pattern and the blocks are made:
    // it does not stay beside the system.
    P.NEIG_NODES.deallocate();
  } else if (flag == 0) {
    release_sparse_data(A);
  }
}

void end_increment_sparse(Analysis& A) {
  if (!sparse_engine_analysis_reusable(A.SV.PARD.PT)) release_sparse_data(A);
}

void ASSEMBLEPARDISO(Analysis& A, const ElementRoutines& R, int mode) {
  Control& C = A.C;
  SparseSolverData& P = A.SV.PARD;
  const SolveRequest q(A, mode);
  const ElementDofs dofs(A, R);
  assemble_sparse_element(C.NNODE, C.NDOFN, dofs.all(), A.E.ESTIF, q.load(), q.prescribed(),
                          {A.G.IPERM, P.IA_PARD, P.JA_PARD, P.A_PARD, P.B_PARD, lower_triangle(A)});
}

void SOLVER_PARDISO_NON_SYM(Analysis& A) {
  SparseSolverData& P = A.SV.PARD;
  sparse_solve(A, P.N_PARD, P.NRHS_PARD, P.IA_PARD, P.JA_PARD, P.A_PARD, P.B_PARD, P.X_PARD);
}

void MAINSOLVERPARDISO(Analysis& A, const ElementRoutines& R, int mode) {
  SparseSolverData& P = A.SV.PARD;
  P.X_PARD.fill(0.0);
  P.B_PARD.fill(0.0);
  P.A_PARD.fill(0.0);
  R.assemble_global(A, mode);
  // The pattern is built at the first iteration of an increment; the later
  // ones solve on the pattern analysed then.
  if (A.C.ITER > 1) sparse_engine_pattern_kept(P.PT);
  SOLVER_PARDISO_NON_SYM(A);
  accumulate_solution(A, R, SolveRequest(A, mode), P.X_PARD);
}

}  // namespace tavro
