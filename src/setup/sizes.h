// Array extents and layout words of model set-up, computed in 64 bits.
// A negative extent is taken as empty; a size that overflows, or a word that
// does not fit its 32-bit field, stops the run with the allocation
// diagnostic naming the array or word.
#pragma once

#include <new>
#include <string>

#include "core/array.h"

namespace tavro::setup {

inline long clamp0(long v) { return v < 0 ? 0 : v; }

long size_add(const std::string& what, long a, long b);
long size_mul(const std::string& what, long a, long b);
// A value kept in a 32-bit word (layout word, record number).
int word32(const std::string& what, long v);

[[noreturn]] void allocation_failed(const std::string& name);

// Creates `a` with the given extents, each clamped at zero, lower bounds 1,
// every element zero (blank texts stay empty until filled).
template <typename T, int N, typename... Ext>
void provide(ArrayN<T, N>& a, Ext... ext) {
  try {
    a.allocate(clamp0(static_cast<long>(ext))...);
  } catch (const std::bad_alloc&) {
    allocation_failed(a.name());
  }
}

}  // namespace tavro::setup
