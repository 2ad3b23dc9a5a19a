#include "residual/reactions.h"

#include <climits>
#include <optional>

#include "core/stop.h"
#include "solution/reaction_elements.h"

namespace tavro {

namespace {

// Reaction rows of a family: TREACM for element types first..last, else
// TREACT when `else_treact`, else none; `node_dofs` the degrees of freedom
// summed per node (0: NDOFN).
struct ReactionTraits {
  Family family;
  int first, last;
  bool else_treact;
  int node_dofs;
};

constexpr ReactionTraits kReactions[] = {
    {Family::Solid2D, INT_MIN, 5, false, 0},
    {Family::Solid3D, INT_MIN, 19, true, 0},
    {Family::Shell, 7, 7, false, 6},
    {Family::Beam3D, INT_MIN, 39, false, 0},
};

const ReactionTraits& reaction_traits(Family f) {
  for (const ReactionTraits& t : kReactions)
    if (t.family == f) return t;
  fatal("NO REACTIONS FOR THIS FAMILY");
}

Array2<double>* reaction_table(Analysis& A, const ReactionTraits& t) {
  const int type = A.C.NTYPE;
  if (type >= t.first && type <= t.last) return &A.B.TREACM;
  if (t.else_treact) return &A.B.TREACT;
  return nullptr;
}

}  // namespace

void REACT(Analysis& A, Family f, ElementLoad load, NodeOp node, const ReactionTransfer& transfer) {
  const ReactionTraits& t = reaction_traits(f);
  Control& C = A.C;
  DofArrays& G = A.G;
  for (int p = 1; p <= C.NTOTV; ++p) G.FIXED(p) = 0.0;

  // Records looked at through their words when every row the sums read is
  // one of the NEVAB rows their load columns keep: ELOAD's column 1, TLOAD
  // and the nodes are read into the element's arrays, as the load would.
  RecordEditor reader(A, f, RecordEdit::Read);
  const bool by_words = load == element_loader(f) && f != Family::Beam3D;
  // Element e's terms, in its node order; true when one of its nodes has a
  // restrained degree of freedom (of those summed, or of its NDOFN).
  std::optional<ReactionElementsSweep> sweep;
  auto add = [&](int e, bool look) {
    const bool words = by_words && reader.words_unless_last(e) && C.NEVAB >= 1 &&
                       C.NEVAB <= C.MEVAB && C.NNODE * C.NDOFN <= C.NEVAB &&
                       t.node_dofs <= C.NDOFN;
    if (words) {
      reader.take_nodes(A.E, true);
    } else {
      load(A, e);
    }
    const int dofs = t.node_dofs ? t.node_dofs : C.NDOFN;
    bool holds = false;
    for (int n = 1; n <= C.NNODE; ++n) {
      node(A, A.E.LNODS(n));
      for (int d = 1; d <= dofs; ++d) {
        const int p = C.IPOSN - C.NGLIB + d;
        const int row = (n - 1) * C.NDOFN + d;
        if (G.IFFIX(p, 1) > 0) G.FIXED(p) += A.E.ELOAD(row, 1) - A.E.TLOAD(row), holds = true;
      }
      // The restrained degrees of freedom the element holds, for the
      // search of their first holders.
      for (int d = 1; look && d <= C.NDOFN; ++d) {
        const int p = C.IPOSN - C.NGLIB + d;
        if (p >= 1 && p <= C.NTOTV && G.IFFIX(p, 1) > 0) holds = true, sweep->held(e, p, (n - 1) * C.NDOFN + d);
      }
    }
    return holds;
  };
  // Only elements with a restrained degree of freedom add: with the list of
  // them current and its elements uniform, those and the last element (which
  // leaves the element and node state as the whole sweep would); else every
  // element, a sweep making the list when there is none.
  const ReactionElements* X = by_words ? reaction_elements(A) : nullptr;
  if (X && X->uniform) {
    for (int e : X->elements) add(e, false);
    if (C.NELEM >= 1) add(C.NELEM, false);
  } else if (by_words && !X) {
    sweep.emplace(A);
    for (int e = 1; e <= C.NELEM; ++e) sweep->element(e, add(e, true));
    sweep->finish();
  } else {
    for (int e = 1; e <= C.NELEM; ++e) add(e, false);
  }

  if (Array2<double>* table = reaction_table(A, t)) {
    for (int i = 1; i <= C.NVFIX; ++i) {
      node(A, A.M.LPNTN(A.B.NOFIX(i)));
      for (int d = 1; d <= C.NGLIB; ++d) (*table)(i, d) += G.FIXED(C.IPOSN - C.NGLIB + d);
    }
  }
  if (!transfer) fatal("REACTION TRANSFER INTO THE ELEMENT LOADS NOT PROVIDED");
  transfer(A);
}

int reaction_row(const Analysis& A, int node) {
  for (int i = 1; i <= A.C.NVFIX; ++i)
    if (A.B.NOFIX(i) == node) return i;
  return 0;
}

}  // namespace tavro
