/*
 * Evaluates a material's threshold and its slope from one hardening variable, by closed formulas
 * or a table of points. On the dissipation road PLEQUI calls PLCURV once for tension and once for
 * compression, then mixes the two results by RT and RC; PLEQUI_E does the same through PLCURV_E on
 * the two-sided strain road. PLEQS1, PLEQS2 and PLEQS3 give a single threshold directly. The side
 * values live in the SurfaceKeep of the set, so they outlast the call, and a 2D side with an
 * unknown type reuses what was stored there.
 */
#include "material/surfaces/hardening_curves.h"

#include <algorithm>
#include <cmath>

namespace tavro {

namespace {
// Small but nonzero, so PLEQUI can still divide by the curve value once a side is exhausted.
constexpr double kResidual = 1.0e-11;
constexpr double kFloor = static_cast<double>(0.02f);
const char kNindi[] = "NINDI MUST HAVE VALUES FROM 1 TO 4, ERROR IN PLCURV";
const char kNindiE[] = "NINDI MUST HAVE VALUES FROM 1 TO 4, ERROR IN PLCURV_E";
const char kSlope[] = " >>>>  ERROR !!! -- pend. impuesta debe ser > ";
}  // namespace

void PLEQF4(Analysis& A, const SurfaceSet& S, double k, double S0, double& SLOPE, int IAUTO,
            double GF, double& DCURV, double& SCURV) {
  if (k > 1.0 || GF <= 0.0) {
    SCURV = kResidual;
    DCURV = 0.0;
    return;
  }
  // This is the slope that brings the square root to zero exactly at k = 1. With S0 = 2 and GF = 4
  // it is -0.5; at k = 0.75 the curve is then sqrt(4 - 3) = 1 and DCURV is -2. A steeper imposed
  // slope would make the root's argument negative before k = 1, so it stops the run.
  const double amin = 0.0 - S0 * S0 * 0.5 / GF;
  double a;
  if (IAUTO == 0) {
    a = amin;
    SLOPE = amin;
  } else {
    a = SLOPE;
    if (a < amin) {
      SCURV = kResidual;
      DCURV = 0.0;
      surface_stop(A, S, kSlope, kSlope, amin, 0.0);
    }
  }
  // At k = 1 on the computed slope the square root meets 0 (rounding may
  // take it a hair below).
  SCURV = std::sqrt(std::max(0.0, S0 * S0 + 2.0 * a * k * GF));
  DCURV = SCURV != 0.0 ? a * GF / SCURV : 0.0;
}

void PLEQF1(double k, double S0, double& DCURV, double& SCURV) {
  if (k > 1.0) {
    SCURV = kResidual;
    DCURV = 0.0;
    return;
  }
  SCURV = (1.0 - k) * S0;
  DCURV = -S0;
}

void PLEQF2(double k, double S0, double SPEAK, double KPEAK, double& DCURV, double& SCURV) {
  if (k > 1.0) {
    SCURV = -kResidual;
    DCURV = 0.0;
    return;
  }
  // The curve starts at S0, peaks at KPEAK and ends at zero. It needs 0 < S0 < SPEAK and 0 < KPEAK
  // < 1: S0 = SPEAK makes r zero and its logarithm infinite. For S0 = 0.75 SPEAK, a = 0.5 and d =
  // 0.25 at k = 0, so SCURV = (1 - 0.25) SPEAK returns S0.
  const double a = std::sqrt(1.0 - S0 / SPEAK);
  const double r = (1.0 - (1.0 - a) * (1.0 - a)) / ((3.0 - a) * (1.0 + a) * KPEAK);
  // b is solved so that d = 1 at k = KPEAK, where SCURV is SPEAK and the slope is zero. At k = 1,
  // p = 1 and d = 4, so SCURV is 0.
  const double b = std::exp(std::log(r) / (1.0 - KPEAK));
  const double p = std::pow(b, 1.0 - k);
  const double d = (1.0 - a) * (1.0 - a) + (3.0 - a) * (1.0 + a) * k * p;
  SCURV = (2.0 * std::sqrt(d) - d) * SPEAK;
  DCURV = (1.0 / std::sqrt(d) - 1.0) * SPEAK * (3.0 - a) * (1.0 + a) * p * (1.0 - k * std::log(b));
}

void PLEQF3(double k, double S0, double SPEAK, double KPEAK, double& DCURV, double& SCURV) {
  if (k > 1.0) {
    SCURV = -kResidual;
    DCURV = 0.0;
  } else if (k <= KPEAK) {
    // The parabola has its vertex at the peak. With S0 = 1, SPEAK = 3 and KPEAK = 0.5, c is -8,
    // and k = 0.25 gives 2.5 with slope 4.
    const double c = (S0 - SPEAK) / (KPEAK * KPEAK);
    SCURV = c * (k - KPEAK) * (k - KPEAK) + SPEAK;
    DCURV = 2.0 * c * (k - KPEAK);
  } else {
    const double t = (k - KPEAK) / (1.0 - KPEAK);
    // The cubic leaves the peak with zero slope, so it joins the parabola smoothly, and reaches
    // zero value and slope at k = 1. Halfway, t = 0.5, it gives half of SPEAK.
    SCURV = ((2.0 * t - 3.0) * t * t + 1.0) * SPEAK;
    DCURV = (6.0 * (k - KPEAK) * (k - KPEAK) / std::pow(1.0 - KPEAK, 3) -
             6.0 * (k - KPEAK) / ((1.0 - KPEAK) * (1.0 - KPEAK))) * SPEAK;
  }
}

void PLCURV(Analysis& A, const SurfaceSet& S, int NINDI, int IAUTO, double k, double GF, double S0,
            double SPEAK, double KPEAK, double SLOPE, double& SCURV, double& DCURV) {
  switch (NINDI) {
    case 1:
      PLEQF4(A, S, k, S0, SLOPE, IAUTO, GF, DCURV, SCURV);
      break;
    case 2:
      PLEQF1(k, S0, DCURV, SCURV);
      break;
    case 3:
      PLEQF2(k, S0, SPEAK, KPEAK, DCURV, SCURV);
      break;
    case 4:
      PLEQF3(k, S0, SPEAK, KPEAK, DCURV, SCURV);
      break;
    default:
      if (!S.is2d()) surface_stop(A, S, kNindi, kNindi, 0.0, 0.0);
  }
}

void PLEQUI(Analysis& A, const SurfaceSet& S, double CAPAP, double GFT, double GFC, double RT,
            double RC, double& SIGTH, double& HMOD) {
  SurfaceKeep& K = *S.keep;
  const double gf[2] = {GFT, GFC};
  for (int side = 1; side <= 2; ++side) {
    const int k0 = side == 1 ? 8 : 14;
    // The five properties from k0 are type, peak position, peak value, slope and automatic-slope
    // flag. The slope reaches PLCURV by value, so the one PLEQF4 computes is not written back to
    // the properties.
    PLCURV(A, S, static_cast<int>(S.prop(k0)), static_cast<int>(S.prop(k0 + 4)), CAPAP,
           gf[side - 1], S.prop(7), S.prop(k0 + 2), S.prop(k0 + 1), S.prop(k0 + 3),
           K.SCURV(side), K.DCURV(side));
  }
  SIGTH = K.SCURV(1) * RT + K.SCURV(2) * RC;
  double h = 0.0;
  if (K.SCURV(1) != 0.0) h = h + K.DCURV(1) * RT / K.SCURV(1);
  if (K.SCURV(2) != 0.0) h = h + K.DCURV(2) * RC / K.SCURV(2);
  // Relative slopes are added and then scaled by the mixed threshold. With RT = RC = 0.5, curve
  // values 2 and 4 and slopes -2 and -4, SIGTH is 3, h is -1 and HMOD is -3.
  HMOD = h * SIGTH;
}

double strain_curve_length(const SurfaceSet& S, double DETF) { return S.band_length(DETF); }

namespace {
// x^q; the linear curve's exponent 1 (and 0) are exact without the call.
double power(double x, double q) {
  if (q == 1.0) return x;
  if (q == 0.0) return 1.0;
  return std::pow(x, q);
}
}  // namespace

void PLEQS1(Analysis& A, const SurfaceSet& S, double DETF, double k, double& SIGTH, double& HMOD) {
  const double s0 = S.prop(7), q = S.prop(10) / S.prop(20), m = S.prop(9);
  const int iauto = static_cast<int>(S.prop(12));
  if (iauto != 0) {
    // k^(q-1): 1 at k = 0 for q = 1, 0 for q > 1; for q < 1 (an unbounded
    // slope at k = 0) it is taken at k = 1.0E-6.
    double kq;
    if (k != 0.0)
      kq = power(k, q - 1.0);
    else if (q == 1.0)
      kq = 1.0;
    else if (q > 1.0)
      kq = 0.0;
    else
      kq = std::pow(1.0e-6, q - 1.0);
    HMOD = S.prop(11) * power(m, q) * q * kq;
  } else {
    // Dividing by the characteristic length turns the property into an energy per unit volume, so
    // the softening slope depends on the element size.
    const double g = S.prop(13) / strain_curve_length(S, DETF);
    HMOD = -s0 * s0 / (2.0 * g);
  }
  if (k == 0.0) {
    SIGTH = s0;
    return;
  }
  if (q == 0.0)
    surface_data_stop(A, S, "  >>>> ERROR AT PLEQS1  *** Q RATIO MUST BE HIGHER THAN ZERO",
                      "  >>>> DETENIDO EN LA RUTINA PLEQS1", "*** EXPONENTE Q DEBE SER MAYOR A CERO");
  SIGTH = s0 + HMOD * power(m * k, q);
  // Softening cannot take the threshold below about 2 percent of its start: s0 = 200 stops near 4.
  if (SIGTH / s0 < kFloor) SIGTH = s0 * kFloor;
}

void PLEQS2(Analysis& A, const SurfaceSet& S, double DETF, double k, double& SIGTH, double& HMOD) {
  const double s0 = S.prop(7);
  if (static_cast<int>(S.prop(12)) != 0)
    surface_data_stop(A, S, "  >>>>  ERROR AT PLEQS2 SLOPE MUST BE EVALUATED AUTOMATICALLY",
                      "  >>>> DETENIDO EN LA RUTINA PLEQS2",
                      "LA PENDIENTE DEBE SER CALCULADA AUTOMATICAMENTE");
  const double g = S.prop(13) / strain_curve_length(S, DETF);
  // The decay rate makes the area under the whole curve equal g, which is why no imposed slope is
  // accepted. With s0 = 3 and g = 1.5, b is 2 and the starting slope is -6.
  const double b = s0 / g;
  const double e = std::pow(kCurveE, -b * k);
  HMOD = -b * b * g * e;
  SIGTH = s0 * e;
}

void PLEQS3(Analysis& A, const SurfaceSet& S, double k, int NPTS, double& SIGTH, double& HMOD) {
  const Array2<double>& X = A.W.XEPS;
  const Array2<double>& Y = A.W.YSIG;
  const int m = S.mat;
  // Outside the table the end value holds with zero slope. The abscissae must ascend along the
  // material's row.
  if (k < X(m, 1)) {
    SIGTH = Y(m, 1);
    HMOD = 0.0;
    return;
  }
  if (k > X(m, NPTS)) {
    SIGTH = Y(m, NPTS);
    HMOD = 0.0;
    return;
  }
  // This is the fallback if no interval matches. At an interior point the first match wins, so the
  // slope is that of the segment on its left: with points (0, 10), (1, 14), (2, 15), k = 1 gives
  // slope 4 and value 14.
  int j = NPTS - 1;
  for (int i = 1; i <= NPTS - 1; ++i)
    if (X(m, i) <= k && k <= X(m, i + 1)) {
      j = i;
      break;
    }
  HMOD = (Y(m, j + 1) - Y(m, j)) / (X(m, j + 1) - X(m, j));
  SIGTH = (k - X(m, j)) * HMOD + Y(m, j);
}

void PLEQS1_E(Analysis& A, const SurfaceSet& S, double DETF, double k, double S0, double q,
              double G, int IAUTO, double COEF, double& DCURV, double& SCURV) {
  DCURV = COEF;
  // With q = 1 this line reaches zero at k = 2 g / S0, g being G over the length, and encloses the
  // area g.
  if (IAUTO == 0) DCURV = -S0 * S0 / (2.0 * (G / strain_curve_length(S, DETF)));
  if (q == 0.0)
    surface_data_stop(A, S, "  >>>> ERROR AT PLEQS1_E  *** Q RATIO MUST BE HIGHER THAN ZERO",
                      "  >>>> DETENIDO EN LA RUTINA PLEQS1_E",
                      "*** EXPONENTE Q DEBE SER MAYOR A CERO");
  SCURV = S0 + DCURV * std::pow(k, q);
}

void PLEQS2_E(Analysis& A, const SurfaceSet& S, double DETF, double k, double S0, double G,
              int IAUTO, double& DCURV, double& SCURV) {
  if (IAUTO != 0)
    surface_data_stop(A, S, "  >>>>  ERROR AT PLEQS2_E SLOPE MUST BE EVALUATED AUTOMATICALLY",
                      "  >>>> DETENIDO EN LA RUTINA PLEQS2_E",
                      "LA PENDIENTE DEBE SER CALCULADA AUTOMATICAMENTE");
  const double g = G / strain_curve_length(S, DETF);
  const double b = S0 / g;
  const double e = std::pow(kCurveE, -b * k);
  DCURV = -b * b * g * e;
  SCURV = S0 * e;
}

void PLEQS3_E(Analysis& A, const SurfaceSet& S, double DETF, double k, double S0, double G,
              int IAUTO, double KPEAK, double SPEAK, double& DCURV, double& SCURV) {
  if (k < 2.0 * KPEAK) {
    // The parabola rises from S0 to SPEAK at KPEAK and is back at S0 at 2 KPEAK, where the
    // exponential takes over with the same value.
    const double c = (S0 - SPEAK) / (KPEAK * KPEAK);
    DCURV = 2.0 * c * (k - KPEAK);
    SCURV = (c * k - 2.0 * c * KPEAK) * k + S0;
    return;
  }
  // w is the area under the parabola from 0 to 2 KPEAK; S0 = 3, SPEAK = 6 and KPEAK = 0.01 give
  // 0.1. G must exceed w, or the exponential would not decay.
  const double w = (2.0 * S0 / 3.0 + 4.0 * SPEAK / 3.0) * KPEAK;
  const double g = (G - w) / strain_curve_length(S, DETF);
  const double b = S0 / g;
  if (IAUTO != 0)
    surface_data_stop(A, S, "  >>>>  ERROR AT PLEQS3_E SLOPE MUST BE EVALUATED AUTOMATICALLY",
                      "  >>>> DETENIDO EN LA RUTINA PLEQS3_E",
                      "LA PENDIENTE DEBE SER CALCULADA AUTOMATICAMENTE");
  const double e = std::pow(kCurveE, -(k - 2.0 * KPEAK) * b);
  DCURV = -b * b * g * e;
  SCURV = S0 * e;
}

void PLCURV_E(Analysis& A, const SurfaceSet& S, double DETF, int NINDI, double& SCURV,
              double& DCURV, double k, double G, double S0, double P2, double KPEAK, double COEF,
              int IAUTO) {
  switch (NINDI) {
    case 1:
      // P2 has two meanings: the exponent q for type 1 and the peak value for type 3.
      PLEQS1_E(A, S, DETF, k, S0, P2, G, IAUTO, COEF, DCURV, SCURV);
      break;
    case 2:
      PLEQS2_E(A, S, DETF, k, S0, G, IAUTO, DCURV, SCURV);
      break;
    case 3:
      PLEQS3_E(A, S, DETF, k, S0, G, IAUTO, KPEAK, P2, DCURV, SCURV);
      break;
    default:
      if (!S.is2d()) surface_stop(A, S, kNindiE, kNindiE, 0.0, 0.0);
  }
}

void PLEQUI_E(Analysis& A, const SurfaceSet& S, double DETF, double CAPAP, double RT, double RC,
              double& SIGTH, double& HMOD) {
  SurfaceKeep& K = *S.keep;
  const double r0 = S.prop(20);
  for (int side = 1; side <= 2; ++side) {
    const int k0 = side == 1 ? 8 : 14;
    // Tension starts at the strength divided by r0 and is multiplied by r0 again in the sums
    // below, so both sides start on the same scale. With property 7 = 30 and r0 = 10, tension
    // starts at 3 and contributes 30 when RT = 1. r0 must not be zero.
    const double s0 = side == 1 ? S.prop(7) / r0 : S.prop(7);
    PLCURV_E(A, S, DETF, static_cast<int>(S.prop(k0)), K.SCURV_E(side), K.DCURV_E(side), CAPAP,
             S.prop(k0 + 5), s0, S.prop(k0 + 2), S.prop(k0 + 1), S.prop(k0 + 3),
             static_cast<int>(S.prop(k0 + 4)));
  }
  SIGTH = K.SCURV_E(2) * RC + K.SCURV_E(1) * RT * r0;
  HMOD = K.DCURV_E(2) * RC + K.DCURV_E(1) * RT * r0;
}

}  // namespace tavro
