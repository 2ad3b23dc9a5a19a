// The sparse direct engine: a real matrix in 1-based compressed-row form,
// one right-hand side, solved in phases:
//   11 analysis (ordering and symbolic factorisation)
//   22 numerical factorisation
//   33 solution with iterative refinement (at most IPARM(8) steps; none
//      after a positive definite factorisation)
//   -1 release of everything the engine holds
// `error` is 0 when a phase succeeded and the engine's (negative) error
// number otherwise; a numerically singular matrix is an error (-10), also
// when the factorisation passes and the solution comes out non-finite.
// A handle lives from its first phase to phase -1. It keeps the analysis:
// phase 11 on the pattern and matrix type it has analysed already does
// nothing, so a solve with new values on the same pattern only factorises.
// Matrix types: 11 real non-symmetric (the full pattern); -2 real
// symmetric, possibly indefinite, given as its lower triangle only (column
// <= row; an entry above the diagonal stops the run): the engine's
// symmetric mode, half the entries and about half the work. A symmetric
// matrix is factorised first as positive definite (no pivoting, the
// fastest); a failure or a negative pivot there analyses and factorises it
// again as general symmetric (with pivoting), and the handle stays in that
// mode until its release. Errors are those of the general symmetric mode. The
// engine reads the caller's columns and values in place and builds only the row
// of every entry.
// With threads allowed (OPENBLAS_NUM_THREADS or OMP_NUM_THREADS above 1),
// a positive definite system of 50,000 equations or more with its blocks
// given is solved by a tree of engines working in parallel
// (sparse_tree.h); a part that fails leaves it to the one engine.
// Built on MUMPS (sequential); its own printing is silenced and the
// floating-point traps are masked while it runs. The factors are kept in
// files of the working folder (named uniquely, removed when the engine is
// released) where they are large, else in memory, and in memory also where
// those files cannot be written.
#pragma once

#include <array>
#include <cstdint>

#include "base/solver_state.h"
#include "solvers/sparse_ordering.h"

namespace tavro {

inline constexpr int kMatrixGeneral = 11, kMatrixSymmetric = -2;

// Control entries (1-based as published): 1 use these entries, 2 ordering
// (2 nested dissection), 8 refinement steps, 10 pivot perturbation
// exponent, 11 scaling; the rest 0. The engine reads entry 8.
using SparseControl = std::array<int, 64>;

// One phase. a, ia, ja describe the n-by-n matrix (ia: n + 1 row pointers,
// ja and a: ia[n] - 1 entries); b and x are read and written by phase 33,
// and by phase 22 where sparse_engine_forward_in_factorisation was given.
// The pattern must stay unchanged from phase 11 to phase 33, the values
// from phase 22 to phase 33; a and ja are read in every phase.
void sparse_engine(SparseHandle& pt, int phase, int mtype, int n, const double* a, const int* ia,
                   const int* ja, int nrhs, const SparseControl& iparm, const double* b,
                   double* x, int& error);

// The equation blocks of the pattern of the next analysis: that analysis
// orders the blocks by nested dissection (sparse_ordering.h) instead of
// leaving the ordering to the engine. Used by the next phase 11 only.
void sparse_engine_blocks(SparseHandle& pt, EquationBlocks blocks);

// The caller's word that each factorisation (phase 22) is given the
// right-hand side b (and x, as large) of the solution that follows it: a
// positive definite system then eliminates b forward during the
// factorisation, and its solution (phase 33 with the same b) substitutes
// backward only. A factorisation without b, or a solution of another b,
// costs the engine a new analysis or factorisation, never a wrong answer.
// Read by the next phase 11; for the engine of the handle until its release.
void sparse_engine_forward_in_factorisation(SparseHandle& pt);

// The caller's word that the next phase 11 gets the pattern of the last
// one, unchanged (arrays and values may have moved, the entries not): the
// analysis held is used without comparing the patterns.
void sparse_engine_pattern_kept(SparseHandle& pt);

// The caller's key of the inputs its pattern was made from (0: none
// given), kept with the engine until its release, so that the caller
// recognises a later pattern of the same inputs without building it again.
void sparse_engine_set_source(SparseHandle& pt, std::uint64_t key);
std::uint64_t sparse_engine_source(const SparseHandle& pt);

// Whether the analysis held serves the factorisation of new values on the
// same pattern exactly as a new analysis would: a symmetric system in
// positive definite mode, whose analysis reads the pattern alone. (The
// general modes also weigh the values they were analysed with, and a
// symmetric system found indefinite starts again as positive definite in
// a new engine.)
bool sparse_engine_analysis_reusable(const SparseHandle& pt);

// What an error number of the engine means, in a few capital words
// ("SINGULAR MATRIX", "OUT OF MEMORY", ...; at most 24 characters).
const char* sparse_error_meaning(int error);

// Removes the out-of-core factor files that runs no longer alive left in the
// working folder (a run killed while it solved); a run's own and those of
// runs at work stay.
void remove_stale_factor_files();

// Factors whose size the analysis estimates at most `bytes` are kept in
// memory, larger ones in files (default: kInCoreFactorBytes of
// sparse_engine.cpp). For the engine of the handle until its release.
void sparse_engine_in_core_limit(SparseHandle& pt, double bytes);

// A positive definite system of at least min_equations with its blocks
// given is solved by a tree of engines (sparse_tree.h) of `parts` parts
// (2, 4, 8; 0: as many as the threads allow, one engine with one thread).
// For the engine of the handle until its release; by default parts 0 and
// min_equations kTreeMinEquations of sparse_engine.cpp.
void sparse_engine_tree(SparseHandle& pt, int parts, int min_equations);

// What a handle holds: an engine, in general symmetric mode, the number of
// analyses that engine has run, whether its factors go to files; the
// number of nested-dissection orders computed for the handle (kept over
// its releases).
struct SparseEngineState {
  bool started = false;
  bool general_symmetric = false;
  int analyses = 0;
  bool factors_in_files = false;
  int orderings = 0;
  int tree_parts = 0;  // parts of the tree of engines that solves, 0 for one engine
};
SparseEngineState sparse_engine_state(const SparseHandle& pt);

}  // namespace tavro
