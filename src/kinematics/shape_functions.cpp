/*
 * Fills SHAPEN and DERIV of the shared element work area with shape functions and natural
 * derivatives at one point, choosing the formulas by NNODE. Each evaluator writes over the values
 * of the previous call, so a caller uses or copies them before asking for the next point. The
 * plane and solid evaluators see to it that entries past the element's nodes are zero, while the
 * line evaluator leaves them as they were. BrickShapeTable stands in front of SFR3D and replays
 * earlier results for a point number whose coordinates and sizes are unchanged.
 */
#include "kinematics/shape_functions.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "base/stops.h"
#include "core/fixed.h"

namespace tavro {

void SFR1D(Analysis& A, double s) {
  Array1<double>& SHAPEN = A.E.SHAPEN;
  Array2<double>& DERIV = A.E.DERIV;
  if (A.C.NNODE == 2) {
    SHAPEN(1) = (1.0 - s) / 2.0;
    SHAPEN(2) = (1.0 + s) / 2.0;
    DERIV(1, 1) = -0.5;
    DERIV(1, 2) = 0.5;
    return;
  }
  // Any other node count is taken as the 3-node line (end, middle, end).
  const double s2 = s * s;
  // Quadratic Lagrange functions, each 1 at its own node and 0 at the other two. At s = 0.5 they
  // give -0.125, 0.75 and 0.375, which sum to 1; a negative end value is normal here.
  SHAPEN(1) = (s2 - s) / 2.0;
  SHAPEN(2) = 1.0 - s2;
  SHAPEN(3) = (s + s2) / 2.0;
  DERIV(1, 1) = (2.0 * s - 1.0) / 2.0;
  DERIV(1, 2) = -2.0 * s;
  DERIV(1, 3) = (2.0 * s + 1.0) / 2.0;
}

namespace {

void quad8(double s, double t, Array1<double>& N, Array2<double>& D) {
  const double s2 = s * s, t2 = t * t, st = s * t;
  // st2 is s t^2 but st2x is 2 s t, the derivative of s^2 t by s and of s t^2 by t. Swapping the
  // two spoils the derivatives without any error being raised.
  const double s2t = s2 * t, st2 = s * t2, st2x = 2.0 * st;
  // Expanded corner product (1 - s)(1 - t)(-1 - s - t) / 4; the other corners follow by sign
  // changes. At the centre each corner gives -1/4 and each mid-side 1/2, so the sum is -1 + 2 = 1.
  N(1) = (-1.0 + st + s2 + t2 - s2t - st2) / 4.0;
  N(2) = (1.0 - t + s2t - s2) / 2.0;
  N(3) = (-1.0 - st + s2 + t2 - s2t + st2) / 4.0;
  N(4) = (1.0 + s - st2 - t2) / 2.0;
  N(5) = (-1.0 + st + s2 + t2 + s2t + st2) / 4.0;
  N(6) = (1.0 + t - s2t - s2) / 2.0;
  N(7) = (-1.0 - st + s2 + t2 + s2t - st2) / 4.0;
  N(8) = (1.0 - s + st2 - t2) / 2.0;
  D(1, 1) = (t - st2x + 2.0 * s - t2) / 4.0;
  D(1, 2) = st - s;
  D(1, 3) = (-t - st2x + 2.0 * s + t2) / 4.0;
  D(1, 4) = (1.0 - t2) / 2.0;
  D(1, 5) = (t + st2x + 2.0 * s + t2) / 4.0;
  D(1, 6) = -(s + st);
  D(1, 7) = (-t + st2x + 2.0 * s - t2) / 4.0;
  D(1, 8) = (t2 - 1.0) / 2.0;
  D(2, 1) = (s - st2x + 2.0 * t - s2) / 4.0;
  D(2, 2) = (s2 - 1.0) / 2.0;
  D(2, 3) = (-s + st2x + 2.0 * t - s2) / 4.0;
  D(2, 4) = -(t + st);
  D(2, 5) = (s + st2x + 2.0 * t + s2) / 4.0;
  D(2, 6) = (1.0 - s2) / 2.0;
  D(2, 7) = (-s - st2x + 2.0 * t + s2) / 4.0;
  D(2, 8) = st - t;
}

void quad9(double s, double t, Array1<double>& N, Array2<double>& D) {
  const double s2 = s * s, t2 = t * t, st = s * t;
  const double sl = s - 1.0, sp = s + 1.0, tl = t - 1.0, tp = t + 1.0;
  const double s1 = 1.0 - s2, t1 = 1.0 - t2;
  // Products of the 3-node line functions in s and in t. At s = t = 0.5 node 1 gives (-0.125)^2 =
  // 0.015625 and node 9 gives 0.75^2 = 0.5625.
  N(1) = st / 4.0 * sl * tl;
  N(2) = t / 2.0 * s1 * tl;
  N(3) = st / 4.0 * sp * tl;
  N(4) = s / 2.0 * t1 * sp;
  N(5) = st / 4.0 * sp * tp;
  N(6) = t / 2.0 * s1 * tp;
  N(7) = st / 4.0 * tp * sl;
  N(8) = s / 2.0 * t1 * sl;
  // The centre function vanishes on all four sides, where s^2 or t^2 is 1, so neighbouring
  // elements do not feel node 9.
  N(9) = s1 * t1;
  D(1, 1) = t / 4.0 * (2.0 * s - 1.0) * tl;
  D(1, 2) = -st * tl;
  D(1, 3) = t / 4.0 * (2.0 * s + 1.0) * tl;
  D(1, 4) = (2.0 * s + 1.0) * t1 / 2.0;
  D(1, 5) = t / 4.0 * (2.0 * s + 1.0) * tp;
  D(1, 6) = -st * tp;
  D(1, 7) = t / 4.0 * (2.0 * s - 1.0) * tp;
  D(1, 8) = (2.0 * s - 1.0) * t1 / 2.0;
  D(1, 9) = -2.0 * s * t1;
  D(2, 1) = s / 4.0 * (2.0 * t - 1.0) * sl;
  D(2, 2) = (2.0 * t - 1.0) * s1 / 2.0;
  D(2, 3) = s / 4.0 * (2.0 * t - 1.0) * sp;
  D(2, 4) = -st * sp;
  D(2, 5) = s / 4.0 * (2.0 * t + 1.0) * sp;
  D(2, 6) = (2.0 * t + 1.0) * s1 / 2.0;
  D(2, 7) = s / 4.0 * (2.0 * t + 1.0) * sl;
  D(2, 8) = -st * sl;
  D(2, 9) = -2.0 * t * s1;
}

}  // namespace

void SFR2D(Analysis& A, double t, double s) {
  const Control& C = A.C;
  Array1<double>& N = A.E.SHAPEN;
  Array2<double>& D = A.E.DERIV;
  // Clears up to MNODE, not NNODE, so that loops running over the maximum node count add nothing
  // for absent nodes. The cases below write their own nodes only and rely on this.
  for (int n = 1; n <= C.MNODE; ++n) {
    N(n) = 0.0;
    D(1, n) = 0.0;
    D(2, n) = 0.0;
  }
  switch (C.NNODE) {
    case 3:
      N(1) = 1.0 - s - t;
      N(2) = s;
      N(3) = t;
      D(1, 1) = -1.0, D(1, 2) = 1.0, D(1, 3) = 0.0;
      D(2, 1) = -1.0, D(2, 2) = 0.0, D(2, 3) = 1.0;
      break;
    case 4: {
      const double st = s * t;
      N(1) = (1.0 - s - t + st) / 4.0;
      N(2) = (1.0 + s - t - st) / 4.0;
      N(3) = (1.0 + s + t + st) / 4.0;
      N(4) = (1.0 - s + t - st) / 4.0;
      D(1, 1) = (t - 1.0) / 4.0;
      D(1, 2) = (1.0 - t) / 4.0;
      D(1, 3) = (1.0 + t) / 4.0;
      D(1, 4) = (-1.0 - t) / 4.0;
      D(2, 1) = (s - 1.0) / 4.0;
      D(2, 2) = (-1.0 - s) / 4.0;
      D(2, 3) = (1.0 + s) / 4.0;
      D(2, 4) = (1.0 - s) / 4.0;
      break;
    }
    case 6: {
      // L is the third area coordinate, with dL/ds = dL/dt = -1; hence the derivative of (2L - 1)L
      // is 1 - 4L in both rows. At s = t = 1/3 the corners give -1/9 and the mid-sides 4/9,
      // summing to 1.
      const double L = 1.0 - s - t;
      N(1) = (2.0 * L - 1.0) * L;
      N(2) = 4.0 * s * L;
      N(3) = (2.0 * s - 1.0) * s;
      N(4) = 4.0 * s * t;
      N(5) = (2.0 * t - 1.0) * t;
      N(6) = 4.0 * t * L;
      D(1, 1) = 1.0 - 4.0 * L;
      D(1, 2) = 4.0 * (L - s);
      D(1, 3) = 4.0 * s - 1.0;
      D(1, 4) = 4.0 * t;
      D(1, 5) = 0.0;
      D(1, 6) = -4.0 * t;
      D(2, 1) = 1.0 - 4.0 * L;
      D(2, 2) = -4.0 * s;
      D(2, 3) = 0.0;
      D(2, 4) = 4.0 * s;
      D(2, 5) = 4.0 * t - 1.0;
      D(2, 6) = 4.0 * (L - t);
      break;
    }
    case 8:
      // The helpers take s before t, the reverse of this function's own parameter order.
      quad8(s, t, N, D);
      break;
    case 9:
      quad9(s, t, N, D);
      break;
    default:
      break;  // unsupported: all zero, the Jacobian then meets a zero determinant
  }
}

void SFR3D(Analysis& A, double xi, double eta, double zeta) {
  Array1<double>& SHAPEN = A.E.SHAPEN;
  Array2<double>& DERIV = A.E.DERIV;
  const Control& C = A.C;
  // Entries beyond the element's nodes stay zero (none when the arrays have
  // just the brick's shape and it writes them all).
  if (C.NNODE != 8 || SHAPEN.extent() != 8 || DERIV.extent(1) != 3 || DERIV.extent(2) != 8) {
    DERIV.fill(0.0);
    SHAPEN.fill(0.0);
  }
  if (C.NNODE == 4) {
    SHAPEN(1) = 1.0 - xi - eta - zeta;
    SHAPEN(2) = xi;
    SHAPEN(3) = eta;
    SHAPEN(4) = zeta;
    // Constant gradients; the zero entries are not written here but come from the fill above,
    // which an NNODE of 4 always triggers.
    DERIV(1, 1) = -1.0, DERIV(2, 1) = -1.0, DERIV(3, 1) = -1.0;
    DERIV(1, 2) = 1.0;
    DERIV(2, 3) = 1.0;
    DERIV(3, 4) = 1.0;
    return;
  }
  if (C.NNODE == 8) {
    // Signs of the corner coordinates. At its own corner a node has a = b = c = 2 and the value
    // 8/8 = 1; at any other corner at least one factor is 0.
    static constexpr double node[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                          {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
    // The extents checked at the far corners, then the values written on
    // the storage.
    (void)SHAPEN(8), (void)DERIV(3, 8);
    double* const shape = SHAPEN.data();
    double* const deriv = DERIV.data();
    // Storage runs down the columns, so the three derivatives of node k start at k * ld, where ld
    // is the row extent and may exceed 3.
    const long ld = DERIV.extent(1);
    for (int k = 0; k < 8; ++k) {
      const double a = 1.0 + xi * node[k][0];
      const double b = 1.0 + eta * node[k][1];
      const double c = 1.0 + zeta * node[k][2];
      shape[k] = a * b * c / 8.0;
      // Differentiating by one coordinate replaces that factor by its slope, the node's sign, and
      // keeps the other two.
      deriv[k * ld] = node[k][0] * b * c / 8.0;
      deriv[1 + k * ld] = node[k][1] * a * c / 8.0;
      deriv[2 + k * ld] = node[k][2] * a * b / 8.0;
    }
    return;
  }
  runend_naming(A, (ListOut() << " INCORRECT NNODE ...NNODE = " << C.NNODE << " SUBROUTINE : SFR3D").str(),
                element_note(A), C.IELEM, C.NNODE);
}

void BrickShapeTable::evaluate(Analysis& A, int point, double xi, double eta, double zeta) {
  Array1<double>& SHAPEN = A.E.SHAPEN;
  Array2<double>& DERIV = A.E.DERIV;
  const int nnode = A.C.NNODE;
  const std::size_t ns = SHAPEN.storage().size(), nd = DERIV.storage().size();
  // An entry has room for 8 values and 24 derivatives, so larger work arrays, other elements and
  // point numbers outside the table bypass it.
  const bool held_kind = (nnode == 8 || nnode == 4) && ns <= 8 && nd <= 24 && DERIV.extent(1) == 3 &&
                         point >= 1 && point <= static_cast<int>(entries_.size());
  if (!held_kind) return SFR3D(A, xi, eta, zeta);
  Entry& e = entries_[static_cast<std::size_t>(point - 1)];
  // Compares bit patterns, so a hit means exactly the same input: 0.0 and -0.0 count as different,
  // and equal NaN patterns as the same.
  const auto same = [](double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
  };
  // The storage sizes belong to the key because the whole arrays are copied back, including the
  // zeros past the nodes of a tetrahedron.
  if (e.nnode == nnode && e.ns == ns && e.nd == nd && same(e.xi, xi) && same(e.eta, eta) &&
      same(e.zeta, zeta)) {
    // SFR3D writes both arrays whole; a brick's exact sizes copied as
    // fixed blocks.
    if (ns == 8 && nd == 24) {
      std::copy_n(e.shape.data(), 8, SHAPEN.data());
      std::copy_n(e.deriv.data(), 24, DERIV.data());
      return;
    }
    std::copy_n(e.shape.data(), ns, SHAPEN.data());
    std::copy_n(e.deriv.data(), nd, DERIV.data());
    return;
  }
  // A miss replaces the single entry of this point number. Two rules that alternate under the same
  // numbers still get right values, but are formed again each time.
  SFR3D(A, xi, eta, zeta);
  e.nnode = nnode, e.ns = ns, e.nd = nd, e.xi = xi, e.eta = eta, e.zeta = zeta;
  std::copy_n(SHAPEN.data(), ns, e.shape.data());
  std::copy_n(DERIV.data(), nd, e.deriv.data());
}

}  // namespace tavro
