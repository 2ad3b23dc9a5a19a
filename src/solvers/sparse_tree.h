// Tree-parallel solution of a positive definite sparse system on several
// cores. The node graph is split by nested dissection into 2^k parts and
// the separators above them. Each part is factorised by an engine of its
// own, in a thread of its own, with the Schur complement on the separator
// equations it couples with; the complements and the separators' own
// entries make the separators' system, factorised by one more engine. A
// solution condenses the right-hand side of every part onto the
// separators, solves the separators' system and expands every part; the
// parts work in parallel in both steps.
//
// The sequential engine keeps state of its own beside its handle, so two of
// them in one library copy cannot run at once: each part's engine is a copy
// of the library loaded in a namespace of its own.
#pragma once

#include <memory>
#include <vector>

#include "solvers/sparse_ordering.h"

namespace tavro {

struct TreePart;  // a part's engine and its equations (sparse_tree.cpp)

class SparseTree {
 public:
  // The split of the n equations of the lower triangle (ia, ja: 1-based
  // compressed rows, column <= row) into `parts` (2, 4 or 8) by the
  // blocks g (every equation in one block), and the analysis of every
  // part. Null where this road cannot be taken (a part without blocks, a
  // library copy that cannot be loaded, an analysis that fails).
  static std::unique_ptr<SparseTree> analyse(int n, const int* ia, const int* ja,
                                             const EquationBlocks& g, int parts);
  ~SparseTree();
  SparseTree(const SparseTree&) = delete;
  SparseTree& operator=(const SparseTree&) = delete;

  // Factorises the values a (the pattern of the analysis); false where a
  // part or the separators' system is not positive definite or fails.
  bool factorise(const double* a);
  // x := the solution for b (n values each); false on a failure.
  bool solve(const double* b, double* x);

  int parts() const { return static_cast<int>(parts_.size()); }
  int separator_equations() const { return static_cast<int>(sep_eqs_.size()); }

 private:
  SparseTree();
  bool analyse_separators();
  struct Separators;  // the separators' engine (sparse_tree.cpp)
  int n_ = 0;
  std::vector<std::unique_ptr<TreePart>> parts_;
  std::vector<int> sep_eqs_;       // equation of every separator unknown (0-based order)
  std::vector<int> sep_entry_src_; // entry of the caller's values of every own separator entry
  std::unique_ptr<Separators> sep_;
};

// Parts for a system of n equations with `threads` threads allowed: 0
// (the one-engine road) below min_equations or with one thread, else the
// largest of 2, 4, 8 not above the threads.
int tree_parts(int n, int threads, int min_equations);

// The threads the sparse solver may use: OPENBLAS_NUM_THREADS, else
// OMP_NUM_THREADS, else 1.
int solver_threads();

}  // namespace tavro
