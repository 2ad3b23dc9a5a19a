/*
 * Builds a rotation matrix from three angles and moves square matrices between column-major
 * storage and a packed record form. Packing and unpacking share one size check and walk the
 * elements in the same order, so a full matrix comes back unchanged.
 */
#include "material/elastic/local_dense.h"

#include <cmath>
#include <string>

namespace tavro::elastic_local {

Mat3 CALRME(double A1, double A2, double A3) {
  constexpr double pi = 3.141592653589793;
  const double a1 = A1 * pi / 180.0, a2 = A2 * pi / 180.0, a3 = A3 * pi / 180.0;
  const double s1 = std::sin(a1), c1 = std::cos(a1);
  const double s2 = std::sin(a2), c2 = std::cos(a2);
  const double s3 = std::sin(a3), c3 = std::cos(a3);
  Mat3 R;
  // With A2 = A3 = 0 this reduces to a plain turn by A1 about axis 3: the upper left block is c1,
  // -s1, s1, c1.
  R(1, 1) = c1 * c3 - s1 * c2 * s3;
  R(1, 2) = -c1 * s3 - s1 * c2 * c3;
  R(1, 3) = s1 * s2;
  R(2, 1) = s1 * c3 + c1 * c2 * s3;
  R(2, 2) = c1 * c2 * c3 - s1 * s3;
  R(2, 3) = -c1 * s2;
  R(3, 1) = s2 * s3;
  R(3, 2) = s2 * c3;
  R(3, 3) = c2;
  return R;
}

}  // namespace tavro::elastic_local

namespace tavro::elastic_local {

namespace {
// Checks the sizes and returns the number of values of the packed form.
std::size_t packed_size(std::span<const double> v, std::span<const double> dmat, int ld, int n,
                        bool full) {
  if (n > ld)
    fatal("SUBSCRIPT OUT OF RANGE: MATRIX ORDER " + std::to_string(n) + " ABOVE " +
          std::to_string(ld));
  // An order below 1 is not an error: the callers see a count of zero and touch nothing.
  if (n < 1) return 0;
  // For n = 4 the full form holds 16 values and the triangle 10.
  const auto count = static_cast<std::size_t>(full ? n * n : n * (n + 1) / 2);
  need_size(v, count, "PACKED MATRIX");
  need_size(dmat, static_cast<std::size_t>(ld) * ld, "MATRIX");
  return count;
}
}  // namespace

void pack_matrix(std::span<const double> dmat, int ld, int n, bool full, std::span<double> v) {
  if (packed_size(v, dmat, ld, n, full) == 0) return;
  std::size_t p = 0;
  for (int i = 1; i <= n; ++i)
    for (int j = full ? 1 : i; j <= n; ++j) v[p++] = dmat[(j - 1) * ld + (i - 1)];
}

void unpack_matrix(std::span<const double> v, int ld, int n, bool full, std::span<double> dmat) {
  if (packed_size(v, dmat, ld, n, full) == 0) return;
  std::size_t p = 0;
  for (int i = 1; i <= n; ++i)
    for (int j = full ? 1 : i; j <= n; ++j) {
      const double x = v[p++];
      dmat[(j - 1) * ld + (i - 1)] = x;
      if (!full) dmat[(i - 1) * ld + (j - 1)] = x;
    }
}

}  // namespace tavro::elastic_local
