/*
 * Grows the damage of one side, tension or compression, once the equivalent stress passes its
 * threshold. DTEN and DCOM hand their arguments to evolve and differ only in the constant Side
 * record that picks curve, parameters and clipping. evolve raises the threshold first, then
 * evaluates the curve, clips the result and writes increment and total.
 */
#include "material/surfaces/damage_directional.h"

#include <algorithm>
#include <cmath>

#include "material/surfaces/damage_measures.h"

namespace tavro {

namespace {

// Which side a routine serves: its curve property, first parameter, and bounds.
struct Side {
  int curve, first;
  bool caps_tau;     // linear curve: tau held below its zero-stiffness value
  double upper;      // largest damage stored
  double zero_below; // damage below this becomes 0 (compression)
};
constexpr Side kTension{51, 95, true, 0.999999999, 0.0};
const Side kCompression{94, 98, false, 0.99999999, double(1.0e-8f)};

double logistic(double x) {
  if (std::fabs(x) > 20.0) return 0.0;
  return std::exp(x) / (std::exp(x) + std::exp(-x));
}

void evolve(Analysis& A, const Side& s, double& tau, double& r, double r0, double E, double G,
            double& dd, double& d) {
  if (tau <= r) return;
  // The threshold takes tau as it arrived, before the linear cap below can lower it.
  r = tau;
  auto P = [&](int k) { return A.GB.MATPROPS(k, A.GB.LAW); };
  const double a = P(s.first), b = P(s.first + 1), c = P(s.first + 2);
  double D = 0.0;
  switch (static_cast<int>(P(s.curve))) {
    case 1: {
      const double H = -r0 * r0 / (2.0 * E * G);
      // At tau = -r0/H the linear curve reaches d = 1. With r0 = 2 and E G = 20, H is -0.1 and the
      // limit 20, so a larger tau becomes 19.9998 and D about 0.999999.
      if (s.caps_tau && tau > -r0 / H) tau = -0.99999 * r0 / H;
      D = linear_softening(tau, r0, H).d;
      break;
    }
    case 2: {
      // At tau = r0 both arguments equal 5, so D starts near 0.00005 rather than at exactly 0.
      const double x1 = a * (tau - (1.0 + 5.0 / a) * r0) / (-r0);
      const double x2 = -b * (tau * tau - (1.0 + 5.0 / b) * r0 * r0) / (r0 * tau);
      D = 1.0 - (1.0 - c) * logistic(x1) - c * logistic(x2);
      break;
    }
    case 3:
      // At tau = r0 this gives 1 - a - (1 - a) = 0, so damage starts without a jump for any a.
      D = 1.0 - a * std::exp(b * (1.0 - tau / r0)) - (1.0 - a) * r0 / tau;
      break;
    default:
      break;
  }
  if (s.caps_tau) {
    D = std::max(0.0, std::min(s.upper, D));
  } else {
    if (D < s.zero_below) D = 0.0;
    D = std::min(s.upper, D);
  }
  // The increment needs the old d, so it is formed before d is overwritten.
  dd = D - d;
  d = D;
}

}  // namespace

void DTEN(Analysis& A, double& TAU, double& R, double R0, double E, double G, double& DD,
          double& D) {
  evolve(A, kTension, TAU, R, R0, E, G, DD, D);
}

void DCOM(Analysis& A, double& TAU, double& R, double R0, double E, double G, double& DD,
          double& D) {
  evolve(A, kCompression, TAU, R, R0, E, G, DD, D);
}

}  // namespace tavro
