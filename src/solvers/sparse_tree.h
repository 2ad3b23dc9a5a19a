// Tree-parallel solution of a positive definite sparse system on several
// cores. The node graph is split by nested dissection into 2^k parts and
// the separators above them. Each part is factorised by an engine of its
// own, in a thread of its own, with the Schur complement on the separator
// equations it couples with. Every separator is a node of the tree too:
// its own equations with the complements of the two nodes below it make a
// dense system, factorised by Cholesky (with the complement on the
// separators above it) by the BLAS on all the threads, the deepest
// separators first, up to the top one. A solution condenses the
// right-hand side from the parts up to the top, solves the top and expands
// back down, the parts in parallel.
//
// The sequential engine keeps state of its own beside its handle, so two of
// them in one library copy cannot run at once: each part's engine is a copy
// of the library loaded in a namespace of its own, with its own copy of the
// ordering library, so that the parts' orders are computed side by side.
#pragma once

#include <memory>
#include <vector>

#include "solvers/sparse_ordering.h"

namespace tavro {

struct TreeNode;  // a part's or a separator's engine and its unknowns (sparse_tree.cpp)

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
  // part or a separator's system is not positive definite or fails.
  bool factorise(const double* a);
  // x := the solution for b (n values each); false on a failure.
  bool solve(const double* b, double* x);

  int parts() const { return parts_; }
  int separator_equations() const { return static_cast<int>(sep_eqs_.size()); }

 private:
  SparseTree();
  void lift(int node);
  int n_ = 0;
  int parts_ = 0;
  // Nodes by levels: the top separator 0, the separators of level l
  // 2^l - 1 .. 2^(l+1) - 2, the parts last; node i above 2i + 1, 2i + 2.
  std::vector<std::unique_ptr<TreeNode>> nodes_;
  std::vector<int> sep_eqs_;  // equation of every separator unknown (0-based order)
  std::vector<double> xs_;    // the separators' right-hand sides, then solution
};

// Parts for a system of n equations with `threads` threads allowed: 0
// (the one-engine road) below min_equations or with one thread, else the
// largest of 2, 4, 8 not above the threads.
int tree_parts(int n, int threads, int min_equations);

// The threads the sparse solver may use: OPENBLAS_NUM_THREADS, else
// OMP_NUM_THREADS, else 1.
int solver_threads();

}  // namespace tavro
