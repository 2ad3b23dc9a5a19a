/*
 * Builds a rotation matrix for every shell triangle and a drilling weight for every node, and
 * turns element coordinates and displacements into the element's axes. COOPNODES does the first
 * part in one go: it lists the elements at each node, stores each frame through LOCROTMAT, then
 * compares the stored normals node by node. SWCOORD and SWDISPL serve one element at a time and
 * read the rotation from VB3_SH after BASE3_SH has been called for that element. The stored frames
 * must therefore exist before either of them is used.
 */
#include "kinematics/shell_frames.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "base/stops.h"
#include "core/degrees.h"
#include "core/fixed.h"
#include "numeric/euler_rotations.h"
#include "setup/element_records.h"
#include "setup/matrix_records.h"

namespace tavro {

namespace {

// Tolerance of parallel normals (single precision).
constexpr double kParallel = sp(1.0e-5f);

// Drilling weight, in units of the section's bending stiffness: kDrillFlat
// at a flat node, falling to kDrillFloor at a fold, half-way at a fold of
// sine kDrillAngle. Small against the bending stiffness of a turn of the
// neighbouring elements, so that a node that sees one side of a fold only
// (a symmetry plane, a corner) is stiffened no more than where it sees both.
constexpr double kDrillFlat = 1.0e-2;
constexpr double kDrillFloor = 1.0e-4;
constexpr double kDrillAngle = 1.0e-2;

std::array<double, 3> cross(const std::array<double, 3>& a, const std::array<double, 3>& b) {
  return {a[1] * b[2] - b[1] * a[2], -(a[0] * b[2] - b[0] * a[2]), a[0] * b[1] - b[0] * a[1]};
}
double length(const std::array<double, 3>& c) { return std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]); }

}  // namespace

double drilling_weight(double fold) {
  // Only the square of the ratio enters, so the sign of the fold does not matter. A fold of 0.1
  // gives r = 10 and 1e-4 + 9.9e-3 / 101, about 1.98e-4; the weight stays above the floor, so it
  // never reaches zero.
  const double r = fold / kDrillAngle;
  return kDrillFloor + (kDrillFlat - kDrillFloor) / (1.0 + r * r);
}

void LOCROTMAT(CMat GC, CVec EANG, Vec R) {
  for (int k = 1; k <= 9; ++k) R(k) = 0.0;
  // An exact test: three zeros select the global axes, and the smallest non-zero angle selects the
  // geometric branch. The angles' values are not used in that branch.
  if (EANG(1) == 0.0 && EANG(2) == 0.0 && EANG(3) == 0.0) {
    std::array<double, 9> m{};
    std::array<double, 3> angles{EANG(1), EANG(2), EANG(3)};
    EULERANGLE(Mat(m, 3, 3, "EMAT"), Vec(angles), 2);
    // m is stored by columns and R by rows, so the indices swap: entry (1, 2) is m[3] and goes to
    // R(2).
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 3; ++j) R(3 * (i - 1) + j) = m[static_cast<std::size_t>((j - 1) * 3 + i - 1)];
    return;
  }
  double v12[3], v13[3];
  for (int j = 1; j <= 3; ++j) {
    v12[j - 1] = GC(2, j) - GC(1, j);
    v13[j - 1] = GC(3, j) - GC(1, j);
  }
  // The order of the corners fixes the side the normal points to; exchanging two nodes reverses
  // it, and the local y axis is built from it.
  double n1 = v12[1] * v13[2] - v12[2] * v13[1];
  double n2 = v12[2] * v13[0] - v12[0] * v13[2];
  double n3 = v12[0] * v13[1] - v12[1] * v13[0];
  const double l = std::sqrt(n1 * n1 + n2 * n2 + n3 * n3);
  n1 /= l;
  n2 /= l;
  n3 /= l;
  R(7) = n1;
  R(8) = n2;
  R(9) = n3;
  // x has no global Y part and satisfies R(1) n1 + R(3) n3 = 0, with R(3) taken positive. For the
  // normal (0.6, 0, 0.8), q = 4/3, R(3) = 0.6 and R(1) = -0.8.
  if (n1 != 0.0) {
    const double q = n3 / n1;
    R(3) = 1.0 / std::sqrt(q * q + 1.0);
    R(2) = 0.0;
    R(1) = (0.0 - R(3)) * q;
  } else {
    // With n1 = 0 the global X axis is already perpendicular to the normal, and the division by n1
    // is avoided.
    R(1) = 1.0;
    R(2) = 0.0;
    R(3) = 0.0;
  }
  // y = N x x needs no scaling, because N and x are perpendicular unit vectors; x, y, N form a
  // right-handed set.
  R(4) = R(8) * R(3) - R(9) * R(2);
  R(5) = R(9) * R(1) - R(7) * R(3);
  R(6) = R(7) * R(2) - R(8) * R(1);
}

void COOPNODES(Analysis& A, const Array2<double>& BAS5_NODES, const Array2<double>& BAS5_EANGLES) {
  const int nelem = A.C.NELEM, npoin = A.C.NPOIN;
  Array1<double>& VBAS3 = A.DB.VBAS3_SH;
  VBAS3.fill(0.0);
  // Elements of every node, in order of discovery (a compressed list).
  std::vector<int> count(static_cast<std::size_t>(npoin) + 2, 0);
  std::vector<std::array<int, 3>> nodes(static_cast<std::size_t>(nelem) + 1);
  for (int e = 1; e <= nelem; ++e)
    for (int k = 1; k <= 3; ++k) {
      // The sign is only a mark and must go before the value is used as an index. The range check
      // precedes the counting, which would otherwise write outside the vector.
      const int p = std::abs(static_cast<int>(BAS5_NODES(k, e)));
      if (p < 1 || p > npoin) runend(A, Family::Shell, "** SHELL ELEMENT WITH A NODE OUT OF RANGE **", e, p);
      nodes[static_cast<std::size_t>(e)][static_cast<std::size_t>(k - 1)] = p;
      // The count of node p is kept one place higher, at p + 1, so that the running sum below
      // turns it directly into start positions.
      ++count[static_cast<std::size_t>(p) + 1];
    }
  // Afterwards the elements of node p occupy list[count[p]] up to, but not including, list[count[p
  // + 1]]. With 2 elements at node 1 and 3 at node 2, they take places 0 to 1 and 2 to 4.
  for (int p = 1; p <= npoin; ++p) count[static_cast<std::size_t>(p) + 1] += count[static_cast<std::size_t>(p)];
  std::vector<int> list(static_cast<std::size_t>(count[static_cast<std::size_t>(npoin) + 1]));
  // Separate write positions, advanced as elements are entered; count itself must keep the starts
  // for the weight loop.
  std::vector<int> fill(count.begin(), count.end() - 1);

  const Array2<double>& COORD = A.M.COORD;
  for (int e = 1; e <= nelem; ++e) {
    std::array<double, 9> gc{};
    const Mat GC(gc, 3, 3, "GLOBCOORD");
    std::array<double, 3> angles{BAS5_EANGLES(1, e), BAS5_EANGLES(2, e), BAS5_EANGLES(3, e)};
    for (int k = 1; k <= 3; ++k) {
      const int p = nodes[static_cast<std::size_t>(e)][static_cast<std::size_t>(k - 1)];
      list[static_cast<std::size_t>(fill[static_cast<std::size_t>(p)]++)] = e;
      for (int d = 1; d <= 3; ++d) GC(k, d) = COORD(p, d);
    }
    const std::array<double, 3> v12{GC(2, 1) - GC(1, 1), GC(2, 2) - GC(1, 2), GC(2, 3) - GC(1, 3)};
    const std::array<double, 3> v13{GC(3, 1) - GC(1, 1), GC(3, 2) - GC(1, 2), GC(3, 3) - GC(1, 3)};
    const std::array<double, 3> n = cross(v12, v13);
    const double area2 = length(n);
    if (area2 == 0.0) {
      // The nodes by their data file numbers: repeated or on one line.
      std::string note = "ELEMENTO " + std::to_string(e) + ": NODOS";
      for (int p : nodes[static_cast<std::size_t>(e)])
        note += " " + std::to_string(p <= A.M.LPNINV.extent() ? A.M.LPNINV(p) : p);
      runend_naming(A, Family::Shell, "** DEGENERATE SHELL ELEMENT: ZERO AREA **", note + "; REPETIDOS O ALINEADOS",
                    e, 0.0);
    }
    const bool zero_angles = angles[0] == 0.0 && angles[1] == 0.0 && angles[2] == 0.0;
    // The horizontal part of n over its length is the sine of the tilt from the XY plane;
    // multiplying by area2 avoids the division. A tilt of 0.001 rad exceeds the 1e-5 limit and
    // stops the run.
    if (zero_angles && std::hypot(n[0], n[1]) > kParallel * area2)
      runend(A, Family::Shell, "** ZERO ANGLES ON A SHELL ELEMENT NOT PARALLEL TO XY **", e, 0.0);
    LOCROTMAT(GC, CVec(angles), vector_at(VBAS3, 9L * (e - 1) + 1, 9));
  }
  if (nelem > 10000) A.U.write(Units::kConsole, " + Successfully Eval Rotation Matrix for Elements");

  for (int p = 1; p <= npoin; ++p) {
    // The sine of the largest angle between two normals at the node.
    double fold = 0.0;
    // A node with one element or none has no pair to compare, keeps fold = 0 and gets the full
    // flat weight.
    const int b = count[static_cast<std::size_t>(p)], m = count[static_cast<std::size_t>(p) + 1];
    for (int u = b; u < m; ++u)
      for (int j = u + 1; j < m; ++j) {
        const long eu = list[static_cast<std::size_t>(u)], ej = list[static_cast<std::size_t>(j)];
        // Words 7 to 9 of an element's block are its unit normal; for element 2 these are words 16
        // to 18. The frames of all elements must be stored by now.
        const std::array<double, 3> a{VBAS3(9 * eu - 2), VBAS3(9 * eu - 1), VBAS3(9 * eu)};
        const std::array<double, 3> c{VBAS3(9 * ej - 2), VBAS3(9 * ej - 1), VBAS3(9 * ej)};
        // For unit normals the length of the cross product is the sine, so angles past 90 degrees
        // fold back: 120 counts the same as 60.
        fold = std::max(fold, length(cross(a, c)));
      }
    VBAS3(9L * nelem + p) = drilling_weight(fold);
  }
  if (nelem > 10000) A.U.write(Units::kConsole, " + Successfully Eval Cooplanar Nodes");
}

void COOPNODES(Analysis& A) {
  const int nelem = A.C.NELEM;
  Array2<double> nodes("BAS5_NODES"), angles("BAS5_EANGLES");
  nodes.allocate(3, nelem);
  angles.allocate(3, nelem);
  for (int e = 1; e <= nelem; ++e) {
    // Each call refreshes LNODS and EAEULER in the shared work area, so both are copied out before
    // the next element is read.
    BASE5O_SH(A, e);
    for (int k = 1; k <= 3; ++k) {
      nodes(k, e) = A.E.LNODS(k);
      angles(k, e) = A.E.EAEULER(k);
    }
  }
  COOPNODES(A, nodes, angles);
}

void SWCOORD(Analysis& A, int IELEM) {
  ElementWork& E = A.E;
  E.ELCODLO.fill(0.0);
  BASE3_SH(A, IELEM, 0);
  const Array1<double>& V = A.DB.VB3_SH;
  const long nodes = E.ELCODLO.extent(2);
  for (long n = 1; n <= nodes; ++n)
    for (int i = 1; i <= 3; ++i) {
      double s = 0.0;
      // Word 3 + 3(i - 1) + k holds R(i, k): R(1, 1) is word 4, R(2, 1) word 7.
      for (int k = 1; k <= 3; ++k) s += V(3 + 3 * (i - 1) + k) * E.ELCOD(k, n);
      E.ELCODLO(i, n) = s;
    }
  // Node 1 is saved first, because the loop below sets it to zero on its first pass and the other
  // nodes still need the old values.
  const double p[3] = {E.ELCODLO(1, 1), E.ELCODLO(2, 1), E.ELCODLO(3, 1)};
  for (int n = 1; n <= A.C.NNODE; ++n)
    for (int i = 1; i <= 3; ++i) E.ELCODLO(i, n) = E.ELCODLO(i, n) - p[i - 1];
}

void SWDISPL(Analysis& A, int IELEM, CMat ELDVEC, Mat ELDVECLO) {
  // The result is cleared before the input is read, so ELDVEC and ELDVECLO must not share storage.
  for (int n = 1; n <= 6; ++n)
    for (int i = 1; i <= 6; ++i) ELDVECLO(i, n) = 0.0;
  BASE3_SH(A, IELEM, 0);
  const Array1<double>& V = A.DB.VB3_SH;
  for (int n = 1; n <= 3; ++n)
    for (int b = 0; b < 2; ++b)
      for (int i = 1; i <= 3; ++i) {
        double s = 0.0;
        // b = 0 turns the translations in rows 1 to 3 and b = 1 the rotations in rows 4 to 6. No
        // origin is subtracted, unlike the coordinates.
        for (int k = 1; k <= 3; ++k) s += V(3 + 3 * (i - 1) + k) * ELDVEC(3 * b + k, n);
        ELDVECLO(3 * b + i, n) = s;
      }
}

}  // namespace tavro
