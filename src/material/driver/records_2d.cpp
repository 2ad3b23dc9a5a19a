/*
 * Moves the records of a 2D integration point between the database tables, the point's own copy P
 * and the one-record work vectors. import_point_V2D sizes and fills P, the load and store routines
 * then exchange one slot and state with the work vectors, and export_point_V2D writes state 2 back
 * to the tables. Slot 0 belongs to the composite itself, the slots above it to its components.
 */
#include "material/driver/records_2d.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "material/driver/component_2d.h"

namespace tavro {

namespace {

// Slots reserved for the composite MATNE: its layers times its components.
int reserved_slots(const Analysis& A) {
  const int m = A.C.MATNE;
  return A.M.NULAY(m) * A.M.NUCOM(m);
}

}  // namespace

// The word order must match fatigue_from_words; the integer count travels as a double.
void fatigue_to_words(const FatigueHistory2D& f, Vec words) {
  const double w[7] = {f.FATRA, f.FATMX, f.FATMN, f.FATP1, static_cast<double>(f.KFATF),
                       f.FATP2, f.FATBE};
  for (int k = 1; k <= 7; ++k) words(k) = w[k - 1];
}

void fatigue_from_words(FatigueHistory2D& f, CVec words) {
  f.FATRA = words(1);
  f.FATMX = words(2);
  f.FATMN = words(3);
  f.FATP1 = words(4);
  // A count outside the integers (or not a number) is taken as no failure
  // count at all rather than converted out of range.
  const double c = std::trunc(words(5));
  // Not-a-number fails both comparisons and gives 0; 3.9 was already cut to 3, -3.9 to -3.
  f.KFATF = (c >= std::numeric_limits<int>::min() && c <= std::numeric_limits<int>::max())
                ? static_cast<int>(c)
                : 0;
  f.FATP2 = words(6);
  f.FATBE = words(7);
}

int component_slot(const Analysis& A, int icomp) {
  return A.M.LOCMA(A.C.MATNE, A.FC.ILAYC, icomp);
}

void load_result_2d(Analysis& A, const PointRecords2D& P, int slot, int state) {
  const long n = P.VB1.extent(1);
  if (n > 0) std::copy_n(word_run(P.VB1, n, state, slot), n, word_run(A.DB.VB1_V2D, n));
}
// Changes only P; the tables see the result when the point is exported, and then only state 2 of
// slots above 0.
void store_result_2d(Analysis& A, PointRecords2D& P, int slot, int state) {
  const long n = P.VB1.extent(1);
  if (n > 0) std::copy_n(word_run(A.DB.VB1_V2D, n), n, word_run(P.VB1, n, state, slot));
}
void load_ivars_2d(Analysis& A, const PointRecords2D& P, int slot, int state) {
  const long n = P.VB2.extent(1);
  if (n > 0) std::copy_n(word_run(P.VB2, n, state, slot), n, word_run(A.DB.VB2_V2D, n));
}
void store_ivars_2d(Analysis& A, PointRecords2D& P, int slot, int state) {
  const long n = P.VB2.extent(1);
  if (n > 0) std::copy_n(word_run(A.DB.VB2_V2D, n), n, word_run(P.VB2, n, state, slot));
}
void load_matrices_2d(Analysis& A, const PointRecords2D& P, int slot) {
  const long n = P.VB4.extent(1);
  if (n > 0) std::copy_n(word_run(P.VB4, n, slot), n, word_run(A.DB.VB4, n));
}

void import_point_V2D(Analysis& A, int IELEM, int IGAUS, int JGAUS, PointRecords2D& P) {
  Database& D = A.DB;
  const int S = reserved_slots(A);
  const long l1 = A.L.LBAS1, l2 = A.L.LBAS2, l4 = A.L.LBAS4;
  // P keeps its storage while the shapes agree. Testing the slot bound of VB1 alone is enough
  // here, as the three arrays are allocated together: 2 layers of 3 components give S = 6, so
  // slots 0..6.
  if (P.VB1.extent(1) != l1 || P.VB1.upper(3) != S || P.VB2.extent(1) != l2 ||
      P.VB4.extent(1) != l4) {
    P.VB1.allocate(l1, 2L, bounds(0, S));
    P.VB2.allocate(l2, 2L, bounds(0, S));
    P.VB4.allocate(l4, bounds(0, S));
  }
  for (int s = 0; s <= S; ++s) {
    for (int state = 1; state <= 2; ++state) {
      // Table slots count from 1, hence s + 1.
      const int row = D.POS_12(IELEM, IGAUS, JGAUS, 1, s + 1, state);
      if (l1 > 0) D.BAS1_V2D.load_words(row, 1, l1, &P.VB1(1, state, s));
      if (l2 > 0) D.BAS2_V2D.load_words(row, 1, l2, &P.VB2(1, state, s));
    }
    // This row depends on the composite and slot, not on the element or Gauss point, and the
    // matrices have no state index.
    const int row4 = D.POS_4(A.C.MATNE, s + 1);
    if (l4 > 0) {
      // Row row4 of VBAS4, its words l4 apart by the table's leading extent,
      // checked at both ends.
      const double* first = &D.VBAS4(row4, 1);
      // With a single word there is no second column to address, so the step stays 0.
      const long step = l4 > 1 ? &D.VBAS4(row4, 2) - first : 0;
      (void)D.VBAS4(row4, l4);
      double* to = word_run(P.VB4, l4, s);
      for (long k = 0; k < l4; ++k) to[k] = first[k * step];
    }
  }
}

void export_point_V2D(Analysis& A, int IELEM, int IGAUS, int JGAUS, const PointRecords2D& P) {
  Database& D = A.DB;
  for (long s = 0; s <= P.VB2.upper(3); ++s) {
    // Only state 2 is written; the state 1 rows keep their values.
    const int row = D.POS_12(IELEM, IGAUS, JGAUS, 1, s + 1, 2);
    if (P.VB2.extent(1) > 0) D.BAS2_V2D.save_words(row, 1, P.VB2.extent(1), &P.VB2(1, 2, s));
    if (s == 0) continue;  // the composite's result record is the residual's
    if (P.VB1.extent(1) > 0) D.BAS1_V2D.save_words(row, 1, P.VB1.extent(1), &P.VB1(1, 2, s));
  }
}

}  // namespace tavro
