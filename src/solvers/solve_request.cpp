/*
 * Ties a solve mode to the arrays it reads and writes, spreads a solver's equation vector over the
 * global degrees of freedom, and lists the global freedoms of the loaded element. A request keeps
 * a reference to the analysis and picks the array at each call, so the analysis must outlive it.
 * The node walks leave the shared node fields at the last node loaded.
 */
#include "solvers/solve_request.h"

#include <algorithm>
#include <string>

#include "core/fixed.h"
#include "core/stop.h"
#include "setup/node_records.h"

namespace tavro {

SolveRequest::SolveRequest(Analysis& A, int mode) : A_(A), iteration_(mode == 1) {}

Array2<double>& SolveRequest::load() const { return iteration_ ? A_.E.ELOAD : A_.E.RLOAD; }

Array1<double>& SolveRequest::prescribed() const { return iteration_ ? A_.G.FIXED : A_.G.FIXWO; }

double& SolveRequest::result(int d) const { return iteration_ ? A_.G.ASDIS(d) : A_.G.DISPM(d, 1); }

void SolveRequest::clear_result() const {
  for (int d = 1; d <= A_.C.NTOTV; ++d) result(d) = 0.0;
}

void accumulate_solution(Analysis& A, const ElementRoutines& R, const SolveRequest& q,
                         const Array1<double>& x, bool progress) {
  Control& C = A.C;
  const std::string label = "   --- Evals Displacements Itself...";
  for (int n = 1; n <= C.NPOIN; ++n) {
    R.load_node(A, n);
    for (int k = 1; k <= C.NGLIB; ++k) {
      // IPOSN is the node's last global freedom: with IPOSN = 12 and NGLIB = 3 the node has 10, 11
      // and 12.
      const int d = C.IPOSN - C.NGLIB + k;
      q.result(d) = q.prescribed()(d);
      if (const int eq = A.G.IPERM(d)) q.result(d) = q.result(d) + x(eq);
    }
    if (progress)
      A.U.write(Units::kConsole, (n == 1 ? "" : "+") + label + fx::I(6, n) + "/" + fx::I(6, C.NPOIN));
  }
  if (progress)
    A.U.write(Units::kConsole, "+   --- Evals Displacements....... Done!" + fx::X(14));
}

ElementDofs::ElementDofs(Analysis& A, const ElementRoutines& R) {
  Control& C = A.C;
  n_ = C.NNODE * C.NDOFN;
  // p_ points into the object's own storage, which is why copying is deleted: a copy would still
  // point into the source.
  if (n_ > static_cast<int>(small_.size())) {
    big_.resize(n_);
    p_ = big_.data();
  }
  // The family's own node loader is read past for every node but the last,
  // which is loaded in full: its VB6, NGLIB and IPOSN stay behind as the
  // walk's loads would leave them.
  using Routine = void (*)(Analysis&, int);
  // The target is null when load_node holds something other than a plain function of this type.
  // Wherever direct reading is not available, each node goes through load_node.
  const Routine* plain = R.load_node.target<Routine>();
  const NodeCounts counts(A, plain ? *plain : nullptr);
  const int nnode = C.NNODE, ndofn = C.NDOFN;
  for (int i = 1; i <= nnode; ++i) {
    int nglib = 0, iposn = 0;
    if (counts.direct() && i < nnode) {
      counts.read(A.E.LNODS(i), nglib, iposn);
    } else {
      R.load_node(A, A.E.LNODS(i));
      nglib = C.NGLIB;
      iposn = C.IPOSN;
    }
    int* to = p_ + (i - 1) * ndofn;
    // The step count is NDOFN, not the node's NGLIB: a node with IPOSN = 12 and NGLIB = 3 gives 10
    // and 11 when NDOFN is 2.
    for (int k = 1; k <= ndofn; ++k) to[k - 1] = iposn - nglib + k;
  }
}

int ElementDofs::operator()(int e) const {
  if (e < 1 || e > n_)
    fatal("ELEMENT DEGREE OF FREEDOM " + std::to_string(e) + " OUTSIDE 1.." + std::to_string(n_));
  return p_[e - 1];
}

}  // namespace tavro
