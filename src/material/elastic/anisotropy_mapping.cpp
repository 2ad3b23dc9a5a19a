#include "material/elastic/anisotropy_mapping.h"

#include <array>
#include <string>

#include "core/stop.h"
#include "material/elastic/local_dense.h"

namespace tavro {

namespace {

constexpr int kMaxOrder = 6;

// ASMTI·DMATX·AEMX of order n, by columns, summed in the loop order of the
// mapping: for each column g of the left factor, each column k, each row l.
std::array<double, kMaxOrder * kMaxOrder> mapped(int n, std::span<const double> DMATX,
                                                 std::span<const double> AEMX,
                                                 std::span<const double> ASMTI) {
  if (n > kMaxOrder) fatal("MAPPED MATRIX OF ORDER " + std::to_string(n) + ": AT MOST 6");
  const auto nn = static_cast<std::size_t>(n) * n;
  elastic_local::need_size(DMATX, nn, "DMATX");
  elastic_local::need_size(AEMX, nn, "AEMX");
  elastic_local::need_size(ASMTI, nn, "ASMTI");
  auto at = [n](int i, int j) { return static_cast<std::size_t>((j - 1) * n + (i - 1)); };
  std::array<double, kMaxOrder * kMaxOrder> aux1{}, auxi{};
  for (int g = 1; g <= n; ++g)
    for (int k = 1; k <= n; ++k)
      for (int l = 1; l <= n; ++l) aux1[at(l, k)] += ASMTI[at(l, g)] * DMATX[at(g, k)];
  for (int g = 1; g <= n; ++g)
    for (int k = 1; k <= n; ++k)
      for (int l = 1; l <= n; ++l) auxi[at(l, k)] += aux1[at(l, g)] * AEMX[at(g, k)];
  return auxi;
}

// Copies the leading m x m block of the order-n product row by row.
void copy_rows(const std::array<double, kMaxOrder * kMaxOrder>& P, int n, int m,
               std::span<double> DMATP) {
  if (m < 1) return;
  elastic_local::need_size(DMATP, static_cast<std::size_t>(m) * m, "DMATP");
  std::size_t p = 0;
  for (int i = 1; i <= m; ++i)
    for (int j = 1; j <= m; ++j) DMATP[p++] = P[static_cast<std::size_t>((j - 1) * n + (i - 1))];
}

}  // namespace

void ANISOT(int N, std::span<const double> DMATX, std::span<const double> AEMX,
            std::span<const double> /*AEMXI*/, std::span<const double> /*ASMT*/,
            std::span<const double> ASMTI, std::span<double> DMATP) {
  if (N < 1) return;
  copy_rows(mapped(N, DMATX, AEMX, ASMTI), N, N, DMATP);
}

void ANISOT_V2D(int NSTRE, std::span<const double> DMATX, std::span<const double> AEMX,
                std::span<const double> /*AEMXI*/, std::span<const double> /*ASMT*/,
                std::span<const double> ASMTI, std::span<double> DMATP) {
  if (NSTRE > 4) fatal("SUBSCRIPT OUT OF RANGE: NSTRE " + std::to_string(NSTRE) + " ABOVE 4");
  copy_rows(mapped(4, DMATX, AEMX, ASMTI), 4, NSTRE, DMATP);
}

}  // namespace tavro
