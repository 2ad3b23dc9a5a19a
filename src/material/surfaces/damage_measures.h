// Measures shared by the scalar damage laws and their kernels: the tension
// and compression shares of a set of principal stresses, the
// tension-weighted principal-stress norm, the two softening functions, and
// the split of a stress into its tension and compression parts.
#pragma once

#include <array>

#include "numeric/dense_ref.h"

namespace tavro {

// Sums over the principal values p(1..count): SABS of |p|, SPOS of the
// positive parts, SNEG of the negative parts, and the shares RT = SPOS/SABS,
// RC = SNEG/SABS. All values zero: no share is defined, the split is even
// (RT = RC = 1/2).
struct PrincipalShares {
  double SABS = 0, SPOS = 0, SNEG = 0, RT = 0.5, RC = 0.5;
};
PrincipalShares principal_shares(const double* p, int count);

// Tension-weighted norm of three principal stresses: |p| (n RT + RC), n the
// ratio of compressive to tensile strength, so tension counts n times. An
// all-zero state has norm 0.
double tension_weighted_norm(const std::array<double, 3>& p, double n);

// Damage of a softening law at equivalent stress tau past the threshold r0,
// and its slope dd/dtau:
//   linear       d = (1 - r0/tau) / (1 + H)
//   exponential  d = 1 - (r0/tau) exp(A (1 - tau/r0))
struct Softening {
  double d, slope;
};
Softening linear_softening(double tau, double r0, double H);
Softening exponential_softening(double tau, double r0, double A);

// Principal split of a six-component stress (order 11, 22, 12, 33, 13, 23):
// the tension part of the positive principal values along their dyads, the
// compression part the rest, and the principal values themselves.
struct PrincipalSplit {
  std::array<double, 6> SGTEN{}, SGCOM{};
  std::array<double, 3> lambda{};
};
PrincipalSplit principal_split(CVec SIGMA);

}  // namespace tavro

namespace tavro {

// The softening law of the isotropic damage law, from its properties: linear
// (slope parameter H, from the user's softening modulus Es when
// `user_slope`, else from the fracture energy) or exponential (constant A).
// `modulus` is the E that enters the energy constants (1 for the energy norm,
// whose threshold already carries it).
struct SofteningLaw {
  bool linear = false, user_slope = false;
  double H = 0, A = 0;
  // Equivalent stress at which the automatic linear law would reach d = 1.
  double tau_limit(double f0) const { return -f0 / H; }
  bool capped() const { return linear && !user_slope; }
};
SofteningLaw isotropic_softening(bool linear, bool user_slope, double E, double Es, double modulus,
                                 double f0, double n, double g);
// Damage and slope at tau; the automatic linear law first lowers tau to
// 0.99999 of its limit when tau passes it. No clipping.
Softening soften(const SofteningLaw& law, double f0, double& tau);

}  // namespace tavro
