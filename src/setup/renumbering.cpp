#include "setup/renumbering.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "base/stops.h"
#include "core/fixed.h"
#include "setup/beam_database.h"
#include "setup/level_renumbering.h"
#include "setup/node_records.h"
#include "setup/sizes.h"

namespace tavro {

namespace {

// What each family's driver runs for options 1 and 2.
struct RenumberTraits {
  Family family;
  ElementLoad trials;    // element loader of the breadth-first trials, none for the family
  Family trial_stop;     // whose stop routine ends the trials
  bool level_structure;  // option 2 numbers by level structures
  NodeOp load_node, store_node;  // the family's node records
};

// The beam family runs the 3D trials over its own elements and node
// records, stopping through the 3D stop routine as the 3D trials do.
constexpr RenumberTraits kRenumber[] = {
    {Family::Solid2D, BASE5O_V2D, Family::Solid2D, true, BASE6O, BASE6I},
    {Family::Solid3D, BASE5O_V3D, Family::Solid3D, false, BASE6O, BASE6I},
    {Family::Shell, nullptr, Family::Shell, false, BASE6O, BASE6I},
    {Family::Beam3D, BASE5O_B3D, Family::Solid3D, false, BASE6O_B3D, BASE6I_B3D},
};

const RenumberTraits& renumber_traits(Family f) {
  for (const RenumberTraits& t : kRenumber)
    if (t.family == f) return t;
  fatal("NO NODE RENUMBERING FOR THIS FAMILY");
}

int degree(const ModelArrays& M, int n) { return static_cast<int>(M.NUMCO(n)); }
int neighbour(const ModelArrays& M, int n, int k) { return static_cast<int>(M.LCONE(n, k)); }

// Nodes by ascending degree, lowest number first among equals: the roots
// a trial takes, in turn, for the parts of the mesh its queue cannot reach.
std::vector<int> roots_by_degree(const Analysis& A) {
  const int npoin = A.C.NPOIN;
  int most = 0;
  for (int n = 1; n <= npoin; ++n) most = std::max(most, degree(A.M, n));
  std::vector<int> start(static_cast<std::size_t>(most) + 2, 0), order(npoin);
  for (int n = 1; n <= npoin; ++n) ++start[degree(A.M, n) + 1];
  for (int d = 1; d <= most + 1; ++d) start[d] += start[d - 1];
  for (int n = 1; n <= npoin; ++n) order[start[degree(A.M, n)]++] = n;
  return order;
}

}  // namespace

void SETCON(Analysis& A, ElementLoad load, Family stop_family) {
  Control& C = A.C;
  ModelArrays& M = A.M;
  const int mcone = A.L.MCONE;
  if (M.LCONE.extent(1) < C.NPOIN || M.LCONE.extent(2) != mcone) setup::provide(M.LCONE, C.NPOIN, mcone);

  M.NUMCO.fill(0.0);
  int band = 0;
  for (C.IELEM = 1; C.IELEM <= C.NELEM; ++C.IELEM) {
    load(A, C.IELEM);
    for (int i = 1; i <= C.NNODE; ++i) {
      const int g = std::abs(A.E.LNODS(i));
      if (g == 0) continue;
      for (int l = 1; l <= C.NNODE; ++l) {
        const int o = std::abs(A.E.LNODS(l));
        if (o == 0 || o == g) continue;
        bool known = false;
        for (int k = 1; k <= degree(M, g) && !known; ++k) known = neighbour(M, g, k) == o;
        if (known) continue;
        const int t = degree(M, g) + 1;
        M.NUMCO(g) = t;
        if (t > mcone) runend(A, stop_family, "MAX.NUM. CONECTIVITIES PER NODE EXCEEDED", mcone, t);
        M.LCONE(g, t) = o;
        band = std::max(band, std::abs(g - o));
      }
    }
  }

  // Neighbours in ascending degree, by exchanges: equal degrees may change
  // places as the exchanges decide.
  for (int n = 1; n <= C.NPOIN; ++n)
    for (int j = 1; j <= degree(M, n) - 1; ++j)
      for (int k = j + 1; k <= degree(M, n); ++k)
        if (degree(M, neighbour(M, n, j)) > degree(M, neighbour(M, n, k)))
          std::swap(M.LCONE(n, j), M.LCONE(n, k));

  OPTBAN(A, band);
  for (int k = 1; k <= C.NPOIN; ++k) M.LPNTN(M.LPNINV(k)) = k;
  write_renumbered_nodes(A);
}

void OPTBAN(Analysis& A, int& B) {
  ModelArrays& M = A.M;
  const int npoin = A.C.NPOIN;
  for (int k = 1; k <= npoin; ++k) M.LPNINV(k) = k;
  if (npoin < 1) return;

  const std::vector<int> roots = roots_by_degree(A);
  // LOLNE(old) = number in the trial (0 = not yet); LNEOL(k) = old node with
  // number k, also the trial's queue.
  std::vector<int> LOLNE(npoin + 1), LNEOL(npoin + 1);
  for (int s = 1; s <= npoin; ++s) {
    std::fill(LOLNE.begin(), LOLNE.end(), 0);
    std::fill(LNEOL.begin(), LNEOL.end(), 0);
    LNEOL[1] = s;
    LOLNE[s] = 1;
    int b = 0, c = 1, q = 1;
    std::size_t next_root = 0;
    bool abandoned = false;
    while (true) {
      const int g = LNEOL[q];
      for (int k = 1; k <= degree(M, g); ++k) {
        const int v = neighbour(M, g, k);
        if (LOLNE[v] != 0) continue;
        LOLNE[v] = ++c;
        LNEOL[c] = v;
        b = std::max(b, c - q);
        if (b > B) {
          abandoned = true;
          break;
        }
      }
      if (abandoned || c == npoin) break;
      if (++q > c) {  // no node numbered so far reaches the rest of the mesh
        while (LOLNE[roots[next_root]] != 0) ++next_root;
        const int v = roots[next_root];
        LOLNE[v] = ++c;
        LNEOL[c] = v;
      }
    }
    if (!abandoned && b < B) {
      B = b;
      for (int k = 1; k <= npoin; ++k) M.LPNINV(k) = LNEOL[k];
    }
  }
}

void write_renumbered_nodes(Analysis& A) {
  Units& U = A.U;
  U.blank_lines(2, 2);
  U.write(2, fx::X(10) + "RENUMBERED NODES :");
  U.write(2, fx::X(10) + std::string(16, '-'));
  U.write(2, fx::X(7) + "OLD" + fx::X(7) + "NEW" + fx::X(17) + "NEW" + fx::X(7) + "OLD");
  U.blank_lines(2, 1);
  for (int i = 1; i <= A.C.NPOIN; ++i)
    U.write(2, fx::X(5) + fx::I(5, i) + fx::X(5) + fx::I(5, A.M.LPNTN(i)) + fx::X(10) + fx::X(5) +
                   fx::I(5, i) + fx::X(5) + fx::I(5, A.M.LPNINV(i)));
}

void RENUMN(Analysis& A, Family f) {
  const RenumberTraits& t = renumber_traits(f);
  ModelArrays& M = A.M;
  switch (A.C.IRENUM) {
    case 0:
      for (int i = 1; i <= A.C.NPOIN; ++i) M.LPNTN(i) = i;
      break;
    case 1:
      if (t.trials) SETCON(A, t.trials, t.trial_stop);
      break;
    case 2:
      if (t.level_structure) RENUM0_V2D(A);
      break;
    default: break;
  }
  rewrite_node_records(A, t.load_node, t.store_node);
}

}  // namespace tavro
