/*
 * Sweeps the elements once, taking for each the span of its equation numbers and of its freedom
 * indices under two node numberings, and keeps the widest of each kind. IPERM must already hold
 * the equation numbers. The stop checks come last, so the listing block is already written when
 * one of them ends the run.
 */
#include "solution/band_width.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "base/stops.h"
#include "core/fixed.h"
#include "solution/solution_traits.h"

namespace tavro {

namespace {

// Smallest and largest of a set of indices, and the width they span.
struct Span {
  int lo = INT_MAX, hi = INT_MIN;
  void add(int v) { lo = std::min(lo, v), hi = std::max(hi, v); }
  bool empty() const { return lo > hi; }
  int width() const { return hi - lo + 1; }
};

// A width and the last element that attained it.
struct Width {
  int value = 0, element = 0;
  void offer(const Span& s, int IELEM) {
    // An empty span, from an element with no free freedom, is skipped before width() is called,
    // because hi - lo would overflow there.
    if (!s.empty() && s.width() >= value) value = s.width(), element = IELEM;
  }
};

}  // namespace

void CALC_NBA(Analysis& A, Family f, const ElementRoutines& R) {
  Control& C = A.C;
  const SolutionTraits& t = solution_traits(f);
  Width band, renumbered, original;
  // Every ordered pair of an element's degrees of freedom is a candidate, so
  // the widest pair is the span from the smallest index to the largest.
  for (C.IELEM = 1; C.IELEM <= C.NELEM; ++C.IELEM) {
    R.load_element(A, C.IELEM);
    Span eq, p, p0;
    for (int i = 1; i <= C.NNODE; ++i) {
      const int node = std::abs(A.E.LNODS(i));
      // IPOSN and NGLIB belong to the node loaded last, so the p0 loop has to finish before the
      // second load_node replaces them.
      R.load_node(A, A.M.LPNINV(node));
      for (int k = 1; k <= C.NDOFN; ++k) p0.add(C.IPOSN - C.NGLIB + k);
      R.load_node(A, node);
      for (int k = 1; k <= C.NDOFN; ++k) {
        // IPOSN is the node's last freedom: IPOSN = 12 and NGLIB = 6 give 7 for k = 1.
        const int d = C.IPOSN - C.NGLIB + k;
        p.add(d);
        if (A.G.IPERM(d) > 0) eq.add(A.G.IPERM(d));
      }
    }
    band.offer(eq, C.IELEM);
    renumbered.offer(p, C.IELEM);
    original.offer(p0, C.IELEM);
  }
  C.NBAND = band.value;
  C.NBREN = renumbered.value;
  C.NBORI = original.value;

  if (C.NTYPE < t.band_type_limit) C.LUSAL = 2;
  else if (t.band_unit_above >= 0) C.LUSAL = t.band_unit_above;
  const int L = C.LUSAL;
  auto width_line = [&](const std::string& label, const Width& w) {
    return fx::X(10) + label + fx::I(5, w.value) + "  ELEMENTO: " + fx::I(t.band_element_width, w.element);
  };
  A.U.blank_lines(L, 2);
  A.U.write(L, fx::X(10) + "SOLVER INFORMATION :");
  A.U.write(L, fx::X(10) + "==================");
  A.U.blank_lines(L, 2);
  A.U.write(L, width_line("ANCHO DE BANDA SIN RENUMERACION: ", original));
  if (C.IRENUM == 1) {
    A.U.write(L, "");
    A.U.write(L, width_line("ANCHO DE BANDA CON RENUMERACION: ", renumbered));
    A.U.write(L, "");
    A.U.write(L, width_line(std::string("ANCHO DE BANDA CON RENUMERACION (CON RESTRICCIONES):") +
                                t.band_constrained_suffix,
                            band));
  }

  // With NBAND = 60 and MBAND = 100, a factor of 1 stops the run (120 > 100) and a factor of 2
  // lets it continue.
  if (C.KSOLV == 2 && 2 * C.NBAND > t.band_lu_factor * C.MBAND)
    runend(A, kBandLuText, 2.0 * C.NBAND, C.MBAND);
  if (C.KSOLV > 3 && C.NBAND > C.MBAND) runend(A, kBandSymText, C.NBAND, C.MBAND);
  if (C.KSOLV > 2 && C.IRENUM == 1 && C.NBREN > C.NBORI) runend(A, kRenumberingText, 0.0, 0.0);
}

}  // namespace tavro
