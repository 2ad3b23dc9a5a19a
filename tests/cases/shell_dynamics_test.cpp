// Layered shells in dynamic load intervals, through the whole shell main:
// a simply supported plate released from its static deflection vibrates
// with the period of plate theory (isotropic and cross-ply), keeps its
// energy without damping and decays at the Rayleigh damping ratio with it;
// a ground acceleration loads a shell with its mass times the acceleration,
// and a cantilever strip driven at its base follows a Newmark integration
// of the same matrices written here; the released plate's curves of time
// against the centre's motion follow the integration rule step by step.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "case_results.h"
#include "dynamics/ground_loads.h"
#include "dynamics/mass_matrices.h"
#include "run/family_mains.h"
#include "setup/element_records.h"
#include "dynamics/dynamic_steps.h"
#include "shell_model.h"
#include "stiffness/stiffness_shell.h"

namespace tavro::cases {
namespace {

using test::ShellModel;
using test::ShellRun;

constexpr double kPi = std::numbers::pi;

std::string num(double v) {
  std::ostringstream s;
  s.precision(17);
  s << v;
  return s.str();
}

// The dynamic record of the ".din" file (no load table: the loads of the
// previous interval are removed).
struct Record {
  double dtime = 0.01;
  int nstep = 100;
  double rayla = 0.0, raylb = 0.0;
  int imcon = 1;
};
std::string din_record(const Record& r) {
  return "0 " + num(r.dtime) + " 0 " + std::to_string(r.nstep) + " " + std::to_string(r.imcon) + " " +
         num(r.rayla) + " " + num(r.raylb) + " 0.25 0.5 0 0 0 0 0 1\n";
}

// A simply supported square plate a x a of n x n squares of two triangles,
// nodes row by row from (0, 0), its edges holding u, v, w and the rotation
// along them; node loads fz(x, y) in the first (static) interval.
struct PlateModel {
  ShellModel m;
  std::vector<double> fz;  // the static load of every node
};
PlateModel square_plate(int n, double a, const std::function<double(double, double)>& fz) {
  PlateModel p{test::square_plate_mesh(n, a), {}};
  ShellModel& m = p.m;
  p.fz.assign(static_cast<std::size_t>((n + 1) * (n + 1)), 0.0);
  auto node = [n](int i, int j) { return j * (n + 1) + i + 1; };
  std::ostringstream loads, cards;
  int count = 0;
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i) {
      const bool xe = i == 0 || i == n, ye = j == 0 || j == n;
      if (!xe && !ye) {
        const double f = fz(a * i / n, a * j / n);
        p.fz[static_cast<std::size_t>(node(i, j) - 1)] = f;
        loads << node(i, j) << "\n0 0 " << num(f) << " 0 0 0\n";
        continue;
      }
      ++count;
      cards << node(i, j) << " " << (xe && ye ? "111111" : xe ? "111101" : "111011") << " 0 0 0 0 0 0\n";
    }
  loads << node(n, n) << "\n0 0 0 0 0 0\n";
  m.loads = loads.str();
  m.fixity = std::to_string(count) + " 0\n" + cards.str();
  return p;
}

// The model's static interval, then a dynamic one of the record's steps
// without loads (the supports kept), GiD results after every increment.
std::string released(const ShellModel& m, const Record& r) {
  std::string d = m.file();
  d.replace(d.find(" 1 10 0 "), 8, " 1 5000 0 ");
  d.replace(d.find("\n1\nINTERVAL 1\n"), 14, "\n2\nINTERVAL 1\n");
  d.replace(d.find(" 1e-6 5 0 0 0 0 1 "), 18, " 1e-6 5 0 2 0 0 1 ");
  d += "INTERVAL 2\n1 1\n0 " + std::to_string(r.nstep) + " 0 0 0 0 1 1 0 0 0 20.0\nTHERMAL\n" + m.fixity +
       "0\n0\n" + std::to_string(r.nstep) + " 0 " + num(r.dtime) +
       " 1e-8 10 0 2 0 0 1 0 0 0 0 0 1 0 0 0 /\n";
  return d;
}

struct History {
  int status = -1;
  std::string listing;
  std::vector<double> w;  // the centre's deflection: static state, then every step
  double rayleigh = 0.0;  // omega^2 of the static deflection's Rayleigh quotient
};

// The released plate; the Rayleigh quotient (f . w) / (w . M w) of the
// static deflection w from the GiD results and the element mass matrices.
History run_released(const PlateModel& p, const Record& r, int centre) {
  test::TempDir dir;
  test::write_file(dir.file("shell.din"), din_record(r));
  History h;
  ShellRun run(released(p.m, r), VERSHELL, dir.path().string());
  h.status = run.status;
  h.listing = run.listing();
  if (h.status != 0) return h;
  const std::vector<GidBlock> gid = read_gid_results(dir.file("shell.post.res"));
  const std::vector<const GidBlock*> blocks = blocks_named(gid, "Displ//Displacements");
  for (const GidBlock* g : blocks) h.w.push_back(g->at(centre)[2]);
  if (blocks.empty()) return h;
  auto w0 = [&](int node) { return blocks.front()->at(node)[2]; };
  double work = 0.0, inertia = 0.0;
  for (std::size_t i = 0; i < p.fz.size(); ++i) work += p.fz[i] * w0(static_cast<int>(i) + 1);
  for (std::size_t e = 0; e < p.m.elements.size(); ++e) {
    MASMAT_SH(run.A, static_cast<int>(e) + 1);
    const std::array<int, 3>& n = p.m.elements[e];
    for (int k = 0; k < 3; ++k)
      for (int l = 0; l < 3; ++l)
        inertia += w0(n[static_cast<std::size_t>(k)]) * run.A.E.EMASA(6 * k + 3, 6 * l + 3) *
                   w0(n[static_cast<std::size_t>(l)]);
  }
  h.rayleigh = work / inertia;
  return h;
}

// Period from the zero crossings of w in either direction (linear
// interpolation of the crossing times): twice their mean spacing; steps of
// dt from the release.
double crossing_period(const std::vector<double>& w, double dt) {
  std::vector<double> t;
  for (std::size_t n = 1; n < w.size(); ++n)
    if ((w[n - 1] < 0.0) != (w[n] < 0.0))
      t.push_back(dt * (static_cast<double>(n) - 1 + w[n - 1] / (w[n - 1] - w[n])));
  if (t.size() < 2) return 0.0;
  return 2 * (t.back() - t.front()) / static_cast<double>(t.size() - 1);
}

// The plate a = 10, t = 0.1 (a/t = 100), rho = 1, one or four layers.
constexpr double kA = 10.0, kT = 0.1, kRho = 1.0, kQ = 1.0e-3;
constexpr int kMesh = 10;

struct PlateCase {
  const char* name;
  std::array<double, 4> angles;  // ply angles; empty name: isotropic
  bool laminate;
};

// omega_11 of the simply supported plate from classical lamination theory,
// omega = (pi/a)^2 sqrt((D11 + 2 (D12 + 2 D66) + D22) / (rho t)).
double plate_omega(double D11, double D12, double D22, double D66) {
  return (kPi / kA) * (kPi / kA) * std::sqrt((D11 + 2 * (D12 + 2 * D66) + D22) / (kRho * kT));
}

// The plate's material and composite cards: isotropic of D = E t^3 / (12
// (1 - nu^2)) = 1 in one layer, or a [0/90/90/0] laminate of four plies
// (nu = 0, E1 along the ply, E2 across, G); its omega_11.
struct Plate {
  const char* name;
  bool laminate;
};
constexpr Plate kPlates[] = {{"isotropic", false}, {"[0/90/90/0]", true}};
constexpr double kNu = 0.3, kE1 = 25.0e3, kE2 = 1.0e3, kG = 0.5e3;

double omega_11(ShellModel& m, const Plate& p) {
  if (!p.laminate) {
    const double E = 12.0 * (1 - kNu * kNu) / (kT * kT * kT);
    m.materials = test::shell_material(1, E, kNu, kRho);
    m.composites = "1 1\nP " + num(kT) + " 0 0 0\n1 1 1.0\n";
    return plate_omega(1.0, kNu, 1.0, (1 - kNu) / 2);
  }
  m.materials = test::shell_material(1, kE1, 0.0, kRho, 0.0, 0.0, kE2, kG);
  m.mcomp = 4;
  m.composites = "1 4\n";
  for (double angle : {0.0, 90.0, 90.0, 0.0}) m.composites += "P " + num(kT / 4) + " " + num(angle) + " 0 0\n1 1 1.0\n";
  const double h3 = kT * kT * kT;
  return plate_omega((7 * kE1 + kE2) * h3 / 96, 0.0, (7 * kE2 + kE1) * h3 / 96, kG * h3 / 12);
}

int centre_node(int n) { return (n / 2) * (n + 1) + n / 2 + 1; }

// Released from the deflection of a uniform load (node loads of the
// tributary areas), the plate's centre crosses its mean (zero: no load)
// with the period 2 pi / omega_11 of lamination theory within 2 %, both
// plates, at a step of T / 100 (the trapezoidal rule lengthens it by
// (omega dt)^2 / 12 = 3e-4), and with the period of its static deflection's
// Rayleigh quotient within 1 % (isotropic) and 2.5 % (laminate: its higher
// modes, stronger in the static deflection, shift the first two crossings).
TEST(ShellDynamics, ReleasedPlateVibratesAtThePlatePeriod) {
  const double h = kA / kMesh;
  for (const Plate& p : kPlates) {
    SCOPED_TRACE(p.name);
    PlateModel pm = square_plate(kMesh, kA, [h](double, double) { return -kQ * h * h; });
    const double T = 2 * kPi / omega_11(pm.m, p);
    Record r;
    r.dtime = T / 100;
    r.nstep = 90;
    const History hist = run_released(pm, r, centre_node(kMesh));
    ASSERT_EQ(hist.status, 0) << hist.listing;
    ASSERT_EQ(hist.w.size(), static_cast<std::size_t>(r.nstep) + 1);
    EXPECT_LT(hist.w[0], 0.0);
    const double period = crossing_period(hist.w, r.dtime);
    EXPECT_NEAR(period * std::sqrt(hist.rayleigh) / (2 * kPi), 1.0, p.laminate ? 0.025 : 0.01);
    EXPECT_NEAR(period / T, 1.0, 0.02);
  }
}

// Strain plus kinetic energy of the state a run ends in: half the internal
// forces (column 2 of every element's ELOAD) times the displacements, half
// the velocities times the element mass matrices times the velocities.
double total_energy(Analysis& A) {
  double e = 0.0;
  for (int el = 1; el <= A.C.NELEM; ++el) {
    MASMAT_SH(A, el);  // loads the element record
    for (int i = 1; i <= 18; ++i) {
      const int di = 6 * (std::abs(A.E.LNODS((i - 1) / 6 + 1)) - 1) + (i - 1) % 6 + 1;
      e += 0.5 * A.E.ELOAD(i, 2) * A.G.TDISP(di, 1);
      for (int j = 1; j <= 18; ++j) {
        const int dj = 6 * (std::abs(A.E.LNODS((j - 1) / 6 + 1)) - 1) + (j - 1) % 6 + 1;
        e += 0.5 * A.G.TDISP(di, 2) * A.E.EMASA(i, j) * A.G.TDISP(dj, 2);
      }
    }
  }
  return e;
}

// The values of one line of every energy report in the listing.
std::vector<double> report_values(const std::string& listing, const std::string& label) {
  std::vector<double> v;
  for (std::size_t at = listing.find(label); at != std::string::npos; at = listing.find(label, at + 1))
    v.push_back(std::stod(listing.substr(listing.find(':', at) + 1, 16)));
  return v;
}

// Undamped and unloaded, the released plate keeps strain plus kinetic
// energy from its first step on to 1e-6 (the trapezoidal rule conserves
// it), and every energy report of the listing balances the deformation
// power with the kinetic one to 1e-6 of the largest.
TEST(ShellDynamics, UndampedVibrationKeepsItsEnergy) {
  const int n = 4;
  const double h = kA / n;
  PlateModel pm = square_plate(n, kA, [h](double, double) { return -kQ * h * h; });
  const double T = 2 * kPi / omega_11(pm.m, kPlates[0]);
  double energy[2] = {};
  for (int k = 0; k < 2; ++k) {
    Record r;
    r.dtime = T / 40;
    r.nstep = k == 0 ? 1 : 30;
    test::TempDir dir;
    test::write_file(dir.file("shell.din"), din_record(r));
    ShellRun run(released(pm.m, r), VERSHELL, dir.path().string());
    ASSERT_EQ(run.status, 0) << run.listing();
    energy[k] = total_energy(run.A);
    if (k == 0) continue;
    const std::string listing = run.listing();
    const std::vector<double> def = report_values(listing, " Pot. deformativa"),
                              kin = report_values(listing, " Pot. cinetica"),
                              dis = report_values(listing, " Pot. disipada");
    ASSERT_EQ(def.size(), static_cast<std::size_t>(r.nstep));  // one report a step
    ASSERT_EQ(kin.size(), def.size());
    double largest = 0.0;
    for (double p : def) largest = std::max(largest, std::fabs(p));
    EXPECT_GT(largest, 0.0);
    for (std::size_t i = 0; i < def.size(); ++i) {
      EXPECT_NEAR(def[i] + kin[i], 0.0, 1e-6 * largest) << i;
      EXPECT_EQ(dis[i], 0.0);
    }
  }
  EXPECT_GT(energy[0], 0.0);
  EXPECT_NEAR(energy[1], energy[0], 1e-6 * energy[0]);
}

// Released from the deflection of a sine-shaped load (near the first
// mode's), the damped plate's centre decays at the rate sigma = zeta omega
// with zeta = RAYLA / (2 omega) + RAYLB omega / 2 within 1 %: sigma and the
// damped frequency fitted to the extremes of four periods (parabolas through
// three steps, a least-squares line through their logarithms), omega =
// sqrt(omega_d^2 + sigma^2); mass and stiffness proportional damping alone
// and together, chosen for zeta = 0.02 at the Rayleigh quotient's omega.
TEST(ShellDynamics, RayleighDampingDecaysAtItsRatio) {
  const int n = 4;
  const double h = kA / n;
  struct Mix {
    double mass_part, stiffness_part;  // shares of zeta = 0.02
  };
  PlateModel pm = square_plate(n, kA, [h](double x, double y) {
    return -kQ * h * h * std::sin(kPi * x / kA) * std::sin(kPi * y / kA);
  });
  omega_11(pm.m, kPlates[0]);
  Record r;
  r.nstep = 1;
  r.dtime = 0.1;
  const double omega_r = std::sqrt(run_released(pm, r, centre_node(n)).rayleigh);
  for (const Mix mix : {Mix{1.0, 0.0}, Mix{0.0, 1.0}, Mix{0.5, 0.5}}) {
    SCOPED_TRACE(mix.mass_part);
    const double zeta = 0.02;
    r.rayla = 2 * omega_r * zeta * mix.mass_part;
    r.raylb = 2 * zeta * mix.stiffness_part / omega_r;
    r.dtime = 2 * kPi / omega_r / 50;
    r.nstep = 210;
    const History hist = run_released(pm, r, centre_node(n));
    ASSERT_EQ(hist.status, 0) << hist.listing;
    std::vector<double> t{0.0}, y{std::log(std::fabs(hist.w[0]))};
    for (std::size_t k = 1; k + 1 < hist.w.size(); ++k) {
      const double a = std::fabs(hist.w[k - 1]), b = std::fabs(hist.w[k]), c = std::fabs(hist.w[k + 1]);
      if (!(b > a && b >= c)) continue;
      const double shift = (a - c) / (2 * (a - 2 * b + c));
      t.push_back(r.dtime * (static_cast<double>(k) + shift));
      y.push_back(std::log(b - (a - c) * shift / 4));
    }
    ASSERT_GE(t.size(), 8u);
    const double m = static_cast<double>(t.size());
    double st = 0, sy = 0, stt = 0, sty = 0;
    for (std::size_t i = 0; i < t.size(); ++i) st += t[i], sy += y[i], stt += t[i] * t[i], sty += t[i] * y[i];
    const double sigma = -(m * sty - st * sy) / (m * stt - st * st);
    const double omega_d = kPi * (m - 1) / (t.back() - t.front());
    const double omega = std::sqrt(omega_d * omega_d + sigma * sigma);
    EXPECT_NEAR(sigma / omega / (r.rayla / (2 * omega) + r.raylb * omega / 2), 1.0, 0.01);
  }
}

// A cantilever strip in the plane x = 0: height L along z in nz squares of
// two triangles, width 1 along y, the base z = 0 held; its one dynamic
// interval driven by the ground acceleration ag(step) along x (the
// accelerogram's first component, one value per step, no resampling), the
// second component a2 ag.
constexpr double kL = 4.0, kStripT = 0.1;
constexpr int kNz = 4, kSteps = 40;
constexpr double kA2 = 0.5;

double ground(int step) { return 0.3 * std::sin(0.4 * step) + 0.02 * step; }

std::string driven_strip(double dt) {
  ShellModel m;
  for (int k = 0; k <= kNz; ++k)
    for (int j = 0; j <= 1; ++j) m.nodes.push_back({0.0, 1.0 * j, kL * k / kNz});
  for (int k = 0; k < kNz; ++k) {
    const int a = 2 * k + 1;
    m.elements.push_back({a, a + 1, a + 3});
    m.elements.push_back({a, a + 3, a + 2});
  }
  m.materials = test::shell_material(1, 1.0e4, 0.3, 2.0);
  m.composites = "1 1\nP " + num(kStripT) + " 0 0 0\n1 1 1.0\n";
  m.switches = "0 0 0 0";
  m.fixity = "2 0\n1 111111 0 0 0 0 0 0\n2 111111 0 0 0 0 0 0\n";
  std::string d = m.file();
  d.replace(d.find(" 1 10 0 "), 8, " 1 5000 0 ");
  const std::string control = "0 1 0 0 0 0 0 1 0 0 0 20.0\n";
  d.replace(d.find(control), control.size(), "0 " + std::to_string(kSteps) + " 0 0 0 0 1 1 0 0 0 20.0\n");
  const std::string card = "1 1 0 1e-6 5 0 0 0 0 1 0 0 0 0 0 1 0 0 0 /\n";
  d.replace(d.find(card), card.size(),
            std::to_string(kSteps) + " 0 " + num(dt) + " 1e-10 10 0 0 0 0 1 0 0 0 0 0 1 0 0 0 /\n");
  return d;
}

std::string strip_din(double dt, double betnw = 0.25) {
  std::string s = "1 " + num(dt) + " " + std::to_string(kSteps) + " " + std::to_string(kSteps) +
                  " 1 0 0 " + num(betnw) + " 0.5 0 0 0 0 0 1\n" + std::to_string(kSteps) + " 1.0 0\nBASE MOTION\n";
  for (int j = 1; j <= kSteps; ++j)
    s += num(dt * (j - 1)) + " " + num(ground(j)) + " " + num(kA2 * ground(j)) + "\n";
  return s;
}

// Dense solution of S x = b by Gauss elimination with partial pivoting.
std::vector<double> solve_dense(std::vector<std::vector<double>> S, std::vector<double> b) {
  const std::size_t n = b.size();
  for (std::size_t c = 0; c < n; ++c) {
    std::size_t p = c;
    for (std::size_t r = c + 1; r < n; ++r)
      if (std::fabs(S[r][c]) > std::fabs(S[p][c])) p = r;
    std::swap(S[c], S[p]);
    std::swap(b[c], b[p]);
    for (std::size_t r = c + 1; r < n; ++r) {
      const double f = S[r][c] / S[c][c];
      for (std::size_t k = c; k < n; ++k) S[r][k] -= f * S[c][k];
      b[r] -= f * b[c];
    }
  }
  std::vector<double> x(n);
  for (std::size_t c = n; c-- > 0;) {
    double v = b[c];
    for (std::size_t k = c + 1; k < n; ++k) v -= S[c][k] * x[k];
    x[c] = v / S[c][c];
  }
  return x;
}

// The strip driven at its base: (1) the inertial loads of a step sum, over
// the x freedoms of every element, to the step's change of the ground
// acceleration times the strip's mass rho t L (y: a2 times it; z and the
// rotations: nothing) to 1e-10; (2) after 40 steps its free freedoms hold
// the displacements and velocities of a Newmark (beta 1/4, gamma 1/2)
// integration of M u'' + K u = ag(t) M r (r the x freedoms) written here
// with the program's element matrices, to 1e-6 of the largest.
TEST(ShellDynamics, StripDrivenAtItsBaseFollowsNewmark) {
  const double dt = 0.02;
  test::TempDir dir;
  test::write_file(dir.file("shell.din"), strip_din(dt));
  ShellRun run(driven_strip(dt), VERSHELL, dir.path().string());
  ASSERT_EQ(run.status, 0) << run.listing();
  Analysis& A = run.A;
  Control& C = A.C;

  // (1) The loads of step 5 of the interval.
  C.ILOAD = 1;
  C.INCR = 5;
  FMASIC_SH(A);
  std::array<double, 6> sums{};
  for (int e = 1; e <= C.NELEM; ++e) {
    BASE5O_SH(A, e);
    for (int r = 1; r <= 18; ++r) sums[static_cast<std::size_t>((r - 1) % 6)] += A.E.RLOAD(r, 1);
  }
  const double mass = 2.0 * kStripT * kL * 1.0, change = ground(5) - ground(4);
  EXPECT_NEAR(sums[0], change * mass, 1e-10 * std::fabs(change * mass));
  EXPECT_NEAR(sums[1], kA2 * change * mass, 1e-10 * std::fabs(change * mass));
  for (int d = 2; d < 6; ++d) EXPECT_EQ(sums[static_cast<std::size_t>(d)], 0.0) << d;

  // (2) The program's stiffness and mass of every element, assembled over
  // the free freedoms (nodes 3 on: TDISP position 6 (node - 1) + dof), and
  // the free rows of M times the ground's direction r = (1, a2, 0, ...) at
  // every node, the held base included.
  const int nfree = 6 * (static_cast<int>(2 * (kNz + 1)) - 2);
  const auto n = static_cast<std::size_t>(nfree);
  std::vector<std::vector<double>> K(n, std::vector<double>(n)), M = K;
  std::vector<double> Mr(n, 0.0);
  C.IDINA = 0;  // the tangent alone
  for (int e = 1; e <= C.NELEM; ++e) {
    RIGI_SH(A, e, 2);
    const Array2<double> stiffness = A.E.ESTIF;
    MASMAT_SH(A, e);
    for (int i = 1; i <= 18; ++i)
      for (int j = 1; j <= 18; ++j) {
        const int gi = 6 * (std::abs(A.E.LNODS((i - 1) / 6 + 1)) - 1) + (i - 1) % 6 + 1 - 12;
        const int gj = 6 * (std::abs(A.E.LNODS((j - 1) / 6 + 1)) - 1) + (j - 1) % 6 + 1 - 12;
        const int dj = (j - 1) % 6;
        if (gi >= 1) Mr[static_cast<std::size_t>(gi - 1)] += A.E.EMASA(i, j) * (dj == 0 ? 1.0 : dj == 1 ? kA2 : 0.0);
        if (gi < 1 || gj < 1) continue;
        K[static_cast<std::size_t>(gi - 1)][static_cast<std::size_t>(gj - 1)] += stiffness(i, j);
        M[static_cast<std::size_t>(gi - 1)][static_cast<std::size_t>(gj - 1)] += A.E.EMASA(i, j);
      }
  }
  // Newmark from rest: (K + 4 M / dt^2) u1 = F1 + M (4 u / dt^2 + 4 v / dt + a).
  std::vector<std::vector<double>> Keff = K;
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j) Keff[i][j] += 4.0 / (dt * dt) * M[i][j];
  std::vector<double> u(n, 0.0), v(n, 0.0), a(n, 0.0);
  for (int step = 1; step <= kSteps; ++step) {
    std::vector<double> rhs(n);
    for (std::size_t i = 0; i < n; ++i) {
      rhs[i] = ground(step) * Mr[i];
      for (std::size_t j = 0; j < n; ++j) rhs[i] += M[i][j] * (4.0 / (dt * dt) * u[j] + 4.0 / dt * v[j] + a[j]);
    }
    const std::vector<double> u1 = solve_dense(Keff, rhs);
    for (std::size_t i = 0; i < n; ++i) {
      const double a1 = 4.0 / (dt * dt) * (u1[i] - u[i]) - 4.0 / dt * v[i] - a[i];
      v[i] += 0.5 * dt * (a[i] + a1);
      a[i] = a1;
      u[i] = u1[i];
    }
  }
  double umax = 0.0, vmax = 0.0;
  for (std::size_t i = 0; i < n; ++i) umax = std::max(umax, std::fabs(u[i])), vmax = std::max(vmax, std::fabs(v[i]));
  ASSERT_GT(umax, 0.0);
  for (std::size_t i = 0; i < n; ++i) {
    EXPECT_NEAR(A.G.TDISP(static_cast<int>(i) + 13, 1), u[i], 1e-6 * umax) << i;
    EXPECT_NEAR(A.G.TDISP(static_cast<int>(i) + 13, 2), v[i], 1e-6 * vmax) << i;
  }
}

// The shells take the held road whatever IMASS: the driven strip ends in
// the same state with IMASS 1 as with 0.
TEST(ShellDynamics, HeldRoadWhateverTheMassOption) {
  const double dt = 0.02;
  std::array<std::vector<double>, 2> u;
  for (int imass = 0; imass <= 1; ++imass) {
    test::TempDir dir;
    test::write_file(dir.file("shell.din"), strip_din(dt));
    std::string d = driven_strip(dt);
    d.replace(d.find(" 1 5000 0 "), 10, " 1 5000 " + std::to_string(imass) + " ");
    ShellRun run(d, VERSHELL, dir.path().string());
    ASSERT_EQ(run.status, 0) << run.listing();
    for (int k = 1; k <= run.A.C.NTOTV; ++k) u[static_cast<std::size_t>(imass)].push_back(run.A.G.TDISP(k, 1));
  }
  EXPECT_EQ(u[0], u[1]);
  EXPECT_NE(u[0], std::vector<double>(u[0].size(), 0.0));
}

// A zero time step and a zero Newmark beta with inertia stop a shell
// dynamic interval with their diagnostics and exit status 1.
TEST(ShellDynamics, ZeroTimeStepAndZeroBetaStop) {
  struct Fault {
    double dt, betnw;
    const char* text;
  };
  for (const Fault& f : {Fault{0.0, 0.25, " >>>> REVISAR INCREMENTO DE TIEMPO DTIME=0.0 "},
                         Fault{0.02, 0.0, " >>>> BETA DE NEWMARK NULA (BETNW=0.0) CON INERT=1"}}) {
    SCOPED_TRACE(f.text);
    test::TempDir dir;
    test::write_file(dir.file("shell.din"), strip_din(f.dt, f.betnw));
    ShellRun run(driven_strip(f.dt), VERSHELL, dir.path().string());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.listing().find(f.text), std::string::npos) << run.listing();
  }
}

// The released plate (4 x 4, isotropic) with the listing after every
// converged increment instead of GiD results, and three curves of the
// time against the centre's deflection, velocity and acceleration: one
// line for the static state (time 0, at rest), then one per step at the
// step's time, the last the run's own values, and the lines consistent
// with the average-acceleration rule of the record (beta 1/4, gamma 1/2):
// v1 = v0 + dt (a0 + a1) / 2, u1 = u0 + dt v0 + dt^2 (a0 + a1) / 4.
TEST(ShellDynamics, ReleasedPlateWritesItsCurvesAtEveryStep) {
  constexpr int n = 4;
  const double h = kA / n;
  PlateModel pm = square_plate(n, kA, [h](double, double) { return -kQ * h * h; });
  omega_11(pm.m, kPlates[0]);
  const int centre = centre_node(n);
  pm.m.ncurves = 3;
  for (int column = 1; column <= 3; ++column)
    pm.m.curves += "CENTRE\nX-IINCS\nY-DISPL\n" + std::to_string(centre) + " 3 " + std::to_string(column) + "\n";
  Record r;
  r.dtime = 0.5;  // about a twentieth of the period
  r.nstep = 12;
  std::string data = released(pm.m, r);
  for (const char* card : {" 1e-6 5 0 2 0 0 1 ", " 1e-8 10 0 2 0 0 1 "}) {
    std::string none = card;
    none.replace(none.find(" 0 2 0 0 "), 9, " 0 0 0 0 ");
    data.replace(data.find(card), none.size(), none);
  }
  test::TempDir dir;
  test::write_file(dir.file("shell.din"), din_record(r));
  ShellRun run(data, VERSHELL, dir.path().string());
  ASSERT_EQ(run.status, 0) << run.listing();

  std::array<std::vector<std::array<double, 2>>, 3> c;
  const char* names[] = {"shell.AA", "shell.AB", "shell.AC"};
  for (int k = 0; k < 3; ++k) {
    std::istringstream in(test::read_file(dir.file(names[k])));
    int headers = 0;
    bool origin = false;  // the line after a header block
    for (std::string line; std::getline(in, line);) {
      if (line.starts_with("#")) {
        ++headers;
        origin = true;
        continue;
      }
      std::istringstream v(line);
      std::array<double, 2> p{};
      if (!(v >> p[0] >> p[1])) continue;
      if (origin) {
        EXPECT_EQ(p[0], 0.0);
        EXPECT_EQ(p[1], 0.0);
        origin = false;
        continue;
      }
      c[static_cast<std::size_t>(k)].push_back(p);
    }
    // A header block at the first output of the run and again at the
    // first output of the dynamic interval (its input resets the counter).
    EXPECT_EQ(headers, 10);
    // The static state, every step.
    ASSERT_EQ(c[static_cast<std::size_t>(k)].size(), static_cast<std::size_t>(r.nstep) + 1);
  }
  const auto& u = c[0];
  const auto& v = c[1];
  const auto& a = c[2];
  EXPECT_LT(u[0][1], 0.0);
  EXPECT_EQ(v[0][1], 0.0);
  const double dt = r.dtime, scale = std::abs(u[0][1]);
  for (std::size_t s = 0; s <= static_cast<std::size_t>(r.nstep); ++s) {
    EXPECT_NEAR(u[s][0], dt * static_cast<double>(s), 1e-9);
    if (s == 0) continue;
    EXPECT_NEAR(v[s][1], v[s - 1][1] + dt * (a[s - 1][1] + a[s][1]) / 2, 1e-6 * scale / dt);
    EXPECT_NEAR(u[s][1], u[s - 1][1] + dt * v[s - 1][1] + dt * dt * (a[s - 1][1] + a[s][1]) / 4,
                1e-6 * scale);
  }
  EXPECT_NEAR(u.back()[1], run.u(centre, 3), 1e-7 * scale);
  // The plate swings through its mean within the steps.
  EXPECT_GT(u.back()[1] - u[0][1], scale);
}

}  // namespace
}  // namespace tavro::cases
