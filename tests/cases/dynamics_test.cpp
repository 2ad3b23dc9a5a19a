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
  Interval release;
  release.idina = 1;
  release.inert = inert;
  release.nincl = r.nstep;
  release.fixities = bar_fixities(b);
  IncrementCard c;
  c.dtime = r.dtime;
  c.toler = 1.0e-8;
  c.miter = 10;
  release.increments = {c};
  b.m.intervals = {pull, release};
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

}  // namespace
}  // namespace tavro::cases
