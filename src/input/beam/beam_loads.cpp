/*
 * Reads the loads of one interval for the beams and adds them to RLOAD column 1 of the element
 * records. LOADPSB3D fixes the sequence of the input, from the control card to the dynamic record.
 * Gravity and side loads work element by element: BASE5O_B3D brings a record into the shared work
 * area, shape functions at the integration points spread the load over the nodes, and BASE5I_B3D
 * stores the record before another one is loaded. check_beam_releases stands apart and only
 * inspects records.
 */
#include "input/beam/beam_loads.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/files.h"
#include "base/stops.h"
#include "core/cards.h"
#include "input/model/card_reading.h"
#include "core/fixed.h"
#include "input/model/echo_lines.h"
#include "input/model/load_interval.h"
#include "input/model/load_steps.h"
#include "kinematics/jacobians.h"
#include "kinematics/shape_functions.h"
#include "numeric/euler_rotations.h"
#include "setup/beam_database.h"
#include "setup/integration_rules.h"
#include "setup/side_data.h"

namespace tavro {

namespace {

constexpr Family kBeam = Family::Beam3D;

void point_loads(Analysis& A) {
  write_lines(A, kUnitListing,
              {"", std::string(30, '-') + " NODAL LOADS " + std::string(30, '-'), "", "", "",
               fx::X(10) + "ECHO OF NODAL POINT LOADS :", fx::X(10) + "=========================", "",
               fx::X(10) + "NODE" + fx::X(10) + "X-DIR" + fx::X(10) + "Y-DIR" + fx::X(10) + "Z-DIR" +
                   fx::X(10) + "MX-DIR" + fx::X(10) + "MY-DIR" + fx::X(10) + "MZ-DIR",
               ""});
  // POINT carries one node's values from the reading callback to the adding callback. It is
  // cleared for each card, so freedoms beyond NGLIB add zero when NDOFN is the larger count.
  std::array<double, 6> POINT{};
  read_node_list(
      A, kBeam, "CARGA PUNTUAL",
      [&](LineSource& src, int n) {
        POINT.fill(0.0);
        const int nglib = A.C.NGLIB;
        read_card_targets(src, "CARGA PUNTUAL",
                          {Target::each<double>(nglib, [&](int l) -> double& { return POINT.at(l - 1); })});
        for (int l = 0; l < nglib; ++l) check_magnitude(src, "CARGA PUNTUAL", "CARGA", POINT.at(l));
        std::string line = fx::X(8) + fx::I(5, n);
        for (int l = 0; l < nglib; ++l) line += fx::X(4) + fx::E(12, 6, POINT[l]);
        A.U.write(kUnitListing, line);
      },
      [&](int k) {
        // k is the node's position in the element, not its global number: with NDOFN 6, position 2
        // fills rows 7 to 12.
        for (int l = 1; l <= A.C.NDOFN; ++l) A.E.RLOAD((k - 1) * A.C.NDOFN + l, 1) += POINT.at(l - 1);
      });
}

// Spreads the self-weight of the beams over their nodes. The turning matrix is the same for the
// whole structure and is formed once; the weight vector is formed per element, because the density
// belongs to its composite.
void gravity(Analysis& A, LineSource& src) {
  Control& C = A.C;
  ElementWork& E = A.E;
  double FI = 0, THETA = 0, HI = 0, GRAVY = 0;
  read_card(src, "GRAVEDAD", FI, THETA, HI, GRAVY);
  for (double v : {FI, THETA, HI, GRAVY}) check_magnitude(src, "GRAVEDAD", "VALOR", v);
  A.U.write(kUnitListing, (ListOut() << "* ---- FI ---- THETA ---- HI ----- GRAVY ---- *").str());
  A.U.write(kUnitListing, fx::F(10, 3, FI) + fx::F(10, 3, THETA) + fx::F(10, 3, HI) + fx::F(10, 3, GRAVY));
  std::array<double, 9> RMATX{};
  CALRME(FI, THETA, HI, Mat(RMATX, 3, 3, "RMATX"));
  Array2<double> GPCOD("GPCOD");
  GPCOD.allocate(3, 2);
  std::array<double, 3> tangent{};
  for (C.IELEM = 1; C.IELEM <= C.NELEM; ++C.IELEM) {
    BASE5O_B3D(A, C.IELEM);
    // Other types are passed over before the density test, so a zero density in their composite
    // does not stop the run.
    if (C.NTYPE != 1 && C.NTYPE != 2) continue;
    C.MATNE = E.MATNO(1);
    C.NCOMP = A.M.NUCOM(C.MATNE);
    const double density = A.M.DENSV(C.MATNE);
    if (density == 0.0)
      runend_naming(A, Family::Beam3D, " NO PUEDO RESOLVER CON DENSIDAD NULA ",
                    element_note(A) + "; COMPUESTO " + std::to_string(C.MATNE), C.IELEM, C.MATNE);
    // The weight per unit length along the turned vertical.
    const double GRAV[3] = {0.0, 0.0, -density * GRAVY};
    double GCOM[3];
    // RMATX is stored column by column, so i + 3 * m is row i, column m. Only the third entry of
    // GRAV is not zero: without any turning, a density of 2 and a GRAVY of 10 give GCOM = (0, 0,
    // -20).
    for (int i = 0; i < 3; ++i) {
      GCOM[i] = 0.0;
      for (int m = 0; m < 3; ++m) GCOM[i] += RMATX[i + 3 * m] * GRAV[m];
    }
    // LNODS may carry a sign, which is dropped before LPNINV turns the entry into a row of COORD.
    for (int k = 1; k <= C.NNODE; ++k)
      for (int d = 1; d <= 3; ++d) E.ELCOD(d, k) = A.M.COORD(A.M.LPNINV(std::abs(E.LNODS(k))), d);
    C.IGAUS = 0;
    for (int g = 1; g <= C.NGAUL; ++g) {
      C.IGAUS = C.IGAUS + 1;
      SFR1D(A, E.POSGP(g));
      double J = 0.0;
      JACOB1D(A, kBeam, J, Mat(GPCOD), Vec(tangent));
      // The length of member this point stands for. As the shape functions add up to 1, the nodal
      // shares of an element add up to its length times GCOM.
      const double dm = J * E.WEIGP(g);
      for (int k = 1; k <= C.NNODE; ++k)
        for (int c = 1; c <= 3; ++c) E.RLOAD((k - 1) * C.NDOFN + c, 1) += dm * GCOM[c - 1] * E.SHAPEN(k);
    }
    BASE5I_B3D(A, C.IELEM);
  }
}

// Distributed loads on beam sides: per side node a value normal to the
// side's projection on the X-Y plane (to the left of its direction), one
// along it, both per unit of projected length, and for type-1 elements a
// third along Z per unit of the natural coordinate.
void side_loads(Analysis& A, LineSource& src) {
  Control& C = A.C;
  ElementWork& E = A.E;
  if (C.NTYPE == 2 || C.NTYPE == 10 || C.NTYPE == 30)
    runend_naming(A, Family::Beam3D, "ELEM. DE RETICUL. CON CARGA DISTRIBUIDA ? -- !NO!",
                  "TIPO DE ELEMENTO " + std::to_string(C.NTYPE), C.NTYPE, 0.0);
  const char* card = "CARGA DISTRIBUIDA";
  read_card(src, card, C.NEDGE);
  A.U.write(kUnitListing, "0" + fx::X(5) + "NO. DE LADOS CARGAD =" + fx::I(5, C.NEDGE));
  A.U.write(kUnitListing, "0" + fx::X(5) + "LISTA DE LADOS CARGADOS Y CARGAS APLIC");
  for (C.IEDGE = 1; C.IEDGE <= C.NEDGE; ++C.IEDGE) {
    int e = 0;
    read_card(src, card, e);
    check_number(src, card, "ELEMENTO", e, C.NELEM);
    int n = 0, ng = 0;
    NODEG1_B3D(A, e, n, ng);
    // PRESS and NOPRS have room for three side nodes, so the count is checked before anything is
    // read into them.
    if (n < 1 || n > 3) check_number(src, card, "NODOS DEL LADO", n, 3);
    std::array<int, 3> NOPRS{};
    std::array<std::array<double, 3>, 3> PRESS{};
    read_card_targets(src, card, {Target::each<int>(n, [&](int k) -> int& { return NOPRS.at(k - 1); })});
    for (int k = 0; k < n; ++k) check_number(src, card, "NODO", NOPRS.at(k), C.NPOIN);
    // The values come node by node, three to a node: the fifth one (k = 5) lands in PRESS[1][1],
    // the second component of the second node.
    read_card_targets(src, card, {Target::each<double>(3 * n, [&](int k) -> double& {
                        return PRESS.at((k - 1) / 3).at((k - 1) % 3);
                      })});
    for (int k = 0; k < 3 * n; ++k) check_magnitude(src, card, "CARGA", PRESS.at(k / 3).at(k % 3));
    std::string nodes = fx::I(10, e) + fx::X(5), values;
    for (int k = 0; k < n; ++k) {
      nodes += fx::I(5, NOPRS[k]);
      for (double v : PRESS[k]) values += fx::F(10, 3, v);
    }
    A.U.write(kUnitListing, nodes);
    A.U.write(kUnitListing, values);

    BASE5O_B3D(A, e);
    // Node numbers from the card index COORD directly, while LNODS holds the mapped numbers; that
    // is why the search below compares with LPNTN of the first side node. ELCOD now holds the
    // side's nodes, not the element's.
    for (int k = 1; k <= n; ++k)
      for (int d = 1; d <= 3; ++d) E.ELCOD(d, k) = A.M.COORD(NOPRS[k - 1], d);
    // Position of the side's first node in the element; the side runs on
    // from there, past the last node back to the first.
    int p = 1;
    while (p <= C.NNODE && std::abs(E.LNODS(p)) != A.M.LPNTN(NOPRS[0])) ++p;
    const int nnodl = C.NNODE;
    for (int g = 1; g <= ng; ++g) {
      const int nnode = C.NNODE, ninte = C.NINTE;
      // The rule and the shape functions are those of the side, so its node count and rule 1
      // replace the element's while they are formed. Both must be put back before the record is
      // stored below.
      C.NNODE = n;
      C.NINTE = 1;
      INTE_B3D(A, ng);
      SFR1D(A, E.POSGP(g));
      const double w = E.WEIGP(g);
      C.NNODE = nnode;
      C.NINTE = ninte;
      double q[3] = {0, 0, 0}, t[3] = {0, 0, 0};
      for (int c = 0; c < 3; ++c)
        for (int k = 1; k <= n; ++k) {
          q[c] = q[c] + PRESS[k - 1][c] * E.SHAPEN(k);
          t[c] = t[c] + E.ELCOD(c + 1, k) * E.DERIV(1, k);
        }
      // Turns the normal and tangential values into X and Y. The tangent t is not normalised, so
      // its projected length enters here and w needs no Jacobian. For t = (2, 0), a normal value
      // of 5 and a tangential value of 3 give px = 6 and py = 10: left of +X is +Y.
      const double px = t[0] * q[1] - t[1] * q[0], py = t[0] * q[0] + t[1] * q[1];
      // The third value is a load per unit length of the member along global
      // Z: the length measure of the side's tangent carries it.
      const double length = std::sqrt(t[0] * t[0] + t[1] * t[1] + t[2] * t[2]);
      const double pz = C.NTYPE == 1 ? q[2] * length : 0.0;
      // The search ran past the last node, so the side's first node is not in this element and the
      // side adds no load.
      if (p > nnodl) continue;
      for (int i = 1; i <= n; ++i) {
        const int position = p + i - 1;
        // In a three-node element with NDOFN 6, a two-node side starting at position 3 gets the
        // offsets 12 and 0, the second being the element's first node.
        const int b = position > nnodl ? 0 : (position - 1) * C.NDOFN;
        E.RLOAD(b + 1, 1) += w * px * E.SHAPEN(i);
        E.RLOAD(b + 2, 1) += w * py * E.SHAPEN(i);
        if (C.NTYPE == 1) E.RLOAD(b + 3, 1) += w * pz * E.SHAPEN(i);
      }
    }
    BASE5I_B3D(A, e);
  }
}

}  // namespace

void LOADPSB3D(Analysis& A) {
  Control& C = A.C;
  interval_title(A);
  read_load_control(A, kBeam);
  if (C.IPLOD != 0) point_loads(A);
  write_lines(A, kUnitListing, {"", std::string(80, '-'), ""});
  // Gravity, side loads and the closing line share this one source, so each must consume exactly
  // its own cards for the next to start at the right place.
  UnitSource src(A.U, kUnitData);
  if (C.IGRAV != 0) gravity(A, src);
  // IEDGE is the switch from the control card only up to this test; side_loads then uses the same
  // variable as its loop counter.
  if (C.IEDGE != 0) side_loads(A, src);
  read_closing_line(src, "LINEA DE CIERRE DE CARGAS", "END OF LOADS");
  read_dynamic_interval(A, kBeam);
  echo_reference_loads(A, kBeam);
}

void check_beam_releases(Analysis& A) {
  Control& C = A.C;
  const Array1<int>& LIBEL = A.B.LIBEL;
  // The smaller bound keeps LIBEL(e) inside the array when it is shorter than the element count.
  for (int e = 1; e <= std::min<long>(C.NELEM, LIBEL.extent()); ++e) {
    if (LIBEL(e) != 1) continue;
    // MATNO belongs to the record loaded last, so the flagged element must be loaded before its
    // switch is tested.
    BASE5O_B3D(A, e);
    if (A.E.MATNO(2) == 0)
      runend(A, Family::Beam3D, "*** RELEASE: ELEMENT WITHOUT ITS RELEASE SWITCH (MATNO(2) = 0)", e, 0);
    if (C.LARGE != 0)
      runend(A, Family::Beam3D, "*** RELEASE: NOT AVAILABLE UNDER LARGE ROTATIONS", e, C.LARGE);
  }
}

}  // namespace tavro
