// Dynamic load intervals seen from whole runs: a bar pulled in a static
// interval and released in a dynamic one vibrates with the period and the
// energy of the Newmark recurrence; damping, first-order decay, ground
// accelerations, held mass matrices and the diagnostics of the dynamics
// data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "case_models.h"
#include "case_results.h"
#include "test_support.h"

namespace tavro::cases {
namespace {

constexpr double kE = 1000.0, kRho = 1.0, kL = 1.0, kPull = 10.0;

// The dynamic record of the ".din" file.
struct Record {
  int iacel = 0;
  double dtime = 0.002;
  int kintp = 0, nstep = 60, imcon = 1;
  double rayla = 0.0, raylb = 0.0, betnw = 0.25, gamnw = 0.5;
  int nfatp = 1;  // results every nfatp steps
};
std::string din_record(const Record& r) {
  std::ostringstream s;
  s.precision(17);
  s << r.iacel << ' ' << r.dtime << ' ' << r.kintp << ' ' << r.nstep << ' ' << r.imcon << ' '
    << r.rayla << ' ' << r.raylb << ' ' << r.betnw << ' ' << r.gamnw << " 0 0 0 0 0 " << r.nfatp << '\n';
  return s.str();
}

// One bar element of length L along x (unit section, nu = 0), the end x = 0
// held, the lateral freedoms of the free end held. 3D: one hexahedron; 2D:
// one plane-stress quadrilateral of unit thickness.
struct Bar {
  Model m;
  std::vector<int> tip;  // the nodes of the free end
  int dofs = 3;
};

Bar bar(bool three_d) {
  Bar b;
  if (three_d) {
    b.m = hexahedral_block(kL, 1, 1, 1, 1, 1);
    b.m.word = "MEC3D";
    for (int k = 0; k <= 1; ++k)
      for (int j = 0; j <= 1; ++j) b.tip.push_back(block_node(1, 1, 1, j, k));
  } else {
    b.m = quadrilateral_strip(0, kL, 1, 1, 1, 3);
    b.m.nnode = 4;
    // Keep the corner nodes alone: 4-node quadrilateral 1-2-4-3 of a 2 x 2 grid.
    b.m.coords = {{0, 0, 0}, {kL, 0, 0}, {0, 1, 0}, {kL, 1, 0}};
    b.m.elements = {{1, 2, 4, 3}};
    b.m.ngaus = 2;
    b.tip = {2, 4};
    b.dofs = 2;
  }
  b.m.materials = {isotropic(kE, 0.0, kRho)};
  b.m.nincm = 5000;
  return b;
}

std::vector<Fixity> bar_fixities(const Bar& b) {
  std::vector<Fixity> f;
  const int n = static_cast<int>(b.m.coords.size());
  for (int node = 1; node <= n; ++node) {
    const bool tip = std::find(b.tip.begin(), b.tip.end(), node) != b.tip.end();
    if (b.dofs == 3) f.push_back({node, tip ? 11 : 111, {0, 0, 0}});
    else f.push_back({node, tip ? 1 : 11, {0, 0}});
  }
  return f;
}

// A dynamic interval of the bar, unloaded, over the steps of the record:
// one increment card of the record's time step, tolerance 1e-8, 10 iterations.
Interval dynamic_interval(const Bar& b, const Record& r, int inert) {
  Interval v;
  v.idina = 1;
  v.inert = inert;
  v.nincl = r.nstep;
  v.fixities = bar_fixities(b);
  IncrementCard c;
  c.dtime = r.dtime;
  c.toler = 1.0e-8;
  c.miter = 10;
  v.increments = {c};
  return v;
}

// Interval 1 pulls the free end by kPull in one static increment; interval 2
// releases it (the loads removed) for the steps of the record.
void pull_and_release(Bar& b, const Record& r, int inert = 1) {
  Interval pull;
  for (int node : b.tip) {
    std::vector<double> c(static_cast<std::size_t>(b.dofs), 0.0);
    c[0] = kPull / static_cast<double>(b.tip.size());
    pull.points.push_back({node, c});
  }
  pull.fixities = bar_fixities(b);
  pull.increments = {IncrementCard{}};
  b.m.intervals = {pull, dynamic_interval(b, r, inert)};
}

struct Outcome {
  test::TempDir dir;
  RunResult run;
  std::string listing;
  std::vector<double> u;  // the free end's x displacement after every increment
};

Outcome run_bar(const Bar& b, const std::string& din) {
  Outcome o;
  test::write_file(o.dir.file("case.din"), din);
  o.run = run_case(o.dir.path().string(), "case.dts", data_file(b.m));
  o.listing = test::read_file(o.dir.file("case.mec.sal"));
  if (o.run.status != 0) return o;
  const std::vector<GidBlock> gid = read_gid_results(o.dir.file("case.post.res"));
  for (const GidBlock* g : blocks_named(gid, "DISPLACEMENTS"))
    o.u.push_back(g->at(b.tip.front()).front());
  return o;
}

// Stiffness and mass of the one-freedom system the bar is (unit section).
double stiffness() { return kE / kL; }
double mass(int imcon) { return imcon == 1 ? kRho * kL / 3.0 : kRho * kL / 2.0; }

// The released bar: the trapezoidal rule's period 2 pi dt / (2 atan(w dt / 2))
// in the three-term recurrence of the displacements, and the energy
// m v^2 / 2 + k u^2 / 2 (velocities from the trapezoidal rule, at rest at the
// release) constant from the first step on.
void expect_free_vibration(const std::vector<double>& u, const Record& r) {
  const double k = stiffness(), m = mass(r.imcon), dt = r.dtime;
  const double w = std::sqrt(k / m);
  const double wbar_dt = 2.0 * std::atan(w * dt / 2.0);
  ASSERT_EQ(u.size(), static_cast<std::size_t>(r.nstep) + 1);
  EXPECT_NEAR(u[0], kPull / k, 1e-12);
  // u[n] is step n (u[0] the static state).
  for (std::size_t n = 2; n + 1 < u.size(); ++n) {
    if (std::fabs(u[n]) > 0.2 * u[0]) {
      EXPECT_NEAR((u[n + 1] + u[n - 1]) / (2.0 * u[n]), std::cos(wbar_dt), 1e-9) << "step " << n;
    }
  }
  double v = 0.0, e1 = 0.0;
  for (std::size_t n = 1; n < u.size(); ++n) {
    v = 2.0 * (u[n] - u[n - 1]) / dt - v;
    const double e = 0.5 * m * v * v + 0.5 * k * u[n] * u[n];
    if (n == 1) e1 = e;
    EXPECT_NEAR(e, e1, 1e-9 * e1) << "step " << n;
  }
}

// 3D results carry 16 digits, enough for the recurrence and the energy; the
// 2D results file carries 7, and the 2D bar follows the 3D one to them.
TEST(Dynamics, ReleasedBarPeriodAndEnergy) {
  for (int imcon : {1, 0}) {
    SCOPED_TRACE(imcon == 1 ? "consistent" : "lumped");
    Record r;
    r.imcon = imcon;
    Bar b3 = bar(true), b2 = bar(false);
    pull_and_release(b3, r);
    pull_and_release(b2, r);
    const Outcome o3 = run_bar(b3, din_record(r));
    const Outcome o2 = run_bar(b2, din_record(r));
    ASSERT_EQ(o3.run.status, 0) << o3.run.console;
    ASSERT_EQ(o2.run.status, 0) << o2.run.console;
    expect_free_vibration(o3.u, r);
    ASSERT_EQ(o2.u.size(), o3.u.size());
    for (std::size_t n = 0; n < o3.u.size(); ++n) EXPECT_NEAR(o2.u[n], o3.u[n], 1e-8) << "step " << n;
  }
}

// The damped recurrence u(n+1) = A u(n) - B u(n-1), A = 2 rho cos(theta),
// B = rho^2, solved from four consecutive steps: its logarithmic decrement
// per period -ln(rho) 2 pi / theta.
double decrement(const std::vector<double>& u, std::size_t n) {
  const double a1 = u[n], b1 = -u[n - 1], r1 = u[n + 1];
  const double a2 = u[n + 1], b2 = -u[n], r2 = u[n + 2];
  const double det = a1 * b2 - a2 * b1;
  const double A = (r1 * b2 - r2 * b1) / det, B = (a1 * r2 - a2 * r1) / det;
  const double rho = std::sqrt(B), theta = std::acos(A / (2.0 * rho));
  return -std::log(rho) * 2.0 * std::acos(-1.0) / theta;
}

// A bar free along its length (lateral freedoms held, no reaction) pulled
// apart by end forces of P and -P for five steps, then left alone: no
// applied force, so each step is iterated until its residual is small
// against the forces at play. With the consistent masses rho L / 6 [2 1; 1 2]
// of the two end faces, v^T M v / 2 + k (u2 - u1)^2 / 2 stays constant to
// 1e-6 from the first free step on, and the momentum stays zero.
TEST(Dynamics, FreeBarKeepsItsEnergy) {
  constexpr int kPulled = 5;
  Record r;
  r.kintp = kPulled + 1;
  r.nstep = 60;
  Bar b = bar(true);
  Interval v = dynamic_interval(b, r, 1);
  for (Fixity& f : v.fixities) f.code = 11;  // x free at both ends
  const int near_end[] = {block_node(1, 1, 0, 0, 0), block_node(1, 1, 0, 1, 0),
                          block_node(1, 1, 0, 0, 1), block_node(1, 1, 0, 1, 1)};
  for (int node : near_end) v.points.push_back({node, {-kPull / 4, 0.0, 0.0}});
  for (int node : b.tip) v.points.push_back({node, {kPull / 4, 0.0, 0.0}});
  b.m.intervals = {v};
  std::string din = din_record(r);
  for (int i = 0; i < kPulled; ++i) din += "1.0 0.0\n";
  din += "0.0 0.0\n";
  const Outcome o = run_bar(b, din);
  ASSERT_EQ(o.run.status, 0) << o.run.console;
  EXPECT_NE(o.listing.find("WARNING: TOTAL FORCES EQUAL"), std::string::npos);
  const std::vector<GidBlock> gid = read_gid_results(o.dir.file("case.post.res"));
  std::vector<double> u1{0.0}, u2{0.0};
  for (const GidBlock* g : blocks_named(gid, "DISPLACEMENTS")) {
    u1.push_back(g->at(near_end[0]).front());
    u2.push_back(g->at(b.tip.front()).front());
  }
  ASSERT_EQ(u2.size(), static_cast<std::size_t>(r.nstep) + 1);
  const double k = stiffness(), m = kRho * kL / 6.0, dt = r.dtime;
  double v1 = 0.0, v2 = 0.0, e0 = 0.0;
  for (std::size_t n = 1; n < u2.size(); ++n) {
    v1 = 2.0 * (u1[n] - u1[n - 1]) / dt - v1;
    v2 = 2.0 * (u2[n] - u2[n - 1]) / dt - v2;
    const double s = u2[n] - u1[n];
    const double e = m * (v1 * v1 + v1 * v2 + v2 * v2) + 0.5 * k * s * s;
    EXPECT_NEAR(v1 + v2, 0.0, 1e-9 * std::fabs(v2) + 1e-12) << "step " << n;
    if (static_cast<int>(n) <= kPulled + 1) continue;
    if (e0 == 0.0) e0 = e;
    EXPECT_NEAR(e, e0, 1e-6 * e0) << "step " << n;
  }
  EXPECT_GT(e0, 0.0);
}

// Rayleigh damping of 5 per cent of the critical, mass- or stiffness-
// proportional, at 40 steps a period: the decrement of the released bar
// within half a per cent of 2 pi zeta / sqrt(1 - zeta^2).
TEST(Dynamics, RayleighDampingDecrement) {
  const double zeta = 0.05, w = std::sqrt(stiffness() / mass(1));
  const double pi = std::acos(-1.0);
  for (bool mass_proportional : {true, false}) {
    SCOPED_TRACE(mass_proportional ? "RAYLA" : "RAYLB");
    Record r;
    r.dtime = 2.0 * pi / w / 40.0;
    r.nstep = 80;
    if (mass_proportional) r.rayla = 2.0 * zeta * w;
    else r.raylb = 2.0 * zeta / w;
    Bar b = bar(true);
    pull_and_release(b, r);
    const Outcome o = run_bar(b, din_record(r));
    ASSERT_EQ(o.run.status, 0) << o.run.console;
    const double want = 2.0 * pi * zeta / std::sqrt(1.0 - zeta * zeta);
    for (std::size_t n : {5u, 30u, 60u}) EXPECT_NEAR(decrement(o.u, n), want, 0.005 * want) << n;
  }
}

// A first-order problem (INERT = 0) with stiffness-proportional damping
// tau: the released bar creeps back as u0 (tau / (tau + dt))^n.
TEST(Dynamics, FirstOrderDecay) {
  Record r;
  r.raylb = 0.05;
  r.dtime = 0.01;
  r.nstep = 20;
  Bar b = bar(true);
  pull_and_release(b, r, 0);
  const Outcome o = run_bar(b, din_record(r));
  ASSERT_EQ(o.run.status, 0) << o.run.console;
  ASSERT_EQ(o.u.size(), 21u);
  for (std::size_t n = 0; n < o.u.size(); ++n)
    EXPECT_NEAR(o.u[n], o.u[0] * std::pow(r.raylb / (r.raylb + r.dtime), static_cast<double>(n)),
                1e-12) << n;
}

// A bar at rest driven by a ground acceleration along it: the lumped free
// end obeys m u'' + k u = m ag, ag of step n the record's value at step n - 1
// (linear between its points) up to step KINTP, held at its last value
// after it; the steps follow the scalar Newmark recurrence. The record is
// coarser than the step in one case and denser in the other.
TEST(Dynamics, AccelerogramDrivenBar) {
  struct Case {
    const char* what;
    double spacing;
  };
  for (const Case& c : {Case{"coarser", 0.025}, Case{"denser", 0.0035}}) {
    SCOPED_TRACE(c.what);
    Record r;
    r.iacel = 1;
    r.imcon = 0;
    r.dtime = 0.01;
    r.nstep = 30;
    r.kintp = 25;
    // ag(t) = 40 t (0.2 - t) on the record's points up to t = 0.2.
    std::vector<double> t, ag;
    for (double x = 0.0; x <= 0.2 + 1e-12; x += c.spacing) t.push_back(x), ag.push_back(40.0 * x * (0.2 - x));
    std::ostringstream din;
    din.precision(17);
    din << din_record(r) << t.size() << " 1.0 1\nGROUND RECORD\n";
    for (std::size_t i = 0; i < t.size(); ++i) din << t[i] << ' ' << ag[i] << " 0\n";
    // The record at the step times, by linear interpolation.
    auto at = [&](double time) {
      if (time > t.back()) return 0.0;
      std::size_t i = 0;
      while (i + 2 < t.size() && t[i + 1] < time) ++i;
      return ag[i] + (ag[i + 1] - ag[i]) * (time - t[i]) / (t[i + 1] - t[i]);
    };
    Bar b = bar(true);
    b.m.intervals = {dynamic_interval(b, r, 1)};
    const Outcome o = run_bar(b, din.str());
    ASSERT_EQ(o.run.status, 0) << o.run.console;
    ASSERT_EQ(o.u.size(), static_cast<std::size_t>(r.nstep));

    const double m = mass(0), k = stiffness(), dt = r.dtime, beta = 0.25, gamma = 0.5;
    double u = 0, v = 0, a = 0, f = 0;
    for (int n = 1; n <= r.nstep; ++n) {
      if (n <= r.kintp) f = m * at((n - 1) * dt);
      const double un = (f + m * ((u + dt * v) / (beta * dt * dt) + (0.5 / beta - 1.0) * a)) /
                        (k + m / (beta * dt * dt));
      const double an = (un - u - dt * v) / (beta * dt * dt) - (0.5 / beta - 1.0) * a;
      v = v + dt * ((1.0 - gamma) * a + gamma * an);
      u = un, a = an;
      EXPECT_NEAR(o.u[static_cast<std::size_t>(n - 1)], u, 1e-12) << "step " << n;
    }
  }
}

// 2D mass matrices held through the dynamic interval (IMASS = 1) give the
// run of the matrices formed element by element, damping included.
TEST(Dynamics, HeldMassMatricesEqualFormedOnes) {
  Record r;
  r.rayla = 1.0;
  r.raylb = 1.0e-4;
  r.nstep = 20;
  std::vector<double> runs[2];
  for (int imass : {0, 1}) {
    Bar b = bar(false);
    b.m.imass = imass;
    pull_and_release(b, r);
    const Outcome o = run_bar(b, din_record(r));
    ASSERT_EQ(o.run.status, 0) << o.run.console;
    runs[imass] = o.u;
  }
  ASSERT_EQ(runs[0].size(), 21u);
  EXPECT_EQ(runs[0], runs[1]);
  EXPECT_LT(std::fabs(runs[0].back()), 0.9 * runs[0].front());  // damped
}

// The dynamics diagnostics end the run with exit status 1: a zero time
// step, a zero Newmark beta with inertia, a dynamics file that ends inside
// the accelerogram, an increment card whose DTIME is not the resampled
// record's; a negative time step on the record or the card, a card's DTIME
// that is not the record's, Newmark parameters outside 0 < beta <= 1/2,
// 0 <= gamma <= 1 (the values named).
TEST(Dynamics, DiagnosticsOfTheDynamicsData) {
  struct Case {
    const char* text;
    double card_dtime;
    std::string din;
    const char* values = "";
  };
  Record zero_beta;
  zero_beta.betnw = 0.0;
  Record shake;
  shake.iacel = 1;
  shake.kintp = 3;
  auto with = [](double dtime, double beta, double gamma) {
    Record r;
    r.dtime = dtime;
    r.betnw = beta;
    r.gamnw = gamma;
    return din_record(r);
  };
  const char* newmark = "NEWMARK FUERA DE 0<BETNW<=0.5, 0<=GAMNW<=1";
  const Case cases[] = {
      {"REVISAR INCREMENTO DE TIEMPO DTIME=0.0", 0.0, with(0.0, 0.25, 0.5)},
      {"BETA DE NEWMARK NULA", 0.002, din_record(zero_beta)},
      {"INCREMENTO DE TIEMPO NEGATIVO (DTIME<0)", -0.002, with(-0.002, 0.25, 0.5), "-0.2000E-02"},
      {"INCREMENTO DE TIEMPO NEGATIVO (DTIME<0)", -0.002, with(0.002, 0.25, 0.5), "-0.2000E-02"},
      {"DTIME DE LA TARJETA DISTINTO DEL REGISTRO DINAMICO", 0.004, with(0.002, 0.25, 0.5),
       "0.4000E-02     0.2000E-02"},
      {newmark, 0.002, with(0.002, 1e30, 0.5), "0.1000E+31     0.5000E+00"},
      {newmark, 0.002, with(0.002, 0.6, 0.5), "0.6000E+00     0.5000E+00"},
      {newmark, 0.002, with(0.002, -0.25, 0.5), "-0.2500E+00     0.5000E+00"},
      {newmark, 0.002, with(0.002, 0.25, 1.5), "0.2500E+00     0.1500E+01"},
      {newmark, 0.002, with(0.002, 0.25, -0.1), "0.2500E+00    -0.1000E+00"},
      {"PUNTOS DEL ACELEROGRAMA", 0.002, din_record(shake) + "3 1.0 1\nRECORD\n0 0 0 0.01 1 0\n"},
      {"DTIME DISTINTO DEL DEL ACELEROGRAMA", 0.004,
       din_record(shake) + "2 1.0 1\nRECORD\n0 0 0 0.01 1 0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Bar b = bar(true);
    Record r;
    r.dtime = c.card_dtime;
    pull_and_release(b, r);
    const Outcome o = run_bar(b, c.din);
    EXPECT_EQ(o.run.status, 1);
    const std::size_t at = o.listing.find(c.text);
    ASSERT_NE(at, std::string::npos) << o.listing.substr(o.listing.size() > 1500 ? o.listing.size() - 1500 : 0);
    EXPECT_NE(o.listing.find(c.values, at), std::string::npos) << o.listing.substr(at);
  }
}

// A run stopped inside a dynamic interval and resumed ("START2") ends with
// the results of an uninterrupted one. The interval's control card counts a
// single increment: the record's NSTEP rules the steps.
TEST(Dynamics, RestartInsideADynamicInterval) {
  for (bool three_d : {true, false}) {
    SCOPED_TRACE(three_d ? "3D" : "2D");
    Record r;
    r.rayla = 0.5;
    r.nstep = 8;
    Bar b = bar(three_d);
    pull_and_release(b, r);
    b.m.intervals[1].nincl = 1;
    // NINCM of one digit in both runs: the data file keeps its layout.
    b.m.nincm = 9;
    test::TempDir whole, parts;
    test::write_file(whole.file("case.din"), din_record(r));
    test::write_file(parts.file("case.din"), din_record(r));
    ASSERT_EQ(run_case(whole.path().string(), "case.dts", data_file(b.m)).status, 0);
    // NINCM 5 stops the first run at step 6, the interval and both counts
    // named, with step 5 written and saved.
    b.m.nincm = 5;
    ASSERT_EQ(run_case(parts.path().string(), "case.dts", data_file(b.m)).status, 1);
    const std::string stopped = test::read_file(parts.file("case.mec.sal"));
    const std::size_t at = stopped.find(">>>> INTERVALO    2: MAS INCREMENTOS QUE NINCM");
    ASSERT_NE(at, std::string::npos);
    EXPECT_NE(stopped.find("0.8000E+01     0.5000E+01", at), std::string::npos);
    b.m.nincm = 9;
    b.m.restart = "START2";
    const RunResult resumed = run_case(parts.path().string(), "case.dts", data_file(b.m));
    ASSERT_EQ(resumed.status, 0) << resumed.console;
    const std::string got = test::read_file(parts.file("case.post.res"));
    EXPECT_EQ(got, test::read_file(whole.file("case.post.res")));
    EXPECT_EQ(blocks_named(read_gid_results(parts.file("case.post.res")), "DISPLACEMENTS").size(), 9u);
  }
}

}  // namespace
}  // namespace tavro::cases
