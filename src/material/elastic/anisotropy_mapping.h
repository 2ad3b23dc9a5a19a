// Anisotropy by space mapping: the laws integrate a material in a
// fictitious isotropic space; its constitutive matrix is carried back to the
// real anisotropic space as ASMTI·DMATX·AEMX.
#pragma once

#include <array>
#include <span>

#include "material/elastic/pair_moves.h"
#include "numeric/dense_ref.h"

namespace tavro {

// The identity of order 6, by columns: the four mapping tensors of a
// material whose own space is the reference space (an isotropic one). The
// block's component step hands views of this one storage as those tensors,
// so that a step further on knows them for the identity by their address.
alignas(32) inline constexpr std::array<double, 36> kReferenceIdentity = [] {
  std::array<double, 36> a{};
  for (int i = 0; i < 6; ++i) a[i + i * 6] = 1.0;
  return a;
}();
inline CMat reference_identity(const char* name) {
  return CMat(kReferenceIdentity.data(), 6, 6, name);
}
// Whether M, of order n, is a view of that storage.
inline bool is_reference_identity(CMat M, int n) {
  return n == 6 && M.data() == kReferenceIdentity.data() && M.rows() == 6;
}

// DMATP(1..N²) := ASMTI·DMATX·AEMX row by row, the N x N operands seen by
// columns (N at most 6). AEMXI and ASMT are passed through and not read.
void ANISOT(int N, CMat DMATX, CMat AEMX, CMat AEMXI, CMat ASMT, CMat ASMTI, Vec DMATP);

// The 2D form: the products over 4 x 4 whatever the element type, and only
// the leading NSTRE x NSTRE block copied row by row into DMATP(1..NSTRE²);
// the rest of DMATP is left as it was.
void ANISOT_V2D(int NSTRE, CMat DMATX, CMat AEMX, CMat AEMXI, CMat ASMT, CMat ASMTI, Vec DMATP);

// The same over raw storage: N x N (4 x 4) matrices by columns, DMATP of
// N² (NSTRE²) values at least.
void ANISOT(int N, std::span<const double> DMATX, std::span<const double> AEMX,
            std::span<const double> AEMXI, std::span<const double> ASMT,
            std::span<const double> ASMTI, std::span<double> DMATP);
void ANISOT_V2D(int NSTRE, std::span<const double> DMATX, std::span<const double> AEMX,
                std::span<const double> AEMXI, std::span<const double> ASMT,
                std::span<const double> ASMTI, std::span<double> DMATP);

}  // namespace tavro
