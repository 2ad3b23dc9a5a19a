#include "input/interval/boundary_conditions.h"

#include <algorithm>
#include <unordered_map>

#include "core/cards.h"
#include "core/fixed.h"
#include "input/interval/diagnostics.h"
#include "input/interval/fixity_checks.h"
#include "input/interval/interval_traits.h"
#include "setup/element_records.h"
#include "setup/node_records.h"

namespace tavro {

namespace {

using interval::IntervalTraits;

// A node number held as a real, truncated toward zero; 0 when it lies
// outside 1..npoin (no node).
int listed_node(double v, int npoin) {
  return v >= 1.0 && v < npoin + 1.0 ? static_cast<int>(v) : 0;
}

// Echo line of a card: node and code in the family's fields, then the values.
std::string echo_line(const IntervalTraits& t, long long node, int code) {
  return fx::X(1) + fx::I(t.echo_node_width, node) + fx::X(5) + fx::I(t.echo_code_width, code);
}
void write_echo(Analysis& A, int unit, const IntervalTraits& t, long long node, int code, int n) {
  std::string line = echo_line(t, node, code) + fx::X(t.echo_values_gap);
  const std::string indent(line.size(), ' ');
  for (int j = 1; j <= n; ++j) {
    if (j > 1 && (j - 1) % t.echo_values_per_line == 0) {
      A.U.write(unit, line);
      line = indent;
    }
    line += fx::F(10, 6, A.E.PRESC(j));
  }
  A.U.write(unit, line);
}

// The previous interval's reactions and restrained nodes.
struct OldReactions {
  int count = 0;
  Array2<double> TRM{"OLD_TRM"}, TRT{"OLD_TRT"};
  Array1<double> NFX{"OLD_NFX"};
};

void keep_old_reactions(Analysis& A, OldReactions& old) {
  const int mdofn = A.C.MDOFN;
  const int n = std::max(old.count, 0);
  old.TRM.allocate(n, mdofn);
  old.TRT.allocate(n, mdofn);
  old.NFX.allocate(n);
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= mdofn; ++j) {
      old.TRM(i, j) = A.B.TREACM(i, j);
      old.TRT(i, j) = A.B.TREACT(i, j);
    }
    old.NFX(i) = A.B.NOFIXM(i);
  }
}

// Reactions of the nodes listed in both intervals go to their new rows; the
// last old entry of a node is the one that stays.
void carry_reactions(Analysis& A, const OldReactions& old) {
  IntervalData& B = A.B;
  std::unordered_map<int, int> last_row;
  for (int m = 1; m <= old.count; ++m) last_row[static_cast<int>(old.NFX(m))] = m;
  for (int i = 1; i <= A.C.NVFIX; ++i) {
    const auto it = last_row.find(B.NOFIXM(i));
    if (it == last_row.end()) continue;
    for (int j = 1; j <= A.C.MDOFN; ++j) {
      B.TREACM(i, j) = old.TRM(it->second, j);
      B.TREACT(i, j) = old.TRT(it->second, j);
    }
  }
}

void recreate_arrays(Analysis& A, const IntervalTraits& t) {
  const Control& C = A.C;
  IntervalData& B = A.B;
  const int nvfix = std::max(C.NVFIX, 0), ntotv = std::max(C.NTOTV, 0);
  auto fresh = [](auto& a, auto... ext) {
    a.deallocate();
    a.allocate(ext...);
  };
  fresh(B.NOFIXM, nvfix);
  fresh(B.NOFIXT, nvfix);
  // The free-code list grows card by card: its count has no bound in the model.
  fresh(B.NOINT, 0);
  fresh(B.IFFIXM, ntotv, 2);
  fresh(B.IFLIB, ntotv);
  fresh(B.FIXEMM, ntotv);
  fresh(B.TREACM, nvfix, C.MDOFN);
  fresh(B.TREACT, nvfix, C.MDOFN);
  if (t.recreates_nofix) fresh(B.NOFIX, nvfix);
  if (t.free_code_element) fresh(B.LIBEL, std::max(C.NELEM, 0));
}

// The fixity cards: node, code and values, echoed; the values and codes go to
// the freedoms of a node of the mesh.
void read_fixities(Analysis& A, const IntervalTraits& t, LineSource& src) {
  Control& C = A.C;
  IntervalData& B = A.B;
  const int n = t.values_per_mdofn ? C.MDOFN : C.NDOFN;
  const bool frequency = t.frequency_copy && C.ILOAD == 1 && C.IFREQ == 1;
  for (int i = 1; i <= C.NVFIX; ++i) {
    int code = 0;
    read_card(src, "FIXITY CARD", B.NOFIXM(i), code, Target::range(A.E.PRESC, 1, n));
    for (int k = 1; k <= n; ++k) check_magnitude(src, "FIXITY CARD", "VALOR PRESCRITO", A.E.PRESC(k));
    write_echo(A, 2, t, B.NOFIXM(i), code, n);
    if (frequency) {
      if (i == 1) A.U.write(161, (ListOut() << C.NVFIX).str());
      write_echo(A, 161, t, B.NOFIXM(i), code, n);
    }
    const int node = B.NOFIXM(i);
    if (node < 1 || node > C.NPOIN) continue;  // fault 23 of the fixity check
    node_loader(t.family)(A, A.M.LPNTN(node));
    const int base = C.IPOSN - C.NGLIB;
    apply_code(code, C.NDOFN, n, [&](int j, bool restrained) {
      if (j > C.NGLIB) return;  // the node has no such freedom
      B.FIXEMM(base + j) = A.E.PRESC(j);
      if (restrained) B.IFFIXM(base + j, 1) = 1;
    });
  }
}

// Codes of the previous interval and the element load bookkeeping: column 2
// of RLOAD takes the interval's loads; with KBCON 0 a changed load restarts
// the element's accumulated load TLOAD.
void interval_bookkeeping(Analysis& A, Family f, const OldReactions& old) {
  Control& C = A.C;
  ElementWork& E = A.E;
  Array2<int>& IFFIXM = A.B.IFFIXM;
  if (C.ILOAD == 1) return first_interval_copies(A, f, IFFIXM);
  if (interval::traits(f).carries_reactions && C.NVFIX >= 1 && old.count >= 1) carry_reactions(A, old);
  for (C.IELEM = 1; C.IELEM <= C.NELEM; ++C.IELEM) {
    BASE5O(A, f, C.IELEM);
    for (int m = 1; m <= C.NNODE; ++m) {
      node_loader(f)(A, E.LNODS(m));
      for (int j = 1; j <= C.NDOFN; ++j) {
        const int k = C.IPOSN - C.NGLIB + j;
        const int e = (m - 1) * C.NDOFN + j;
        IFFIXM(k, 2) = IFFIXM(k, 1);
        if (C.KBCON == 0 && E.RLOAD(e, 1) != E.RLOAD(e, 2)) E.TLOAD(e) = 0.0;
        E.RLOAD(e, 2) = E.RLOAD(e, 1);
      }
    }
    BASE5I(A, f, C.IELEM);
  }
}

// The free-code cards; returns the number of beam element numbers outside
// 1..NELEM.
int read_free_codes(Analysis& A, const IntervalTraits& t, LineSource& src) {
  Control& C = A.C;
  IntervalData& B = A.B;
  if (C.NNOINT == 0) return 0;
  A.U.blank_lines(2, 2);
  A.U.write(2, " NODE" + fx::X(6) + "COD. FREE ");
  int bad_elements = 0;
  for (int i = 1; i <= C.NNOINT; ++i) {
    int code = 0, e = 0;
    if (i > B.NOINT.extent()) B.NOINT.resize_keeping(std::min<long>(C.NNOINT, 2L * i));
    if (t.free_code_element)
      read_card(src, "FREE CODE CARD", B.NOINT(i), code, e);
    else
      read_card(src, "FREE CODE CARD", B.NOINT(i), code);
    if (t.free_code_element) {
      if (e >= 1 && e <= C.NELEM)
        B.LIBEL(e) = 1;
      else
        ++bad_elements;
    }
    const double v = B.NOINT(i);
    A.U.write(2, echo_line(t, interval::truncated(v), code));
    const int node = listed_node(v, C.NPOIN);
    if (node == 0) continue;  // fault 23 of the fixity check
    node_loader(t.family)(A, A.M.LPNTN(node));
    const int base = C.IPOSN - C.NGLIB;
    apply_code(code, C.NDOFN, C.NDOFN, [&](int j, bool freed) {
      if (freed && j <= C.NGLIB) B.IFLIB(base + j) = 1;
    });
  }
  return bad_elements;
}

}  // namespace

void INPU3(Analysis& A, Family f, const FaceServices* faces) {
  const IntervalTraits& t = interval::traits(f);
  Control& C = A.C;
  UnitSource src(A.U, 1);

  OldReactions old;
  old.count = C.NVFIX;
  read_card(src, "FIXITY COUNT CARD", C.NVFIX, C.NNOINT);
  // The count is checked before anything is sized from it.
  const double freedoms = static_cast<double>(C.NPOIN) * C.MDOFN;
  check_count_fits(A, t.input_stop, C.NVFIX, freedoms, "  >>>> DETENIDO EN LA RUTINA INPU2 ",
                   "*** DIAG. DE INPU2, NUMERO DE RESTRICCIONES > NPOIN*MDOFN", "FIXITY COUNT CARD", src);
  if (C.ILOAD > 1) keep_old_reactions(A, old);
  recreate_arrays(A, t);
  positive_node_numbers(A, f);

  A.U.blank_lines(2, 2);
  A.U.write(2, fx::X(10) + "ECHO OF FIXITY DATA FOLLOWS :");
  A.U.write(2, fx::X(10) + std::string(27, '='));
  A.U.write(2, "");
  A.U.write(2, t.fixity_titles);
  read_fixities(A, t, src);
  interval_bookkeeping(A, f, old);
  const int bad_elements = read_free_codes(A, t, src);

  CHECK3(A, f, bad_elements);
  INPU2T(A, f, faces);
  if (t.console_line && C.NELEM > 10000)
    A.U.write(Units::kConsole, (ListOut() << " + Successfully Read Boundary Conditions").str());
}

}  // namespace tavro
