#include "core/array.h"

#include <limits>

namespace tavro::detail {

void subscript_fault(const std::string& name, int rank, const long* subs, const long* lo,
                     const long* hi) {
  std::string s = "SUBSCRIPT OUT OF RANGE: " + (name.empty() ? std::string("(unnamed)") : name) + "(";
  for (int d = 0; d < rank; ++d) s += (d ? "," : "") + std::to_string(subs[d]);
  s += ") BOUNDS (";
  for (int d = 0; d < rank; ++d)
    s += (d ? "," : "") + std::to_string(lo[d]) + ":" + std::to_string(hi[d]);
  s += ")";
  fatal(s);
}

void extent_fault(const std::string& name, long extent) {
  fatal("ALLOCATION TOO LARGE: " + name + " EXTENT " + std::to_string(extent));
}

std::size_t checked_size(const std::string& name, const long* extents, int rank) {
  unsigned long long total = 1;
  const unsigned long long limit = std::numeric_limits<long>::max() / 16;
  for (int d = 0; d < rank; ++d) {
    if (extents[d] <= 0) return 0;
    unsigned long long e = static_cast<unsigned long long>(extents[d]);
    if (total > limit / e) extent_fault(name, extents[d]);
    total *= e;
  }
  return static_cast<std::size_t>(total);
}

}  // namespace tavro::detail
