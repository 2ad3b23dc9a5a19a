#include "material/elastic/packing_2d.h"

#include <string>

#include "core/stop.h"
#include "numeric/block_helpers.h"
#include "numeric/products_inversion.h"

namespace tavro {

void COMPON_V2D(int NTENS, Vec VECT, Mat DMAT, int I, int KIND) {
  // The matrix is declared 4 x 4 in the family.
  if (NTENS > 4 && (KIND == 1 || KIND == 2))
    fatal("SUBSCRIPT OUT OF RANGE: ORDER " + std::to_string(NTENS) + " OF A 2D MATRIX ABOVE 4");
  COMPON(VECT, DMAT, static_cast<int>(VECT.size()), I, KIND, NTENS);
}

void COMPON_V2D(int NTENS, std::span<double> VECT, std::span<double> DMAT, int I, int KIND) {
  COMPON_V2D(NTENS, Vec(VECT.data(), static_cast<long>(VECT.size()), "VECT"),
             Mat(DMAT.data(), 4, static_cast<long>(DMAT.size()) / 4, "DMAT"), I, KIND);
}

void INVERT_V2D(Analysis& A, int N, Mat AM, Mat AINV, Mat WORK) {
  for (int j = 1; j <= N; ++j)
    for (int i = 1; i <= N; ++i) WORK(i, j) = AM(i, j);
  INGAUS_V2D(A, AM, AINV, N);
  for (int j = 1; j <= N; ++j)
    for (int i = 1; i <= N; ++i) AM(i, j) = WORK(i, j);
}

}  // namespace tavro
