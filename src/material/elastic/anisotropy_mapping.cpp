#include "material/elastic/anisotropy_mapping.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>

#include "core/stop.h"

namespace tavro {

namespace {

constexpr int kMaxOrder = 6;
using Square6 = std::array<double, kMaxOrder * kMaxOrder>;

// The sums of `mapped` on the storage, of order n (K = n known to the
// compiler, which then unrolls them; K = 0 any order up to 6).
template <int K>
void mapped_sums(int n, const double* d, long ld, const double* e, long le, const double* s,
                 long ls, double* aux1, double* auxi) {
  if constexpr (K > 0) n = K;
  for (int g = 0; g < n; ++g)
    for (int k = 0; k < n; ++k)
      for (int l = 0; l < n; ++l) aux1[l + k * n] = aux1[l + k * n] + s[l + g * ls] * d[g + k * ld];
  for (int g = 0; g < n; ++g)
    for (int k = 0; k < n; ++k)
      for (int l = 0; l < n; ++l) auxi[l + k * n] = auxi[l + k * n] + aux1[l + g * n] * e[g + k * le];
}

bool is_identity(const double* m, long ld, int n) {
  // Of order 6 held with 6 rows: one comparison of the storage with the
  // identity's (a -0.0 or NaN entry differs, and takes the products).
  if (ld == n && n == kMaxOrder) {
    static constexpr Square6 kIdentity6 = [] {
      Square6 u{};
      for (int i = 0; i < kMaxOrder; ++i) u[i * (kMaxOrder + 1)] = 1.0;
      return u;
    }();
    return std::memcmp(m, kIdentity6.data(), sizeof kIdentity6) == 0;
  }
  bool same = true;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) same = same & (m[i + j * ld] == (i == j ? 1.0 : 0.0));
  return same;
}

bool all_finite(const double* m, long ld, int n) {
  bool finite = true;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) finite = finite & std::isfinite(m[i + j * ld]);
  return finite;
}

// ASMTI·DMATX·AEMX of order n into P, summed in the loop order of the
// mapping: for each column g of the left factor, each column k, each row l.
void mapped(int n, CMat DMATX, CMat AEMX, CMat ASMTI, Square6& p_store) {
  if (n > kMaxOrder) fatal("MAPPED MATRIX OF ORDER " + std::to_string(n) + ": AT MOST 6");
  Square6 aux_store{};
  p_store.fill(0.0);
  if (n < 1) return;
  // The factors' extents checked at their far corners, then the sums run on
  // the storage, by columns.
  (void)DMATX(n, n), (void)AEMX(n, n), (void)ASMTI(n, n);
  const long ld = DMATX.rows(), le = AEMX.rows(), ls = ASMTI.rows();
  const double *d = DMATX.data(), *e = AEMX.data(), *s = ASMTI.data();
  double *aux1 = aux_store.data(), *auxi = p_store.data();
  // Both mappings the identity (an isotropic material): each sum is 0.0 +
  // d(l, k) between zeros, which is d(l, k) with -0.0 turned into +0.0, as
  // long as no entry of DMATX is infinite or NaN.
  if (is_identity(e, le, n) && is_identity(s, ls, n) && all_finite(d, ld, n)) {
    for (int k = 0; k < n; ++k)
      for (int l = 0; l < n; ++l) auxi[l + k * n] = 0.0 + d[l + k * ld];
    return;
  }
  if (n == 4) return mapped_sums<4>(n, d, ld, e, le, s, ls, aux1, auxi);
  if (n == 6) return mapped_sums<6>(n, d, ld, e, le, s, ls, aux1, auxi);
  mapped_sums<0>(n, d, ld, e, le, s, ls, aux1, auxi);
}

// Copies the leading m x m block of the order-n product row by row.
void copy_rows(Square6& p_store, int n, int m, Vec DMATP) {
  if (m < 1) return;
  (void)DMATP(static_cast<long>(m) * m);  // the last word written
  const double* const p = p_store.data();
  double* const to = DMATP.data();
  for (int i = 0; i < m; ++i)
    for (int j = 0; j < m; ++j) to[i * m + j] = p[i + j * n];
}

}  // namespace

void ANISOT(int N, CMat DMATX, CMat AEMX, CMat /*AEMXI*/, CMat /*ASMT*/, CMat ASMTI, Vec DMATP) {
  if (N < 1) return;
  Square6 P;
  mapped(N, DMATX, AEMX, ASMTI, P);
  copy_rows(P, N, N, DMATP);
}

void ANISOT_V2D(int NSTRE, CMat DMATX, CMat AEMX, CMat /*AEMXI*/, CMat /*ASMT*/, CMat ASMTI,
                Vec DMATP) {
  if (NSTRE > 4) fatal("SUBSCRIPT OUT OF RANGE: NSTRE " + std::to_string(NSTRE) + " ABOVE 4");
  Square6 P;
  mapped(4, DMATX, AEMX, ASMTI, P);
  copy_rows(P, 4, NSTRE, DMATP);
}

namespace {
// An N x N matrix by columns over raw storage.
CMat square(std::span<const double> s, int n, const char* name) {
  return CMat(s.data(), static_cast<long>(s.size()) / std::max(n, 1), n, name);
}
Vec values(std::span<double> s) { return Vec(s.data(), static_cast<long>(s.size()), "DMATP"); }
}  // namespace

void ANISOT(int N, std::span<const double> DMATX, std::span<const double> AEMX,
            std::span<const double> AEMXI, std::span<const double> ASMT,
            std::span<const double> ASMTI, std::span<double> DMATP) {
  ANISOT(N, square(DMATX, N, "DMATX"), square(AEMX, N, "AEMX"), square(AEMXI, N, "AEMXI"),
         square(ASMT, N, "ASMT"), square(ASMTI, N, "ASMTI"), values(DMATP));
}

void ANISOT_V2D(int NSTRE, std::span<const double> DMATX, std::span<const double> AEMX,
                std::span<const double> AEMXI, std::span<const double> ASMT,
                std::span<const double> ASMTI, std::span<double> DMATP) {
  ANISOT_V2D(NSTRE, square(DMATX, 4, "DMATX"), square(AEMX, 4, "AEMX"), square(AEMXI, 4, "AEMXI"),
             square(ASMT, 4, "ASMT"), square(ASMTI, 4, "ASMTI"), values(DMATP));
}

}  // namespace tavro
