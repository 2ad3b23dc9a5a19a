#include "material/elastic/temperature_curves.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/stops.h"
#include "core/stop.h"

namespace tavro {

void PARAMCURLIN(const double (&X)[2], const double (&Y)[2], double& SLOPE, double& ICPT) {
  if (X[0] == X[1]) return;
  SLOPE = (Y[0] - Y[1]) / (X[0] - X[1]);
  ICPT = (Y[1] * X[0] - Y[0] * X[1]) / (X[0] - X[1]);
}

double CAMBIOPORTEMP(double T, std::span<const double> X, std::span<const double> Y, int N) {
  if (N < 2 || static_cast<std::size_t>(N) > X.size() || static_cast<std::size_t>(N) > Y.size())
    fatal("TEMPERATURE CURVE OF " + std::to_string(N) + " POINTS: 2 TO " +
          std::to_string(std::min(X.size(), Y.size())) + " NEEDED");
  // The line through points i and i+1 (1-based).
  auto line = [&](int i, double& slope, double& icpt) {
    const double x[2] = {X[i - 1], X[i]};
    const double y[2] = {Y[i - 1], Y[i]};
    PARAMCURLIN(x, y, slope, icpt);
  };
  if (X[0] > T) {
    double slope = 0.0, icpt = Y[0];
    line(1, slope, icpt);
    return slope * T + icpt;
  }
  if (T > X[N - 1]) {
    double slope = 0.0, icpt = Y[N - 1];
    line(N - 1, slope, icpt);
    return slope * T + icpt;
  }
  // No early exit: at a breakpoint the later segment gives the value, and a
  // segment of zero length keeps the line of the one before it.
  double slope = 0.0, icpt = Y[0], value = Y[0];
  for (int i = 1; i <= N - 1; ++i) {
    if (X[i - 1] <= T && T <= X[i]) {
      line(i, slope, icpt);
      value = slope * T + icpt;
    }
  }
  return value;
}

void check_temperature_curve(Analysis& A, int material, int property, double count) {
  if (count == 0.0) return;
  const double n = std::trunc(count);
  if (n < 2.0) runend(A, "** TEMPERATURE CURVE WITH FEWER THAN 2 POINTS **", material, property);
  if (n > kCurvePointLimit)
    runend(A, "** TEMPERATURE CURVE WITH MORE THAN 20 POINTS **", material, property);
}

}  // namespace tavro
