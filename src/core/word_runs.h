// Runs of words moved without a library call where they are short.
#pragma once

#include <algorithm>
#include <cstring>

namespace tavro {

// n words copied between runs that do not overlap (n < 1 copies none). A
// short run moves as two fixed blocks that may overlap each other, with no
// library call: records are mostly a few words, where the call would cost
// more than the words.
[[gnu::always_inline]] inline void copy_words(const double* from, long n, double* to) {
  const auto two = [&](std::size_t w) {
    std::memcpy(to, from, w * sizeof(double));
    std::memcpy(to + n - static_cast<long>(w), from + n - static_cast<long>(w), w * sizeof(double));
  };
  if (n >= 16)
    std::memcpy(to, from, static_cast<std::size_t>(n) * sizeof(double));
  else if (n >= 8)
    two(8);
  else if (n >= 4)
    two(4);
  else if (n >= 2)
    two(2);
  else if (n == 1)
    to[0] = from[0];
}

// n words := +0.0 (n < 1 clears none), a short run in the same way.
[[gnu::always_inline]] inline void zero_words(double* to, long n) {
  static constexpr double kZero[8] = {};
  if (n >= 16)
    std::fill_n(to, n, 0.0);
  else if (n >= 1)
    copy_words(kZero, std::min(n, 8L), to), copy_words(kZero, n - std::min(n, 8L), to + 8);
}

}  // namespace tavro
