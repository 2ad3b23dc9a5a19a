// The solve request: mode 1 solves for the iteration (element loads column 1
// of ELOAD, prescribed values FIXED, result ASDIS); any other mode (the
// arc-length control passes 2) for the reference load (column 1 of RLOAD,
// FIXWO, column 1 of DISPM). Every solver sets the result, never adds to it.
#pragma once

#include <array>
#include <span>
#include <vector>

#include "base/analysis.h"
#include "solvers/element_routines.h"

namespace tavro {

class SolveRequest {
 public:
  SolveRequest(Analysis& A, int mode);
  bool iteration() const { return iteration_; }
  Array2<double>& load() const;        // column 1 is the element right-hand side
  Array1<double>& prescribed() const;  // by global degree of freedom
  double& result(int d) const;         // ASDIS(d) or DISPM(d, 1)
  void clear_result() const;           // result(1..NTOTV) := 0

 private:
  Analysis& A_;
  bool iteration_;
};

// For every node n = 1..NPOIN and each of its degrees of freedom d:
// result(d) := prescribed(d), plus x(IPERM(d)) when d is free. With
// `progress` (the shell LU kernels) one console counter record per node and
// a closing "Done!" record.
void accumulate_solution(Analysis& A, const ElementRoutines& R, const SolveRequest& q,
                         const Array1<double>& x, bool progress = false);

// Global degree of freedom of every degree of freedom of the loaded element:
// entry (i - 1) NDOFN + k (from 1) is IPOSN - NGLIB + k of node LNODS(i).
// Held on the stack for the element sizes of the families.
class ElementDofs {
 public:
  ElementDofs(Analysis& A, const ElementRoutines& R);
  ElementDofs(const ElementDofs&) = delete;
  ElementDofs& operator=(const ElementDofs&) = delete;
  int operator()(int e) const;
  std::span<const int> all() const { return {p_, static_cast<std::size_t>(n_)}; }

 private:
  std::array<int, 128> small_;
  std::vector<int> big_;
  int* p_ = small_.data();
  int n_ = 0;
};


}  // namespace tavro
