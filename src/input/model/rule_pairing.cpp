#include "input/model/rule_pairing.h"

#include "input/interval/diagnostics.h"

namespace tavro {

namespace {

// Whether the rule of the current element integrates its shape correctly.
bool rule_fits(const Control& C, Family f) {
  const int n = C.NGAUS, kind = C.NINTE, nnode = C.NNODE;
  const bool triangle_kind = kind == 4 || kind == 5;
  if (kind < 1 || kind > 5) return false;  // a kind that selects no rule
  if (f == Family::Solid3D) {
    if (C.NTYPE != 6) return true;
    if (triangle_kind) return false;
    if (nnode == 4) return n == 1;  // the tetrahedron has its one-point rule only
    return n != 1;                  // any other solid would take the tetrahedron's point
  }
  const bool line = f == Family::Solid2D && (C.NTYPE == 1 || C.NTYPE == 2);
  if (line) return true;
  const bool plane = f == Family::Shell ? C.NTYPE == 7 : C.NTYPE >= 3 && C.NTYPE <= 5;
  if (!plane) return true;
  if (nnode == 3 || nnode == 6) {
    if (!triangle_kind) return true;  // the mesh check refuses these with its own text
    if (n == 2) return false;
    if (kind == 5 && nnode == 6 && n == 1) return false;
    if (kind == 5 && nnode == 3 && n == 3) return false;
    return true;
  }
  // Quadrilaterals need a one-dimensional list, and more than one point per
  // direction: with one point the second direction takes the triangles'
  // weight 1 instead of 2 and the element would count half its area.
  return !triangle_kind && n != 1;
}

}  // namespace

void CHECK_RULE(Analysis& A, Family f, const CardLine& at) {
  if (rule_fits(A.C, f)) return;
  set_messages(A.C, "  >>>> DETENIDO EN LA RUTINA CHECK1 ",
               "*** DIAG. DE CHECK1, REGLA DE INTEGRACION NO VALIDA");
  CHECK4_NAMING(A, f, A.W.KELEM, A.C.NGAUS, "ELEMENTO " + std::to_string(A.W.KELEM) + line_text(at));
}

}  // namespace tavro
