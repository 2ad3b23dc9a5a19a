/*
 * Supplies the stress measures and softening formulas that the damage laws build on. Principal
 * values are reduced to tension and compression shares, which weight the norm used as equivalent
 * stress. isotropic_softening turns material data into a SofteningLaw once, and soften then
 * evaluates it at a given stress, possibly lowering that stress. Nothing is kept between calls.
 */
#include "material/surfaces/damage_measures.h"

#include <cmath>

#include "numeric/jacobi.h"

namespace tavro {

PrincipalShares principal_shares(const double* p, int count) {
  PrincipalShares s;
  for (int i = 0; i < count; ++i) {
    const double a = std::fabs(p[i]);
    s.SABS += a;
    // (p + |p|)/2 keeps a positive value and turns a negative one into 0. For 3, -1, 0 the sums
    // are SABS 4, SPOS 3, SNEG 1, giving RT 0.75 and RC 0.25.
    s.SPOS += (p[i] + a) * 0.5;
    s.SNEG += (a - p[i]) * 0.5;
  }
  if (s.SABS != 0.0) {
    s.RT = s.SPOS / s.SABS;
    s.RC = s.SNEG / s.SABS;
  }
  return s;
}

double tension_weighted_norm(const std::array<double, 3>& p, double n) {
  const PrincipalShares s = principal_shares(p.data(), 3);
  if (s.SABS == 0.0) return 0.0;
  const double q = p[0] * p[0] + p[1] * p[1] + p[2] * p[2];
  return std::sqrt(q) * (n * s.RT + s.RC);
}

Softening linear_softening(double tau, double r0, double H) {
  return {(1.0 - r0 / tau) / (1.0 + H), r0 / (tau * tau * (1.0 + H))};
}

Softening exponential_softening(double tau, double r0, double A) {
  const double e = std::exp(A * (1.0 - tau / r0));
  return {1.0 - (r0 / tau) * e, (A * tau + r0) * e / (tau * tau)};
}

PrincipalSplit principal_split(CVec SIGMA) {
  std::array<double, 3> eig{};
  std::array<double, 9> vp{};
  JACOBIEIGEN(SIGMA, 3, Vec(eig), Mat(vp, 3, 3, "VP"));
  const Mat E(vp, 3, 3, "VP");
  PrincipalSplit s;
  s.lambda = eig;
  for (int k = 1; k <= 3; ++k) {
    const double e1 = E(1, k), e2 = E(2, k), e3 = E(3, k);
    const std::array<double, 6> dyad{e1 * e1, e2 * e2, e1 * e2, e3 * e3, e1 * e3, e2 * e3};
    const double pos = (eig[k - 1] + std::fabs(eig[k - 1])) * 0.5;
    for (int i = 0; i < 6; ++i) s.SGTEN[i] += pos * dyad[i];
  }
  // Taking the compression part as the remainder makes the two parts add up to SIGMA even when the
  // eigenvalues carry rounding error.
  for (int i = 0; i < 6; ++i) s.SGCOM[i] = SIGMA(i + 1) - s.SGTEN[i];
  return s;
}

}  // namespace tavro

namespace tavro {

SofteningLaw isotropic_softening(bool linear, bool user_slope, double E, double Es, double modulus,
                                 double f0, double n, double g) {
  SofteningLaw s;
  s.linear = linear;
  s.user_slope = user_slope;
  // Both energy constants rest on q = g modulus n^2 / f0^2: H = -1/(2q) and A = 1/(q - 0.5). For q
  // = 2.5, H is -0.2 and A is 0.5; A is positive only while q exceeds 0.5.
  if (linear)
    s.H = user_slope ? Es / (E - Es) : -(f0 * f0) / (2.0 * modulus * g * n * n);
  else
    s.A = 1.0 / (g * modulus * n * n / (f0 * f0) - 0.5);
  return s;
}

Softening soften(const SofteningLaw& law, double f0, double& tau) {
  if (!law.linear) return exponential_softening(tau, f0, law.A);
  // Past the limit d would exceed 1. With H = -0.2 the limit is 5 f0, and tau is written back as
  // 4.99995 f0, so the caller goes on with the lowered value.
  if (law.capped() && tau > law.tau_limit(f0)) tau = -0.99999 * f0 / law.H;
  return linear_softening(tau, f0, law.H);
}

}  // namespace tavro
