// The visco-elastic law (code 6) at one point of each road: elastic answer
// at a zero time step, relaxation under held strain against the closed form
// of the recurrence and of the continuous model, creep under held stress,
// and the decay of the deviation from elasticity without a parallel spring.
#include <gtest/gtest.h>

#include <cmath>

#include "law_point_fixture.h"

namespace tavro {
namespace {

using test::kE;
using test::kNu;
using test::LawPoint;
using test::V6;

constexpr double kTau = 2.5, kEps0 = 1.0e-3;

struct ViscoPoint {
  LawPoint P;
  explicit ViscoPoint(bool plane, double ep)
      : P(plane, {.ntint = 6}, {{1, kE}, {2, kNu}, {37, kE}, {49, ep}, {50, kTau}}) {}
  void set_dt(double dt) { (P.plane ? P.A.C.DTIME : P.A.GB.DTIME) = dt; }
  // One step to total strain `e` from the stored state (stress = last result).
  void step(const V6& e, double dt) {
    set_dt(dt);
    for (int i = 0; i < P.n; ++i) {
      P.presg[i] = P.sgtot[i];
      P.stran[i] = e[i] - P.strat[i];
      P.strat[i] = e[i];
    }
    P.rec[8] = 0.0;
    P.run(6);
    EXPECT_EQ(P.rec[8], 1.0);
  }
};

// Uniaxial-stress strain shape: axial x, lateral -nu x.
V6 uniaxial(double x) { return {x, -kNu * x, 0, -kNu * x, 0, 0}; }

TEST(ViscoElasticLaw, RelaxationFollowsClosedForm) {
  const double ep = 0.4 * kE, dt = kTau / 10;
  const double h = dt / (2 * kTau);
  const double sstar = kE * kEps0 * (1 - (ep / kE) * h / std::tanh(h));
  for (bool plane : {false, true}) {
    ViscoPoint V(plane, ep);
    V.step(uniaxial(kEps0), 0.0);
    EXPECT_NEAR(V.P.sgtot[0], kE * kEps0, 1e-12 * kE * kEps0);
    for (int k = 1; k <= 40; ++k) {
      V.step(uniaxial(kEps0), dt);
      const double closed = sstar + (kE * kEps0 - sstar) * std::exp(-k * dt / kTau);
      const double continuous = (kE - ep) * kEps0 + ep * kEps0 * std::exp(-k * dt / kTau);
      EXPECT_NEAR(V.P.sgtot[0], closed, 1e-12 * kE * kEps0) << plane << ' ' << k;
      EXPECT_NEAR(V.P.sgtot[0], continuous, 1e-3 * continuous) << plane << ' ' << k;
      for (int i = 1; i < V.P.n; ++i) EXPECT_NEAR(V.P.sgtot[i], 0.0, 1e-9 * kE * kEps0) << i;
    }
  }
}

// Held axial stress s = E eps0: each step's axial strain solves the (affine)
// law for that stress. The strain creeps to eps0 / (1 - a coth(dt / 2 tau)),
// the gap shrinking by (1 + a) e / (1 - a) per step.
TEST(ViscoElasticLaw, CreepUnderHeldStress) {
  const double ep = 0.4 * kE, dt = kTau / 5;
  const double h = dt / (2 * kTau), a = ep * dt / (2 * kE * kTau), e = std::exp(-dt / kTau);
  const double limit = kEps0 / (1 - (ep / kE) * h / std::tanh(h));
  const double s = kE * kEps0;
  for (bool plane : {false, true}) {
    ViscoPoint V(plane, ep);
    V.step(uniaxial(kEps0), 0.0);
    double x = kEps0;
    for (int k = 1; k <= 12; ++k) {
      // Two trial calls give the affine axial stress of the step.
      auto trial = [&](double y) {
        const V6 sg = V.P.sgtot, st = V.P.strat;
        V.step(uniaxial(y), dt);
        const double r = V.P.sgtot[0];
        V.P.sgtot = sg;
        V.P.strat = st;
        return r;
      };
      const double s0 = trial(0.0), s1 = trial(1.0e-3);
      const double next = (s - s0) / ((s1 - s0) / 1.0e-3);
      V.step(uniaxial(next), dt);
      EXPECT_NEAR(V.P.sgtot[0], s, 1e-9 * s);
      EXPECT_NEAR((next - limit) / (x - limit), (1 + a) * e / (1 - a), 1e-8) << plane << ' ' << k;
      x = next;
    }
    EXPECT_GT(x, kEps0);
    EXPECT_LT(x, limit);
  }
}

// Without a parallel spring the deviation sigma - D eps decays by e per
// step for any strain path; a zero time step is plain elasticity.
TEST(ViscoElasticLaw, NoParallelSpringDecaysTowardsElastic) {
  const double dt = 0.7, e = std::exp(-dt / kTau);
  const V6 path[] = {{1e-3, -2e-4, 5e-4, 3e-4, -1e-4, 2e-4}, {2e-3, 1e-4, -3e-4, 0, 4e-4, -2e-4},
                     {-5e-4, 6e-4, 1e-4, -2e-4, 0, 1e-4}};
  for (bool plane : {false, true}) {
    ViscoPoint V(plane, 0.0);
    V.P.sgtot = {300, -100, 50, 20, 10, -40};  // stored stress off the elastic one
    auto deviation = [&](const V6& s, const V6& eps) {
      V6 d{};
      for (int i = 0; i < V.P.n; ++i) {
        d[i] = s[i];
        for (int j = 0; j < V.P.n; ++j) d[i] -= V.P.D[j * V.P.n + i] * eps[j];
      }
      return d;
    };
    V6 before = deviation(V.P.sgtot, V.P.strat);
    for (const V6& eps : path) {
      V.step(eps, dt);
      const V6 after = deviation(V.P.sgtot, eps);
      for (int i = 0; i < V.P.n; ++i) EXPECT_NEAR(after[i], e * before[i], 1e-9) << plane << ' ' << i;
      before = after;
    }
    const V6 held = V.P.sgtot;
    V.step(path[0], 0.0);  // zero time step: stored stress plus D times the strain change
    for (int i = 0; i < V.P.n; ++i) {
      double d = held[i];
      for (int j = 0; j < V.P.n; ++j) d += V.P.D[j * V.P.n + i] * (path[0][j] - path[2][j]);
      EXPECT_NEAR(V.P.sgtot[i], d, 1e-9) << plane << ' ' << i;
    }
  }
}

// Kelvin: elastic plus viscous stress; a constant rate v adds
// dt V (v . eta D v) to the dissipation; no rate (or eta 0) is elasticity.
TEST(KelvinLaw, StressAndViscousWork) {
  const double eta = 0.3, dt = 0.05;
  const V6 eps = {1e-3, -2e-4, 5e-4, 3e-4, -1e-4, 2e-4}, v = {2e-2, 1e-2, -3e-2, 5e-3, 0, 1e-2};
  for (bool plane : {false, true}) {
    ViscoPoint K(plane, 0.0);
    K.P.A.GB.MATPROPS(50, 1) = K.P.A.M.PROPS(1, 50) = eta;
    K.set_dt(dt);
    K.P.strat = eps;
    K.P.vstrat = v;
    K.P.vstran = {};
    K.P.plwork = 1.5;
    K.P.rec[8] = 0.0;
    K.P.run(7);
    const int n = K.P.n;
    double work = 0;
    for (int i = 0; i < n; ++i) {
      double s = 0, dv = 0;
      for (int j = 0; j < n; ++j) {
        s += K.P.D[j * n + i] * (eps[j] + eta * v[j]);
        dv += K.P.D[j * n + i] * eta * v[j];
      }
      EXPECT_NEAR(K.P.sgtot[i], s, 1e-9) << plane << ' ' << i;
      work += v[i] * dv;
    }
    EXPECT_EQ(K.P.rec[8], 1.0);
    EXPECT_NEAR(K.P.plwork - 1.5, dt * 2.0 * work, 1e-12 * dt * 2.0 * work);  // V = GPVOL DETF = 2
    // Rate from zero to v over the step: half the work (trapezoid ends 0 and v).
    K.P.plwork = 0;
    K.P.vstran = v;
    K.P.run(7);
    EXPECT_NEAR(K.P.plwork, dt * work, 1e-12 * dt * work);
    // No rate: elastic stress, no work.
    K.P.plwork = 0;
    K.P.vstrat = K.P.vstran = {};
    K.P.run(7);
    EXPECT_EQ(K.P.plwork, 0.0);
    for (int i = 0; i < n; ++i) {
      double s = 0;
      for (int j = 0; j < n; ++j) s += K.P.D[j * n + i] * eps[j];
      EXPECT_NEAR(K.P.sgtot[i], s, 1e-9);
    }
  }
}

}  // namespace
}  // namespace tavro
