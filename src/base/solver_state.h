// State the linear solvers keep from one call to the next: the pattern and
// system of the sparse direct solver (built at the first iteration of an
// increment and kept past its end while the pattern stays the same) and the
// stored elimination of the frontal solver (written by the solve that forms
// the stiffness, read back by the re-solutions that follow).
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "core/array.h"

namespace tavro {

struct SparseEngine;  // the sparse direct engine's state (solvers/sparse_engine.cpp)
struct SparseOrderKept;  // an order of the engine's and its blocks (same file)

// The engine's handle: its ordering and symbolic analysis, kept while the
// pattern stays the same, and the factors of the last factorisation.
struct SparseHandle {
  SparseHandle();
  ~SparseHandle();
  SparseHandle(const SparseHandle&) = delete;
  SparseHandle& operator=(const SparseHandle&) = delete;
  std::unique_ptr<SparseEngine> engine;
  // The fill-reducing order last computed, kept over the engine's release:
  // the next increment's pattern, of the same blocks, takes it again.
  std::unique_ptr<SparseOrderKept> order;
};

// Sparse direct solver data: 1-based full compressed rows of the free equations.
struct SparseSolverData {
  int N_PARD = 0;     // equations
  int NNZ_PARD = 0;   // stored entries
  int NRHS_PARD = 0;  // right-hand sides (1)
  Array2<int> NEIG_NODES{"NEIG_NODES"};  // (1 + largest patch, NPOIN): size, then the patch
  Array1<int> IA_PARD{"IA_PARD"};        // (N_PARD + 1) row pointers
  Array1<int> JA_PARD{"JA_PARD"};        // (NNZ_PARD) column numbers, ascending per row
  Array1<double> A_PARD{"A_PARD"};       // (NNZ_PARD) values
  Array1<double> B_PARD{"B_PARD"};       // (N_PARD) right-hand side
  Array1<double> X_PARD{"X_PARD"};       // (N_PARD) solution
  SparseHandle PT;                       // the engine, from the first solve to the release
};

// A sequential scratch file held in memory: whole records, read and written
// at `next`; writing a record drops the records after it.
struct ScratchFile {
  std::vector<std::vector<char>> records;
  std::size_t next = 0;
};

// The frontal solver's three scratch files.
struct FrontScratch {
  ScratchFile destination;  // one record per element: LOCEL, NDEST, NACVA, KFRON
  ScratchFile equations;    // one record per equation block: EQUAT, [EQCOL], EQRHS, NPIVO, NAMEV
  ScratchFile rhs;          // EQRHS of each block read by a re-solution
};

struct SolverState {
  SparseSolverData PARD;
  FrontScratch FRONT;
};

}  // namespace tavro
