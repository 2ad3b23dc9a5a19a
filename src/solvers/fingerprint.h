// Fingerprints of integer and real sequences: a 64-bit mix that tells
// sequences apart without keeping them (two different sequences share one
// with a chance of about 2^-64).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

namespace tavro {

inline std::uint64_t mix_bits(std::uint64_t x) {  // splitmix64 finaliser
  x ^= x >> 30;
  x *= 0xBF58476D1CE4E5B9ULL;
  x ^= x >> 27;
  x *= 0x94D049BB133111EBULL;
  return x ^ (x >> 31);
}

// Fingerprint of n integers, continuing from `h`.
inline std::uint64_t fingerprint(const int* v, std::size_t n, std::uint64_t h = 0) {
  h = mix_bits(h ^ n);
  for (std::size_t i = 0; i < n; ++i) h = mix_bits(h ^ static_cast<std::uint32_t>(v[i]));
  return h;
}

// Fingerprint of n reals by their bits, continuing from `h`.
inline std::uint64_t fingerprint(const double* v, std::size_t n, std::uint64_t h = 0) {
  h = mix_bits(h ^ n);
  for (std::size_t i = 0; i < n; ++i) h = mix_bits(h ^ std::bit_cast<std::uint64_t>(v[i]));
  return h;
}

}  // namespace tavro
