/*
 * Packs and unpacks the 2D family's constitutive matrices and inverts matrices on storage supplied
 * by the caller, with the elimination itself left to the shared dense helpers.
 */
#include "material/elastic/packing_2d.h"

#include <algorithm>

#include "base/stops.h"
#include "core/fixed.h"
#include "material/elastic/local_dense.h"

namespace tavro {

void COMPON_V2D(int NTENS, std::span<double> VECT, std::span<double> DMAT, int I, int KIND) {
  if (KIND == 1) elastic_local::unpack_matrix(VECT, 4, NTENS, I != 0, DMAT);
  if (KIND == 2) elastic_local::pack_matrix(DMAT, 4, NTENS, I != 0, VECT);
}

void INVERT_V2D(Analysis& A, int N, std::span<double> AM, std::span<double> AINV,
                std::span<double> WORK) {
  if (N < 1) return;
  const auto nn = static_cast<std::size_t>(N) * N;
  elastic_local::need_size(AM, nn, "A");
  elastic_local::need_size(WORK, nn, "WORK");
  // The elimination reduces AM in place, so its values are saved here and put back at the end.
  std::copy_n(AM.begin(), nn, WORK.begin());
  elastic_local::gauss_jordan(AM, AINV, N, [&](double pivot) {
    A.C.ERRMSG = pad(elastic_local::kInversionText, 64);
    RUNEND_V2D(A, pivot, elastic_local::kTinyPivot);
  });
  std::copy_n(WORK.begin(), nn, AM.begin());
}

}  // namespace tavro
