// Newmark rates at the points of large-rotation beams: the turn of the
// point's triad since the commit and the angular and translational
// velocities and accelerations it drives.
#include <gtest/gtest.h>

#include <cmath>

#include "beam_point.h"
#include "core/stop.h"
#include "kinematics/beam_rates.h"

namespace tavro {
namespace {

// One point (p = 2) with committed triad T3 and committed rates, trapezoidal
// rule (beta 1/4, gamma 1/2) over dt.
struct RatePoint : test::BeamPoint {
  Mat3 T3 = test::skew_triad();
  Array2<double> INPDE{"INPDE"};
  const double dt = 0.2;
  RatePoint() {
    A.BM.GIRO.allocate(1, 2, 3, 2);
    A.BM.DINLAR.allocate(1, 2, 12, 2);
    triad(T3, 2);
    INPDE.allocate(3, 3);
    element({0, 0, 0}, {3, 0, 0}, -0.5);  // N = 0.75, 0.25
    Control& C = A.C;
    C.IDINA = 1, C.INERT = 1, C.BETNW = 0.25, C.GAMNW = 0.5, C.DTIME = dt;
    for (int i = 1; i <= 12; ++i) D(i, 2) = 0.1 * i - 0.5;  // committed rates
  }
  double& D(int i, int s) { return A.BM.DINLAR(1, 2, i, s); }
  Vec3 giro(int s) const {
    return {A.BM.GIRO(1, 2, 1, s), A.BM.GIRO(1, 2, 2, s), A.BM.GIRO(1, 2, 3, s)};
  }
  // Current triad: the committed one turned by theta.
  void turn(const Vec3& theta) {
    Mat3 R;
    TENSROT(theta, R);
    triad(m3::mul(R, T3), 2, 2, 2);
  }
  void run(int iter) {
    A.C.ITER = iter;
    DEFO1VL_B3D(A, 2, INPDE);
  }
};

// Predictor: with the trapezoidal rule v = 2 x / dt - v0 and
// a = 4 (x - dt v0) / dt^2 - a0 for the angular (x = T3^T giro) and the
// translational (x = interpolated correction) parts; the velocity does not
// depend on the committed acceleration. Running it twice changes nothing.
TEST(BeamRates, PredictorFromTheTurnSinceTheCommit) {
  for (double t : {0.0, 0.8}) {
    RatePoint m;
    const Vec3 axis = {0.0, 0.6, 0.8};
    m.turn({0.0, 0.6 * t, 0.8 * t});
    for (int i = 1; i <= 3; ++i) m.INPDE(i, 1) = 0.04 * i, m.INPDE(i, 2) = -0.08 * i;
    const Vec3 U{0.75 * 0.04 - 0.25 * 0.08, 0.75 * 0.08 - 0.25 * 0.16, 0.75 * 0.12 - 0.25 * 0.24};
    for (int pass = 0; pass < 2; ++pass) {
      m.run(1);
      const Vec3 g = m.giro(1);
      EXPECT_NEAR(m3::norm(g), t, 1e-15);
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(g[i], t * axis[i], 1e-15);
      const Vec3 X = m3::t_mul(m.T3, g);
      for (int i = 1; i <= 3; ++i) {
        const double v0 = m.D(i, 2), a0 = m.D(3 + i, 2), w0 = m.D(6 + i, 2), b0 = m.D(9 + i, 2);
        EXPECT_NEAR(m.D(i, 1), 2.0 * X[i - 1] / m.dt - v0, 1e-14);
        EXPECT_NEAR(m.D(3 + i, 1), 4.0 * (X[i - 1] - m.dt * v0) / (m.dt * m.dt) - a0, 1e-13);
        EXPECT_NEAR(m.D(6 + i, 1), 2.0 * U[i - 1] / m.dt - w0, 1e-14);
        EXPECT_NEAR(m.D(9 + i, 1), 4.0 * (U[i - 1] - m.dt * w0) / (m.dt * m.dt) - b0, 1e-13);
      }
      for (int i = 0; i < 3; ++i) EXPECT_EQ(m.giro(2)[i], m.giro(1)[i]);
    }
  }
}

// Corrector: a further turn about the same axis adds the change of the turn;
// after it the rates equal the predictor's formulas for the whole turn. A
// second call in the same iteration adds no angular correction.
TEST(BeamRates, CorrectorAddsTheChangeOfTheTurn) {
  RatePoint m;
  m.turn({0.3, 0.0, 0.0});
  m.run(1);
  m.turn({0.5, 0.0, 0.0});
  m.run(2);
  const Vec3 X = m3::t_mul(m.T3, {0.5, 0.0, 0.0});
  for (int i = 1; i <= 3; ++i) {
    EXPECT_NEAR(m.D(i, 1), 2.0 * X[i - 1] / m.dt - m.D(i, 2), 1e-13);
    EXPECT_NEAR(m.D(3 + i, 1), 4.0 * (X[i - 1] - m.dt * m.D(i, 2)) / (m.dt * m.dt) - m.D(3 + i, 2),
                1e-12);
  }
  const double v1 = m.D(1, 1), w7 = m.D(7, 1);
  m.INPDE(1, 1) = m.INPDE(1, 2) = 0.01;
  m.run(2);
  EXPECT_EQ(m.D(1, 1), v1);
  EXPECT_NEAR(m.D(7, 1), w7 + 2.0 * 0.01 / m.dt, 1e-14);
}

// First order: only the turn is recorded. A zero time increment stops.
TEST(BeamRates, FirstOrderAndZeroTimeStep) {
  RatePoint m;
  m.A.C.INERT = 0;
  m.turn({0.0, 0.0, 0.4});
  m.run(1);
  EXPECT_NEAR(m.giro(1)[2], 0.4, 1e-15);
  for (int i = 1; i <= 12; ++i) EXPECT_EQ(m.D(i, 1), 0.0);
  m.A.C.DTIME = 0.0;
  EXPECT_THROW(m.run(2), RunStop);
  EXPECT_NE(m.listing().find(" >>>> REVISAR INCREMENTO DE TIEMPO DTIME=0.0 "), std::string::npos);
}

}  // namespace
}  // namespace tavro
