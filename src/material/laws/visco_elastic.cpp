/*
 * Stress updates for two viscous laws, each written once and run for the general block or the 2D
 * family through a pair of accessors that fetch properties and time step. The relaxation law hands
 * the stored stress, the strain and its increment to viscous_step, with a keep factor of 1 because
 * no damage acts. The Kelvin law needs no stored stress: it works from strain and strain rate, and
 * adds its viscous work to a running total.
 */
#include "material/laws/visco_elastic.h"

#include <array>
#include <cmath>

namespace tavro {

void viscous_step(int n, CVec STRSG, CVec STRAT, CVec STRAN, CMat DMATX, double E, double Ep,
                  double tau, double dt, double keep, Vec SGTOT) {
  const double e = std::exp(-dt / tau);
  const double a = Ep * dt / (2.0 * E * tau);
  std::array<double, 6> AUX1{};
  // As dt goes to 0, e tends to 1 and a to 0, so this tends to STRAN and the step becomes purely
  // elastic.
  for (int j = 1; j <= n; ++j)
    AUX1[j - 1] = (1.0 - a) * STRAT(j) - (1.0 + a) * (STRAT(j) - STRAN(j)) * e;
  for (int i = 1; i <= n; ++i) {
    double s = 0.0;
    for (int j = 1; j <= n; ++j) s += DMATX(i, j) * AUX1[j - 1];
    SGTOT(i) = e * STRSG(i) + keep * s;
  }
}

namespace {

// Where each road keeps its properties and time step.
struct ViscoRoad {
  double (*prop)(const Analysis&, int);
  double (*dtime)(const Analysis&);
};
constexpr ViscoRoad kBlockRoad{[](const Analysis& A, int k) { return A.GB.MATPROPS(k, A.GB.LAW); },
                               [](const Analysis& A) { return A.GB.DTIME; }};
constexpr ViscoRoad k2DRoad{[](const Analysis& A, int k) { return A.M.PROPS(A.C.NUMAT, k); },
                            [](const Analysis& A) { return A.C.DTIME; }};

void visco_elastic(const Analysis& A, const ViscoRoad& road, LawCall& L) {
  L.flag() = 1.0;
  viscous_step(L.n, L.PRESG, L.STRAT, L.STRAN, L.DMATX, road.prop(A, 1), road.prop(A, 49),
               road.prop(A, 50), road.dtime(A), 1.0, L.SGTOT);
}

// Kelvin: elastic stress of the strain plus the viscous stress eta D rate;
// the viscous power integrated by the trapezoidal rule over the step, times
// the point's current volume, goes to the dissipation accumulator.
void kelvin(const Analysis& A, const ViscoRoad& road, LawCall& L) {
  L.flag() = 1.0;
  const double eta = road.prop(A, 50), dt = road.dtime(A);
  const double V = L.DETF * L.GPVOL;
  const int n = L.n;
  for (int i = 1; i <= n; ++i) {
    double s = 0.0;
    for (int j = 1; j <= n; ++j) s += L.DMATX(i, j) * (eta * L.VSTRAT(j) + L.STRAT(j));
    L.SGTOT(i) = s;
  }
  // VSTRAT - VSTRAN is the rate at the start of the step. For one component with D eta = 2, rate 1
  // to 3, dt = 0.1 and V = 1, the work added is 0.05 (1 * 2 + 6 * 3) = 1.
  for (int i = 1; i <= n; ++i) {
    double start = 0.0, now = 0.0;
    for (int j = 1; j <= n; ++j) {
      start += L.DMATX(i, j) * eta * (L.VSTRAT(j) - L.VSTRAN(j));
      now += L.DMATX(i, j) * eta * L.VSTRAT(j);
    }
    L.PLWORK += dt * 0.5 * V * ((L.VSTRAT(i) - L.VSTRAN(i)) * start + now * L.VSTRAT(i));
  }
}

}  // namespace

void VISCOK(Analysis& A, LawCall& L) { kelvin(A, kBlockRoad, L); }
void VISCOK_V2D(Analysis& A, LawCall& L) { kelvin(A, k2DRoad, L); }

void VISCOE(Analysis& A, LawCall& L) { visco_elastic(A, kBlockRoad, L); }
void VISCOE_V2D(Analysis& A, LawCall& L) { visco_elastic(A, k2DRoad, L); }

}  // namespace tavro
