/*
 * Finds eigenvalues and eigenvectors by plane rotations that each zero one off-diagonal entry of a
 * local copy of the tensor. The sweeps use only the upper triangle of that copy, while the
 * diagonal is carried in separate arrays. The same rotations applied to the unit matrix build up
 * the directions.
 */
#include "numeric/jacobi.h"

#include <array>
#include <cmath>
#include <string>

#include "core/degrees.h"
#include "core/stop.h"

namespace tavro {

namespace {
// The rotation of one pair of entries: (x, y) -> (x - s(y + x tau), y + s(x - y tau)).
void rotate(double& x, double& y, double s, double tau) {
  // With tau = s / (1 + c), these forms equal c x - s y and s x + c y.
  const double g = x, h = y;
  x = g - s * (h + g * tau);
  y = h + s * (g - h * tau);
}
}  // namespace

void JACOBIEIGEN(CVec VSIGMA, int N, Vec EIG, Mat VP) {
  if (N < 1 || N > 3) fatal("JACOBIEIGEN: ORDER " + std::to_string(N) + " OUTSIDE 1 TO 3");
  std::array<double, 9> s_store{};
  const Mat SIGMA(s_store, 3, 3, "SIGMA");
  SIGMA(1, 1) = VSIGMA(1);
  SIGMA(2, 2) = VSIGMA(2);
  SIGMA(1, 2) = SIGMA(2, 1) = VSIGMA(3);
  SIGMA(3, 3) = VSIGMA(4);
  SIGMA(1, 3) = SIGMA(3, 1) = VSIGMA(5);
  SIGMA(2, 3) = SIGMA(3, 2) = VSIGMA(6);

  for (int j = 1; j <= N; ++j)
    for (int i = 1; i <= N; ++i) VP(i, j) = i == j ? 1.0 : 0.0;
  std::array<double, 3> B{}, D{}, Z{};
  for (int p = 0; p < N; ++p) {
    B[p] = SIGMA(p + 1, p + 1);
    D[p] = B[p];
    Z[p] = 0.0;
  }

  for (int sweep = 1; sweep <= 50; ++sweep) {
    double sm = 0.0;
    for (int p = 1; p <= N - 1; ++p)
      for (int q = p + 1; q <= N; ++q) sm = sm + std::abs(SIGMA(p, q));
    if (sm == 0.0) break;
    // Small entries wait in the first three sweeps.
    const double tresh = sweep < 4 ? sp(0.2f) * sm / static_cast<double>(N * N) : 0.0;
    for (int p = 1; p <= N - 1; ++p)
      for (int q = p + 1; q <= N; ++q) {
        const double a = SIGMA(p, q);
        const double g = 100.0 * std::abs(a);
        double& dp = D[p - 1];
        double& dq = D[q - 1];
        if (sweep > 4 && std::abs(dp) + g == std::abs(dp) && std::abs(dq) + g == std::abs(dq)) {
          // Negligible against both diagonal entries.
          SIGMA(p, q) = 0.0;
          continue;
        }
        // Zero entries stop here even when the threshold is 0; with equal diagonals they would
        // give 0 / 0 below.
        if (!(std::abs(a) > tresh)) continue;
        double h = dq - dp;
        double t = 0.0;
        if (std::abs(h) + g == std::abs(h)) {
          t = a / h;
        } else {
          // The smaller root of t * t + 2 theta t = 1 keeps the rotation within 45 degrees.
          // Diagonals 2 and 2 with a = 1 give theta 0, t = 1 and new diagonals 1 and 3.
          const double theta = 0.5 * h / a;
          t = 1.0 / (std::abs(theta) + std::sqrt(theta * theta + 1.0));
          if (theta < 0.0) t = -t;
        }
        const double c = 1.0 / std::sqrt(t * t + 1.0);
        const double s = t * c;
        const double tau = s / (1.0 + c);
        h = t * a;
        Z[p - 1] -= h;
        Z[q - 1] += h;
        dp -= h;
        dq += h;
        SIGMA(p, q) = 0.0;
        // Three ranges of j keep every access above the diagonal, where the current values are.
        for (int j = 1; j <= p - 1; ++j) rotate(SIGMA(j, p), SIGMA(j, q), s, tau);
        for (int j = p + 1; j <= q - 1; ++j) rotate(SIGMA(p, j), SIGMA(j, q), s, tau);
        for (int j = q + 1; j <= N; ++j) rotate(SIGMA(p, j), SIGMA(q, j), s, tau);
        for (int j = 1; j <= N; ++j) rotate(VP(j, p), VP(j, q), s, tau);
      }
    // The diagonal is rebuilt from its value before the sweep plus the summed changes, which
    // limits rounding build-up.
    for (int p = 0; p < N; ++p) {
      B[p] += Z[p];
      D[p] = B[p];
      Z[p] = 0.0;
    }
  }
  // Converged (or out of sweeps: the current estimates stand).
  for (int p = 1; p <= N; ++p) EIG(p) = B[p - 1];
}

}  // namespace tavro
