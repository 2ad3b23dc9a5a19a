#include "input/model/mixture_values.h"

#include "core/fixed.h"

namespace tavro {

namespace {

// Whether the family keeps a component count per layer (NUCOMF, TYLAY).
bool counts_per_layer(Family f) { return f == Family::Solid3D || f == Family::Shell; }

}  // namespace

void PROCOM_V(Analysis& A, double& VALUE, int IPROP) {
  const ModelArrays& M = A.M;
  const int m = A.C.MATNE;
  const bool per_layer = counts_per_layer(A.C.family);
  VALUE = 0.0;
  for (int i = 1; i <= M.NULAY(m); ++i) {
    int n = M.NUCOM(m);
    if (per_layer) n = text_equal(M.TYLAY(m, i), "NT") ? 3 : M.NUCOMF(m, i);
    double s = 0.0;
    for (int j = 1; j <= n; ++j) s = s + M.PROPS(M.LCPRO(m, i, j), IPROP) * M.PARTV(m, i, j);
    VALUE = VALUE + s * M.PVLAY(m, i);
  }
}

namespace {

// Components of layer 1 of composite MATNE, each weighted by its property 35;
// `elastic_adds_nothing`: components of law code 0, 1 or 2 are left out.
double single_layer_mix(const Analysis& A, int IPROP, bool elastic_adds_nothing) {
  const ModelArrays& M = A.M;
  const int m = A.C.MATNE;
  double value = 0.0;
  for (int c = 1; c <= A.C.NCOMP; ++c) {
    const int k = M.LCPRO(m, 1, c);
    if (elastic_adds_nothing && M.NTINT(k) >= 0 && M.NTINT(k) <= 2) continue;
    value = value + M.PROPS(k, IPROP) * M.PROPS(k, 35);
  }
  return value;
}

}  // namespace

void PROCOM(Analysis& A, double& VALUE, int IPROP) { VALUE = single_layer_mix(A, IPROP, false); }

void PROCOM_B3D(const Analysis& A, double& VALUE, int IPROP) {
  VALUE = single_layer_mix(A, IPROP, IPROP == 33);
}

}  // namespace tavro
