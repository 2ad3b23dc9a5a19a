// Checked arrays with Fortran layout: named, column-major, subscripts from a
// lower bound (1 by default). Every subscript is checked; one outside its
// bounds stops the run with a message naming the array and the subscript.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/stop.h"

namespace tavro {

namespace detail {
[[noreturn]] void subscript_fault(const std::string& name, int rank, const long* subs,
                                  const long* lo, const long* hi);
[[noreturn]] void extent_fault(const std::string& name, long extent);
// Element count of an allocation, computed in 64 bits; a negative extent is
// taken as empty. An overflow, or more bytes than the allocation ceiling,
// stops the run naming the array.
std::size_t checked_size(const std::string& name, const long* extents, int rank,
                         std::size_t element_bytes);
}  // namespace detail

// The largest allocation of one checked array, in bytes: the machine's
// physical memory (or a smaller address-space or data limit of the process),
// unless set lower. Memory beyond it would be granted lazily and paged page
// by page; the run stops instead with "ALLOCATION TOO LARGE". The setting is
// the process's, as the machine's memory is (0 restores the default).
std::size_t allocation_ceiling();
void set_allocation_ceiling(std::size_t bytes);

// N-dimensional checked array. Extents are given as (lo, hi) pairs; an array
// with hi < lo in any dimension is empty (Fortran semantics).
template <typename T, int N>
class ArrayN {
 public:
  ArrayN() { reset_bounds(); }
  explicit ArrayN(std::string name) : name_(std::move(name)) { reset_bounds(); }

  // allocate({lo1,hi1},{lo2,hi2},...) or allocate(n1, n2, ...) (from 1).
  template <typename... Ext>
  void allocate(Ext... ext) {
    static_assert(sizeof...(Ext) == N, "wrong number of extents");
    int k = 0;
    (set_extent(k++, ext), ...);
    long ext_n[N];
    for (int d = 0; d < N; ++d) ext_n[d] = hi_[d] - lo_[d] + 1;
    std::size_t total = detail::checked_size(name_, ext_n, N, sizeof(T));
    // Memory the machine does not have stops the run naming the array.
    try {
      data_.assign(total, T{});
    } catch (const std::bad_alloc&) {
      detail::extent_fault(name_, static_cast<long>(total));
    } catch (const std::length_error&) {
      detail::extent_fault(name_, static_cast<long>(total));
    }
    long stride = 1;
    for (int d = 0; d < N; ++d) {
      stride_[d] = stride;
      stride *= std::max(0L, ext_n[d]);
    }
    allocated_ = true;
  }
  void deallocate() {
    data_.clear();
    data_.shrink_to_fit();
    allocated_ = false;
    reset_bounds();
  }
  bool allocated() const { return allocated_; }
  // One-dimensional arrays: new extent 1..n, the values of 1..min(n, old)
  // kept, the rest zero. Lists read card by card grow with it, so that a
  // count the data file cannot back ends at the end of the file, not in an
  // allocation of the count.
  void resize_keeping(long n) {
    static_assert(N == 1, "only one-dimensional arrays resize");
    ArrayN<T, 1> grown(name_);
    grown.allocate(n);
    const long keep = std::min(std::max(n, 0L), extent());
    for (long i = 0; i < keep; ++i) grown.data_[i] = std::move(data_[i]);
    *this = std::move(grown);
  }

  // One-dimensional arrays: `values` become the contents, extent
  // 1..values.size() (storage built by the caller with every entry written
  // once, instead of a zero fill and a copy).
  void adopt(std::vector<T>&& values) {
    static_assert(N == 1, "only one-dimensional arrays adopt storage");
    const long n = static_cast<long>(values.size());
    (void)detail::checked_size(name_, &n, 1, sizeof(T));
    data_ = std::move(values);
    set_extent(0, n);
    stride_[0] = 1;
    allocated_ = true;
  }

  template <typename... I>
  T& operator()(I... idx) {
    return data_[offset(static_cast<long>(idx)...)];
  }
  template <typename... I>
  const T& operator()(I... idx) const {
    return data_[offset(static_cast<long>(idx)...)];
  }

  // The entry at the subscripts, or nullptr when one lies outside its
  // bounds (a lookup that may miss, without the fault of the access).
  template <typename... I>
  const T* find(I... idx) const {
    static_assert(sizeof...(I) == N, "wrong number of subscripts");
    const long subs[N] = {static_cast<long>(idx)...};
    long off = 0;
    return locate(subs, off) ? data_.data() + off : nullptr;
  }

  void fill(const T& v) { std::fill(data_.begin(), data_.end(), v); }
  std::size_t size() const { return data_.size(); }
  long lower(int dim = 1) const { return lo_[dim - 1]; }
  long upper(int dim = 1) const { return hi_[dim - 1]; }
  long extent(int dim = 1) const { return std::max(0L, hi_[dim - 1] - lo_[dim - 1] + 1); }
  const std::string& name() const { return name_; }

  // Storage order access for whole-array transfers (restart record) and
  // kernels that have checked their own bounds.
  T* data() { return data_.data(); }
  const T* data() const { return data_.data(); }
  std::vector<T>& storage() { return data_; }
  const std::vector<T>& storage() const { return data_; }

 private:
  void reset_bounds() {
    for (int d = 0; d < N; ++d) lo_[d] = 1, hi_[d] = 0;
  }
  void set_extent(int d, long n) { lo_[d] = 1, hi_[d] = n; }
  void set_extent(int d, int n) { lo_[d] = 1, hi_[d] = n; }
  void set_extent(int d, std::pair<long, long> b) { lo_[d] = b.first, hi_[d] = b.second; }
  void set_extent(int d, std::pair<int, int> b) { lo_[d] = b.first, hi_[d] = b.second; }

  // The storage offset of the subscripts; false when one lies outside its bounds.
  bool locate(const long* subs, long& off) const {
    off = 0;
    for (int d = 0; d < N; ++d) {
      if (subs[d] < lo_[d] || subs[d] > hi_[d]) return false;
      off += (subs[d] - lo_[d]) * stride_[d];
    }
    return true;
  }
  template <typename... I>
  std::size_t offset(I... idx) const {
    static_assert(sizeof...(I) == N, "wrong number of subscripts");
    const long subs[N] = {idx...};
    long off = 0;
    if (!locate(subs, off)) detail::subscript_fault(name_, N, subs, lo_, hi_);
    return static_cast<std::size_t>(off);
  }

  std::string name_;
  std::vector<T> data_;
  long lo_[N] = {};
  long hi_[N] = {};
  long stride_[N] = {};
  bool allocated_ = false;
};

template <typename T> using Array1 = ArrayN<T, 1>;
template <typename T> using Array2 = ArrayN<T, 2>;
template <typename T> using Array3 = ArrayN<T, 3>;
template <typename T> using Array4 = ArrayN<T, 4>;

// &a(1, at...) once a(n, at...) has been checked too: the start of a run of
// n words along the first subscript (the trailing subscripts `at` fixed),
// both ends checked, to move on the storage.
template <typename T, int N, typename... At>
T* word_run(ArrayN<T, N>& a, long n, At... at) {
  (void)a(n, at...);
  return &a(1, at...);
}
template <typename T, int N, typename... At>
const T* word_run(const ArrayN<T, N>& a, long n, At... at) {
  (void)a(n, at...);
  return &a(1, at...);
}

// Bounds helper: Array1<double> a("A"); a.allocate(bounds(0, 5));
inline std::pair<long, long> bounds(long lo, long hi) { return {lo, hi}; }

}  // namespace tavro
