#include "input/interval/thermal_data.h"

#include <cmath>
#include <cstdlib>

#include "core/cards.h"
#include "core/fixed.h"
#include "input/interval/diagnostics.h"
#include "input/interval/fixity_checks.h"
#include "input/interval/interval_traits.h"
#include "setup/element_records.h"

namespace tavro {

namespace {

// The thermal restraint cards: node and temperature, echoed, stored in
// NOFIXT and, for a node of the mesh, in FIXEMT and IFFIXT column 1.
void read_restraints(Analysis& A, LineSource& src) {
  Control& C = A.C;
  IntervalData& B = A.B;
  for (int j = 1; j <= C.NTFIX; ++j) {
    int n = 0;
    double t = 0.0;
    read_card(src, "THERMAL RESTRAINT", n, t);
    A.U.write(2, fx::X(1) + fx::I(4, n) + fx::X(5) + fx::F(10, 6, t));
    B.NOFIXT(j) = n;
    if (n < 1 || n > C.NPOIN) continue;  // fault 23 of the thermal check
    const int m = A.M.LPNTN(n);
    A.G.FIXEMT(m) = interval::truncated(t);  // whole degrees
    A.G.IFFIXT(m, 1) = 1;
  }
}

// Thermal codes and element loads carried over from the previous interval.
void carry_over(Analysis& A, Family f) {
  Control& C = A.C;
  ElementWork& E = A.E;
  Array2<int>& IFFIXT = A.G.IFFIXT;
  if (C.ILOAD == 1) return first_interval_copies(A, f, IFFIXT);
  for (C.IELEM = 1; C.IELEM <= C.NELEM; ++C.IELEM) {
    BASE5O(A, f, C.IELEM);
    for (int i = 1; i <= C.NNODE; ++i) {
      // The codes stand at the renumbered node number, as the restraint
      // cards store them.
      const int p = std::abs(E.LNODS(i));
      const bool released = IFFIXT(p, 1) != IFFIXT(p, 2) && IFFIXT(p, 2) == 1;
      if (C.KBCON == 0 && released) E.TLOAD(i) = 0.0;
      IFFIXT(p, 2) = IFFIXT(p, 1);
    }
    // A load taken off or changed restarts every entry of the element's
    // accumulated load it touches, all NEVAB of them. A value that is not a
    // number counts as changed.
    for (int l = 1; l <= C.NEVAB; ++l) {
      if (C.KBCON == 0 && !(E.RLOAD(l, 1) == E.RLOAD(l, 2))) E.TLOAD(l) = 0.0;
      E.RLOAD(l, 2) = E.RLOAD(l, 1);
    }
    BASE5I(A, f, C.IELEM);
  }
}

// Work data of one face.
struct Face {
  int element = 0, NNODF = 0, NGAUF = 0;
  Array1<int> NOPRS{"NOPRS"};
  Array2<double> PRESS{"PRESS"};
  Face() {
    NOPRS.allocate(4);
    PRESS.allocate(4, 3);
  }
};

// Face integral of the face coefficients along the face: the contributions
// go to column 3 of the element's RLOAD.
void face_integral(Analysis& A, const FaceServices& sv, const Face& face) {
  constexpr double kTwoPi = 6.2831854820251465;  // 2 pi in single precision
  Control& C = A.C;
  ElementWork& E = A.E;
  const int ninte = C.NINTE, nnode = C.NNODE;
  C.NINTE = 1;
  C.NNODE = face.NNODF;
  sv.rule(A, face.NGAUF);
  C.NINTE = ninte;

  int i0 = nnode + 1;
  const int first = A.M.LPNTN(std::abs(face.NOPRS(1)));
  for (int i = nnode; i >= 1; --i)
    if (std::abs(E.LNODS(i)) == first) i0 = i;

  for (int g = 1; g <= face.NGAUF; ++g) {
    C.NNODE = face.NNODF;  // the shape functions of a line of NNODF nodes
    sv.line_shape(A, E.POSGP(g));
    C.NNODE = nnode;
    double pgash[3] = {0, 0, 0}, dgash[3] = {0, 0, 0};
    for (int k = 1; k <= 3; ++k)
      for (int i = 1; i <= face.NNODF; ++i) {
        pgash[k - 1] += E.SHAPEN(i) * face.PRESS(i, k);
        dgash[k - 1] += E.DERIV(1, i) * E.ELCOD(k, i);
      }
    const double px = -dgash[1] * pgash[0];
    const double py = dgash[0] * pgash[0];
    double w = E.WEIGP(g);
    if (C.NTYPE == 21) {
      double r = 0.0;
      for (int i = 1; i <= face.NNODF; ++i) r += E.SHAPEN(i) * E.ELCOD(1, i);
      w = w * kTwoPi * r;
    }
    for (int j = 1; j <= face.NNODF; ++j) {
      const int v = i0 + j - 1;
      const int vx = v > C.NNODB ? 1 : v, vy = v > C.NNODB ? 2 : v;
      E.RLOAD(vx, 3) += px * w * E.SHAPEN(j);
      E.RLOAD(vy, 3) += w * py * E.SHAPEN(j);
    }
  }
  C.NNODE = nnode;
}

// Stops through the thermal check's report with `count` numbers out of range.
[[noreturn]] void out_of_range(Analysis& A, const interval::IntervalTraits& t, long long count) {
  NodeListFaults faults;
  faults.count(23) = count;
  report_list_faults(A, faults, "CHECKT", t.thermal_check_lines, t.family);
  fatal("THERMAL FACE CHECK RETURNED WITH A FAULT");
}

// The convection/radiation faces: element, node and value cards per face.
void read_faces(Analysis& A, Family f, const FaceServices& sv, LineSource& src) {
  const interval::IntervalTraits& t = interval::traits(f);
  Control& C = A.C;
  ElementWork& E = A.E;
  IntervalData& B = A.B;
  Face face;
  long long bad_nodes = 0;
  for (C.IEDGE = 1; C.IEDGE <= C.NCONV; ++C.IEDGE) {
    const int row = C.IEDGE;
    face.PRESS.fill(0.0);
    read_card(src, "FACE ELEMENT", face.element);
    const int e = face.element;
    B.ICONVE(row, 1) = e;
    if (e < 1 || e > C.NELEM) out_of_range(A, t, bad_nodes + 1);
    sv.face(A, e, face.NNODF, face.NGAUF);
    read_card(src, "FACE NODES",
              Target::each<int>(face.NNODF, [&face](int i) -> int& { return face.NOPRS(i); }));
    bool sound = true;
    for (int i = 1; i <= face.NNODF; ++i) {
      B.ICONVE(row, i + 1) = face.NOPRS(i);
      const int n = std::abs(face.NOPRS(i));
      if (n < 1 || n > C.NPOIN) ++bad_nodes, sound = false;
    }
    std::string line = fx::I(10, e) + fx::X(5);
    for (int i = 1; i <= face.NNODF; ++i) {
      if (i == 4) {
        A.U.write(2, line);
        line = fx::I(10, face.NOPRS(i));
      } else {
        line += fx::I(5, face.NOPRS(i));
      }
    }
    A.U.write(2, line);

    BASE5O(A, f, e);
    C.MATNE = E.MATNO(1);
    if (t.mixture_sets_ncomp) C.NCOMP = A.M.NUCOM(C.MATNE);
    double c = 0.0;
    sv.mixture(A, c, 57);
    double v = 0.0;
    read_card(src, "FACE VALUE", v);
    for (int i = 1; i <= face.NNODF; ++i) {
      face.PRESS(i, 1) = 0.0 - v * c;
      A.U.write(2, fx::F(10, 3, v) + fx::F(10, 3, face.PRESS(i, 1)));
    }
    if (sound) {
      const Array2<double>& X = A.M.COORD;
      for (int i = 1; i <= face.NNODF; ++i) {
        const int n = std::abs(face.NOPRS(i));
        for (int k = 1; k <= 3; ++k) E.ELCOD(k, i) = t.coord_by_direction ? X(k, n) : X(n, k);
      }
      face_integral(A, sv, face);
    }
    BASE5I(A, f, e);
  }
  if (bad_nodes > 0) out_of_range(A, t, bad_nodes);
}

}  // namespace

void first_interval_copies(Analysis& A, Family f, Array2<int>& codes) {
  Control& C = A.C;
  for (int k = 1; k <= C.NTOTV; ++k) codes(k, 2) = codes(k, 1);
  edit_element_records(A, f, RecordEdit::FirstIntervalLoads);
}

void INPU2T(Analysis& A, Family f, const FaceServices* faces) {
  const interval::IntervalTraits& t = interval::traits(f);
  Control& C = A.C;
  IntervalData& B = A.B;
  UnitSource src(A.U, 1);

  read_card(src, "THERMAL RESTRAINT COUNT", C.NTFIX);
  positive_node_numbers(A, f);
  for (int p = 1; p <= C.NTOTV; ++p) {
    A.G.IFFIXT(p, 1) = 0;
    A.G.FIXEMT(p) = 0;
  }
  if (t.thermal_cards) {
    // More restraints than nodes is fault 21 of the thermal check, reported
    // before the list is sized or any card is read.
    if (C.NTFIX > C.NPOIN) {
      NodeListFaults faults;
      faults.count(21) = 1;
      report_list_faults(A, faults, "CHECKT", t.thermal_check_lines, f);
      fatal("THERMAL CHECK RETURNED WITH A FAULT");
    }
    // The list holds NTFIX entries also when there are more thermal than
    // mechanical restraints.
    if (C.NTFIX > B.NOFIXT.extent()) {
      B.NOFIXT.deallocate();
      B.NOFIXT.allocate(C.NTFIX);
    }
    read_restraints(A, src);
  }
  carry_over(A, f);
  if (t.thermal_cards && C.NTFIX != 0) CHECKT(A, f);

  read_card(src, "CONVECTION FACE COUNT", C.NCONV);
  // The count is checked before the face table is sized from it, in every
  // family (the 2D and shell element stiffness visit the table too).
  const double freedoms = static_cast<double>(C.NPOIN) * C.MDOFN;
  check_count_fits(A, f, C.NCONV, freedoms, "  >>>> DETENIDO EN LA RUTINA INPU2T ",
                   "*** DIAG. DE INPU2T, MAXIMO NUMERO DE RESTR. CONV/RAD SUPERADO", "CONVECTION FACE COUNT", src);
  B.ICONVE.deallocate();
  B.ICONVE.allocate(std::max(C.NCONV, 0), 5);
  if (!t.thermal_cards) return;
  if (C.NCONV >= 1 && !faces) fatal("INPU2T: FACES READ WITHOUT THE FACE SERVICES OF THE FAMILY");
  if (faces) {
    read_faces(A, f, *faces, src);
  } else {
    C.IEDGE = 1;
  }
}

}  // namespace tavro
