#include "input/model/model_input.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "base/stops.h"
#include "core/cards.h"
#include "core/fixed.h"
#include "input/interval/diagnostics.h"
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
                      // More nodes than an element can have: the card check
                      // stops before the node list is read.
                      if (C.NNODE > E.LNODS.extent()) CHECK1(A, f);
                      if (C.NNODE > E.LNODS.extent()) fatal("ELEMENT CARD: NNODE BEYOND MNODE");
                      std::vector<Target> t{Target::range(E.LNODS, 1, C.NNODE)};
                      if (f == Family::Solid3D || f == Family::Shell)
                        t.push_back(Target::range(E.EAEULER, 1, 3));
                      return t;
                    });
  check_number(kElementCard, "ELEMENTO", A.W.KELEM, C.NELEM);
  // Node numbers count by their absolute value; one below -NPOIN is out of
  // range as it stands (and has no absolute value when it is the least int).
  for (int k = 1; k <= C.NNODE; ++k) {
    const int n = E.LNODS(k);
    check_number(kElementCard, "NODO", n < -C.NPOIN ? n : std::abs(n), C.NPOIN);
  }
}

// The current element's node numbers, each in a field of `width`.
std::vector<std::string> node_fields(const Analysis& A, int width) {
  std::vector<std::string> f;
  for (int k = 1; k <= A.C.NNODE; ++k) f.push_back(fx::I(width, A.E.LNODS(k)));
  return f;
}

// Element echo of the 3D solid family (and its frequency-export line):
// (I6,3X,I5,1X,[F10.3,1X,]I5,1X,4I6,2X,8I8,3X,3F10.2); more than eight nodes
// continue on lines of eight under the first node, and the angles follow the
// last node line, fewer than eight nodes padded to the eight fields.
std::vector<std::string> element_echo_3d(const Analysis& A, bool with_fracl) {
  const Control& C = A.C;
  std::string lead = fx::I(6, A.W.KELEM) + fx::X(3) + fx::I(5, A.E.MATNO(1)) + fx::X(1);
  if (with_fracl) lead += fx::F(10, 3, A.E.VAREL(1)) + fx::X(1);
  lead += fx::I(5, C.NTYPE) + fx::X(1) + fx::I(6, C.IFASE) + fx::I(6, C.NNODE) +
          fx::I(6, C.NGAUS) + fx::I(6, C.NINTE) + fx::X(2);
  std::vector<std::string> fields = node_fields(A, 8);
  while (fields.empty() || fields.size() % 8 != 0) fields.push_back(fx::X(8));
  std::vector<std::string> lines = wrap_fields(lead, fields, 8, static_cast<int>(lead.size()));
  lines.back() += fx::X(3);
  for (int k = 1; k <= 3; ++k) lines.back() += fx::F(10, 2, A.E.EAEULER(k));
  return lines;
}

// Element echo of the 2D family: (I9,3X,I5,1X,F10.3,1X,I5,1X,4I6,2X,9I9),
// more than nine nodes continuing under the first node.
std::vector<std::string> element_echo_2d(const Analysis& A) {
  const Control& C = A.C;
  const std::string lead = fx::I(9, A.W.KELEM) + fx::X(3) + fx::I(5, A.E.MATNO(1)) + fx::X(1) +
                           fx::F(10, 3, A.E.VAREL(1)) + fx::X(1) + fx::I(5, C.NTYPE) + fx::X(1) +
                           fx::I(6, C.IFASE) + fx::I(6, C.NNODE) + fx::I(6, C.NGAUS) +
                           fx::I(6, C.NINTE) + fx::X(2);
  return wrap_fields(lead, node_fields(A, 9), 9, static_cast<int>(lead.size()));
}

// The element cards of a family, stored by their numbers. `per_element`
// runs the family's steps after the card is stored and checked.
template <typename Echo, typename After>
void read_element_cards(Analysis& A, Family f, Echo&& echo, After&& per_element) {
  Control& C = A.C;
  UnitSource src(A.U, 1);
  int first_type = 0;
  bool one_type = true;
  for (C.IELEM = 1; C.IELEM <= C.NELEM; ++C.IELEM) {
    read_element_card(A, f, src);
    if (!restarting(A)) echo();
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
    CHECK1(A, f);
    CHECK_RULE(A, f);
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
      check_number(kNodeCard, "NODO", n, A.C.NPOIN);
      return std::vector<Target>{
          Target::each<double>(dims, [&at, n](int c) -> double& { return at(n, c); })};
    });
  }
}

// Element echo of the shell family: (I5,3X,I5,1X,F10.3,1X,I5,1X,4I6,2X,9I7),
// the card's three angles after the node numbers as (3X,3F10.2).
std::vector<std::string> element_echo_shell(const Analysis& A) {
  const Control& C = A.C;
  const std::string lead = fx::I(5, A.W.KELEM) + fx::X(3) + fx::I(5, A.E.MATNO(1)) + fx::X(1) +
                           fx::F(10, 3, A.E.VAREL(1)) + fx::X(1) + fx::I(5, C.NTYPE) + fx::X(1) +
                           fx::I(6, C.IFASE) + fx::I(6, C.NNODE) + fx::I(6, C.NGAUS) +
                           fx::I(6, C.NINTE) + fx::X(2);
  std::vector<std::string> lines = wrap_fields(lead, node_fields(A, 7), 9, static_cast<int>(lead.size()));
  lines.back() += fx::X(3);
  for (int k = 1; k <= 3; ++k) lines.back() += fx::F(10, 2, A.E.EAEULER(k));
  return lines;
}

// The shell element is the three-node triangle integrated at its centroid:
// its strains are formed there, so another type, node count or point count
// would be analysed wrongly.
void check_shell_element(Analysis& A) {
  const Control& C = A.C;
  if (C.NTYPE != 7 || C.NNODE != 3 || C.NGAUS != 1)
    runend(A, Family::Shell, "** SHELL ELEMENTS: TYPE 7, 3 NODES, 1 POINT ONLY **", A.W.KELEM,
           C.NTYPE);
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
  read_element_cards(A, f, [&] { write_lines(A, 2, element_echo_shell(A)); },
                     [&] {
                       check_shell_element(A);
                       GEOMESH(A, 1);
                     });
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
    auto node = [&A](int i) {
      return fx::I(6, i) + fx::F(10, 3, A.M.COORD(i, 1)) + fx::F(10, 3, A.M.COORD(i, 2)) +
             fx::F(10, 3, A.M.COORD(i, 3));
    };
    for (int i = 1; i <= C.NPOIN; i += 2) A.U.write(2, fx::X(3) + node(i) + fx::X(7) + node(i + 1));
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
  check_cards_fit(A, f, static_cast<double>(std::int64_t{C.NPOIN} + C.NELEM + C.NMATS), lines,
                  "*** DIAG. DE INPUT, MAS PUNTOS Y ELEMENTOS QUE TARJETAS");
  check_cards_fit(A, f, C.MCOMP, lines, "*** DIAG. DE INPUT, MAS CAPAS (MCOMP) QUE TARJETAS");
}

void check_cards_fit(Analysis& A, Family f, double need, std::int64_t lines, const char* diagnostic) {
  check_count_fits(A, f, need, static_cast<double>(lines), "  >>>> DETENIDO EN LA RUTINA INPUT ", diagnostic);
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
  read_element_cards(
      A, f,
      [&] {
        write_lines(A, 2, element_echo_3d(A, true));
        if (!freq) return;
        if (C.IELEM == 1) A.U.write(kFrequencyUnit, (ListOut() << C.NNODE).str());
        write_lines(A, kFrequencyUnit, element_echo_3d(A, false));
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
    auto node = [&A](int i) {
      return fx::I(6, i) + fx::F(10, 3, A.M.COORD(1, i)) + fx::F(10, 3, A.M.COORD(2, i)) +
             fx::F(10, 3, A.M.COORD(3, i));
    };
    for (int i = 1; i <= C.NPOIN; i += 2) {
      A.U.write(2, fx::X(3) + node(i) + fx::X(7) + node(i + 1));
      if (!freq) continue;
      A.U.write(kFrequencyUnit, fx::X(3) + node(i));
      if (i != C.NPOIN) A.U.write(kFrequencyUnit, fx::X(3) + node(i + 1));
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
  read_element_cards(A, f, [&] { write_lines(A, 2, element_echo_2d(A)); },
                     [&] { GEOMESH(A, 1); });
  node_records(A, f);
  read_2d_composites(A);
  OTABR02_V2D(A);
  A.M.COORD.fill(0.0);
  read_coordinates(A, 2, [&A](int n, int c) -> double& { return A.M.COORD(n, c); });
  if (echo) {
    auto node = [&A](int i) {
      return fx::I(9, i) + fx::F(10, 3, A.M.COORD(i, 1)) + fx::F(10, 3, A.M.COORD(i, 2));
    };
    for (int i = 1; i <= C.NPOIN; i += 2) A.U.write(2, fx::X(3) + node(i) + fx::X(10) + node(i + 1));
  }
  read_materials(A, f);
  read_closing_card(A);
}

}  // namespace tavro
