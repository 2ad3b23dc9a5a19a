#include "material/laws/visco_elastic.h"

#include <array>
#include <cmath>

namespace tavro {

void viscous_step(int n, CVec STRSG, CVec STRAT, CVec STRAN, CMat DMATX, double E, double Ep,
                  double tau, double dt, double keep, Vec SGTOT) {
  const double e = std::exp(-dt / tau);
  const double a = Ep * dt / (2.0 * E * tau);
  std::array<double, 6> AUX1{};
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

}  // namespace

void VISCOE(Analysis& A, LawCall& L) { visco_elastic(A, kBlockRoad, L); }
void VISCOE_V2D(Analysis& A, LawCall& L) { visco_elastic(A, k2DRoad, L); }

}  // namespace tavro
