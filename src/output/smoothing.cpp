/*
 * Spreads the Gauss-point values of one element over its nodes and adds them to mesh-wide sums,
 * kept per composite so that different materials do not mix at a shared node. Each entry point
 * loads element IELEM first, since node numbers, composite and integration rule come from that
 * record. The 2D projection measures the points on the full element, solves for corner values by
 * least squares and fills the other nodes from the corners. TENSN holds sums, not means; IDIV
 * holds the divisors.
 */
#include "output/smoothing.h"

#include <array>
#include <cstdlib>

#include "base/stops.h"
#include "core/fixed.h"
#include "kinematics/jacobians.h"
#include "kinematics/shape_functions.h"
#include "numeric/index_functions.h"
#include "numeric/products_inversion.h"
#include "setup/element_records.h"

namespace tavro {

namespace {

constexpr int kMaxPoints = 9;
constexpr int kMaxNodes = 9;

// The first call fixes the size for the run: a later call with another component count keeps the
// existing arrays.
void ensure_accumulators(Analysis& A, int components) {
  OutputState& O = A.OUT;
  if (O.TENSN.allocated()) return;
  O.TENSN.allocate(A.C.NPOIN, components, A.C.NMATC);
  O.IDIV.allocate(A.C.NPOIN, A.C.NMATC);
}

[[noreturn]] void stop(Analysis& A, Family f, const char* text) {
  A.C.ERRMSG = pad(text, 64);
  RUNEND_FAMILY(A, f, 0.0, 0.0);
}

// Data-file number of node k of the loaded element.
int input_node(const Analysis& A, int k) { return A.M.LPNINV(std::abs(A.E.LNODS(k))); }

// Shape functions of the loaded element (NNODE nodes) at its point g.
struct PointTable {
  int count = 0;
  std::array<double, kMaxPoints> s{}, t{}, dvol{};
  std::array<std::array<double, kMaxNodes>, kMaxPoints> N{};
};

// The plane routine takes t before s, the same order in which the points were tabulated; swapping
// them would pair values with the wrong points.
void shape_at(Analysis& A, double s, double t) {
  if (A.C.NTYPE == 1 || A.C.NTYPE == 2)
    SFR1D(A, s);
  else
    SFR2D(A, t, s);
}

// Natural coordinates and measures of the element's points. Line elements
// take the length Jacobian; plane elements their area Jacobian.
PointTable point_measures(Analysis& A) {
  Control& C = A.C;
  ElementWork& E = A.E;
  // The Jacobians work from ELCOD, so the coordinates of all nodes must be in place before the
  // point loop.
  for (int n = 1; n <= C.NNODE; ++n)
    for (int i = 1; i <= 2; ++i) E.ELCOD(i, n) = A.M.COORD(input_node(A, n), i);
  PointTable p;
  std::array<double, 3 * 36> gp{};
  std::array<double, 4> xjac{};
  std::array<double, 3> tranf{};
  C.IGAUS = 0;
  for (int I = 1; I <= C.NGAUL; ++I)
    for (int J = 1; J <= C.NGAUE; ++J) {
      ++C.KGAUS;
      ++C.IGAUS;
      // Points are numbered from 0 here, in the order of the element loops; the checked at() below
      // stops a rule with more than kMaxPoints points.
      const std::size_t g = static_cast<std::size_t>(p.count++);
      p.s.at(g) = E.POSGP(I);
      p.t.at(g) = E.POSGP(IEQFU(C, I, J));
      shape_at(A, p.s[g], p.t[g]);
      double det = 0.0;
      if (C.NTYPE == 1 || C.NTYPE == 2) {
        JACOB1D(A, Family::Solid2D, det, Mat(gp, 3, 36, "GPCOD"), Vec(tranf));
        p.dvol[g] = det * E.WEIGP(I);
      } else {
        JACOB2D(A, Mat(xjac, 2, 2, "XJACM"), det, Mat(gp, 2, 36, "GPCOD"));
        // With one point in the inner loop the rule is a single list, and WEIGP(I) is already the
        // whole weight of the point.
        p.dvol[g] = det * E.WEIGP(I) * (C.NGAUE == 1 ? 1.0 : E.WEIGP(J));
      }
    }
  return p;
}

}  // namespace

void SMOOTH_V3D(Analysis& A, CMat TENSG, int K) {
  Control& C = A.C;
  BASE5O_V3D(A, C.IELEM);
  if (C.ISMOO != 1) return;
  if (K == 7 || K == 9) return;
  if (K != 3) stop(A, Family::Solid3D, "  >>>> THIS SMOOTHING IS ONLY FOR 3 OR 4 NODES ELEMENTS");
  ensure_accumulators(A, C.NTENS);
  OutputState& O = A.OUT;
  const int mat = A.E.MATNO(1);
  // The single point's value is constant over the element, so each of the four nodes receives it
  // unchanged.
  for (int c = 1; c <= C.NSTR1; ++c)
    for (int n = 1; n <= 4; ++n) O.TENSN(input_node(A, n), c, mat) += TENSG(1, c);
  // Counted once per element, outside the component loop; counting per component would make the
  // divisor NSTR1 times too large.
  for (int n = 1; n <= 4; ++n) O.IDIV(input_node(A, n), mat) += 1.0;
}

void SMOOTH_V2D(Analysis& A, CMat TENSG, int K) {
  Control& C = A.C;
  BASE5O_V2D(A, C.IELEM);
  if (C.ISMOO == 1 && K != 7 && K != 9)
    stop(A, Family::Solid2D, "  >>>> THIS SMOOTHING IS ONLY FOR 3 OR 4 NODES ELEMENTS");
  ensure_accumulators(A, 4);
  OutputState& O = A.OUT;
  const int mat = A.E.MATNO(1);
  if (K == 11 || K == 12)
    for (int n = 1; n <= (C.NNODE == 3 ? 3 : 2); ++n) O.IDIV(input_node(A, n), mat) = 1.0;
  if (C.ISMOO == 2 && (C.NINTE == 5 || (C.NINTE == 4 && C.NNODE == 3)))
    stop(A, Family::Solid2D, "  >>>> DO NOT USE LOCAL SMOOTHING WITH RADAU OR COWPER");
  if (C.ISMOO != 2 && C.ISMOO != 3) return;

  // Must run before NNODE is cut to the corners, so that the point measures follow the true
  // geometry, curved sides included.
  PointTable p = point_measures(A);

  // Quadratic elements project on their corners (odd-numbered nodes).
  const int nnode = C.NNODE;
  const int corners = nnode == 6 ? 3 : (nnode == 8 || nnode == 9) ? 4 : nnode;
  const bool reduced = corners != nnode;
  // shape_at reads NNODE, so from here it yields the shape functions of the corner element; the
  // full count is put back at the end of the function.
  C.NNODE = corners;
  for (int g = 0; g < p.count; ++g) {
    shape_at(A, p.s[static_cast<std::size_t>(g)], p.t[static_cast<std::size_t>(g)]);
    for (int i = 1; i <= corners; ++i) p.N[static_cast<std::size_t>(g)][static_cast<std::size_t>(i - 1)] = A.E.SHAPEN(i);
  }
  auto N = [&p](int g, int i) { return p.N[static_cast<std::size_t>(g)][static_cast<std::size_t>(i - 1)]; };
  auto dv = [&p](int g) { return p.dvol[static_cast<std::size_t>(g)]; };

  // Both matrices lie over storage for 9 x 9 entries, so MNODE must not exceed kMaxNodes.
  const int order = C.MNODE;
  std::array<double, kMaxNodes * kMaxNodes> emas{}, emasi{};
  Mat EMAS(emas, order, order, "EMAS"), EMASI(emasi, order, order, "EMASI");
  for (int g = 0; g < p.count; ++g)
    for (int i = 1; i <= corners; ++i) {
      // The lumped form needs only the integral of N(i), kept in column 1: the corner functions
      // sum to 1, so this equals the row sum of the consistent matrix.
      if (C.ISMOO == 2)
        for (int j = 1; j <= corners; ++j) EMAS(i, j) += N(g, i) * N(g, j) * dv(g);
      else
        EMAS(i, 1) += N(g, i) * dv(g);
    }
  std::array<double, kMaxNodes> lumped{};
  for (int i = 1; i <= corners; ++i) lumped[static_cast<std::size_t>(i - 1)] = EMAS(i, 1);
  if (C.ISMOO == 2) INGAUS_V2D(A, EMAS, EMASI, order);

  for (int c = 1; c <= C.NSTR1; ++c) {
    std::array<double, kMaxNodes> R{}, TENSNL{};
    // Right-hand side of the projection, the integral of N(i) times the point values; TENSG counts
    // its points from 1, hence g + 1.
    for (int i = 1; i <= corners; ++i)
      for (int g = 0; g < p.count; ++g) R[static_cast<std::size_t>(i - 1)] += N(g, i) * TENSG(g + 1, c) * dv(g);
    for (int i = 1; i <= corners; ++i) {
      double v = 0.0;
      if (C.ISMOO == 2)
        for (int j = 1; j <= corners; ++j) v += EMASI(i, j) * R[static_cast<std::size_t>(j - 1)];
      else
        v = R[static_cast<std::size_t>(i - 1)] / lumped[static_cast<std::size_t>(i - 1)];
      // Corner i of a quadratic element is node 2i - 1: corner 2 goes to index 2, which is node 3.
      TENSNL[static_cast<std::size_t>(reduced ? 2 * i - 2 : i - 1)] = v;
    }
    if (reduced) {
      // Mid-side node 2i between corners 2i-1 and 2i+1, the last one closing
      // the turn; a centre node takes the mean of the corners.
      for (int i = 1; i <= corners; ++i) {
        // With four corners, i = 4 wraps to next = 1, so node 8 gets the mean of nodes 7 and 1.
        const int next = i == corners ? 1 : 2 * i + 1;
        TENSNL[static_cast<std::size_t>(2 * i - 1)] =
            0.5 * (TENSNL[static_cast<std::size_t>(2 * i - 2)] + TENSNL[static_cast<std::size_t>(next - 1)]);
      }
      if (nnode == 9) TENSNL[8] = 0.25 * (TENSNL[0] + TENSNL[2] + TENSNL[4] + TENSNL[6]);
    }
    for (int n = 1; n <= nnode; ++n)
      O.TENSN(input_node(A, n), c, mat) += TENSNL[static_cast<std::size_t>(n - 1)];
  }
  for (int n = 1; n <= nnode; ++n) O.IDIV(input_node(A, n), mat) += 1.0;
  C.NNODE = nnode;
}

}  // namespace tavro
