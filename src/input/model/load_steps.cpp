/*
 * Connects the load cards to the element records: it clears and echoes the reference loads, finds
 * which element receives the load of a node, and reads the self-weight steps. Most of the work
 * passes through the current element in A.E, which BASE5O fills from a record and BASE5I writes
 * back. The side search and the weight check therefore need their element loaded beforehand, and
 * the weight check also needs ACTIV from the interval's activation card.
 */
#include "input/model/load_steps.h"

#include <algorithm>
#include <cstdlib>

#include "base/stops.h"
#include "core/fixed.h"
#include "input/model/card_reading.h"
#include "input/model/echo_lines.h"
#include "input/model/load_interval.h"
#include "setup/element_records.h"
#include "setup/node_records.h"

namespace tavro {

void reset_reference_loads(Analysis& A, Family f) {
  edit_element_records(A, f, RecordEdit::ClearReferenceLoads);
}

void echo_reference_loads(Analysis& A, Family f) {
  for (const char* l : {"", "0     " " NUMERO TOTAL DE CARGAS POR ELEMENTO", "", ""}) A.U.write(2, l);
  std::vector<double> v;
  std::string line;
  const std::function<void(const std::string&)> write = [&A](const std::string& l) { A.U.write(2, l); };
  RecordEditor reader(A, f, RecordEdit::Read);
  const Control& C = A.C;
  for (int e = 1; e <= C.NELEM; ++e) {
    // Where the reader offers the record's words, the loads are copied straight from the store and
    // the current element is left alone. Otherwise BASE5O loads the whole record, which replaces
    // the current element with e.
    if (reader.words_unless_last(e) && C.NEVAB <= C.MEVAB) {
      // The loads of such a record are in its mechanical words.
      v.resize(static_cast<std::size_t>(std::max(C.NEVAB, 0)));
      A.DB.VBAS5.load_words(e, A.L.LEELOAD + 1, C.NEVAB, v.data());
    } else {
      BASE5O(A, f, e);
      v.clear();
      for (int i = 1; i <= C.NEVAB; ++i) v.push_back(A.E.RLOAD(i, 1));
    }
    element_load_echo(f, e, v, line, write);
  }
}

std::vector<Holder> first_holders(Analysis& A, Family f) {
  std::vector<Holder> h(A.C.NPOIN + 1);
  RecordEditor reader(A, f, RecordEdit::Read);
  for (int e = 1; e <= A.C.NELEM; ++e) {
    const bool by_words = reader.words_unless_last(e);
    if (!by_words) BASE5O(A, f, e);
    for (int k = 1; k <= A.C.NNODE; ++k) {
      // The sign of a node number is dropped before the lookup. The test for a zero element keeps
      // the first find: a node at position 2 of element 3 and position 1 of element 5 stays {3,
      // 2}.
      const int n = std::abs(by_words ? reader.node(k) : A.E.LNODS(k));
      if (n >= 1 && n <= A.C.NPOIN && h[n].element == 0) h[n] = {e, k};
    }
  }
  return h;
}

void read_node_list(Analysis& A, Family f, const std::string& card,
                    const std::function<void(LineSource&, int)>& values,
                    const std::function<void(int)>& apply) {
  UnitSource src(A.U, 1);
  // The holders are found once, before the first card, so each loaded node costs a table lookup
  // instead of a search through the elements.
  const std::vector<Holder> holders = first_holders(A, f);
  do {
    read_card(src, card, A.C.NPLOD);
    check_number(src, card, "NODO", A.C.NPLOD, A.C.NPOIN);
    const int n = A.M.LPNTN(A.C.NPLOD);
    node_loader(f)(A, n);
    values(src, n);
    const Holder h = holders[n];
    // In this loop `continue` goes to the closing test, so the list still ends when node NPOIN
    // belongs to no element. The value card has been read by then, which keeps the file in step.
    if (h.element == 0) continue;
    BASE5O(A, f, h.element);
    apply(h.position);
    // The element is written back before the next pair, so a later node held by the same element
    // adds to loads already stored.
    BASE5I(A, f, h.element);
  } while (A.C.NPLOD != A.C.NPOIN);
}

std::vector<int> side_positions(Analysis& A, int element, const std::vector<int>& NOPRS, const CardLine& at) {
  std::vector<int> p;
  for (int node : NOPRS) {
    // The card gives data-file numbers and LNODS renumbered ones, so the node goes through LPNTN
    // first; signs are ignored on both sides.
    const int n = A.M.LPNTN(std::abs(node));
    int k = 1;
    while (k <= A.C.NNODE && std::abs(A.E.LNODS(k)) != n) ++k;
    if (k > A.C.NNODE)
      runend_naming(A, "** NODO DE LADO O CARA CARGADO FUERA DEL ELEMENTO **",
                    "ELEMENTO " + std::to_string(element) + ": NODO " + std::to_string(node) + line_text(at), element,
                    node);
    p.push_back(k);
  }
  return p;
}

Array1<int> read_weight_steps(Analysis& A, LineSource& src) {
  const int nfase = A.C.NFASE;
  Array1<int> ASW("ASW"), SWFAS("SWFAS");
  ASW.allocate(nfase);
  SWFAS.allocate(nfase);
  int n = 0;
  const char* const card = "FASES CON PESO PROPIO";
  read_counted_card(src, card, {Target(n)}, [&] {
    check_range(src, card, "FASES (NFASE)", n, 0, nfase);
    return std::vector<Target>{Target::range(ASW, 1, n)};
  });
  // Unlike the activation card, 0 is refused here, because each number is used directly as a
  // subscript of SWFAS.
  for (int j = 1; j <= n; ++j) check_range(src, card, "FASE (NFASE)", ASW(j), 1, nfase);
  std::string line = fx::X(2) + fx::A(16, "Fases Cargadas: ");
  for (int j = 1; j <= n; ++j) {
    SWFAS(ASW(j)) = 1;
    line += fx::X(2) + fx::I(4, ASW(j));
  }
  A.U.write(2, line);
  return SWFAS;
}

void check_weight_element(Analysis& A, double density, const std::string& density_text) {
  const Control& C = A.C;
  if (density == 0.0)
    runend_naming(A, density_text, element_note(A) + "; COMPUESTO " + std::to_string(A.E.MATNO(1)), C.IELEM,
                  A.E.MATNO(1));
  // IFASE belongs to the loaded element, while ACTIV describes the interval, so the same element
  // can pass in one interval and stop the run in another.
  if (A.M.ACTIV(C.IFASE) == 0)
    runend_naming(A, " ERROR: FASE NO ACTIVA CON PESO ", element_note(A) + "; FASE " + std::to_string(C.IFASE),
                  C.IELEM, C.IFASE);
}

void write_fields(Analysis& A, const std::string& lead, const std::vector<std::string>& fields,
                  std::size_t per_line, int indent) {
  write_lines(A, 2, wrap_fields(lead, fields, per_line, indent));
}

}  // namespace tavro
