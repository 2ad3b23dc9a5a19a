// The curved fibre on an elastic foundation: primitives against quadrature,
// the closed-form displacements and forces against their definitions, the
// solve against the boundary conditions it imposes, and the stops.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>

#include "core/stop.h"
#include "fibre_layer_fixture.h"
#include "material/composite/curved_beam.h"
#include "test_support.h"

namespace tavro::test {
namespace {

// Each test builds a CurvedArc by hand or lets CUBEF fill the one held in the Analysis, then
// evaluates WDIS, VDIS, HDIS, MOME, AXI and SHE on it. Hand-built arcs isolate single formulas,
// while solved arcs are tested through the end conditions and through how results scale with
// strain. The arc in A.FC.ARC is shared state, so it must be read before another solve on the same
// Analysis. Tests that expect output point the Analysis at a temporary directory first and read
// the unit files back.
constexpr double kPi = std::numbers::pi;

// Keeps the identity BETA1^2 - BETA2^2 = 1 that a solved arc also satisfies; alpha = 1 gives BETA1
// = 1.414. The other fields keep their defaults, so a test must set each one it relies on.
CurvedArc arc_with(double alpha) {
  CurvedArc arc;
  arc.BETA2 = alpha;
  arc.BETA1 = std::sqrt(1.0 + alpha * alpha);
  return arc;
}

// Composite Simpson rule of the integrand a code names, 0 to X.
double simpson(const CurvedArc& arc, int code, double X) {
  // A two-digit code is a product of sin t (digit 1) or cos t (other digits).
  auto f = [&](double t) {
    if (code < 100) {
      const double p = code / 10 == 1 ? std::sin(t) : std::cos(t);
      const double q = code % 10 == 1 ? std::sin(t) : std::cos(t);
      return p * q;
    }
    // In four-digit codes the thousands pick sinh or cosh of BETA2 t, the hundreds sin or cos of
    // BETA1 t, and the last two add sin t or cos t, with 0 for no factor. So 1120 is sinh(BETA2 t)
    // sin(BETA1 t) cos t.
    const int h = code / 1000, tr = code / 100 % 10, p = code / 10 % 10, q = code % 10;
    double v = h == 1 ? std::sinh(arc.BETA2 * t) : std::cosh(arc.BETA2 * t);
    v *= tr == 1 ? std::sin(arc.BETA1 * t) : std::cos(arc.BETA1 * t);
    for (int e : {p, q})
      if (e != 0) v *= e == 1 ? std::sin(t) : std::cos(t);
    return v;
  };
  // Must stay even: the alternating 4 and 2 weights need pairs of intervals.
  const int n = 2000;
  const double h = X / n;
  double s = f(0.0) + f(X);
  for (int i = 1; i < n; ++i) s += (i % 2 ? 4.0 : 2.0) * f(i * h);
  return s * h / 3.0;
}

TEST(CurvedBeam, EveryPrimitiveMatchesQuadrature) {
  const int codes[] = {11,   12,   22,   1100, 1110, 1111, 1112, 1120, 1122, 2110,
                       2120, 2200, 2210, 2211, 2212, 2220, 2222, 1210, 1220};
  for (double alpha : {0.7, 1.0}) {  // alpha = 1 makes beta - 2 < 0 and |beta - 1| small
    const CurvedArc arc = arc_with(alpha);
    for (int code : codes) {
      const double X = 1.3;
      // INTEG gives an antiderivative whose value at 0 need not vanish, so only the difference
      // compares with the quadrature.
      const double got = INTEG(arc, code, X) - INTEG(arc, code, 0.0);
      EXPECT_NEAR(got, simpson(arc, code, X), 1e-10) << code << " alpha " << alpha;
    }
  }
  // Codes outside the supported set return exactly zero instead of stopping.
  EXPECT_EQ(INTEG(arc_with(0.7), 2100, 1.0), 0.0);
  EXPECT_EQ(INTEG(arc_with(0.7), 13, 1.0), 0.0);
}

TEST(CurvedBeam, HyperbolicFactorsStopGrowingAtTheCap) {
  CurvedArc arc = arc_with(1000.0);
  // With this the only nonzero constant, WDIS reduces to cosh times cos, so dividing by the cosine
  // exposes the capped factor. BETA2 X is 750 and 800 here, and cosh(710) still fits in a double.
  arc.CINT(2) = 1.0;
  // At X = 0.75 and X = 0.8 the hyperbolic argument is above 710: only the
  // trigonometric factor changes.
  const double w1 = WDIS(arc, 0.75), w2 = WDIS(arc, 0.8);
  EXPECT_DOUBLE_EQ(w1 / std::cos(arc.BETA1 * 0.75), std::cosh(710.0));
  EXPECT_DOUBLE_EQ(w2 / std::cos(arc.BETA1 * 0.8), std::cosh(710.0));
}

TEST(CurvedBeam, CrownValuesAndMomentFromTheDisplacement) {
  CurvedArc arc = arc_with(0.8);
  arc.CINT(1) = 0.3;
  arc.CINT(2) = -0.7;
  arc.CINT(3) = 0.45;
  arc.CVERT = arc.CINT(2);
  arc.RARC = 2.0;
  arc.EFIBR = 5.0;
  arc.INERF = 0.2;
  EXPECT_DOUBLE_EQ(WDIS(arc, 0.0), arc.CINT(1) + arc.CINT(2));
  EXPECT_DOUBLE_EQ(VDIS(arc, 0.0), WDIS(arc, 0.0));
  EXPECT_EQ(HDIS(arc, 0.0), 0.0);
  // EI is 1 and R2 is 4, so the moment is -0.25 (w'' + w). A step of 1e-4 keeps both the
  // truncation and the rounding error of the second difference below the 1e-6 tolerance.
  const double EI = arc.EFIBR * arc.INERF, R2 = arc.RARC * arc.RARC, h = 1e-4;
  for (double X : {0.2, 0.6, 1.1}) {
    const double w2 = (WDIS(arc, X + h) - 2.0 * WDIS(arc, X) + WDIS(arc, X - h)) / (h * h);
    EXPECT_NEAR(MOME(arc, X), -(EI / R2) * (w2 + WDIS(arc, X)), 1e-6);
  }
}

TEST(CurvedBeam, SolveOfTheIdentityAndOfAFullSystem) {
  Analysis A;
  double id[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, b[3] = {4, -5, 6};
  // The solution overwrites the right-hand side. For the identity, the matrix must also come back
  // unchanged.
  SOLSYS(A, Mat(id, 3, 3, "A"), Vec(b, 3, "B"), 3);
  EXPECT_EQ(b[0], 4.0);
  EXPECT_EQ(b[1], -5.0);
  EXPECT_EQ(b[2], 6.0);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(id[i], i % 4 == 0 ? 1.0 : 0.0);
  // Columns of [[2,1,0],[1,3,1],[0,1,4]] times x = (1, -2, 3).
  double m[9] = {2, 1, 0, 1, 3, 1, 0, 1, 4}, r[3] = {0, -2, 10};
  SOLSYS(A, Mat(m, 3, 3, "A"), Vec(r, 3, "B"), 3);
  EXPECT_NEAR(r[0], 1.0, 1e-14);
  EXPECT_NEAR(r[1], -2.0, 1e-14);
  EXPECT_NEAR(r[2], 3.0, 1e-14);
}

TEST(CurvedBeam, ZeroPivotWritesItsRecordAndStops) {
  TempDir dir;
  Analysis A;
  A.U.set_workdir(dir.path().string());
  std::FILE* con = std::tmpfile();
  A.U.set_console(con);
  A.U.set_console_terminal(true);
  // The matrix is regular (determinant -12), so only its zero first diagonal term causes the stop:
  // the solver does not exchange rows.
  double m[9] = {0, 1, 2, 1, 3, 1, 2, 1, 4}, r[3] = {1, 1, 1};
  EXPECT_THROW(SOLSYS(A, Mat(m, 3, 3, "A"), Vec(r, 3, "B"), 3), RunStop);
  // Pushes buffered records out before the console file is rewound and read.
  A.U.flush_all();
  std::rewind(con);
  char buf[200] = {};
  ASSERT_NE(std::fgets(buf, sizeof buf, con), nullptr);
  std::fclose(con);
  const std::string line(buf);
  EXPECT_NE(line.find("Termino"), std::string::npos);
  EXPECT_NE(line.find("Termino           1de la Diagonal"), std::string::npos) << line;
  EXPECT_NE(line.find("de la Diagonal igual a cero"), std::string::npos);
  EXPECT_NE(read_file(dir.file("fort.2")).find("ZERO PIVOT IN THE CURVED FIBRE SYSTEM"),
            std::string::npos);
}

TEST(CurvedBeam, HyperbolicLimitOfTheArcEnd) {
  TempDir dir;
  Analysis A;
  A.U.set_workdir(dir.path().string());
  std::FILE* con = std::tmpfile();
  A.U.set_console(con);
  A.U.set_console_terminal(true);
  CurvedArc& arc = A.FC.ARC;
  arc.RARC = 1.0;
  arc.PHIA = 0.5;
  arc.EFIBR = 1.0;
  arc.INERF = 1.0;
  arc.EFOUND = 1.0;
  arc.BETA2 = 1420.0;  // BETA2 * PHIA = 710 exactly
  EXPECT_TRUE(arc_within_cap(arc));
  // The next double above 1420 still gives a product above 710 when halved, which shows that the
  // limit itself is accepted.
  arc.BETA2 = std::nextafter(1420.0, 2000.0);
  EXPECT_FALSE(arc_within_cap(arc));
  // Restores the identity between the two betas after BETA2 was changed, so INTCON sees a
  // consistent arc and stops on the limit alone.
  arc.BETA1 = std::sqrt(1.0 + arc.BETA2 * arc.BETA2);
  EXPECT_THROW(INTCON(A, 1.0), RunStop);
  std::fclose(con);
  const std::string lst = read_file(dir.file("fort.2"));
  EXPECT_NE(lst.find("FIBRE INITIAL MISALIGNMENTS ARE TOO LARGE\nCOMPUTE THE PROBLEM USING "
                     "STRAIGHT FIBRE THEORY\n"),
            std::string::npos);
}

// A glass-epoxy-like wave: r, a, wavelength, k, nu, E.
struct Wave {
  double r, a, WL, k, nu, E;
};
constexpr Wave kWave{0.0035, 0.004, 0.06, 3.5e3, 0.35, 2.3e5};

struct Solved {
  double Eeq, F;
  double crv[3], dis[2];
};
// Returns the outputs by value, but the solved arc stays in A.FC.ARC until the next call replaces
// it.
Solved solve(Analysis& A, const Wave& w, double eps) {
  Solved s{};
  double strain[4] = {eps, 0, 0, 0};
  CUBEF(A, w.r, w.a, w.WL, w.k, w.nu, w.E, 0.5, s.Eeq, Vec(s.crv, 3, "CRVSTR"),
        CVec(strain, 4, "STRAIN"), Vec(s.dis, 2, "DISEND"), s.F);
  return s;
}

TEST(CurvedBeam, SolutionMeetsTheConditionsAtTheArcEnd) {
  TempDir dir;
  Analysis A;
  A.U.set_workdir(dir.path().string());
  const double eps = -1e-3;
  const Solved s = solve(A, kWave, eps);
  const CurvedArc& arc = A.FC.ARC;
  // Positive in compression: with eps = -1e-3 the load is about 8.85e-3.
  const double phi = arc.PHIA, P = -kWave.E * kPi * kWave.r * kWave.r * eps;
  EXPECT_NEAR(arc.BETA1 * arc.BETA1 - arc.BETA2 * arc.BETA2, 1.0, 1e-12);
  // Free of moment, no displacement across the chord, the load along it.
  const double scale = std::abs(P) * arc.RARC;
  EXPECT_NEAR(MOME(arc, phi) / scale, 0.0, 1e-9);
  EXPECT_NEAR(VDIS(arc, phi) / std::abs(s.dis[1]), 0.0, 1e-9);
  // Projects the axial and shear forces at the end onto the chord, which is inclined by phi there.
  EXPECT_NEAR((AXI(arc, phi) * std::cos(phi) + SHE(arc, phi) * std::sin(phi)) / P, 1.0, 1e-9);
  EXPECT_EQ(s.dis[0], HDIS(arc, phi));
  EXPECT_EQ(s.dis[1], VDIS(arc, 0.0));
  EXPECT_GT(s.Eeq, 0.0);
  EXPECT_LT(s.Eeq, kWave.E);  // a wave is softer than the straight fibre
  EXPECT_EQ(s.crv[0], 0.0);
}

TEST(CurvedBeam, ModulusDoesNotDependOnTheStrainAndDisplacementsScaleWithIt) {
  TempDir dir;
  Analysis A;
  A.U.set_workdir(dir.path().string());
  // Tripling the strain must triple displacements and curvature while the modulus cancels it out.
  const Solved s1 = solve(A, kWave, -1e-3), s2 = solve(A, kWave, -3e-3);
  EXPECT_NEAR(s2.Eeq / s1.Eeq, 1.0, 1e-12);
  EXPECT_NEAR(s2.dis[0] / s1.dis[0], 3.0, 1e-9);
  EXPECT_NEAR(s2.dis[1] / s1.dis[1], 3.0, 1e-9);
  EXPECT_NEAR(s2.crv[1] / s1.crv[1], 3.0, 1e-9);
  // Zero strain: the same modulus from a unit reference strain, all finite.
  const Solved s0 = solve(A, kWave, 0.0);
  EXPECT_NEAR(s0.Eeq / s1.Eeq, 1.0, 1e-12);
  EXPECT_TRUE(std::isfinite(s0.F) && std::isfinite(s0.dis[0]) && std::isfinite(s0.crv[2]));
}

// A foundation stiffens the arc: the arc without it (bending of a free
// circular arc, modulus 2 E I sin(phi) / (A R^2 phi)) is softer and is not taken.
TEST(CurvedBeam, ArcWithoutFoundationIsSofterAndNotTaken) {
  TempDir dir;
  Analysis A;
  A.U.set_workdir(dir.path().string());
  for (double a : {0.002, 0.01, 0.02}) {
    // The foundation modulus is 1 instead of 3500, so the result lies close to the foundation-free
    // value and would expose a switch to it.
    const Wave w{0.0035, a, 0.06, 1.0, 0.3, 2.3e5};
    const Solved s = solve(A, w, -1e-3);
    const double R = A.FC.ARC.RARC, phi = A.FC.ARC.PHIA, I = 0.25 * kPi * std::pow(w.r, 4);
    const double E0 = 2.0 * w.E * I * std::sin(phi) / (kPi * w.r * w.r * R * R * phi);
    EXPECT_GT(s.Eeq, E0);
    EXPECT_NE(s.crv[1], 0.0);
  }
  A.U.flush_all();
  // No file on unit 72 means no buckling event was recorded in any of the three solves.
  EXPECT_FALSE(std::filesystem::exists(dir.file("fort.72")));
}

TEST(CurvedBeam, EventRecordsOnUnit72) {
  TempDir dir;
  Analysis A;
  A.U.set_workdir(dir.path().string());
  A.C.INCR = 3;
  A.C.ITER = 12;
  A.C.IELEM = 1017;
  buckling_event(A, "Computing fibre stiffness without matrix", 40);
  // The last argument is the text width: these 28 characters are padded with nine blanks to 37,
  // while the previous message fills its 40 exactly.
  buckling_event(A, "Straight fibres have buckled", 37);
  A.U.flush_all();
  EXPECT_EQ(read_file(dir.file("fort.72")),
            "  Computing fibre stiffness without matrix\n"
            "    IINCS:   3  IITER:  12  IELEM:1017\n"
            "  Straight fibres have buckled         \n"
            "    IINCS:   3  IITER:  12  IELEM:1017\n");
}

// The layer's update: the reduction does not depend on the strain, the wave
// moves with it, and a zero strain leaves the wave where it is.
TEST(CurvedBeam, LayerUpdateScalesWithTheStrain) {
  FibreLayer layer(kWave.k, kWave.nu, kWave.E, kWave.r);
  Analysis& A = layer.A;
  double rot[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  // Resets the amplitude and wavelength on each call because PREV_CUBEF updates them in place;
  // otherwise the runs would start from different waves.
  auto run = [&](double eps, double& X, double& a, double& WL, double crv[3]) {
    double e[4] = {eps, 0, 0, 0};
    a = kWave.a;
    WL = kWave.WL;
    PREV_CUBEF(A, 0.0, Vec(e, 4, "FSTRAN"), CMat(rot, 3, 3, "R"), X, 0.0, Vec(crv, 3, "CRVSTR"), a, WL);
  };
  double X1, a1, L1, c1[3] = {}, X2, a2, L2, c2[3] = {}, X0, a0, L0, c0[3] = {};
  run(-1e-3, X1, a1, L1, c1);
  run(-2e-3, X2, a2, L2, c2);
  run(0.0, X0, a0, L0, c0);
  const Solved s = solve(A, kWave, -1e-3);
  // Es is the series combination of the wave and the straight fibre, Ef Eeq / (Ef + Eeq). If Eeq
  // were a third of Ef, the reduction would be 1 - 1/4 = 0.75.
  EXPECT_NEAR(X1, 1.0 - 1.0 / (1.0 + kWave.E / s.Eeq), 1e-12);  // 1 - Es / Ef
  EXPECT_EQ(X1, X2);
  EXPECT_NEAR((L2 - kWave.WL) / (L1 - kWave.WL), 2.0, 1e-9);
  EXPECT_NEAR((a2 - kWave.a) / (a1 - kWave.a), 2.0, 1e-9);
  EXPECT_LT(L1, kWave.WL);  // compression shortens the wave and raises it
  EXPECT_GT(a1, kWave.a);
  // The reduction comes from the modulus, so it is present even at zero strain.
  EXPECT_EQ(X0, X1);
  EXPECT_EQ(a0, kWave.a);
  EXPECT_EQ(L0, kWave.WL);
  EXPECT_EQ(c0[1], 0.0);
}

}  // namespace
}  // namespace tavro::test
