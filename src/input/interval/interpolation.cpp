#include "input/interval/interpolation.h"

#include <algorithm>

#include "base/stops.h"

namespace tavro {

namespace {

// The tables hold kHistoryRows points; a longer grid or table is refused.
void check_table_size(Analysis& A, Family f, const char* what, int n) {
  if (n <= kHistoryRows) return;
  runend(A, f, std::string(" >>>> INTERP: ") + what + " DE MAS DE 5000 PUNTOS", n, kHistoryRows);
}

}  // namespace

void INTERP(Analysis& A, Family f, int& N, const Array1<double>& T, Array2<double>& X, int col,
            Array1<double>& F) {
  const Control& C = A.C;
  const double dtime = C.DTIME;
  const int M = std::max(C.NSTEP + 1, 0);
  check_table_size(A, f, "TABLA DE TIEMPOS", N);
  check_table_size(A, f, "MALLA DE PASOS", std::max(M, C.KINTP));

  for (int j = 1; j <= M; ++j) F(j) = 0.0;
  F(1) = X(1, col);
  int i = 1;
  double s = 0.0;
  // The offset runs from time 0 on a record that starts there; one that
  // starts later is entered at its first time.
  bool entered = N >= 1 && T(1) <= 0.0;
  for (int j = 2; j <= C.KINTP; ++j) {
    const double t = (j - 1) * dtime;
    if (N < 1 || t > T(N)) break;  // beyond the last table time: no excitation
    if (t < T(1) || N == 1) {      // before the record: its first value
      F(j) = X(1, col);
      continue;
    }
    if (!entered || T(i + 1) < t) {
      // The segment that holds t, however many points a step passes.
      while (T(i + 1) < t) ++i;
      s = ((-T(i)) - dtime + t) + dtime;
      entered = true;
    } else {
      s += dtime;
    }
    const double span = T(i + 1) - T(i);
    // A segment of zero length takes the value at its end.
    F(j) = span != 0.0 ? X(i, col) + (X(i + 1, col) - X(i, col)) * s / span : X(i + 1, col);
  }
  N = C.NSTEP + 1;
  for (int j = 1; j <= M; ++j) X(j, col) = F(j);
}

}  // namespace tavro
