#include "input/model/model_input.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "base/stops.h"
#include "core/cards.h"
#include "core/fixed.h"
#include "input/interval/diagnostics.h"
#include "input/interval/element_checks.h"
#include "input/model/card_reading.h"
#include "input/model/composite_cards.h"
#include "input/model/echo_lines.h"
#include "input/model/gid_sets.h"
#include "input/model/material_cards.h"
#include "input/model/rule_pairing.h"
#include "setup/band_arrays.h"
#include "setup/database_layout.h"
#include "setup/element_records.h"
#include "setup/element_types.h"
#include "setup/first_allocation.h"
#include "setup/integration_rules.h"
#include "setup/node_records.h"
#include "setup/point_store.h"

namespace tavro {

namespace {

constexpr int kFrequencyUnit = 161;
const char* const kElementCard = "TARJETA DE ELEMENTO";
const char* const kNodeCard = "TARJETA DE COORDENADAS";

// The mesh heading and the column heading of the element echo.
void mesh_heading(Analysis& A, const std::string& columns) {
  write_lines(A, 2, {fx::X(25) + std::string(30, '='), fx::X(36) + "MESH DATA",
                     fx::X(25) + std::string(30, '='), "", "", fx::X(6) + "ELEMENTS DEFINITION :",
                     fx::X(6) + "-------------------", "", "", "", "", columns});
}

// One element card: the items up to NINTE, then NNODE node numbers and, in
// the 3D solid family, three Euler angles.
void read_element_card(Analysis& A, Family f, LineSource& src) {
  Control& C = A.C;
  ElementWork& E = A.E;
  E.LNODS.fill(0);
  read_counted_card(src, kElementCard,
                    {Target(A.W.KELEM), Target(E.MATNO(1)), Target(E.MATNO(2)), Target(E.VAREL(1)),
                     Target(C.NTYPE), Target(C.IFASE), Target(C.NNODE), Target(C.NGAUS),
                     Target(C.NINTE)},
                    [&] {
                      // A negative node count has no node list.
                      if (C.NNODE < 0) check_range(src, kElementCard, "NNODE", C.NNODE, 0, static_cast<int>(E.LNODS.extent()));
                      // More nodes than an element can have: the card check
                      // stops before the node list is read.
                      if (C.NNODE > E.LNODS.extent()) CHECK1(A, f, src);
                      if (C.NNODE > E.LNODS.extent()) fatal("ELEMENT CARD: NNODE BEYOND MNODE");
                      std::vector<Target> t{Target::range(E.LNODS, 1, C.NNODE)};
                      if (f == Family::Solid3D || f == Family::Shell)
                        t.push_back(Target::range(E.EAEULER, 1, 3));
                      return t;
                    });
  check_number(src, kElementCard, "ELEMENTO", A.W.KELEM, C.NELEM);
  // The element's material (composite) and construction step index the
  // model's tables.
  check_number(src, kElementCard, "MATERIAL", E.MATNO(1), C.NMATC);
  check_number(src, kElementCard, "FASE (NFASE)", C.IFASE, C.NFASE);
  // Node numbers count by their absolute value; one below -NPOIN is out of
  // range as it stands (and has no absolute value when it is the least int).
  for (int k = 1; k <= C.NNODE; ++k) {
    const int n = E.LNODS(k);
    check_number(src, kElementCard, "NODO", n < -C.NPOIN ? n : std::abs(n), C.NPOIN);
  }
}

// The layout of an element echo after its leading fields: node numbers in
// fields of `width`, `per_line` on a line, continuation lines under the first
// node; `full_lines`: fewer nodes padded with blank fields to whole lines;
// `angles`: the card's three angles after the last node line as (3X,3F10.2).
struct EchoLayout {
  int width;
  int per_line;
  bool full_lines;
  bool angles;
  bool exact_angles = false;  // E25.17 instead of F10.2: the frequency export
};

// Writes the current element's echo on `unit`: `line` holds the leading
// fields on entry and serves as the line buffer.
void write_element_echo(Analysis& A, int unit, std::string& line, const EchoLayout& form) {
  const std::size_t indent = line.size();
  int fields = A.C.NNODE;
  if (form.full_lines) fields = fields <= 0 ? form.per_line : (fields + form.per_line - 1) / form.per_line * form.per_line;
  for (int k = 1, on_line = 0; k <= fields; ++k, ++on_line) {
    if (on_line == form.per_line) {
      A.U.write(unit, line);
      line.assign(indent, ' ');
      on_line = 0;
    }
    if (k <= A.C.NNODE)
      fx::I(line, form.width, A.E.LNODS(k));
    else
      fx::X(line, form.width);
  }
  if (form.angles) {
    fx::X(line, 3);
    for (int k = 1; k <= 3; ++k) {
      if (form.exact_angles) fx::E(line, 25, 17, A.E.EAEULER(k));
      else fx::F(line, 10, 2, A.E.EAEULER(k));
    }
  }
  A.U.write(unit, line);
}

// The leading fields of an element echo: (Iw,3X,I5,1X,[F10.3,1X,]I5,1X,4I6,2X).
void element_lead(const Analysis& A, std::string& line, int number_width, bool with_fracl) {
  const Control& C = A.C;
  line.clear();
  fx::I(line, number_width, A.W.KELEM);
  fx::X(line, 3);
  fx::I(line, 5, A.E.MATNO(1));
  fx::X(line, 1);
  if (with_fracl) {
    fx::F(line, 10, 3, A.E.VAREL(1));
    fx::X(line, 1);
  }
  fx::I(line, 5, C.NTYPE);
  fx::X(line, 1);
  for (int v : {C.IFASE, C.NNODE, C.NGAUS, C.NINTE}) fx::I(line, 6, v);
  fx::X(line, 2);
}

// Element echo of the 3D solid family (and its frequency-export line):
// (I6,3X,I5,1X,[F10.3,1X,]I5,1X,4I6,2X,8I8,3X,3F10.2), the export's angles
// as 3E25.17 (no FRACL); more than eight nodes
// continue on lines of eight under the first node, and the angles follow the
// last node line, fewer than eight nodes padded to the eight fields.
void element_echo_3d(Analysis& A, int unit, std::string& line, bool with_fracl) {
  element_lead(A, line, 6, with_fracl);
  write_element_echo(A, unit, line, {8, 8, true, true, !with_fracl});
}

// Element echo of the 2D family: (I9,3X,I5,1X,F10.3,1X,I5,1X,4I6,2X,9I9),
// more than nine nodes continuing under the first node.
void element_echo_2d(Analysis& A, std::string& line) {
  element_lead(A, line, 9, true);
  write_element_echo(A, 2, line, {9, 9, false, false});
}

// The coordinate echo of nodes i and i + 1 on one line: (3X, node, gap X,
// node), a node being its number in a field of `width` and its `dims`
// coordinates, coordinate c of node n at at(n, c), as F10.3. With
// `second` false the line holds node i alone.
template <typename At>
void node_pair_line(std::string& line, int i, int width, int dims, int gap, bool second, At&& at) {
  line.assign(3, ' ');
  for (int n = i; n <= (second ? i + 1 : i); ++n) {
    if (n > i) fx::X(line, gap);
    fx::I(line, width, n);
    for (int c = 1; c <= dims; ++c) fx::F(line, 10, 3, at(n, c));
  }
}

// A node of the frequency export: (3X,I6,3E25.17), seventeen significant
// digits, so that the exported model is the analysed one to the last bit.
template <typename At>
std::string exported_node_line(int n, At&& at) {
  std::string line = fx::X(3) + fx::I(6, n);
  for (int c = 1; c <= 3; ++c) line += fx::E(25, 17, at(n, c));
  return line;
}

// The shell element is the three-node triangle; its curvature is linear, so
// it always takes the three interior points that integrate it exactly,
// whether the card asks for one point or for three. Another type, node count
// or point count would be analysed wrongly: the card (at the line `at`) is
// refused.
void shell_rule(Analysis& A, const CardLine& at) {
  Control& C = A.C;
  if (C.NTYPE != 7 || C.NNODE != 3 || (C.NGAUS != 1 && C.NGAUS != 3))
    runend_naming(A, Family::Shell, "** SHELL ELEMENTS: TYPE 7, 3 NODES, 1 OR 3 POINTS ONLY **",
                  "ELEMENTO " + std::to_string(A.W.KELEM) + ": TIPO " + std::to_string(C.NTYPE) + ", NNODE " +
                      std::to_string(C.NNODE) + ", NGAUS " + std::to_string(C.NGAUS) + line_text(at),
                  A.W.KELEM, C.NTYPE);
  C.NGAUS = 3;
  C.NINTE = 4;
}

// The element cards of a family, stored by their numbers. `per_element`
// runs the family's steps after the card is stored and checked.
template <typename Echo, typename After>
void read_element_cards(Analysis& A, Family f, Echo&& echo, After&& per_element) {
  Control& C = A.C;
  UnitSource src(A.U, 1);
  int first_type = 0;
  bool one_type = true;
  const bool echoed = !restarting(A);
  for (C.IELEM = 1; C.IELEM <= C.NELEM; ++C.IELEM) {
    read_element_card(A, f, src);
    if (echoed) echo();
    if (f == Family::Shell) shell_rule(A, src);
    // Every card of one type: the node pass may take element 1's count.
    if (C.IELEM == 1) first_type = C.NTYPE;
    one_type = one_type && C.NTYPE == first_type;
    if (C.IELEM > 1) C.IUNIF = one_type ? 1 : 0;
    A.E.VAREL(2) = C.NTYPE;
    A.E.VAREL(3) = C.NNODE;
    A.E.VAREL(4) = C.NGAUS;
    A.E.VAREL(5) = C.NINTE;
    A.M.FELEM(A.W.KELEM) = C.IFASE;
    element_type(C, f);
    integration_rule(A, f, C.NGAUL);
    BASE5I(A, f, A.W.KELEM);
    CHECK1(A, f, src);
    CHECK_RUNS(A, f, src);
    CHECK_RULE(A, f, src);
    per_element();
  }
}

// The node records, NTOTV and the arrays it sizes.
void node_records(Analysis& A, Family f) {
  store_node_records(A, element_loader(f), BASE6I);
  ALOKA2(A, f, 1);
}

// NPOIN coordinate cards: the node number, then `dims` coordinates, stored
// through `at(node, c)`.
template <typename At>
void read_coordinates(Analysis& A, int dims, At&& at) {
  UnitSource src(A.U, 1);
  for (int k = 1; k <= A.C.NPOIN; ++k) {
    int n = 0;
    read_counted_card(src, kNodeCard, {Target(n)}, [&] {
      check_number(src, kNodeCard, "NODO", n, A.C.NPOIN);
      return std::vector<Target>{
          Target::each<double>(dims, [&at, n](int c) -> double& { return at(n, c); })};
    });
    for (int c = 1; c <= dims; ++c) check_magnitude(src, kNodeCard, "COORDENADA", at(n, c));
  }
}

// Element echo of the shell family: (I5,3X,I5,1X,F10.3,1X,I5,1X,4I6,2X,9I7),
// the card's three angles after the node numbers as (3X,3F10.2).
void element_echo_shell(Analysis& A, std::string& line) {
  element_lead(A, line, 5, true);
  write_element_echo(A, 2, line, {7, 9, false, true});
}

// Shell data the plane-stress layers cannot analyse: a material or layer
// tilted out of the shell's plane (second angle), a plane-stress factor
// 1 - nu12 nu21 or 1 - nu12^2 that is zero.
void check_shell_materials(Analysis& A) {
  const ModelArrays& M = A.M;
  for (int m = 1; m <= A.C.NMATS; ++m) {
    auto P = [&](int k) { return M.PROPS(m, k); };
    if (P(72) != 0.0) runend(A, Family::Shell, "** SHELL MATERIAL TILTED OUT OF ITS PLANE **", m, 72);
    if (P(2) * P(36) == 1.0 || std::abs(P(2)) == 1.0)
      runend(A, Family::Shell, "** SHELL MATERIAL WITH A SINGULAR PLANE STRESS **", m, P(2));
  }
  for (int c = 1; c <= A.C.NMATC; ++c)
    for (int l = 1; l <= M.NULAY(c); ++l)
      if (M.LAEULER(c, l, 2) != 0.0)
        runend(A, Family::Shell, "** SHELL LAYER TILTED OUT OF ITS PLANE **", c, l);
}

void console(Analysis& A, const std::string& text) { A.U.write(Units::kConsole, text); }

// The opening of every family's model input: the model must fit the data
// file, the database layout and first allocation, the mesh heading of the
// listing (not when resuming) and the identity node numbering.
void start_model_input(Analysis& A, Family f, bool echo, const std::string& heading) {
  check_model_fits_file(A, f);
  OTABR01(A, f);
  ALOKA(A, f);
  if (echo) mesh_heading(A, heading);
  for (int i = 1; i <= A.C.NPOIN; ++i) A.M.LPNTN(i) = A.M.LPNINV(i) = i;
}


}  // namespace

void INPU_SH(Analysis& A) {
  Control& C = A.C;
  const Family f = Family::Shell;
  const bool echo = !restarting(A);
  start_model_input(A, f, echo,
                    fx::X(1) + "ELEMENT " + fx::X(1) + "MATNO " + fx::X(3) + "FRACL " + fx::X(2) +
                        "NTYPE," + fx::X(1) + "NFASE" + fx::X(1) + "NNODE" + fx::X(1) + "NGAUS" +
                        fx::X(1) + "NINTE," + fx::X(4) + "NODE NUMBERS");
  console(A, "");
  console(A, " + Starts Reading Data On Elements");
  std::string line;
  read_element_cards(A, f, [&] { element_echo_shell(A, line); },
                     [&] { GEOMESH(A, 1); });
  console(A, "+  + Successfully Read Data On Elements");
  console(A, "   + Starts Reading Data On Composites");
  node_records(A, f);
  read_layered_composites(A, f);
  console(A, "+  + Successfully Read Data On Composites");
  console(A, "   + Starts Reading Data On Nodes");
  OTABR02_SH(A);
  A.M.COORD.fill(0.0);
  read_coordinates(A, 3, [&A](int n, int c) -> double& { return A.M.COORD(n, c); });
  if (echo) {
    auto at = [&A](int n, int c) { return A.M.COORD(n, c); };
    for (int i = 1; i <= C.NPOIN; i += 2) {
      node_pair_line(line, i, 6, 3, 7, true, at);
      A.U.write(2, line);
    }
  }
  console(A, "+  + Successfully Read Data On Nodes");
  console(A, "   + Starts Reading Data On Materials");
  read_materials(A, f);
  check_shell_materials(A);
  console(A, "+  + Successfully Read Data On Materials");
  read_closing_card(A);
}

void check_model_fits_file(Analysis& A, Family f) {
  const Control& C = A.C;
  const std::int64_t lines = A.U.lines_left(1);
  // The counts are the size card's.
  CardLine sizes;
  sizes.unit = 1;
  sizes.line = A.W.size_card_line;
  check_cards_fit(A, f, static_cast<double>(std::int64_t{C.NPOIN} + C.NELEM + C.NMATS), lines,
                  "*** DIAG. DE INPUT, MAS PUNTOS Y ELEMENTOS QUE TARJETAS", "SIZE CARD", sizes);
  check_cards_fit(A, f, C.MCOMP, lines, "*** DIAG. DE INPUT, MAS CAPAS (MCOMP) QUE TARJETAS", "SIZE CARD", sizes);
}

void check_cards_fit(Analysis& A, Family f, double need, std::int64_t lines, const char* diagnostic) {
  check_count_fits(A, f, need, static_cast<double>(lines), "  >>>> DETENIDO EN LA RUTINA INPUT ", diagnostic);
}

void check_cards_fit(Analysis& A, Family f, double need, std::int64_t lines, const char* diagnostic,
                     std::string_view card, const CardLine& at) {
  check_count_fits(A, f, need, static_cast<double>(lines), "  >>>> DETENIDO EN LA RUTINA INPUT ", diagnostic, card,
                   at);
}

void INPUV3D(Analysis& A) {
  Control& C = A.C;
  const Family f = Family::Solid3D;
  const bool echo = !restarting(A);
  const bool freq = C.IFREQ == 1;
  if (freq && text_equal(C.WORDS(2), "START1")) {
    A.U.write(kFrequencyUnit, (ListOut() << pad(C.WORDS(1), 64)).str());
    A.U.write(kFrequencyUnit, (ListOut() << C.NPOIN << C.NELEM << C.NMATC << C.LARGE).str());
  }
  start_model_input(A, f, echo,
                    fx::X(1) + "ELEMENT " + fx::X(1) + "MATNO " + fx::X(3) + "FRACL " + fx::X(2) +
                        "NTYPE," + fx::X(1) + "NFASE" + fx::X(1) + "NNODE" + fx::X(1) + "NGAUS" +
                        fx::X(1) + "NINTE," + fx::X(4) + " NODE   NUMBERS" + fx::X(53) +
                        "\xC1NGULOS");
  std::string line;
  read_element_cards(
      A, f,
      [&] {
        element_echo_3d(A, 2, line, true);
        if (!freq) return;
        if (C.IELEM == 1) A.U.write(kFrequencyUnit, (ListOut() << C.NNODE).str());
        element_echo_3d(A, kFrequencyUnit, line, false);
      },
      [&] {
        ModelArrays& M = A.M;
        M.NGAUSF(A.W.KELEM) = C.NGAUS;
        const int m = A.E.MATNO(1);
        M.ELECOMT(m) += 1;
        M.ELECOM(m, M.ELECOMT(m)) = C.IELEM;
      });
  node_records(A, f);
  read_layered_composites(A, f);
  OTABR02_V3D(A);
  A.M.COORD.fill(0.0);
  if (echo)
    write_lines(A, 2, {"", "", fx::X(6) + "COORDINATES DEFINITION :",
                       fx::X(6) + "----------------------", "", "",
                       fx::X(5) + " NODE" + fx::X(2) + "X-COORD" + fx::X(2) + "Y-COORD" + fx::X(2) +
                           "Z-COORD" + fx::X(13) + " NODE" + fx::X(2) + "X-COORD" + fx::X(2) +
                           "Y-COORD" + fx::X(2) + "Z-COORD"});
  read_coordinates(A, 3, [&A](int n, int c) -> double& { return A.M.COORD(c, n); });
  if (echo) {
    auto at = [&A](int n, int c) { return A.M.COORD(c, n); };
    for (int i = 1; i <= C.NPOIN; i += 2) {
      node_pair_line(line, i, 6, 3, 7, true, at);
      A.U.write(2, line);
      if (!freq) continue;
      A.U.write(kFrequencyUnit, exported_node_line(i, at));
      if (i == C.NPOIN) continue;
      A.U.write(kFrequencyUnit, exported_node_line(i + 1, at));
    }
  }
  CONSTITUTIVAS(A);
}

void INPUV2D(Analysis& A) {
  Control& C = A.C;
  const Family f = Family::Solid2D;
  const bool echo = !restarting(A);
  start_model_input(A, f, echo,
                    fx::X(6) + "ELEMENT" + fx::X(1) + "MATNO " + fx::X(3) + "FRACL " + fx::X(2) +
                        "NTYPE," + fx::X(1) + "NFASE" + fx::X(1) + "NNODE" + fx::X(1) + "NGAUS" +
                        fx::X(1) + "NINTE," + fx::X(14) + "NODE NUMBERS");
  std::string line;
  read_element_cards(A, f, [&] { element_echo_2d(A, line); },
                     [&] { GEOMESH(A, 1); });
  node_records(A, f);
  read_2d_composites(A);
  OTABR02_V2D(A);
  A.M.COORD.fill(0.0);
  read_coordinates(A, 2, [&A](int n, int c) -> double& { return A.M.COORD(n, c); });
  if (echo) {
    auto at = [&A](int n, int c) { return A.M.COORD(n, c); };
    for (int i = 1; i <= C.NPOIN; i += 2) {
      node_pair_line(line, i, 9, 2, 10, true, at);
      A.U.write(2, line);
    }
  }
  read_materials(A, f);
  read_closing_card(A);
}

}  // namespace tavro
