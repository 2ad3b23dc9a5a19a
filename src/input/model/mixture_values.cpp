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

void PROCOM(Analysis& A, double& VALUE, int IPROP) {
  const ModelArrays& M = A.M;
  const int m = A.C.MATNE;
  VALUE = 0.0;
  for (int c = 1; c <= A.C.NCOMP; ++c) {
    const int k = M.LCPRO(m, 1, c);
    VALUE = VALUE + M.PROPS(k, IPROP) * M.PROPS(k, 35);
  }
}

}  // namespace tavro
