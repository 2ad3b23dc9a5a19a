/*
 * Averages one material property over a composite, first over the components of a layer, then over
 * the layers.
 */
#include "stiffness/composite_property.h"

#include "core/fixed.h"

namespace tavro {

double composite_property(const Analysis& A, int IPROP) {
  const ModelArrays& M = A.M;
  const int m = A.C.MATNE;
  const bool per_layer = A.C.family == Family::Solid3D || A.C.family == Family::Shell;
  double value = 0.0;
  for (int i = 1; i <= M.NULAY(m); ++i) {
    int n = M.NUCOM(m);
    if (per_layer) n = text_equal(M.TYLAY(m, i), "NT") ? 3 : M.NUCOMF(m, i);
    double s = 0.0;
    // Nothing is normalised: values 10 and 2 with fractions 0.6 and 0.4 give 6.8.
    for (int j = 1; j <= n; ++j) s = s + M.PROPS(M.LCPRO(m, i, j), IPROP) * M.PARTV(m, i, j);
    value = value + s * M.PVLAY(m, i);
  }
  return value;
}

}  // namespace tavro
