#include "material/laws/principal_stresses.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tavro {

void PSTRE2(double SX, double SY, double SXY, double& S1, double& S2, double& ANG) {
  // The angle constants are the ten-digit values, not pi/2 and pi/4.
  const double a = (SX - SY) * 0.5;
  const double m = (SX + SY) * 0.5;
  const double r = std::sqrt(a * a + SXY * SXY);
  S1 = r + m;
  S2 = m - r;
  const double base = SY > SX ? 1.570796327 : 0.0;
  const double theta = std::fabs(a) <= 1.0e-7 ? 0.7853981635 : std::atan(SXY / a) * 0.5;
  ANG = base + theta;
}

namespace {
// The three principal values of the six components at s into out[0..2].
// The shears enter the deviator as s - 0 * sm, as a deviator formed over
// all six components with a zero weight on the shears takes them (a -0.0
// shear of a compressive mean turns +0.0).
inline void principal_3(const double* s, double* out) {
  const double sm = (s[0] + s[1] + s[3]) / 3.0;
  const double zero_mean = sm * 0.0;
  const double d0 = s[0] - sm, d1 = s[1] - sm, d3 = s[3] - sm;
  const double d2 = s[2] - zero_mean, d4 = s[4] - zero_mean, d5 = s[5] - zero_mean;
  const double j2 = 0.5 * (d0 * d0 + d1 * d1 + d3 * d3) + d2 * d2 + d4 * d4 + d5 * d5;
  if (j2 <= 0.0) {
    out[0] = s[0];
    out[1] = s[1];
    out[2] = s[3];
    return;
  }
  const double q = std::sqrt(j2 / 3.0);
  const double r = q + q;
  const double j3 = d0 * (d1 * d3 - d5 * d5) - d2 * (d2 * d3 - d4 * d5) + d4 * (d2 * d5 - d1 * d4);
  // Rounding can push the sine just outside [-1, 1].
  const double x = std::clamp(-(3.0 * j3) / (j2 * r), -1.0, 1.0);
  const double theta = std::asin(x) / 3.0;
  const double phi = 6.283185307179586 / 3.0;
  out[0] = r * std::sin(theta + phi) + sm;
  out[1] = r * std::sin(theta) + sm;
  out[2] = r * std::sin(theta + (phi + phi)) + sm;
}
}  // namespace

void PSTRE3(CVec S, Vec P) {
  // The six components and three results checked once, then read and
  // written directly (the routine runs for every row of the results tables).
  (void)S(6);
  (void)P(3);
  principal_3(S.data(), P.data());
}

namespace {
void principal_by_type(int type, CVec S, Vec P) {
  if (type == 6) {
    (void)S(6);
    (void)P(3);
    (void)P(4);
    principal_3(S.data(), P.data());
    P.data()[3] = 0.0;
  } else {
    PSTRE2(S(1), S(2), S(3), P(1), P(2), P(4));
    P(3) = S(4);
  }
}
}  // namespace

void PRINSI(Analysis& A, CVec SIGMA, Vec PSTRS) {
  for (int i = 1; i <= A.GB.NTENS; ++i) PSTRS(i) = 0.0;
  principal_by_type(static_cast<int>(A.GB.ELVAR(2)), SIGMA, PSTRS);
}

void PRINSI_V3D(Analysis& A, CVec STRSG, Vec P) { principal_by_type(A.C.NTYPE, STRSG, P); }

}  // namespace tavro
