#include "setup/point_records.h"

#include <algorithm>
#include <array>
#include <vector>

#include "core/stop.h"
#include "setup/record_transfer.h"

namespace tavro {

using namespace setup;

namespace {

using Key = std::array<int, 6>;

// The point stores of a family and the subscript order of its POS_12.
struct PointStores {
  Family family;
  CompactStore Database::*bas1;
  Array1<double> Database::*vb1;
  CompactStore Database::*bas2;
  Array1<double> Database::*vb2;
  Key (*key)(int e, int i1, int i2, int i3, int slot, int state);
};

const PointStores kStores[] = {
    {Family::Solid2D, &Database::BAS1_V2D, &Database::VB1_V2D, &Database::BAS2_V2D,
     &Database::VB2_V2D,
     [](int e, int i1, int i2, int, int s, int st) { return Key{e, i1, i2, 1, s, st}; }},
    {Family::Solid3D, &Database::BAS1_V3D, &Database::VB1_V3D, &Database::BAS2_V3D,
     &Database::VB2_V3D,
     [](int e, int i1, int i2, int i3, int s, int st) { return Key{st, s, i3, i2, i1, e}; }},
    {Family::Shell, &Database::BAS1_SH, &Database::VB1_SH, &Database::BAS2_SH, &Database::VB2_SH,
     [](int e, int i1, int i2, int, int s, int st) { return Key{st, s, 1, i2, i1, e}; }},
};

const PointStores& stores_of(Family f) {
  for (const PointStores& s : kStores)
    if (s.family == f) return s;
  fatal("NO POINT RECORDS FOR THIS FAMILY");
}

int record_of(const Analysis& A, const PointStores& s, int IELEM, int I1, int I2, int I3, int ISLOT,
              int ISTATE) {
  const Key k = s.key(IELEM, I1, I2, I3, ISLOT + 1, ISTATE);
  const int record = A.DB.POS_12(k[0], k[1], k[2], k[3], k[4], k[5]);
  if (record == 0) no_record("POS_12", {k[0], k[1], k[2], k[3], k[4], k[5]});
  return record;
}

}  // namespace

int point_record(const Analysis& A, Family f, int IELEM, int I1, int I2, int I3, int ISLOT,
                 int ISTATE) {
  return record_of(A, stores_of(f), IELEM, I1, I2, I3, ISLOT, ISTATE);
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
  const PointStores& s = stores_of(f);
  const int record = record_of(A, s, IELEM, I1, I2, I3, ISLOT, ISTATE);
  const CompactStore& store = A.DB.*(which == PointRecord::Results ? s.bas1 : s.bas2);
  store.load_words(record, first, n, to);
}

WordsAhead::WordsAhead(const CompactStore& store, long first, long n) : store_(store) {
  if (n < 1 || first < 1 || first + n - 1 > store.length()) return;
  const std::vector<int>& present = store.present();
  const auto lo = std::lower_bound(present.begin(), present.end(), first);
  lo_ = lo - present.begin();
  hi_ = std::lower_bound(lo, present.end(), first + n) - present.begin();
}

void WordsAhead::fetch(long record) const {
  if (lo_ == hi_ || record < 1 || record > store_.records()) return;
  const double* row = store_.compact().data() + (record - 1) * store_.present_count();
  __builtin_prefetch(row + lo_);
  __builtin_prefetch(row + hi_ - 1);
}

PointWordsAhead::PointWordsAhead(const Analysis& A, Family f, PointRecord which, long first, long n)
    : pos_(A.DB.POS_12.data()), key_(stores_of(f).key), words_(point_store(A, f, which), first, n) {
  // The subscripts' bounds and strides, for an entry found without the
  // array's own checks (every subscript is tested against its bounds here).
  const auto& pos = A.DB.POS_12;
  long stride = 1;
  for (std::size_t d = 0; d < 6; ++d) {
    lower_[d] = pos.lower(static_cast<int>(d) + 1);
    extent_[d] = pos.extent(static_cast<int>(d) + 1);
    stride_[d] = stride;
    stride *= extent_[d];
  }
  if (stride == 0 || static_cast<std::size_t>(stride) != pos.size()) pos_ = nullptr;  // no entries
}

void PointWordsAhead::fetch(int IELEM, int I1, int I2, int I3, int ISLOT, int ISTATE) const {
  if (!pos_) return;
  const Key k = key_(IELEM, I1, I2, I3, ISLOT + 1, ISTATE);
  long at = 0;
  for (std::size_t d = 0; d < 6; ++d) {
    const long i = k[d] - lower_[d];
    if (i < 0 || i >= extent_[d]) return;
    at += i * stride_[d];
  }
  words_.fetch(pos_[at]);
}

void copy_point_state(Analysis& A, Family f, PointRecord which, int IELEM, int I1, int I2, int I3,
                      int ISLOT, int from, int to) {
  const PointStores& s = stores_of(f);
  const int source = record_of(A, s, IELEM, I1, I2, I3, ISLOT, from);
  const int target = record_of(A, s, IELEM, I1, I2, I3, ISLOT, to);
  const PointArrays p = point_arrays(A, f, which);
  p.store.load(source, p.work);
  // The two records have the same present words: the row moves as it is.
  const long n = p.store.present_count();
  if (n < 1 || source == target) return;
  double* data = p.store.compact().data();
  std::copy_n(data + (source - 1) * n, n, data + (target - 1) * n);
}

}  // namespace tavro
