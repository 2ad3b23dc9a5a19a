// Moving one record between a store and its one-record work vector: a
// record is a row of the store (2D point and matrix records) or a column
// (the others). Flag 1 stores the work vector; any other value loads.
#pragma once

#include <initializer_list>
#include <string>

#include "core/array.h"

namespace tavro::setup {

inline void transfer_record(Array2<double>& store, Array1<double>& work, bool by_rows, long record,
                            int length, int flag) {
  if (flag == 1) {
    for (int w = 1; w <= length; ++w) (by_rows ? store(record, w) : store(w, record)) = work(w);
  } else {
    for (int w = 1; w <= length; ++w) work(w) = by_rows ? store(record, w) : store(w, record);
  }
}

// A numbering table entry of 0 names no record of the store: the key lies
// outside the element's points or slots (or the composite's slots). Stops
// the run with the table and the key.
[[noreturn]] void no_record(const std::string& table, std::initializer_list<long> key);

}  // namespace tavro::setup
