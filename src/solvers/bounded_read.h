// A checked 1-based array read through its storage: the subscript is
// tested against the bounds in line, and the array's own access (which
// reports the fault) is taken only outside them.
#pragma once

#include <utility>

namespace tavro {

template <class Array>
class Bounded {
 public:
  explicit Bounded(Array& a) : a_(a), base_(a.data()), lo_(a.lower()), hi_(a.upper()) {}
  auto& operator()(long i) const {
    if (i < lo_ || i > hi_) [[unlikely]] return a_(i);
    return base_[i - lo_];
  }

 private:
  Array& a_;
  decltype(std::declval<Array&>().data()) base_;
  long lo_, hi_;
};

}  // namespace tavro
