#include "setup/node_records.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/compact_store.h"
#include "setup/beam_database.h"
#include "setup/sizes.h"

namespace tavro {

using namespace setup;

void BASE6I(Analysis& A, int n) {
  Array1<double>& VB6 = A.DB.VB6;
  VB6(1) = A.C.NGLIB;
  VB6(A.L.LENGLIB + 1) = A.C.IPOSN;
  for (int w = 1; w <= A.L.LBAS6; ++w) A.DB.VBAS6(w, n) = VB6(w);
}

void BASE6O(Analysis& A, int n) {
  Array1<double>& VB6 = A.DB.VB6;
  const int node = std::abs(n);
  const long words = A.L.LBAS6;
  const long at = A.L.LENGLIB + 1;
  {
    // The common road: the whole run inside the node's column and inside
    // VB6, the counts within it; straight on the storage.
    const Array2<double>& V = A.DB.VBAS6;
    if (words >= 1 && at >= 1 && at <= words && V.lower(1) == 1 && words <= V.upper(1) &&
        node >= V.lower(2) && node <= V.upper(2) && VB6.lower(1) == 1 && words <= VB6.upper(1)) [[likely]] {
      const double* from = V.data() + (node - V.lower(2)) * V.extent(1);
      double* to = VB6.data();
      for (long w = 0; w < words; ++w) to[w] = from[w];  // a few words: no call
      A.C.NGLIB = static_cast<int>(to[0]);
      A.C.IPOSN = static_cast<int>(to[at - 1]);
      return;
    }
  }
  if (words >= 1) {
    // The record's run, its first and last words checked (the first word
    // first, as a word-by-word copy would meet them).
    // The last words are checked against the upper bounds alone, which
    // fault exactly where their access would.
    const Array2<double>& V = A.DB.VBAS6;
    const double* from = &V(1, node);
    if (words > V.upper(1)) (void)V(words, node);
    if (words > VB6.upper(1) || words < VB6.lower(1)) (void)VB6(words);
    double* to = &VB6(1);
    copy_words(from, words, to);
    // The counts come from the words just copied where the run holds them.
    if (at >= 1 && at <= words) {
      A.C.NGLIB = static_cast<int>(to[0]);
      A.C.IPOSN = static_cast<int>(to[at - 1]);
      return;
    }
  }
  A.C.NGLIB = static_cast<int>(VB6(1));
  A.C.IPOSN = static_cast<int>(VB6(A.L.LENGLIB + 1));
}

NodeOp node_loader(Family f) { return f == Family::Beam3D ? BASE6O_B3D : BASE6O; }

bool plain_node_loader(NodeOp load) {
  return load && (load == BASE6O || load == BASE6O_V2D || load == BASE6O_V3D || load == BASE6O_SH);
}

NodeCounts::NodeCounts(const Analysis& A, NodeOp load) : V_(A.DB.VBAS6) {
  if (!plain_node_loader(load)) return;
  const long words = A.L.LBAS6;
  const Array1<double>& VB6 = A.DB.VB6;
  // Where BASE6O would fault on anything but the node's column, or take
  // the counts from VB6 rather than from the record, the load must run.
  if (words < 1 || words > V_.upper(1) || words > VB6.upper(1) || words < VB6.lower(1)) return;
  at_ = A.L.LENGLIB + 1;
  if (at_ < 1 || at_ > words || V_.lower(1) != 1 || V_.extent(2) < 1) return;
  base_ = &V_(1, V_.lower(2));
  rows_ = V_.extent(1);
  direct_ = true;
}

void NGLIB1(Analysis& A, int IPOIN, ElementLoad load) {
  Control& C = A.C;
  C.NGLIB = 0;
  if (C.IUNIF != 0) {
    load(A, 1);
    C.NGLIB = C.NDOFN;
    return;
  }
  int most = 0;
  for (C.IELEM = 1; C.IELEM <= C.NELEM; ++C.IELEM) {
    load(A, C.IELEM);
    for (int k = 1; k <= C.NNODE; ++k)
      if (std::abs(A.E.LNODS(k)) == IPOIN && C.NDOFN >= most) most = C.NDOFN;
  }
  C.NGLIB = most;
}

void store_node_records(Analysis& A, ElementLoad load, NodeOp store) {
  Control& C = A.C;
  std::vector<int> dofs(static_cast<std::size_t>(std::max(C.NPOIN, 0)) + 1, 0);
  if (C.IUNIF != 0) {
    if (C.NPOIN > 0) load(A, 1);
    std::fill(dofs.begin(), dofs.end(), C.NDOFN);
  } else {
    for (C.IELEM = 1; C.IELEM <= C.NELEM; ++C.IELEM) {
      load(A, C.IELEM);
      for (int k = 1; k <= C.NNODE; ++k) {
        const int n = std::abs(A.E.LNODS(k));
        if (n >= 1 && n <= C.NPOIN) dofs[n] = std::max(dofs[n], C.NDOFN);
      }
    }
  }
  C.IPOSN = 0;
  for (int n = 1; n <= C.NPOIN; ++n) {
    C.NGLIB = dofs[n];
    C.IPOSN += C.NGLIB;
    store(A, n);
  }
  C.NTOTV = C.IPOSN;
}

void rewrite_node_records(Analysis& A, NodeOp load, NodeOp store) {
  Control& C = A.C;
  Array2<double>& NGLIBER = A.M.NGLIBER;
  const bool own_table = !NGLIBER.allocated();
  if (own_table) provide(NGLIBER, C.NPOIN, 2);

  double position = 0;
  for (int m = 1; m <= C.NPOIN; ++m) {
    load(A, A.M.LPNINV(m));
    position += C.NGLIB;
    NGLIBER(m, 1) = C.NGLIB;
    NGLIBER(m, 2) = position;
  }
  for (int m = 1; m <= C.NPOIN; ++m) {
    C.NGLIB = static_cast<int>(NGLIBER(m, 1));
    C.IPOSN = static_cast<int>(NGLIBER(m, 2));
    store(A, m);
  }
  if (own_table) NGLIBER.deallocate();
}

}  // namespace tavro
