#include "material/laws/elastic_tangent.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <span>
#include <string>

#include "core/stop.h"
#include "kinematics/push_forward.h"
#include "material/elastic/anisotropy_mapping.h"
#include "numeric/products_inversion.h"

namespace tavro {

namespace {

// Whether the finite-strain elastic tangent is pulled back: only where the
// law works on stresses pushed to the current configuration (KSTRM 2), and
// on the metric road (KSTRM 3) unless KTMOD is 1. Under any other KSTRM the
// stresses stay those of the reference configuration, as under KSTRM 1,
// and so does the tangent that belongs to them.
bool pulls_back(int KSTRM, int KTMOD) { return KSTRM == 2 || (KSTRM == 3 && KTMOD != 1); }

[[noreturn, gnu::cold, gnu::noinline]] void not_square(CMat M, int n) {
  fatal("MATRIX " + std::string(M.name()) + " IS NOT HELD AS " + std::to_string(n) + " x " +
        std::to_string(n));
}
// The storage of an n x n view, which must be held with n rows.
std::span<const double> square(CMat M, int n) {
  if (M.rows() != n || M.cols() < n) not_square(M, n);
  return {M.data(), static_cast<std::size_t>(n) * n};
}
std::span<double> stretch(Vec v) { return {v.data(), static_cast<std::size_t>(v.size())}; }

// The leading m x m block of the column-major D (leading dimension n) into
// t row by row as 0 + D(i, j); false when an entry is not finite. The order
// is fixed at compile time for M > 0 (then n = m = M and the block is the
// whole contiguous matrix): one pass then tests each two by two block as it
// moves it (x - x is 0 for a finite x, a NaN for any other), and t is
// written even when the answer is false.
template <int M>
bool finite_rows(const double* D, int n, int m, double* t) {
  if constexpr (M > 0) {
    static_assert(M % 2 == 0, "entries go in pairs");
    using Pair = double __attribute__((vector_size(16)));
    const Pair zero = {0.0, 0.0};
    Pair z = zero;
    for (int j = 0; j < M; j += 2)
      for (int i = 0; i < M; i += 2) {
        Pair a, b;  // column j and j + 1, rows i and i + 1
        std::memcpy(&a, D + i + j * M, sizeof a);
        std::memcpy(&b, D + i + (j + 1) * M, sizeof b);
        z = z + (a - a) + (b - b);
        const Pair r0 = zero + __builtin_shufflevector(a, b, 0, 2);
        const Pair r1 = zero + __builtin_shufflevector(a, b, 1, 3);
        std::memcpy(t + i * M + j, &r0, sizeof r0);
        std::memcpy(t + (i + 1) * M + j, &r1, sizeof r1);
      }
    return z[0] + z[1] == 0.0;
  } else {
    for (int j = 0; j < m; ++j)
      if (!finite_entries(D + static_cast<long>(j) * n, m)) return false;
    for (int i = 0; i < m; ++i)
      for (int j = 0; j < m; ++j) t[i * m + j] = 0.0 + D[i + j * n];
    return true;
  }
}

// An isotropic material's mappings are identities: the mapped matrix is
// then DMATX itself, entry by entry as the mapping's sums from 0 leave it
// (0 + D(i, j)), and its leading m x m block goes into DMATP row by row.
// False when a mapping is not the identity (nothing written) or DMATX has
// an entry that is not finite, which the sums would spread.
bool unmapped(std::span<const double> D, std::span<const double> E, std::span<const double> SI,
              int n, int m, Vec DMATP) {
  if (m < 1 || m > n || n > 6) return false;
  // The block hands the tensors of such a material as views of the one
  // identity storage: known without comparing their entries.
  const auto identity = [n](std::span<const double> M, const char* name) {
    const CMat view(M.data(), n, n, name);
    return is_reference_identity(view, n) || identity_matrix(view, n);
  };
  if (!identity(E, "AEMX") || !identity(SI, "ASMTI")) return false;
  (void)DMATP(static_cast<long>(m) * m);
  // Written in place when DMATP lies apart from DMATX (a matrix with an
  // entry that is not finite goes on to the mapping, which writes DMATP
  // anew without reading it).
  const bool apart = !storage_meets(DMATP.data(), static_cast<long>(m) * m, D.data(),
                                    static_cast<long>(D.size()));
  std::array<double, 36> t;
  double* const to = apart ? DMATP.data() : t.data();
  const bool finite = n == 6 && m == 6   ? finite_rows<6>(D.data(), n, m, to)
                      : n == 4 && m == 4 ? finite_rows<4>(D.data(), n, m, to)
                                         : finite_rows<0>(D.data(), n, m, to);
  if (!finite) return false;
  if (!apart) std::copy_n(t.data(), m * m, DMATP.data());
  return true;
}

}  // namespace

void ELRIGI(Analysis& A, Mat DMATX, CMat FGRAD, CMat AEMX, CMat AEMXI, CMat ASMT, CMat ASMTI,
            Vec DMATP, double& flag) {
  const GeneralBlock& B = A.GB;
  if (B.LARGE != 0) {
    flag = 0.0;
    if (pulls_back(B.KSTRM, B.KTMOD)) PFB_C(A, DMATX, FGRAD, 2, B.NTENS);
  }
  const int n = B.NTENS;
  const auto D = square(DMATX, n), E = square(AEMX, n), EI = square(AEMXI, n),
             SM = square(ASMT, n), SI = square(ASMTI, n);
  if (unmapped(D, E, SI, n, n, DMATP)) return;
  ANISOT(n, D, E, EI, SM, SI, stretch(DMATP));
}

void ELRIGI_V2D(Analysis& A, Mat DMATX, Vec DMATP, CMat AEMX, CMat AEMXI, CMat ASMT, CMat ASMTI,
                double& flag, CMat FGRAD) {
  const Control& C = A.C;
  if (C.LARGE != 0) {
    flag = 0.0;
    if (pulls_back(C.KSTRM, C.KTMOD)) PFB_C(A, Family::Solid2D, DMATX, FGRAD, 2);
  }
  const auto D = square(DMATX, 4), E = square(AEMX, 4), EI = square(AEMXI, 4),
             SM = square(ASMT, 4), SI = square(ASMTI, 4);
  if (unmapped(D, E, SI, 4, C.NSTRE, DMATP)) return;
  ANISOT_V2D(C.NSTRE, D, E, EI, SM, SI, stretch(DMATP));
}

}  // namespace tavro
