#include "solvers/full_gauss.h"

#include <cmath>

#include "base/stops.h"
#include "core/degrees.h"

namespace tavro {

void GREDUC(Analysis& A, int N, Array2<double>& MATRIK, Array1<double>& ASLOD,
            const Array2<int>& IFFIXM, const Array1<double>& FIXED) {
  const double tiny = sp(1.0e-10f);
  for (int i = 1; i <= N; ++i) {
    if (IFFIXM(i, 1) != 1) {
      const double p = MATRIK(i, i);
      if (std::fabs(p) < tiny) {
        A.U.write(Units::kConsole, "     INCORRECT PIVOT");
        plain_stop(A);
      }
      for (int d = i + 1; d <= N; ++d) {
        const double f = MATRIK(d, i) / p;
        if (f == 0.0) continue;
        for (int k = i; k <= N; ++k) MATRIK(d, k) = MATRIK(d, k) - MATRIK(i, k) * f;
        ASLOD(d) = ASLOD(d) - f * ASLOD(i);
      }
    } else {
      for (int j = i; j <= N; ++j) ASLOD(j) = ASLOD(j) - FIXED(i) * MATRIK(j, i);
    }
  }
}

void BAKSUB(int N, const Array2<double>& MATRIK, const Array1<double>& ASLOD,
            const Array2<int>& IFFIXM, const Array1<double>& FIXED, Array1<double>& ASDIS) {
  for (int i = N; i >= 1; --i) {
    double sum = 0.0;
    for (int k = i + 1; k <= N; ++k) sum += MATRIK(i, k) * ASDIS(k);
    const double e = ASLOD(i) - sum;
    if (IFFIXM(i, 1) == 0) ASDIS(i) = e / MATRIK(i, i);
    if (IFFIXM(i, 1) == 1) ASDIS(i) = FIXED(i);
  }
}

}  // namespace tavro
