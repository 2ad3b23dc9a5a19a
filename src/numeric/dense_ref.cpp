/*
 * Turns a stretch of a checked vector into a matrix or vector view and builds the fatal messages
 * for subscripts out of range. The stretch is tested once against the vector's bounds; later
 * accesses are tested against the view's own extents. A view points into the vector's storage, so
 * it must not outlive it.
 */
#include "numeric/dense_ref.h"

#include <string>

#include "core/stop.h"

namespace tavro {

namespace detail {

void view_fault(std::string_view name, int rank, long i, long j, long rows, long cols) {
  std::string s = "SUBSCRIPT OUT OF RANGE: " + std::string(name.empty() ? "(unnamed)" : name) +
                  "(" + std::to_string(i);
  if (rank == 2) s += "," + std::to_string(j);
  s += ") BOUNDS (1:" + std::to_string(rows);
  if (rank == 2) s += ",1:" + std::to_string(cols);
  fatal(s + ")");
}

void shape_fault(std::string_view name, long count, long first, long hi) {
  fatal("SUBSCRIPT OUT OF RANGE: " + std::string(name.empty() ? "(unnamed)" : name) + "(" +
        std::to_string(first) + ":" + std::to_string(first + count - 1) + ") BEYOND " +
        std::to_string(hi));
}

}  // namespace detail

namespace {
// Pointer to entry `first` of `v` after checking that `count` entries fit.
template <typename A>
auto stretch(A& v, long first, long count) {
  // 36 entries from 17 end at 17 + 36 - 1 = 52, which must not pass the upper bound.
  if (count > 0 && (first < v.lower() || first + count - 1 > v.upper()))
    detail::shape_fault(v.name(), count, first, v.upper());
  // An empty stretch is not checked, so its pointer stays at the start whatever first is.
  return v.data() + (count > 0 ? first - v.lower() : 0);
}
long product(long rows, long cols) { return (rows > 0 && cols > 0) ? rows * cols : 0; }
}  // namespace

Mat matrix_at(Array1<double>& v, long first, long rows, long cols) {
  return Mat(stretch(v, first, product(rows, cols)), rows, cols, v.name());
}
CMat matrix_at(const Array1<double>& v, long first, long rows, long cols) {
  return CMat(stretch(v, first, product(rows, cols)), rows, cols, v.name());
}
Vec vector_at(Array1<double>& v, long first, long n) {
  return Vec(stretch(v, first, n > 0 ? n : 0), n, v.name());
}
CVec vector_at(const Array1<double>& v, long first, long n) {
  return CVec(stretch(v, first, n > 0 ? n : 0), n, v.name());
}

}  // namespace tavro
