#include "input/interval/element_checks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/stops.h"
#include "core/fixed.h"
#include "input/interval/diagnostics.h"
#include "input/interval/fixity_checks.h"
#include "input/interval/interval_traits.h"
#include "setup/element_records.h"

namespace tavro {

namespace {

constexpr const char* kRoutine = "  >>>> DETENIDO EN LA RUTINA CHECK2";

// Fault counters of codes 15 to 20.
struct Counters {
  std::array<long long, 6> n{};
  long long& operator[](int code) { return n[static_cast<std::size_t>(code - 15)]; }
};

// Sum of the absolute values of the first two coordinates of node n.
double plane_distance(const Analysis& A, const interval::IntervalTraits& t, int n) {
  const Array2<double>& X = A.M.COORD;
  return t.coord_by_direction ? std::abs(X(1, n)) + std::abs(X(2, n))
                              : std::abs(X(n, 1)) + std::abs(X(n, 2));
}

// Node usage of the frontal solver: first and last element of every node,
// the front counts NDFRO of the element records, the last-element marks,
// then the widest front. One sweep gathers what the node-by-node scan of
// all elements finds.
void front_counts(Analysis& A, Family f, const interval::IntervalTraits& t, Counters& count) {
  Control& C = A.C;
  ElementWork& E = A.E;
  const int npoin = C.NPOIN, nelem = C.NELEM;
  std::vector<int> first(static_cast<std::size_t>(npoin) + 1, 0), last(first), last_pos(first);
  std::vector<int> seen(first);  // element whose scan last met the node

  for (int e = 1; e <= nelem; ++e) {
    BASE5O(A, f, e);
    for (int k = 1; k <= C.NNODE; ++k) {
      const int n = std::abs(E.LNODS(k));
      if (n < 1 || n > npoin) continue;
      if (seen[n] == e) {  // a repeat inside this element, named
        ++count[17];
        A.U.write(2, " CONTROLE EL ELEMENTO" + fx::I(5, e) + ": NODO" + fx::I(5, n) + " REPETIDO");
      }
      seen[n] = e;
      if (first[n] == 0) first[n] = e;
      last[n] = e;
      last_pos[n] = k;
    }
  }

  for (int n = 1; n <= npoin; ++n) {
    if (first[n] != 0) continue;
    A.U.write(2, "");
    A.U.write(2, " CONTROLE POR QUE EL NODO" + fx::I(4, n) + " NO APARECE NUNCA");
    ++count[18];
    if (plane_distance(A, t, n) != 0.0) ++count[19];
  }

  // Per element: nodes entering the front there, nodes that left after the
  // element before, and the marks of the nodes whose last element it is.
  std::vector<int> entering(static_cast<std::size_t>(nelem) + 2, 0), leaving(entering);
  std::vector<std::vector<int>> marks(static_cast<std::size_t>(nelem) + 1);
  for (int n = 1; n <= npoin; ++n) {
    if (first[n] == 0) continue;
    ++entering[first[n]];
    if (last[n] < nelem) ++leaving[last[n] + 1];
    marks[last[n]].push_back(n);
  }
  for (int e = 1; e <= nelem; ++e) {
    BASE5O(A, f, e);
    C.NDFRO += C.NDOFN * (entering[e] - leaving[e]);
    for (int n : marks[e]) E.LNODS(last_pos[n]) = -n;
    BASE5I(A, f, e);
  }

  int front = 0, widest = 0;
  for (int e = 1; e <= nelem; ++e) {
    BASE5O(A, f, e);
    front += C.NDFRO;
    widest = std::max(widest, front);
  }
  C.NFRON = widest;
  C.KFRON = 0;
  A.U.blank_lines(2, 2);
  A.U.write(2, " MAXIMO ANCHO DE FRENTE ENCONTRADO = " + fx::I(5, C.NFRON));
  if (C.NFRON > C.MFRON) count[20] = 1;
  positive_node_numbers(A, f);
}

}  // namespace

void CHECK2(Analysis& A, Family f) {
  const interval::IntervalTraits& t = interval::traits(f);
  Control& C = A.C;
  ElementWork& E = A.E;
  Counters count;

  const int ielem = C.IELEM;  // this pass leaves the element counter alone
  edit_element_records(A, f, RecordEdit::ClearFrontMark);
  C.IELEM = ielem;
  // A record with a sound material number is looked at through its words;
  // the last one, and any with a fault to report, is loaded whole.
  RecordEditor reader(A, f, RecordEdit::Read);
  const bool by_words = f != Family::Beam3D;
  for (int e = 1; e <= C.NELEM; ++e) {
    const double m = by_words ? A.DB.VBAS5.get(e, A.L.LELNODS + 1) : 0.0;
    if (m >= 1.0 && m < C.NMATC + 1.0 && reader.words_unless_last(e)) {
      for (int k = 1; k <= C.NNODE; ++k) {
        if (reader.node(k) == 0) ++count[15];
        if (std::abs(reader.node(k)) > C.NPOIN) ++count[16];
      }
      continue;
    }
    BASE5O(A, f, e);
    if (E.MATNO(1) < 1 || E.MATNO(1) > C.NMATC) {
      set_messages(C, kRoutine, "*** NUMERO DE MATERIAL 0 O MAYOR A NMATC ");
      CHECK4(A, f, C.NELEM, E.MATNO(1));
    }
    for (int k = 1; k <= C.NNODE; ++k) {
      if (E.LNODS(k) == 0) ++count[15];
      if (std::abs(E.LNODS(k)) > C.NPOIN) ++count[16];
    }
  }
  if (C.KSOLV == 1) front_counts(A, f, t, count);

  if (t.triangle_rule) {
    // The counts of a triangle that needs another rule.
    auto wrong_rule = [&] {
      const bool triangle = C.NNODE == 3 || C.NNODE == 6;
      return triangle && C.NTYPE != t.triangle_exempt_type && C.NINTE != 4 && C.NINTE != 5;
    };
    for (int e = 1; e <= C.NELEM; ++e) {
      // Through the words as well; the last record and one to report are loaded whole.
      if (reader.words_unless_last(e) && !wrong_rule()) continue;
      BASE5O(A, f, e);
      if (!wrong_rule()) continue;
      set_messages(C, kRoutine, "*** DIAG. DE CHECK2, EL. TRIANGULARES: CUADRAT RADAU o COWPER");
      CHECK4(A, f, 0, 0);
    }
  }

  bool any = false;
  for (int code = 15; code <= 20; ++code) {
    if (count[code] == 0) continue;
    any = true;
    A.U.blank_lines(2, 2);
    A.U.write(2, " *** DIAGNOSTICO DE CHECK2, ERROR" + fx::I(3, code) + fx::X(6) + "ASOCIADO" +
                     "  CON EL NUMERO" + fx::I(5, count[code]));
  }
  if (!any) return;
  ECHO(A);
  runend(A, f, kRoutine, 0, 0);
}

namespace {

// The element types and node counts the element routines of a family
// form: another passes the card's size check but has no stiffness, internal
// forces or shape functions.
struct RunnableElements {
  Family family;
  std::vector<int> types, nodes;
};

const RunnableElements& runnable(Family f) {
  static const RunnableElements kRunnable[] = {
      {Family::Solid2D, {3, 4, 5}, {3, 4, 6, 8, 9}},
      {Family::Solid3D, {6}, {4, 8}},
      {Family::Shell, {7}, {3}},
      {Family::Beam3D, {1, 2, 30}, {2, 3}},
  };
  for (const RunnableElements& r : kRunnable)
    if (r.family == f) return r;
  return kRunnable[0];
}

std::string listed(const std::vector<int>& v) {
  std::string s;
  for (int k : v) s += " " + std::to_string(k);
  return s;
}

void check_runs(Analysis& A, Family f, const CardLine* at) {
  const Control& C = A.C;
  const RunnableElements& r = runnable(f);
  const auto in = [](const std::vector<int>& v, int k) { return std::find(v.begin(), v.end(), k) != v.end(); };
  const bool type = in(r.types, C.NTYPE);
  if (type && in(r.nodes, C.NNODE)) return;
  const std::string what = type ? "NNODE " + std::to_string(C.NNODE) + "; NODOS QUE CORRE LA FAMILIA:" + listed(r.nodes)
                                : "TIPO " + std::to_string(C.NTYPE) + "; TIPOS QUE CORRE LA FAMILIA:" + listed(r.types);
  const std::string note = "ELEMENTO " + std::to_string(A.W.KELEM) + ": " + what + (at ? line_text(*at) : "");
  set_messages(A.C, "  >>>> DETENIDO EN LA RUTINA CHECK1 ",
               type ? "*** DIAG. DE CHECK1, NUMERO DE NODOS SIN FUNCIONES DE FORMA"
                    : "*** DIAG. DE CHECK1, TIPO DE ELEMENTO SIN FORMULACION");
  CHECK4_NAMING(A, f, A.W.KELEM, type ? C.NNODE : C.NTYPE, note);
}

}  // namespace

void CHECK_RUNS(Analysis& A, Family f) { check_runs(A, f, nullptr); }

void CHECK_RUNS(Analysis& A, Family f, const CardLine& at) { check_runs(A, f, &at); }

void CHKMAT_V3D(Analysis& A, int material) {
  const Array2<double>& P = A.M.PROPS;
  const int m = material;
  // Exx 1, Eyy 37, Ezz 40; Pxy 2, Pyx 36, Pxz 38, Pzx 39, Pyz 41, Pzy 42.
  struct Pair {
    double left, right;
    const char* message;
  };
  const Pair pairs[] = {
      {P(m, 1) * P(m, 36), P(m, 37) * P(m, 2), "*** DIAGNOSTICO DE CHKMAT, Exx*Pyx NO IGUAL A Eyy*Pxy"},
      {P(m, 1) * P(m, 39), P(m, 40) * P(m, 38), "*** DIAGNOSTICO DE CHKMAT, Exx*Pzx NO IGUAL A Ezz*Pxz"},
      {P(m, 37) * P(m, 42), P(m, 40) * P(m, 41), "*** DIAGNOSTICO DE CHKMAT, Eyy*Pzy NO IGUAL A Ezz*Pyz"},
  };
  for (const Pair& p : pairs) {
    if (p.left == p.right) continue;
    const double ratio = p.right != 0.0 ? p.left / p.right : 0.0;
    CHECK4(A, material, ratio, p.message, "  >>>> DETENIDO EN LA RUTINA CHKMAT ");
  }
}

}  // namespace tavro
