#include "material/laws/tension_compression_damage.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "material/surfaces/damage_directional.h"
#include "material/laws/damage_common.h"
#include "material/surfaces/damage_measures.h"
#include "material/surfaces/damage_threshold.h"
#include "material/surfaces/invariants.h"
#include "numeric/block_helpers.h"
#include "numeric/jacobi.h"

namespace tavro {

namespace {

const char kLengthText[] = "  >>>> CHARACTERISTIC LENGTH OF THE ELEMENT BEYOND LIMIT";
const char kLength18[] = "  >>>> LONG. CARCTERISTICA DEL ELEMENTO MAYOR QUE EL LIMITE";

// Compression curve of law 19: weight of the octahedral normal stress (the
// single-precision 1.2 of the initial thresholds) and the curve constants.
const double kOctahedralWeight = double(1.2f);
constexpr double kCurveA = 3.7627, kCurveB = 0.7097;


// Energy of a damage evaluation of a split stress: the dissipation of each
// part, `tension`(W+) + `compression`(W-) (W the elastic energy densities of
// the two parts at the end of the step; each part integrates its density
// over its damage, step_dissipation), added to psi and, weighted by the
// point volume, to the run accumulators.
template <class Tension, class Compression>
void dissipate(LawCall& L, const PrincipalSplit& s, double dt, double dc, double& psi,
               const Tension& tension, const Compression& compression) {
  double wt = 0.0, wc = 0.0;
  for (int i = 1; i <= L.n; ++i) {
    wt = wt + 0.5 * L.STRAT(i) * s.SGTEN[i - 1];
    wc = wc + 0.5 * L.STRAT(i) * s.SGCOM[i - 1];
  }
  const double qt = tension(wt), qc = compression(wc);
  psi = (psi + qt) + qc;
  const double V = L.DETF * L.GPVOL;
  L.PLWORK = L.PLWORK + V * (qt + qc);
  L.EPSVOL = L.EPSVOL + (dt + dc) * V;
  if (dc > 0.0 || dt > 0.0) L.PLVOL = L.PLVOL + V;
  L.flag() = 0.0;
}

void damaged_split(LawCall& L, const PrincipalSplit& s, double dt, double dc) {
  for (int i = 1; i <= L.n; ++i)
    L.SGTOT(i) = (1.0 - dt) * s.SGTEN[i - 1] + (1.0 - dc) * s.SGCOM[i - 1];
}

}  // namespace

void DEGRA18(Analysis& A, LawCall& L) {
  const GeneralBlock& B = A.GB;
  auto P = [&](int k) { return B.MATPROPS(k, B.LAW); };
  Vec iv = L.ivars;
  L.flag() = 1.0;
  const double E = P(1), f0 = P(30), ratio = P(31), Gf = P(54);
  double dt = iv(6), psi = iv(7), rt = iv(8), dc = iv(13), rc = iv(14);
  double r0t = iv(15), r0c = iv(16);
  double ddt = 0.0, ddc = 0.0;  // the increments DTEN and DCOM report

  const PrincipalSplit s = principal_split(L.SIGMA);

  // The yield value of the criterion, with no plastic strain and the point's
  // own deformation gradient.
  const std::array<double, 6> no_strain{};
  PointInvariants I;
  PLINVA(A, L.SIGMA, CVec(no_strain.data(), L.n, "STRAP"), L.F, iv(2), I);
  const double tau = I.YIELD;

  const bool undamaged = dt == 0.0 && dc == 0.0;
  if (!(undamaged && tau < f0)) {
    if (undamaged) {
      r0t = r0c = f0;
      iv(15) = iv(16) = f0;
      rt = rc = f0;
    }
    const double lc = damage_length(A, L.GPVOL, L.DETF);
    const double G = ratio * ratio * Gf / lc;
    const double twice = 2.0 * E * G / (f0 * f0);
    if (lc >= twice) ENDSERROR(A, kLength18, lc, twice);
    // A linear curve of an element too large for its fracture energy would
    // soften with an infinite or negative slope.
    const bool linear = static_cast<int>(P(51)) == 1 || static_cast<int>(P(94)) == 1;
    if (linear && twice <= 1.0) ENDSERROR(A, kLength18, lc, lc * twice);
    if (!(rt > tau && rc > tau)) {
      // Tension ratio of the principal stresses (even when all are zero).
      const double theta = principal_shares(s.lambda.data(), 3).RT;
      bool tension_only = false;
      if (theta >= 1.0 - 1.0 / ratio)
        tension_only = true;
      else if (theta > 1.0 / ratio)
        tension_only = (1.0 - dt) * theta > 0.1;
      double tau_t = tau, tau_c = tau;
      const double rt_old = rt, rc_old = rc, dt_old = dt, dc_old = dc;
      if (tension_only) {
        DTEN(A, tau_t, rt, r0t, E, G, ddt, dt);
      } else {
        DCOM(A, tau_c, rc, r0c, E, G, ddc, dc);
        if (dc > dt && dc > double(1.0e-8f)) DTEN(A, tau_t, rt, r0t, E, G, ddt, dt);
      }
      // The curves at an intermediate value t, from the state at entry.
      auto tension_at = [&](double t) {
        double r = rt_old, dd = 0.0, d = dt_old;
        DTEN(A, t, r, r0t, E, G, dd, d);
        return d;
      };
      auto compression_at = [&](double t) {
        double r = rc_old, dd = 0.0, d = dc_old;
        DCOM(A, t, r, r0c, E, G, dd, d);
        return d;
      };
      dissipate(
          L, s, dt, dc, psi,
          [&](double w) { return step_dissipation(w, rt_old, dt_old, tau_t, dt, tension_at); },
          [&](double w) { return step_dissipation(w, rc_old, dc_old, tau_c, dc, compression_at); });
    }
  }
  damaged_split(L, s, dt, dc);

  iv(6) = dt;
  iv(13) = dc;
  iv(7) = psi;
  iv(8) = rt;
  iv(14) = rc;
}

void DEGRAC(Analysis& A, LawCall& L) {
  const GeneralBlock& B = A.GB;
  auto P = [&](int k) { return B.MATPROPS(k, B.LAW); };
  const int n = L.n;
  Vec iv = L.ivars;
  const double E = P(1), ft = P(10), fc = P(30), Gf = P(54), Gc = P(19);
  double dt = iv(6), psi = iv(7), rt = iv(8), dc = iv(13), rc = iv(14);
  const double rt_old = rt, rc_old = rc, dt_old = dt, dc_old = dc;

  const PrincipalSplit s = principal_split(L.SIGMA);

  // Tension: energy norm of the tension part with the inverse elastic matrix.
  std::array<double, 36> inv{};
  const Mat DMATXI(inv.data(), n, n, "DMATXI");
  INVMTX(A, n, L.DMATX, DMATXI);
  double q2 = 0.0;
  for (int i = 1; i <= n; ++i) {
    double e = 0.0;
    for (int j = 1; j <= n; ++j) e = e + DMATXI(i, j) * s.SGTEN[j - 1];
    q2 = q2 + s.SGTEN[i - 1] * e;
  }
  const double taut = std::sqrt(std::max(0.0, q2));

  // Compression: octahedral normal and shear stresses of the compression part.
  const double I1 = s.SGCOM[0] + s.SGCOM[1] + s.SGCOM[3];
  std::array<double, 3> mu{};
  std::array<double, 9> vp{};
  JACOBIEIGEN(CVec(s.SGCOM), 3, Vec(mu), Mat(vp, 3, 3, "VP"));
  const double J2 = ((mu[0] - mu[1]) * (mu[0] - mu[1]) + (mu[0] - mu[2]) * (mu[0] - mu[2]) +
                     (mu[2] - mu[1]) * (mu[2] - mu[1])) /
                    6.0;
  const double q = kOctahedralWeight * I1 / 3.0 + std::sqrt(2.0 * J2 / 3.0);
  const double tauc = q > 0.0 ? std::sqrt(std::sqrt(3.0) * q) : 0.0;

  const double r0t = ft / std::sqrt(E);
  const double r0c = std::sqrt((std::sqrt(2.0) - kOctahedralWeight) * std::sqrt(3.0) * (fc / 3.0));

  if (taut > rt || tauc > rc) {
    const double lc = damage_length(A, L.GPVOL, L.DETF);
    const double g = Gf / lc;
    const double At = 1.0 / (E * g / (ft * ft) - 0.5);
    auto compression_at = [&](double t) {
      return std::min(1.0, 1.0 - (r0c / t) * (1.0 - kCurveA) -
                               kCurveA * std::exp(kCurveB * (1.0 - t / r0c)));
    };
    const double limit = 2.0 * E * (Gc / lc) / (fc * fc);
    if (lc >= limit) ENDSERROR(A, kLengthText, lc, limit);
    if (taut > rt) {
      // An element too large for its tension fracture energy would soften
      // with an infinite or negative constant.
      const double twice = 2.0 * E * g / (ft * ft);
      if (twice <= 1.0) ENDSERROR(A, kLengthText, lc, lc * twice);
      rt = taut;
      dt = std::min(1.0, exponential_softening(taut, r0t, At).d);
    }
    if (tauc > rc) {
      rc = tauc;
      dc = compression_at(tauc);
    }
    // The tension density grows with the square of its energy norm, the
    // compression density with the fourth power of its measure (the square
    // root of a stress).
    dissipate(
        L, s, dt, dc, psi,
        [&](double w) {
          return step_dissipation(w, rt_old, dt_old, taut, dt, [&](double t) {
            return std::min(1.0, exponential_softening(t, r0t, At).d);
          });
        },
        [&](double w) { return step_dissipation(w, rc_old, dc_old, tauc, dc, compression_at, 4); });
  }
  damaged_split(L, s, dt, dc);

  iv(4) = (1.0 - dt) * taut + (1.0 - dc) * tauc;
  iv(6) = dt;
  iv(13) = dc;
  iv(7) = psi;
  iv(8) = rt;
  iv(14) = rc;
}

}  // namespace tavro
