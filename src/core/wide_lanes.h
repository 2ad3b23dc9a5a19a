// Four-lane vector code chosen at run time: the lane type and whether the
// processor runs it. Code written for it uses separate multiplies and adds
// (no fused multiply-add), so each lane gives the scalar bits.
#pragma once

namespace tavro {

#if defined(__x86_64__) && defined(__GNUC__)
#define TAVRO_WIDE_LANES 1
using Quad = double __attribute__((vector_size(32)));
inline bool wide_lanes() {
  static const bool has = __builtin_cpu_supports("avx");
  return has;
}
#else
inline bool wide_lanes() { return false; }
#endif

}  // namespace tavro
