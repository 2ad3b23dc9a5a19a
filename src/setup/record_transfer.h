// Moving one record between a store and its one-record work vector: a
// record is a row of the store (2D point and matrix records) or a column
// (the others). Flag 1 stores the work vector; any other value loads.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <string>

#include "core/array.h"
#include "core/word_runs.h"

namespace tavro::setup {

inline void transfer_record(Array2<double>& store, Array1<double>& work, bool by_rows, long record,
                            int length, int flag) {
  if (length < 1) return;
  // Both ends checked, then the words moved on the storage: a column record
  // is contiguous, a row record lies one leading dimension apart.
  double* first = by_rows ? &store(record, 1) : &store(1, record);
  (void)(by_rows ? store(record, length) : store(length, record));
  (void)work(length);
  double* w = &work(1);
  if (!by_rows) {
    if (flag == 1)
      std::copy_n(w, length, first);
    else
      std::copy_n(first, length, w);
    return;
  }
  const long step = store.extent(1);
  if (flag == 1) {
    for (long k = 0; k < length; ++k) first[k * step] = w[k];
  } else {
    for (long k = 0; k < length; ++k) w[k] = first[k * step];
  }
}

// `n` words from the word `from` on to the word `to` on, once the caller's
// checked accessors have reached the last word of each (`from_last`,
// `to_last`), so that the whole run lies in range; n < 1 moves nothing.
inline void copy_words(const double* from, const double* from_last, double* to,
                       const double* to_last, long n) {
  (void)from_last;
  (void)to_last;
  tavro::copy_words(from, n, to);
}

// Rows 1..rows of columns 1..cols (each clipped to the extents) := 0,
// column by column on the storage.
template <int N>
void clear_leading(ArrayN<double, N>& a, long rows, long cols) {
  rows = std::min(rows, a.extent(1));
  if (rows < 1) return;
  if constexpr (N == 1) {
    std::fill_n(&a(1), rows, 0.0);
  } else {
    cols = std::min(cols, a.extent(2));
    if (cols < 1) return;
    (void)a(rows, cols);
    const long ld = a.extent(1);
    double* p = &a(1, 1);
    for (long j = 0; j < cols; ++j) std::fill_n(p + j * ld, rows, 0.0);
  }
}

// A numbering table entry of 0 names no record of the store: the key lies
// outside the element's points or slots (or the composite's slots). Stops
// the run with the table and the key.
[[noreturn]] void no_record(const std::string& table, std::initializer_list<long> key);

}  // namespace tavro::setup
