// Sparse direct solution of the free equations (KSOLV 6).
#pragma once

#include "base/analysis.h"
#include "core/array.h"
#include "solvers/element_routines.h"

namespace tavro {

// Set-up and release of the sparse data (A.SV.PARD). Flag 1: N_PARD := NEQ,
// NRHS_PARD := 1, the node adjacency and the pattern of the free equations
// (elements and nodes in the current numbering, each element with its own
// node count, degrees of freedom from the node records; only the lower
// triangle when ISIME is 0). A pattern held from the last increment
// (end_increment_sparse) that these inputs would make again stays, with
// the engine's analysis; one they would not is released first and made
// anew. Flag 0: releases the engine and every array. Any other flag:
// nothing.
// Routines used: load_element, load_node.
void STARTENDPARDISO(Analysis& A, const ElementRoutines& R, int flag);

// End of a converged increment: the pattern and the engine with its
// analysis stay for the next increment where that analysis serves it as a
// new one would (sparse_engine_analysis_reusable); the next set-up (flag 1)
// keeps them when it would make the same pattern (the same sizes, storage,
// element nodes, node degrees of freedom and equation numbers) and
// releases them otherwise. Where the analysis would not serve, everything
// is released as by flag 0.
void end_increment_sparse(Analysis& A);

// One solve: clears X_PARD, B_PARD, A_PARD, assembles through the family's
// global assembly (which calls ASSEMBLEPARDISO per element), solves, and
// sets the result of the solve request. The set-up of the increment must
// have run. Routines used: assemble_global, load_node.
void MAINSOLVERPARDISO(Analysis& A, const ElementRoutines& R, int mode);

// The loaded element into A_PARD and B_PARD: its right-hand side of the solve
// request, the coupling with prescribed degrees of freedom times their
// values, the coupling between free ones. Routines used: load_node.
void ASSEMBLEPARDISO(Analysis& A, const ElementRoutines& R, int mode);

// The solver call sequence on A.SV.PARD (see sparse_solve).
void SOLVER_PARDISO_NON_SYM(Analysis& A);

// The call sequence of one solve: control entries, analysis, numerical
// factorisation, solution with refinement, on the engine of A.SV.PARD. The
// system goes to the engine as symmetric when ISIME is 0 (IA, JA, AV then
// hold its lower triangle only), else as general. The analysis is kept while the pattern stays the
// same. An error of a phase writes "The following ERROR was detected: "
// and the engine's number on the console, the release still runs, and the
// run ends through the stop routine of the family running: the error block
// "  >>>> MUMPS SPARSE SOLVER ERROR n: " and what n means
// (sparse_error_meaning), with n and the phase (11, 22, 33) as its two
// values, then the run summary (exit status 1). N = 0 succeeds without the
// engine.
void sparse_solve(Analysis& A, int N, int NRHS, const Array1<int>& IA, const Array1<int>& JA,
                  const Array1<double>& AV, const Array1<double>& B, Array1<double>& X);

// Release of the engine (its analysis and factors); an error of the
// release writes "The following ERROR on release stage was detected: " and
// the number, and ends the run with the error block as above, phase -1.
// Nothing held: nothing done.
void release_engine(Analysis& A);

}  // namespace tavro
