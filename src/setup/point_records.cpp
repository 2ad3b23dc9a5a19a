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
  fatal("NO POINT RECORDS FOR THIS FAMILY");
}

// The subscripts of (element, point indices, slot subscript, state) in the
// family's POS_12, in its order; computed in line, as every record access
// starts with it.
Key point_key(Family f, int e, int i1, int i2, int i3, int s, int st) {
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
  const Key k = point_key(s.family, IELEM, I1, I2, I3, ISLOT + 1, ISTATE);
  const int record = A.DB.POS_12(k[0], k[1], k[2], k[3], k[4], k[5]);
  if (record == 0) no_record("POS_12", {k[0], k[1], k[2], k[3], k[4], k[5]});
  return record;
}

// Where the arguments of a family's key (element, I1, I2, I3, slot
// subscript, state) sit among POS_12's subscripts (point_key's order; -1:
// an argument the family does not use).
struct KeyDims {
  Family family;
  std::array<int, 6> dim;
};
constexpr KeyDims kKeyDims[] = {
    {Family::Solid2D, {0, 1, 2, -1, 4, 5}},
    {Family::Solid3D, {5, 4, 3, 2, 1, 0}},
    {Family::Shell, {5, 4, 3, -1, 1, 0}},
};

// The stride and extent in POS_12 of each argument of a family's key; an
// argument the family does not use has stride 0 and extent 1. Usable when
// every lower bound of POS_12 is 1 and it has entries.
struct KeyLayout {
  std::array<long, 6> stride{}, extent{};
  bool usable = false;
};

KeyLayout key_layout(const ArrayN<int, 6>& pos, Family f) {
  KeyLayout k;
  const KeyDims* dims = nullptr;
  for (const KeyDims& d : kKeyDims)
    if (d.family == f) dims = &d;
  if (dims == nullptr) return k;
  std::array<long, 6> stride{}, extent{};
  long s = 1;
  for (std::size_t d = 0; d < 6; ++d) {
    extent[d] = pos.extent(static_cast<int>(d) + 1);
    if (pos.lower(static_cast<int>(d) + 1) != 1 || extent[d] < 1) return k;
    stride[d] = s;
    s *= extent[d];
  }
  for (std::size_t a = 0; a < 6; ++a) {
    const int d = dims->dim[a];
    k.stride[a] = d < 0 ? 0 : stride[static_cast<std::size_t>(d)];
    k.extent[a] = d < 0 ? 1 : extent[static_cast<std::size_t>(d)];
  }
  k.usable = true;
  return k;
}

}  // namespace

int point_record(const Analysis& A, Family f, int IELEM, int I1, int I2, int I3, int ISLOT,
                 int ISTATE) {
  return record_of(A, stores_of(f), IELEM, I1, I2, I3, ISLOT, ISTATE);
}

ElementPoints::ElementPoints(const Analysis& A, Family f, int IELEM, int n1, int n2, int n3)
    : A_(A), family_(stores_of(f).family), element_(IELEM), n1_(n1), n2_(n2), n3_(n3) {
  const KeyLayout k = key_layout(A.DB.POS_12, family_);
  if (!k.usable || n1 < 1 || n2 < 1 || n3 < 1 || n1 > k.extent[1] || n2 > k.extent[2] || n3 > k.extent[3] ||
      IELEM < 1 || IELEM > k.extent[0])
    return;  // every key checked
  base_ = A.DB.POS_12.data() + (IELEM - 1) * k.stride[0];
  point1_ = k.stride[1];
  point2_ = k.stride[2];
  point3_ = k.stride[3];
  slot_ = k.stride[4];
  state_ = k.stride[5];
  slots_ = static_cast<int>(k.extent[4]);
  states_ = static_cast<int>(k.extent[5]);
}

int ElementPoints::find_outside(int I1, int I2, int I3, int ISLOT, int ISTATE) const {
  const Key k = point_key(family_, element_, I1, I2, I3, ISLOT + 1, ISTATE);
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
  const int record = record_of(A, s, IELEM, I1, I2, I3, ISLOT, ISTATE);
  const PointArrays p = point_arrays(A, f, which);
  if (IFLAG == 1)
    p.store.save(record, p.work);
  else
    p.store.load(record, p.work);
}

namespace {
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

PointWordsAhead::PointWordsAhead(const Analysis& A, Family f, PointRecord which, long first, long n)
    : pos_(A.DB.POS_12), family_(stores_of(f).family), words_(point_store(A, f, which), first, n) {}

void PointWordsAhead::fetch(int IELEM, int I1, int I2, int I3, int ISLOT, int ISTATE) const {
  const Key k = point_key(family_, IELEM, I1, I2, I3, ISLOT + 1, ISTATE);
  if (const int* record = pos_.find(k[0], k[1], k[2], k[3], k[4], k[5])) words_.fetch(*record);
}

void copy_point_state(Analysis& A, Family f, PointRecord which, int IELEM, int I1, int I2, int I3,
                      int ISLOT, int from, int to) {
  const PointStores& s = stores_of(f);
  const int source = record_of(A, s, IELEM, I1, I2, I3, ISLOT, from);
  const int target = record_of(A, s, IELEM, I1, I2, I3, ISLOT, to);
  const PointArrays p = point_arrays(A, f, which);
  p.store.load(source, p.work);
  // The two records have the same present words: the row moves as it is.
  p.store.copy_record(source, target);
}

}  // namespace tavro
