#include "solution/update.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "base/stops.h"
#include "core/stop.h"
#include "setup/element_records.h"
#include "setup/node_records.h"
#include "solution/reaction_elements.h"
#include "solution/solution_traits.h"
#include "solvers/solve_request.h"

namespace tavro {

void update_rates(Analysis& A, int d) {
  Control& C = A.C;
  DofArrays& G = A.G;
  const bool first = C.ITER == 1;
  const double du = G.ASDIS(d);
  if (C.INERT == 1 && first) {
    // Newmark on the first correction, from the state at the start of the increment.
    const double vn = G.TDISP(d, 2), an = G.TDISP(d, 3);
    const double a = C.ANMK0 * (du - C.DTIME * vn) - (0.5 / C.BETNW - 1.0) * an;
    const double v = C.ANMK1 * du + (1.0 - C.GAMNW / C.BETNW) * vn +
                     (1.0 - 0.5 * C.GAMNW / C.BETNW) * C.DTIME * an;
    G.TDISP(d, 3) = a;
    G.TDISP(d, 2) = v;
    G.DDISP(d, 2) = v - vn;
    G.DDISP(d, 3) = a - an;
  } else if (C.INERT == 1) {
    // Later iterations: the linear corrections of the Newmark relations.
    G.DDISP(d, 3) = C.ANMK0 * du;
    G.DDISP(d, 2) = C.ANMK1 * du;
    G.TDISP(d, 3) += G.DDISP(d, 3);
    G.TDISP(d, 2) += G.DDISP(d, 2);
  } else if (first) {
    G.DDISP(d, 2) = 0.0;
    G.TDISP(d, 2) = du / C.DTIME;
  } else {
    G.DDISP(d, 2) = du / C.DTIME;
    G.TDISP(d, 2) += G.DDISP(d, 2);
  }
}

void update_displacements(Analysis& A) {
  Control& C = A.C;
  DofArrays& G = A.G;
  const bool dynamic = C.IDINA == 1;
  if (dynamic && C.DTIME == 0.0) runend(A, kZeroTimeStepText, 0.0, 0.0);
  for (int d = 1; d <= C.NTOTV; ++d) {
    G.DDISP(d, 1) += G.ASDIS(d);
    G.TDISP(d, 1) += G.ASDIS(d);
  }
  if (!dynamic) return;
  for (int d = 1; d <= C.NTOTV; ++d) update_rates(A, d);
}

namespace {

// The first element (in element order) that holds each degree of freedom,
// and the position of the degree of freedom in that element's vectors
// (first node of the element's node order); 0 where no element holds it.
// The sweep over the elements leaves the last element and its last node
// loaded. With the list `X` current the restrained degrees of freedom take
// X's holders, the others are not to be read, and only the last element and
// node are loaded (uniform elements: as the sweep leaves them).
struct FirstHolders {
  std::vector<int> element, position;

  FirstHolders(Analysis& A, Family f, const ElementRoutines& R, const ReactionElements* X)
      : element(A.C.NTOTV + 1, 0), position(A.C.NTOTV + 1, 0) {
    Control& C = A.C;
    if (X) {
      for (std::size_t k = 0; k < X->fixed.size(); ++k)
        element[X->fixed[k]] = X->holder[k], position[X->fixed[k]] = X->place[k];
      if (C.NELEM < 1) return;
      R.load_element(A, C.NELEM);
      if (C.NNODE >= 1) R.load_node(A, A.E.LNODS(C.NNODE));
      return;
    }
    // Only the nodes are needed: records are looked at through their words.
    RecordEditor reader(A, f, RecordEdit::Read);
    const bool by_words = family_record_routines(f, R.load_element, R.store_element);
    for (int ie = 1; ie <= C.NELEM; ++ie) {
      if (by_words && reader.words_unless_last(ie))
        reader.take_nodes(A.E, false);
      else
        R.load_element(A, ie);
      const ElementDofs dof(A, R);
      for (int e = 1; e <= C.NNODE * C.NDOFN; ++e) {
        const int d = dof(e);
        if (d >= 1 && d <= C.NTOTV && element[d] == 0) element[d] = ie, position[d] = e;
      }
    }
  }
};

// The element and node loaders of R are the family's own (those the
// reactions routine made the list with).
bool family_routines(Family f, const ElementRoutines& R) {
  using Routine = void (*)(Analysis&, int);
  const Routine* node = R.load_node.target<Routine>();
  const bool own_node = node && (*node == node_loader(f) || plain_node_loader(*node));
  return own_node && family_record_routines(f, R.load_element, R.store_element);
}

// Moves FIXED(d) into TLOAD of the first element holding d, for every d
// that `selected` picks, with the outcome of the search element by element:
// each entry of TLOAD takes at most one addition, so the element records
// are loaded and stored once per holder (a store that gives a record new
// words lays the whole store out again: once per holder, not per d), the
// holder of the last selected d last; the element left loaded is that
// holder, or the last element when no element holds the last selected d.
// With the list `X` current (uniform elements) every holder but the last
// takes its additions through its TLOAD words alone (the same record as its
// round trip gives); the last makes the round trip.
template <typename Pick>
void move_into_element_loads(Analysis& A, Family f, const ElementRoutines& R, const FirstHolders& h,
                             const ReactionElements* X, Pick selected) {
  Control& C = A.C;
  bool any = false, last_held = true;
  int last_holder = 0;
  std::vector<int> picked;
  for (int d = 1; d <= C.NTOTV; ++d) {
    if (!selected(d)) continue;
    any = true;
    last_held = h.element[d] != 0;
    if (!last_held) continue;
    picked.push_back(d);
    last_holder = h.element[d];
  }
  // By holder, the holder of the last selected held d at the end.
  auto order = [&](int d) { return std::pair(h.element[d] == last_holder, h.element[d]); };
  std::stable_sort(picked.begin(), picked.end(), [&](int a, int b) { return order(a) < order(b); });
  std::optional<RecordEditor> editor;
  std::vector<double> tload;
  if (X) editor.emplace(A, f, RecordEdit::Loads);
  for (std::size_t i = 0; i < picked.size();) {
    const int e = h.element[picked[i]];
    std::size_t end = i;
    while (end < picked.size() && h.element[picked[end]] == e) ++end;
    if (end < picked.size() && editor && editor->words_unless_last(e) && C.NEVAB >= 1) {
      tload.resize(static_cast<std::size_t>(C.NEVAB));
      editor->get_loads(0, tload.data());
      for (; i < end; ++i) {
        const int at = h.position[picked[i]];
        if (at < 1 || at > C.NEVAB) fatal("REACTION OUTSIDE THE ELEMENT'S LOADS");
        tload[static_cast<std::size_t>(at - 1)] += A.G.FIXED(picked[i]);
      }
      editor->put_loads(0, tload.data());
      continue;
    }
    R.load_element(A, e);
    for (; i < end; ++i) A.E.TLOAD(h.position[picked[i]]) += A.G.FIXED(picked[i]);
    R.store_element(A, e);
  }
  if (any && !last_held && C.NELEM > 0) R.load_element(A, C.NELEM);
}

}  // namespace

void update_reactions(Analysis& A, Family f, const ElementRoutines& R, const ReactionArrays& rx) {
  Control& C = A.C;
  DofArrays& G = A.G;
  const SolutionTraits& t = solution_traits(f);
  // The reaction table of the interval is filled by the reactions routine
  // (in the fixity list's order); this mode only moves the reactions into
  // the element loads.
  // Pass 2: reactions into the element loads; pass 3: convection restraints.
  bool any_fixed = false;
  for (int d = 1; d <= C.NTOTV && !any_fixed; ++d) any_fixed = G.IFFIX(d, 1) > 0;
  const bool convection = t.convection_type > 0 && rx.NCFIX > 0;
  if (!any_fixed && !(convection && C.NTYPE >= t.convection_type)) return;
  // One sweep finds every holder and leaves the last element loaded, as the
  // reactions routine before it did; with the reactions routine's list
  // current (it keeps the first holders of the restrained degrees of
  // freedom) and no free degree of freedom to move, no sweep is needed.
  const ReactionElements* X = !convection && family_routines(f, R) ? reaction_elements(A) : nullptr;
  if (X && !X->uniform) X = nullptr;
  const FirstHolders holders(A, f, R, X);
  move_into_element_loads(A, f, R, holders, X, [&](int d) { return G.IFFIX(d, 1) > 0; });
  if (convection && C.NTYPE >= t.convection_type)
    move_into_element_loads(A, f, R, holders, X, [&](int d) { return G.IFFIX(d, 1) == 0; });
}

void UPDAT(Analysis& A, Family f, const ElementRoutines& R, int mode, const ReactionArrays& rx,
           const LargeRotationUpdate& RLG_UPDAT) {
  if (mode != 1) return update_reactions(A, f, R, rx);
  if (f != Family::Beam3D) return update_displacements(A);
  if (A.C.LARGE == 0) return update_displacements(A);
  if (A.C.LARGE != 1) return;
  if (!RLG_UPDAT) fatal("LARGE-ROTATION UPDATE OF THE BEAM FAMILY NOT PROVIDED");
  RLG_UPDAT(A);
}

}  // namespace tavro
