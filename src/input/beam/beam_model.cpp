/*
 * Reads the beam model from the data file: elements, composites, coordinates, then materials and
 * curves through CONSTI_B3D. INPUB3D sets the order, with array allocation between the stages.
 * Each reader checks a number before using it as an index and marks it in a list, so a repeated
 * number is caught. As the cards are counted, in range and not repeated, they may come in any
 * order and still define every element, composite and node. Element data pass through the shared
 * work area into the records, which the node pass takes up afterwards.
 */
#include "input/beam/beam_model.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "base/files.h"
#include "core/cards.h"
#include "core/fixed.h"
#include "input/interval/curve_definitions.h"
#include "input/interval/diagnostics.h"
#include "input/interval/element_checks.h"
#include "input/model/card_reading.h"
#include "input/model/echo_lines.h"
#include "input/model/material_cards.h"
#include "input/model/model_input.h"
#include "setup/band_arrays.h"
#include "setup/beam_database.h"
#include "setup/element_types.h"
#include "setup/first_allocation.h"
#include "setup/integration_rules.h"
#include "setup/node_records.h"

namespace tavro {

namespace {

const char* const kElementCard = "TARJETA DE ELEMENTO";
const char* const kCompositeCard = "TARJETA DE MATERIAL COMPUESTO";
const char* const kNodeCard = "TARJETA DE COORDENADAS";
// A composite keeps at most this many components (the extent of LCPRO).
constexpr int kMostComponents = 10;

// One slot more than n, so numbers counted from 1 index the list directly; slot 0 stays unused.
std::vector<char> flags(int n) { return std::vector<char>(static_cast<std::size_t>(n) + 1, 0); }

void headings(Analysis& A) {
  write_lines(A, kUnitListing,
              {fx::X(25) + std::string(30, '='), fx::X(36) + "MESH DATA",
               fx::X(25) + std::string(30, '='), "", "", fx::X(6) + "ELEMENTS DEFINITION :",
               fx::X(6) + "-------------------", "", "", "", "",
               " ELEMENT  SECCIO FRACL  NTYPE  NNODE NGAUS NINTE    NODE NUMBERS"});
}

// One element card, its numbers checked: the node list only once NNODE is
// known to fit.
void read_element(Analysis& A, LineSource& src, std::vector<char>& seen, std::vector<char>& used) {
  Control& C = A.C;
  ElementWork& E = A.E;
  // Cleared for each card, so an element with fewer nodes than the one before keeps none of its
  // node numbers.
  E.LNODS.fill(0);
  read_counted_card(src, kElementCard,
                    {Target(A.W.KELEM), Target(E.MATNO(1)), Target(E.MATNO(2)), Target(E.VAREL(1)),
                     Target(C.NTYPE), Target(C.NNODE), Target(C.NGAUS), Target(C.NINTE)},
                    [&] {
                      check_number(src, kElementCard, "NUMERO DE NODOS", C.NNODE, C.MNODE);
                      return std::vector<Target>{Target::range(E.LNODS, 1, C.NNODE)};
                    });
  check_number(src, kElementCard, "ELEMENTO", A.W.KELEM, C.NELEM);
  check_once(src, seen, A.W.KELEM, kElementCard, "ELEMENTO");
  // The section number must fit both tables: with NSECC 5 and NMATC 3, the largest number accepted
  // is 3.
  check_number(src, kElementCard, "SECCION", E.MATNO(1), std::min(C.NSECC, C.NMATC));
  if (C.NGAUS > 2) CHECK1(A, Family::Beam3D, src);  // the element check's own message
  check_number(src, kElementCard, "PUNTOS DE GAUSS", C.NGAUS, 2);
  // Type 10 is exempt here because read_elements forms no integration rule for it.
  if (C.NTYPE != 10) check_number(src, kElementCard, "REGLA DE INTEGRACION", C.NINTE, 3);
  for (int k = 1; k <= C.NNODE; ++k) {
    const int n = E.LNODS(k);
    check_number(src, kElementCard, "NODO", n, C.NPOIN);
    used[n] = 1;
  }
}

void echo_element(Analysis& A) {
  const Control& C = A.C;
  const ElementWork& E = A.E;
  const std::string lead = fx::X(1) + fx::I(5, A.W.KELEM) + fx::X(2) + fx::I(5, E.MATNO(1)) +
                           fx::X(1) + fx::F(10, 3, E.VAREL(1)) + fx::X(1) + fx::I(5, C.NTYPE) +
                           fx::I(5, C.NNODE) + fx::I(5, C.NGAUS) + fx::I(5, C.NINTE) + fx::X(2);
  std::vector<std::string> nodes;
  for (int k = 1; k <= C.NNODE; ++k) nodes.push_back(fx::I(5, E.LNODS(k)));
  write_lines(A, kUnitListing, wrap_fields(lead, nodes, 9, static_cast<int>(lead.size())));
}

void read_elements(Analysis& A) {
  Control& C = A.C;
  ElementWork& E = A.E;
  UnitSource src(A.U, kUnitData);
  std::vector<char> seen = flags(C.NELEM), used = flags(C.NPOIN);
  int previous_type = 0;
  // IELEM counts cards, while KELEM is the element a card defines. The record is stored under
  // KELEM, so the two differ when the cards are not in ascending order.
  for (C.IELEM = 1; C.IELEM <= C.NELEM; ++C.IELEM) {
    read_element(A, src, seen, used);
    echo_element(A);
    // The node pass may take element 1's count when a card repeats the type
    // of the card before it.
    if (C.NTYPE != 10 && C.IELEM > 1) C.IUNIF = C.NTYPE == previous_type ? 1 : 0;
    previous_type = C.NTYPE;
    // The next card overwrites the control values, so the record carries its own type, node count,
    // points and rule. They must be set before BASE5I_B3D stores it.
    E.VAREL(2) = C.NTYPE;
    E.VAREL(3) = C.NNODE;
    E.VAREL(4) = C.NGAUS;
    E.VAREL(5) = C.NINTE;
    TYPE_B3D(A);
    if (C.NTYPE != 10) INTE_B3D(A, C.NGAUL);
    BASE5I_B3D(A, A.W.KELEM);
    CHECK1(A, Family::Beam3D, src);
    CHECK_RUNS(A, Family::Beam3D, src);
  }
  // Can only run after the last card, since any element may be the one that uses a node. The
  // lowest unused number is reported first.
  for (int n = 1; n <= C.NPOIN; ++n)
    if (!used[n])
      input_fault(std::string("*** ERROR DE LECTURA: ") + kElementCard, "NODO " + std::to_string(n) + " SIN ELEMENTO",
                  n, 0);
}

void read_composites(Analysis& A) {
  Control& C = A.C;
  ModelArrays& M = A.M;
  UnitSource src(A.U, kUnitData);
  std::vector<char> seen = flags(C.NMATC);
  for (int k = 1; k <= C.NMATC; ++k) {
    int m = 0, n = 0;
    // The callback runs between the two counts and the list: m and n must be known to fit before
    // they place entries in LCPRO. With NMATS 4 a composite may have 4 components, with NMATS 25
    // no more than 10.
    read_counted_card(src, kCompositeCard, {Target(m), Target(n)}, [&] {
      check_number(src, kCompositeCard, "MATERIAL COMPUESTO", m, C.NMATC);
      check_number(src, kCompositeCard, "NUMERO DE COMPONENTES", n, std::min(C.NMATS, kMostComponents));
      return std::vector<Target>{
          Target::each<int>(n, [&M, m](int c) -> int& { return M.LCPRO(m, 1, c); })};
    });
    check_once(src, seen, m, kCompositeCard, "MATERIAL COMPUESTO");
    M.NUCOM(m) = n;
    // The material numbers are checked here because they serve later as rows of the material
    // tables, as in the density sums.
    for (int c = 1; c <= n; ++c) check_number(src, kCompositeCard, "MATERIAL", M.LCPRO(m, 1, c), C.NMATS);
  }
}

void read_coordinates(Analysis& A) {
  Control& C = A.C;
  ModelArrays& M = A.M;
  // The clearing takes in the spare row, so with NPOIN 5 the last echo line shows node 6 with zero
  // coordinates.
  M.COORD.fill(0.0);
  write_lines(A, kUnitListing,
              {"", "", fx::X(6) + "COORDINATES DEFINITION :", fx::X(6) + "----------------------", "",
               "",
               "    NODE  X-COORD  Y-COORD  Z-COORD      NODE  X-COORD  Y-COORD  Z-COORD"});
  UnitSource src(A.U, kUnitData);
  std::vector<char> seen = flags(C.NPOIN);
  for (int k = 1; k <= C.NPOIN; ++k) {
    int n = 0;
    double x[3] = {0, 0, 0};
    read_card(src, kNodeCard, n, x[0], x[1], x[2]);
    check_number(src, kNodeCard, "NODO", n, C.NPOIN);
    // Tested before the coordinates are stored, so a repeated card does not replace the values of
    // the first one.
    check_once(src, seen, n, kNodeCard, "NODO");
    for (int i = 1; i <= 3; ++i) check_magnitude(src, kNodeCard, "COORDENADA", x[i - 1]);
    for (int i = 1; i <= 3; ++i) M.COORD(n, i) = x[i - 1];
  }
  // Two nodes a line; an odd count pairs the last node with the spare row.
  for (int k = 1; k <= C.NPOIN; k += 2) {
    std::string line = fx::X(3) + fx::I(5, k);
    for (int i = 1; i <= 3; ++i) line += fx::F(10, 3, M.COORD(k, i));
    line += fx::X(7) + fx::I(5, k + 1);
    for (int i = 1; i <= 3; ++i) line += fx::F(10, 3, M.COORD(k + 1, i));
    A.U.write(kUnitListing, line);
  }
}

}  // namespace

void INPUB3D(Analysis& A) {
  Control& C = A.C;
  check_model_fits_file(A, Family::Beam3D);
  OTABR_B3D(A);
  ALOKA_B3D(A);
  headings(A);
  // Beam nodes keep their input numbers, so both maps are the identity. They are set before the
  // element pass because later steps look nodes up through them.
  for (int i = 1; i <= C.NPOIN; ++i) A.M.LPNTN(i) = A.M.LPNINV(i) = i;
  read_elements(A);
  // Needs every element record in place, as it is handed BASE5O_B3D to load them; it therefore
  // follows read_elements.
  store_node_records(A, BASE5O_B3D, BASE6I_B3D);
  ALOKA2_B3D(A);
  read_composites(A);
  read_coordinates(A);
  CONSTI_B3D(A);
}

// Completes the input begun by INPUB3D. The materials and the closing card are taken from the data
// first; the rule is formed again before CHECK2_B3D runs, and the curves come last.
void CONSTI_B3D(Analysis& A) {
  read_materials(A, Family::Beam3D);
  read_closing_card(A);
  INTE_B3D(A, A.C.NGAUL);
  CHECK2_B3D(A);
  INPCU_B3D(A);
}

}  // namespace tavro
