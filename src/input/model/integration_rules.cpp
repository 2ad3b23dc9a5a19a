#include "input/model/integration_rules.h"

#include <cmath>

#include "core/degrees.h"
#include "input/interval/diagnostics.h"

namespace tavro {

namespace {

// One rule: m entries of abscissae and weights.
struct Rule {
  int m;
  double pos[3];
  double wt[3];
};

// The lists by kind and point count; m = 0 where no rule is written.
Rule rule_of(int ninte, int n) {
  if (n < 1 || n > 3) return {0, {}, {}};
  const double r3 = 1.0 / std::sqrt(3.0), r6 = std::sqrt(0.6);
  switch (ninte) {
    case 1:
      if (n == 1) return {1, {0.0}, {2.0}};
      if (n == 2) return {2, {-r3, r3}, {1.0, 1.0}};
      return {3, {-r6, 0.0, r6}, {5.0 / 9.0, 8.0 / 9.0, 5.0 / 9.0}};
    case 2:
    case 3:
      if (n == 1) return {1, {0.0}, {2.0}};
      if (n == 2) return {2, {-1.0, 1.0}, {1.0, 1.0}};
      return {3, {-1.0, 0.0, 1.0}, {1.0 / 3.0, 4.0 / 3.0, 1.0 / 3.0}};
    case 4:
      if (n == 1) return {1, {1.0 / 3.0}, {0.5}};
      return {3, {1.0 / 6.0, 2.0 / 3.0, 1.0 / 6.0}, {1.0 / 6.0, 1.0 / 6.0, 1.0 / 6.0}};
    case 5:
      if (n == 1) return {1, {1.0 / 3.0}, {0.5}};
      return {3, {0.5, 0.5, 0.0}, {1.0 / 6.0, 1.0 / 6.0, 1.0 / 6.0}};
    default:
      return {0, {}, {}};
  }
}

void store(Analysis& A, const Rule& r) {
  for (int i = 1; i <= r.m; ++i) {
    A.E.POSGP(i) = r.pos[i - 1];
    A.E.WEIGP(i) = r.wt[i - 1];
  }
}

}  // namespace

int rule_entries(int ninte, int n) { return rule_of(ninte, n).m; }

void INTEV2D(Analysis& A, int n) { store(A, rule_of(A.C.NINTE, n)); }

void INTEGR3D(Analysis& A, int n) {
  Rule r = rule_of(A.C.NINTE, n);
  if (n == 1 && r.m == 1) {
    if (A.C.NINTE <= 3) {
      // One point: the centroid and volume of the unit tetrahedron.
      r.pos[0] = 0.25;
      r.wt[0] = 1.0 / 6.0;
    } else {
      r.pos[0] = sp(1.0f / 3.0f);
    }
  }
  store(A, r);
}

namespace {

// Whether the rule of the current element integrates its shape correctly.
bool rule_fits(const Control& C, Family f) {
  const int n = C.NGAUS, kind = C.NINTE, nnode = C.NNODE;
  const bool triangle_kind = kind == 4 || kind == 5;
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
    if (n == 2) return false;         // visits two of the three points of the list
    if (kind == 5 && nnode == 6 && n == 1) return false;
    if (kind == 5 && nnode == 3 && n == 3) return false;
    return true;
  }
  return !triangle_kind;  // quadrilaterals need a one-dimensional list
}

}  // namespace

void CHECK_RULE(Analysis& A, Family f) {
  if (rule_fits(A.C, f)) return;
  set_messages(A.C, "  >>>> DETENIDO EN LA RUTINA CHECK1 ",
               "*** DIAG. DE CHECK1, REGLA DE INTEGRACION NO VALIDA");
  CHECK4(A, f, A.W.KELEM, A.C.NGAUS);
}

}  // namespace tavro
