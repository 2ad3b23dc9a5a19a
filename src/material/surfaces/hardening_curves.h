// Hardening curves: the current threshold SIGTH of a point and its slope
// HMOD as functions of the hardening variable k = CAPAP.
//
// Dissipation road (k the normalised dissipation, 0 to 1): a tension curve
// (properties 8 to 12) and a compression curve (14 to 18), both starting at
// property 7, mixed by the tension and compression weights RT, RC.
// Types: 1 square root, 2 linear, 3 exponential with a peak, 4 parabola to
// a peak then cubic. Beyond k = 1 a residual value +-1.0E-11.
//
// Strain road (k an equivalent plastic strain), property 8: 1 power law,
// 2 exponential softening, 5 curve by points (the material's XEPS, YSIG
// row); two-sided strain road: tension (8 to 13, starting at P7 / P20) and
// compression (14 to 19, starting at P7) curves of types 1 power law,
// 2 exponential, 3 parabola then exponential.
#pragma once

#include "material/surfaces/surface_set.h"

namespace tavro {

// --- Dissipation road
void PLEQF4(Analysis& A, const SurfaceSet& S, double k, double S0, double& SLOPE, int IAUTO,
            double GF, double& DCURV, double& SCURV);
void PLEQF1(double k, double S0, double& DCURV, double& SCURV);
void PLEQF2(double k, double S0, double SPEAK, double KPEAK, double& DCURV, double& SCURV);
void PLEQF3(double k, double S0, double SPEAK, double KPEAK, double& DCURV, double& SCURV);
// The curve of type NINDI into (SCURV, DCURV). A type outside 1 to 4 stops
// the block's run; the 2D set calls nothing (the side keeps its pair).
void PLCURV(Analysis& A, const SurfaceSet& S, int NINDI, int IAUTO, double k, double GF, double S0,
            double SPEAK, double KPEAK, double SLOPE, double& SCURV, double& DCURV);
// SIGTH := SCURV(1) RT + SCURV(2) RC; HMOD := (DCURV(1) RT / SCURV(1) +
// DCURV(2) RC / SCURV(2)) SIGTH, a side whose curve value is 0 adding no
// slope. GFTC = (GFT, GFC).
void PLEQUI(Analysis& A, const SurfaceSet& S, double CAPAP, double GFT, double GFC, double RT,
            double RC, double& SIGTH, double& HMOD);

// Characteristic length of the strain curves: FRACL when given, else
// sqrt(CLENG DETF).
double strain_curve_length(const SurfaceSet& S, double DETF);

// --- Strain road
void PLEQS1(Analysis& A, const SurfaceSet& S, double DETF, double k, double& SIGTH, double& HMOD);
void PLEQS2(Analysis& A, const SurfaceSet& S, double DETF, double k, double& SIGTH, double& HMOD);
// Curve by points: the material's row of XEPS, YSIG with NPTS points.
void PLEQS3(Analysis& A, const SurfaceSet& S, double k, int NPTS, double& SIGTH, double& HMOD);

// --- Two-sided strain road
void PLEQS1_E(Analysis& A, const SurfaceSet& S, double DETF, double k, double S0, double q,
              double G, int IAUTO, double COEF, double& DCURV, double& SCURV);
void PLEQS2_E(Analysis& A, const SurfaceSet& S, double DETF, double k, double S0, double G,
              int IAUTO, double& DCURV, double& SCURV);
void PLEQS3_E(Analysis& A, const SurfaceSet& S, double DETF, double k, double S0, double G,
              int IAUTO, double KPEAK, double SPEAK, double& DCURV, double& SCURV);
void PLCURV_E(Analysis& A, const SurfaceSet& S, double DETF, int NINDI, double& SCURV,
              double& DCURV, double k, double G, double S0, double P2, double KPEAK, double COEF,
              int IAUTO);
// SIGTH := SCURV(2) RC + SCURV(1) RT R0; HMOD := DCURV(2) RC + DCURV(1) RT R0.
void PLEQUI_E(Analysis& A, const SurfaceSet& S, double DETF, double CAPAP, double RT, double RC,
              double& SIGTH, double& HMOD);

// The constant e of the exponential curves (six decimals, raised to a power).
inline constexpr double kCurveE = 2.718281;

}  // namespace tavro
