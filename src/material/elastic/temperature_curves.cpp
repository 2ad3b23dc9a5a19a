#include "material/elastic/temperature_curves.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/stop.h"

namespace tavro {

void PARAMCURLIN(const double (&X)[2], const double (&Y)[2], double& SLOPE, double& ICPT) {
  if (X[0] == X[1]) return;
  SLOPE = (Y[0] - Y[1]) / (X[0] - X[1]);
  ICPT = (Y[1] * X[0] - Y[0] * X[1]) / (X[0] - X[1]);
}

double CAMBIOPORTEMP(double T, CVec X, CVec Y, int N) {
  if (N < 2 || N > X.size() || N > Y.size())
    fatal("TEMPERATURE CURVE OF " + std::to_string(N) + " POINTS: 2 TO " +
          std::to_string(std::min(X.size(), Y.size())) + " NEEDED");
  // The line through points i and i+1.
  auto line = [&](int i, double& slope, double& icpt) {
    const double x[2] = {X(i), X(i + 1)};
    const double y[2] = {Y(i), Y(i + 1)};
    PARAMCURLIN(x, y, slope, icpt);
  };
  if (X(1) > T) {
    double slope = 0.0, icpt = Y(1);
    line(1, slope, icpt);
    return slope * T + icpt;
  }
  if (T > X(N)) {
    double slope = 0.0, icpt = Y(N);
    line(N - 1, slope, icpt);
    return slope * T + icpt;
  }
  // No early exit: at a breakpoint the later segment gives the value, and a
  // segment of zero length keeps the line of the one before it.
  double slope = 0.0, icpt = Y(1), value = Y(1);
  for (int i = 1; i <= N - 1; ++i) {
    if (X(i) <= T && T <= X(i + 1)) {
      line(i, slope, icpt);
      value = slope * T + icpt;
    }
  }
  return value;
}

double CAMBIOPORTEMP(double T, std::span<const double> X, std::span<const double> Y, int N) {
  return CAMBIOPORTEMP(T, CVec(X.data(), static_cast<long>(X.size()), "X"),
                       CVec(Y.data(), static_cast<long>(Y.size()), "Y"), N);
}

}  // namespace tavro
