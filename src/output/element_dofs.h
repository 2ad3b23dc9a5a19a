// The degrees of freedom of the loaded element, node by node: element row
// e = (n - 1) * NDOFN + d and global row k = IPOSN - NGLIB + d of node
// |LNODS(n)| (its node record, of the family's store, is loaded on the way).
#pragma once

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <vector>

#include "base/analysis.h"
#include "setup/element_records.h"
#include "setup/node_records.h"

namespace tavro {

// The same walk over the nodes node(n), n = 1..NNODE (signed as LNODS
// holds them).
template <typename Node, typename F>
void for_node_dofs(Analysis& A, Family f, Node node, F each) {
  Control& C = A.C;
  const NodeOp load_node = node_loader(f);
  int e = 0;
  for (int n = 1; n <= C.NNODE; ++n) {
    load_node(A, std::abs(node(n)));
    for (int d = 1; d <= C.NDOFN; ++d) each(++e, C.IPOSN - C.NGLIB + d);
  }
}

template <typename F>
void for_element_dofs(Analysis& A, Family f, F each) {
  for_node_dofs(A, f, [&A](int n) { return A.E.LNODS(n); }, each);
}

// The first global row less one (IPOSN - NGLIB) of a node a walk meets:
// read from its record where the family's loader is the plain one, else
// loaded (a node outside the records is left to its load, which reports
// the fault).
class NodeRowBases {
 public:
  NodeRowBases(Analysis& A, Family f) : A_(A), load_(node_loader(f)), counts_(A, load_) {}
  int operator()(int node) {
    if (counts_.direct()) {
      int nglib = 0, iposn = 0;
      counts_.read(node, nglib, iposn);
      return iposn - nglib;
    }
    load_(A_, std::abs(node));
    return A_.C.IPOSN - A_.C.NGLIB;
  }

 private:
  Analysis& A_;
  NodeOp load_;
  NodeCounts counts_;
};

// STFOR and TOFOR := the assembly of two load columns of every element
// (col 0: TLOAD, 1-3: ELOAD's columns), the first into STFOR and the
// second into TOFOR, element by element in row order, for IELEM =
// 1..NELEM (left at NELEM + 1), after element() once per element with the
// element's counts set. An element's record is read through the few words
// that give its nodes and the two columns where that is exact, a node's
// record once for the walk, and the element's rows checked at their
// lowest and highest; the last element is loaded whole with its nodes, so
// the walk leaves the current element and node as loads of every record
// leave them.
template <typename Element>
void assemble_load_columns(Analysis& A, Family f, int first, int second, Element element) {
  Control& C = A.C;
  ElementWork& E = A.E;
  Array1<double>& STFOR = A.G.STFOR;
  Array1<double>& TOFOR = A.G.TOFOR;
  for (int k = 1; k <= C.NTOTV; ++k) STFOR(k) = TOFOR(k) = 0.0;
  RecordEditor reader(A, f, RecordEdit::Read);
  NodeRowBases bases(A, f);
  std::vector<double> a, b;
  std::vector<int> rows;
  auto column = [&E](int col, int r) { return col == 0 ? E.TLOAD(r) : E.ELOAD(r, col); };
  for (C.IELEM = 1; C.IELEM <= C.NELEM; ++C.IELEM) {
    if (reader.words_unless_last(C.IELEM)) {
      element();
      a.resize(static_cast<std::size_t>(std::max(C.NEVAB, 0)));
      b.resize(a.size());
      reader.get_loads(first, a.data());
      reader.get_loads(second, b.data());
      const int nnode = C.NNODE, ndofn = C.NDOFN;
      if (nnode < 1 || ndofn < 1) continue;
      // Every row the nodes name lies among the element's NEVAB.
      (void)a.at(static_cast<std::size_t>(nnode * ndofn - 1));
      const std::size_t m = static_cast<std::size_t>(nnode * ndofn);
      rows.resize(m);
      int* const row = rows.data();
      int lo = std::numeric_limits<int>::max(), hi = std::numeric_limits<int>::min();
      for (int n = 1, r = 0; n <= nnode; ++n) {
        const int base = bases(reader.node(n));
        for (int d = 1; d <= ndofn; ++d, ++r) {
          row[r] = base + d;
          lo = std::min(lo, base + d), hi = std::max(hi, base + d);
        }
      }
      (void)STFOR(hi), (void)TOFOR(hi);
      double* const s = &STFOR(lo);
      double* const t = &TOFOR(lo);
      const double *const pa = a.data(), *const pb = b.data();
      for (std::size_t r = 0; r < m; ++r) {
        const int k = row[r] - lo;
        s[k] += pa[r];
        t[k] += pb[r];
      }
      continue;
    }
    BASE5O(A, f, C.IELEM);
    element();
    for_element_dofs(A, f, [&](int r, int k) {
      STFOR(k) += column(first, r);
      TOFOR(k) += column(second, r);
    });
  }
}

}  // namespace tavro
