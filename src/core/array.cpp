/*
 * Holds the parts of the checked arrays that do not depend on the element type: the fault messages
 * and the size test made before storage is reserved. The test measures a request against
 * allocation_ceiling, which gives the value set for the process or, while that is 0, the limit
 * found for the machine.
 */
#include "core/array.h"

#include <algorithm>
#include <atomic>
#include <limits>

#include <sys/resource.h>
#include <unistd.h>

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

std::size_t checked_size(const std::string& name, const long* extents, int rank,
                         std::size_t element_bytes) {
  unsigned long long total = 1;
  const unsigned long long limit = std::numeric_limits<long>::max() / 16;
  for (int d = 0; d < rank; ++d) {
    if (extents[d] <= 0) return 0;
    unsigned long long e = static_cast<unsigned long long>(extents[d]);
    // Dividing first keeps the product from overflowing: with a limit of 100, a total of 50 and an
    // extent of 3, 50 exceeds 33 and the run stops before multiplying.
    if (total > limit / e) extent_fault(name, extents[d]);
    total *= e;
  }
  const unsigned long long bytes = std::max<std::size_t>(element_bytes, 1);
  if (total > allocation_ceiling() / bytes) extent_fault(name, static_cast<long>(total));
  return static_cast<std::size_t>(total);
}

}  // namespace tavro::detail

namespace tavro {

namespace {

std::size_t machine_memory() {
  const long pages = sysconf(_SC_PHYS_PAGES), page = sysconf(_SC_PAGESIZE);
  // If either query fails, the start is the largest size, which only the process limits below can
  // lower.
  std::size_t bytes = pages > 0 && page > 0 ? static_cast<std::size_t>(pages) * static_cast<std::size_t>(page)
                                            : std::numeric_limits<std::size_t>::max();
  for (int resource : {RLIMIT_AS, RLIMIT_DATA}) {
    rlimit r{};
    if (getrlimit(resource, &r) == 0 && r.rlim_cur != RLIM_INFINITY)
      bytes = std::min<std::size_t>(bytes, r.rlim_cur);
  }
  return bytes;
}

std::atomic<std::size_t>& ceiling_setting() {
  static std::atomic<std::size_t> bytes{0};  // 0: the machine's memory
  return bytes;
}

}  // namespace

std::size_t allocation_ceiling() {
  // The machine's limit is worked out once, at the first call; process limits changed afterwards
  // are not seen.
  static const std::size_t machine = machine_memory();
  const std::size_t set = ceiling_setting().load(std::memory_order_relaxed);
  return set ? set : machine;
}

void set_allocation_ceiling(std::size_t bytes) { ceiling_setting().store(bytes, std::memory_order_relaxed); }

}  // namespace tavro
