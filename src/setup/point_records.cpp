/*
 * Finds the integration-point record that a key names in POS_12 and moves it, whole or in part,
 * between the family's store and a work vector or caller's buffer. The family selects both the
 * stores and the order of the key's subscripts; a key without a record stops the run before data
 * moves. For walks over one element, ElementPoints works out the strides of POS_12 once, so that a
 * look-up is a plain offset, and leaves the keys it cannot cover to the checked path.
 */
#include "setup/point_records.h"

#include <algorithm>
#include <array>

#include "core/stop.h"
#include "setup/record_transfer.h"

namespace tavro {

using namespace setup;

namespace {

using Key = std::array<int, 6>;

// The point stores of a family.
struct PointStores {
  Family family;
  // Pointers to members rather than to objects, so one constant table serves whichever Analysis is
  // passed in.
  CompactStore Database::*bas1;
  Array1<double> Database::*vb1;
  CompactStore Database::*bas2;
  Array1<double> Database::*vb2;
};

const PointStores kStores[] = {
    {Family::Solid2D, &Database::BAS1_V2D, &Database::VB1_V2D, &Database::BAS2_V2D, &Database::VB2_V2D},
    {Family::Solid3D, &Database::BAS1_V3D, &Database::VB1_V3D, &Database::BAS2_V3D, &Database::VB2_V3D},
    {Family::Shell, &Database::BAS1_SH, &Database::VB1_SH, &Database::BAS2_SH, &Database::VB2_SH},
};

const PointStores& stores_of(Family f) {
  for (const PointStores& s : kStores)
    if (s.family == f) return s;
  // Reached by a family without a row in kStores, such as Beam3D.
  fatal("NO POINT RECORDS FOR THIS FAMILY");
}

// The subscripts of (element, point indices, slot subscript, state) in the
// family's POS_12, in its order; computed in line, as every record access
// starts with it.
Key point_key(Family f, int e, int i1, int i2, int i3, int s, int st) {
  // 2D runs from element to state, the other two from state to element. For Solid3D, element 7,
  // point (1, 2, 3), slot subscript 1 and state 2 give {2, 1, 3, 2, 1, 7}. A family without a
  // third index holds that subscript at 1.
  switch (f) {
    case Family::Solid2D: return Key{e, i1, i2, 1, s, st};
    case Family::Solid3D: return Key{st, s, i3, i2, i1, e};
    case Family::Shell: return Key{st, s, 1, i2, i1, e};
    default: (void)stores_of(f);  // stops: no point records
  }
  return Key{};
}

int record_of(const Analysis& A, const PointStores& s, int IELEM, int I1, int I2, int I3, int ISLOT,
              int ISTATE) {
  // Slots count from 0 and subscripts from 1, so the composite point (slot 0) sits at subscript 1.
  const Key k = point_key(s.family, IELEM, I1, I2, I3, ISLOT + 1, ISTATE);
  const int record = A.DB.POS_12(k[0], k[1], k[2], k[3], k[4], k[5]);
  if (record == 0) no_record("POS_12", {k[0], k[1], k[2], k[3], k[4], k[5]});
  return record;
}

// Where the arguments of a family's key (element, I1, I2, I3, slot
// subscript, state) sit among POS_12's subscripts (point_key's order; -1:
// an argument the family does not use).
using KeyDims = std::array<int, 6>;
// Must stay in step with point_key: if the order changes in only one of them, the offset look-up
// reads a different entry from the checked one.
const KeyDims& key_dims(Family f) {
  static constexpr KeyDims solid2d{0, 1, 2, -1, 4, 5}, solid3d{5, 4, 3, 2, 1, 0}, shell{5, 4, 3, -1, 1, 0};
  return f == Family::Solid2D ? solid2d : f == Family::Solid3D ? solid3d : shell;
}

}  // namespace

int point_record(const Analysis& A, Family f, int IELEM, int I1, int I2, int I3, int ISLOT,
                 int ISTATE) {
  return record_of(A, stores_of(f), IELEM, I1, I2, I3, ISLOT, ISTATE);
}

// Each early return leaves base_ null, which makes inside() false, so the object still works but
// sends every key through the checked look-up.
ElementPoints::ElementPoints(const Analysis& A, Family f, int IELEM, int n1, int n2, int n3)
    : A_(A), family_(stores_of(f).family), element_(IELEM), n1_(n1), n2_(n2), n3_(n3) {
  const ArrayN<int, 6>& pos = A.DB.POS_12;
  std::array<long, 6> stride, extent;
  long s = 1;
  for (int d = 0; d < 6; ++d) {
    // The offsets subtract 1 from each point index and state, which is right only for subscripts
    // that start at 1.
    if (pos.lower(d + 1) != 1) return;  // every key checked
    stride[static_cast<std::size_t>(d)] = s;
    extent[static_cast<std::size_t>(d)] = pos.extent(d + 1);
    // The first subscript varies fastest: extents 2, 5, 3 give strides 1, 2, 10.
    s *= pos.extent(d + 1);
  }
  if (s == 0) return;
  // The stride and extent of each argument; one the family does not use
  // has stride 0 and extent 1.
  const KeyDims& dim = key_dims(family_);
  const auto step = [&](std::size_t a) { return dim[a] < 0 ? 0L : stride[static_cast<std::size_t>(dim[a])]; };
  const auto range = [&](std::size_t a) { return dim[a] < 0 ? 1L : extent[static_cast<std::size_t>(dim[a])]; };
  // For 2D and shell range(3) is 1, so an n3 above 1 also ends in checked look-ups.
  if (n1 < 1 || n2 < 1 || n3 < 1 || n1 > range(1) || n2 > range(2) || n3 > range(3) || IELEM < 1 ||
      IELEM > range(0))
    return;
  // Points into the storage of POS_12, so the table must not be reallocated while this object is
  // in use.
  base_ = pos.data() + (IELEM - 1) * step(0);
  point1_ = step(1);
  point2_ = step(2);
  point3_ = step(3);
  slot_ = step(4);
  state_ = step(5);
  slots_ = static_cast<int>(range(4));
  states_ = static_cast<int>(range(5));
}

int ElementPoints::find_outside(int I1, int I2, int I3, int ISLOT, int ISTATE) const {
  const Key k = point_key(family_, element_, I1, I2, I3, ISLOT + 1, ISTATE);
  // A null pointer from find and a stored 0 both come back as 0, so callers need only one test.
  const int* r = A_.DB.POS_12.find(k[0], k[1], k[2], k[3], k[4], k[5]);
  return r ? *r : 0;
}

PointArrays point_arrays(Analysis& A, Family f, PointRecord which) {
  const PointStores& s = stores_of(f);
  if (which == PointRecord::Results) return {A.DB.*s.bas1, A.DB.*s.vb1};
  return {A.DB.*s.bas2, A.DB.*s.vb2};
}

void point_transfer(Analysis& A, Family f, PointRecord which, int IELEM, int I1, int I2, int I3,
                    int ISLOT, int ISTATE, int IFLAG) {
  const PointStores& s = stores_of(f);
  // Looked up before the store or the work vector is touched, so a bad key leaves both as they
  // were.
  const int record = record_of(A, s, IELEM, I1, I2, I3, ISLOT, ISTATE);
  const PointArrays p = point_arrays(A, f, which);
  if (IFLAG == 1)
    p.store.save(record, p.work);
  else
    p.store.load(record, p.work);
}

namespace {
// Read-only counterpart of point_arrays, which needs a mutable Analysis; load_point_words has only
// a const one.
const CompactStore& point_store(const Analysis& A, Family f, PointRecord which) {
  const PointStores& s = stores_of(f);
  return A.DB.*(which == PointRecord::Results ? s.bas1 : s.bas2);
}
}  // namespace

void load_point_words(const Analysis& A, Family f, PointRecord which, int IELEM, int I1, int I2,
                      int I3, int ISLOT, int ISTATE, long first, long n, double* to) {
  const int record = record_of(A, stores_of(f), IELEM, I1, I2, I3, ISLOT, ISTATE);
  point_store(A, f, which).load_words(record, first, n, to);
}

void save_point_words(Analysis& A, Family f, PointRecord which, int IELEM, int I1, int I2, int I3,
                      int ISLOT, int ISTATE, long first, long n, const double* from) {
  const int record = record_of(A, stores_of(f), IELEM, I1, I2, I3, ISLOT, ISTATE);
  point_arrays(A, f, which).store.save_words(record, first, n, from);
}

void WordsAhead::fetch(long record) const { store_.prefetch_words(record, first_, n_); }

void copy_point_state(Analysis& A, Family f, PointRecord which, int IELEM, int I1, int I2, int I3,
                      int ISLOT, int from, int to) {
  const PointStores& s = stores_of(f);
  const int source = record_of(A, s, IELEM, I1, I2, I3, ISLOT, from);
  // Both numbers are resolved before anything moves, so a missing target stops the run with the
  // work vector unchanged.
  const int target = record_of(A, s, IELEM, I1, I2, I3, ISLOT, to);
  const PointArrays p = point_arrays(A, f, which);
  // Needed only for the work vector, which callers find holding the source record afterwards; the
  // row copy does not read it.
  p.store.load(source, p.work);
  // The two records have the same present words: the row moves as it is.
  p.store.copy_record(source, target);
}

}  // namespace tavro
