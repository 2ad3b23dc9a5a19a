// Node records (BASE6I_*, store; BASE6O_*, load), the same code in the 2D,
// 3D-solid and shell families: column n of VBAS6 holds NGLIB, the degrees of
// freedom of node n, and IPOSN, the global index of its last degree of
// freedom (so degree j of the node is IPOSN - NGLIB + j). Records are
// addressed by the node numbers the element loader hands out: the input's
// numbers before renumbering, the new ones after it.
//
// Also the degree-of-freedom count of a node (NGLIB1_*), the node records of
// the model input with their running positions, and their rewrite in the
// new numbering.
#pragma once

#include "base/analysis.h"
#include "setup/element_records.h"

namespace tavro {

// Store NGLIB and IPOSN as record n (1..NPOIN).
void BASE6I(Analysis& A, int n);
// Load record |n| into NGLIB and IPOSN (a negative n carries the
// last-element mark of the connectivity).
void BASE6O(Analysis& A, int n);

inline void BASE6I_V2D(Analysis& A, int n) { BASE6I(A, n); }
inline void BASE6I_V3D(Analysis& A, int n) { BASE6I(A, n); }
inline void BASE6I_SH(Analysis& A, int n) { BASE6I(A, n); }
inline void BASE6O_V2D(Analysis& A, int n) { BASE6O(A, n); }
inline void BASE6O_V3D(Analysis& A, int n) { BASE6O(A, n); }
inline void BASE6O_SH(Analysis& A, int n) { BASE6O(A, n); }

// A node-record operation of some family (BASE6O_V2D, ..., the beam family's).
using NodeOp = void (*)(Analysis& A, int n);

// The node loader of a family (the beam family's is BASE6O_B3D).
NodeOp node_loader(Family f);
// Whether `load` is BASE6O under one of its family names: a loader that
// takes a node's counts from its record alone.
bool plain_node_loader(NodeOp load);

// Reads the NGLIB and IPOSN that BASE6O would load for node |n| straight
// from the node records, leaving VB6 and the counts alone. Only for a walk
// whose last node is loaded in full after these reads, since the loader's
// side effects are what stay behind. Returns false when that cannot be
// exact: `load` is not BASE6O (or one of the family names for it), or the
// record does not hold both counts. A node outside the records faults at
// the same access the loader would.
class NodeCounts {
 public:
  NodeCounts(const Analysis& A, NodeOp load);
  bool direct() const { return direct_; }
  // Counts of node |n|; only when direct().
  void read(int n, int& nglib, int& iposn) const {
    const long node = n < 0 ? -static_cast<long>(n) : n;
    if (node < V_.lower(2) || node > V_.upper(2)) (void)V_(1, node);  // the loader's fault
    const double* record = base_ + (node - V_.lower(2)) * rows_;
    nglib = static_cast<int>(record[0]);
    iposn = static_cast<int>(record[at_ - 1]);
  }

 private:
  const Array2<double>& V_;
  const double* base_ = nullptr;  // word 1 of the first record
  long rows_ = 0, at_ = 0;
  bool direct_ = false;
};

// NGLIB := degrees of freedom of node IPOIN: with IUNIF not 0 the NDOFN of
// element 1, else the largest NDOFN among the elements that hold the node
// (0 when none does; IELEM is left at NELEM + 1). Elements are loaded with
// `load`, which leaves the last one current.
void NGLIB1(Analysis& A, int IPOIN, ElementLoad load);

inline void NGLIB1_V2D(Analysis& A, int IPOIN) { NGLIB1(A, IPOIN, BASE5O_V2D); }
inline void NGLIB1_V3D(Analysis& A, int IPOIN) { NGLIB1(A, IPOIN, BASE5O_V3D); }
inline void NGLIB1_SH(Analysis& A, int IPOIN) { NGLIB1(A, IPOIN, BASE5O_SH); }

// The node records of the model input, after the element cards: for every
// node in order its NGLIB (as NGLIB1 gives it, found in one sweep over the
// elements), IPOSN the running sum, stored with `store`; NTOTV := the last
// IPOSN. Leaves the element and node state as the node-by-node loop would.
void store_node_records(Analysis& A, ElementLoad load, NodeOp store);

// Rewrite of every node record once LPNTN and LPNINV hold the new
// numbering: record m (new number m) gets the degrees of freedom of the node
// now numbered m, read from its record under the old number LPNINV(m), and
// the running position in the new order. NGLIBER holds the table (created
// and released here when the family has none). NTOTV does not change.
void rewrite_node_records(Analysis& A, NodeOp load, NodeOp store);

}  // namespace tavro
