// Checked views of caller storage for the dense helpers.
//
// A helper sees its matrix and vector arguments column by column with
// subscripts from 1. A view comes from a whole checked array (it keeps the
// array's own leading dimension: a helper working on the leading N x N block
// of a larger Array2 reads and writes entries (i, j) of that block), from a
// stretch of a record vector seen as a matrix (`matrix_at(VB2, 17, 6, 6)`),
// or from a small kernel array with a stated shape. Every subscript is checked against the view; one outside
// stops the run with the name of the viewed array.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/array.h"

namespace tavro {

namespace detail {
// A subscript outside a view.
[[noreturn]] void view_fault(std::string_view name, int rank, long i, long j, long rows, long cols);
// A view of `count` entries from `first` that does not fit storage lo..hi.
[[noreturn]] void shape_fault(std::string_view name, long count, long first, long hi);
}  // namespace detail

// T is double (in/out arguments) or const double (inputs).
template <typename T>
class MatrixRef {
  using Elem = std::remove_const_t<T>;
  using Arr2 = std::conditional_t<std::is_const_v<T>, const Array2<Elem>, Array2<Elem>>;

 public:
  MatrixRef(T* data, long rows, long cols, std::string_view name)
      : p_(data), rows_(rows > 0 ? rows : 0), cols_(cols > 0 ? cols : 0), name_(name) {}
  // The whole array, with its own extents.
  MatrixRef(Arr2& a) : MatrixRef(a.data(), a.extent(1), a.extent(2), a.name()) {}
  // A small kernel array seen as rows x cols (the shape must fit it).
  template <std::size_t K>
  MatrixRef(std::array<Elem, K>& a, long rows, long cols, std::string_view name = "work matrix")
      : MatrixRef(a.data(), rows, cols, name) {
    if (rows_ * cols_ > static_cast<long>(K))
      detail::shape_fault(name_, rows_ * cols_, 1, static_cast<long>(K));
  }
  template <std::size_t K>
  requires std::is_const_v<T> MatrixRef(const std::array<Elem, K>& a, long rows, long cols,
                                        std::string_view name = "work matrix")
      : MatrixRef(a.data(), rows, cols, name) {
    if (rows_ * cols_ > static_cast<long>(K))
      detail::shape_fault(name_, rows_ * cols_, 1, static_cast<long>(K));
  }
  // Read-only view of a writable one.
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  MatrixRef(const MatrixRef<U>& m) : MatrixRef(m.data(), m.rows(), m.cols(), m.name()) {}

  T& operator()(long i, long j) const {
    if (i < 1 || i > rows_ || j < 1 || j > cols_) detail::view_fault(name_, 2, i, j, rows_, cols_);
    return p_[(i - 1) + (j - 1) * rows_];
  }
  T* data() const { return p_; }
  long rows() const { return rows_; }
  long cols() const { return cols_; }
  std::string_view name() const { return name_; }

 private:
  T* p_;
  long rows_, cols_;
  std::string_view name_;
};

template <typename T>
class VectorRef {
  using Elem = std::remove_const_t<T>;
  using Arr1 = std::conditional_t<std::is_const_v<T>, const Array1<Elem>, Array1<Elem>>;

 public:
  VectorRef(T* data, long n, std::string_view name) : p_(data), n_(n > 0 ? n : 0), name_(name) {}
  VectorRef(Arr1& a) : VectorRef(a.data(), a.extent(1), a.name()) {}
  template <std::size_t K>
  VectorRef(std::array<Elem, K>& a) : VectorRef(a.data(), static_cast<long>(K), "work vector") {}
  template <std::size_t K>
  requires std::is_const_v<T> VectorRef(const std::array<Elem, K>& a)
      : VectorRef(a.data(), static_cast<long>(K), "work vector") {}
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  VectorRef(const VectorRef<U>& v) : VectorRef(v.data(), v.size(), v.name()) {}

  T& operator()(long i) const {
    if (i < 1 || i > n_) detail::view_fault(name_, 1, i, 0, n_, 0);
    return p_[i - 1];
  }
  T* data() const { return p_; }
  long size() const { return n_; }
  std::string_view name() const { return name_; }

 private:
  T* p_;
  long n_;
  std::string_view name_;
};

using Mat = MatrixRef<double>;
using CMat = MatrixRef<const double>;
using Vec = VectorRef<double>;
using CVec = VectorRef<const double>;

// Entries first .. first + rows*cols - 1 of a checked vector seen as a
// rows x cols matrix (a matrix kept inside a record work vector).
Mat matrix_at(Array1<double>& v, long first, long rows, long cols);
CMat matrix_at(const Array1<double>& v, long first, long rows, long cols);
// Entries first .. first + n - 1 of a checked vector.
Vec vector_at(Array1<double>& v, long first, long n);
CVec vector_at(const Array1<double>& v, long first, long n);

// Work storage of n doubles for a helper, all 0: on the stack for the small
// orders of the element and material code, on the heap beyond. Only the n
// entries handed out are cleared.
class WorkBuffer {
 public:
  explicit WorkBuffer(long n) {
    if (n > static_cast<long>(small_.size())) {
      big_.assign(static_cast<std::size_t>(n), 0.0);
      p_ = big_.data();
    } else if (n > 0) {
      std::fill_n(small_.data(), n, 0.0);
    }
  }
  WorkBuffer(const WorkBuffer&) = delete;
  WorkBuffer& operator=(const WorkBuffer&) = delete;
  double* data() { return p_; }

 private:
  std::array<double, 64> small_;
  std::vector<double> big_;
  double* p_ = small_.data();
};

// Whether the n words from a meet the m words from b (a result written
// over one of its operands).
inline bool storage_meets(const double* a, long n, const double* b, long m) {
  return std::less<const double*>()(a, b + m) && std::less<const double*>()(b, a + n);
}

}  // namespace tavro
