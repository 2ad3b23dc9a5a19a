/*
 * Does size arithmetic through overflow-checking builtins and hands an out-of-range result to a
 * fault carrying the caller's label.
 */
#include "setup/sizes.h"

#include <climits>

#include "core/stop.h"

namespace tavro::setup {

long size_add(const std::string& what, long a, long b) {
  long r = 0;
  // The true sum does not fit a long by then, so LONG_MAX is reported instead.
  if (__builtin_add_overflow(a, b, &r)) detail::extent_fault(what, LONG_MAX);
  return r;
}

long size_mul(const std::string& what, long a, long b) {
  long r = 0;
  if (__builtin_mul_overflow(a, b, &r)) detail::extent_fault(what, LONG_MAX);
  return r;
}

int word32(const std::string& what, long v) {
  if (v > INT_MAX || v < INT_MIN) detail::extent_fault(what, v);
  return static_cast<int>(v);
}

void allocation_failed(const std::string& name) {
  fatal("ALLOCATION FAILED: " + name);
}

}  // namespace tavro::setup
