// Softening damage of one element, end to end: a unit cube (FRACL = 1) on
// rollers with its top face displaced in steps, isotropic damage with the
// tension-weighted principal norm (n = 1), checked against the closed form
// sigma = f0 exp(A (1 - E eps / f0)), A = 1 / (E Gf / (lc f0^2) - 1/2), the
// fracture energy and the unloading branch; the same in plane stress; and
// the input checks of damage data.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "case_models.h"
#include "case_results.h"
#include "test_support.h"

namespace tavro::cases {
namespace {

constexpr double kE = 1000.0, kNu = 0.2, kF0 = 1.0, kGf = 0.0025;
constexpr double kU0 = kF0 / kE;                              // peak displacement (strain) of the unit cube
const double kA = 1.0 / (kE * kGf / (kF0 * kF0) - 0.5);       // 0.5
// The listing gives each nodal reaction to six digits; a face sums several.
constexpr double kListed = 4e-6 * kF0;

Material damage_material(const std::string& codes, std::map<int, double> props) {
  Material m = isotropic(kE, kNu);
  m.codes = codes;
  m.props = {{30, kF0}, {31, 1.0}, {51, 2}, {54, kGf}};
  for (const auto& [k, v] : props) m.props[k] = v;
  return m;
}

IncrementCard step(int count, double factor, int kresl) {
  IncrementCard c;
  c.count = count;
  c.factor = factor;
  c.kresl = kresl;
  c.toler = 1e-8;
  c.miter = 20;
  return c;
}

// The model with its one load interval of the given increments.
Model with_interval(Model m, Interval v, std::vector<IncrementCard> cards) {
  v.nincl = 0;
  for (const IncrementCard& c : cards) v.nincl += c.count;
  v.increments = std::move(cards);
  m.intervals = {std::move(v)};
  return m;
}

// One 8-node hexahedron, top face z = 1 displaced by u0 times the load factor.
Model cube(const Material& mat, std::vector<IncrementCard> cards) {
  Model m = hexahedral_block(1, 1, 1, 1, 1, 1);
  m.materials = {mat};
  m.nincm = 1000;
  Interval v;
  for (int j = 0; j <= 1; ++j)
    for (int i = 0; i <= 1; ++i) {
      const int bottom = i == 0 && j == 0 ? 111 : (j == 0 ? 11 : (i == 0 ? 101 : 1));
      v.fixities.push_back({block_node(1, 1, i, j, 0), bottom, {0, 0, 0}});
      v.fixities.push_back({block_node(1, 1, i, j, 1), 1, {0, 0, kU0}});
    }
  return with_interval(std::move(m), std::move(v), std::move(cards));
}

// One 8-node plane-stress square, top edge y = 1 displaced by u0 times the factor.
Model square(const Material& mat, std::vector<IncrementCard> cards) {
  Model m = quadrilateral_strip(0, 1, 1, 1, 1, 3);
  m.materials = {mat};
  m.nincm = 1000;
  Interval v;
  for (int i = 0; i <= 2; ++i) {
    v.fixities.push_back({strip_node(1, i, 0), i == 0 ? 11 : 1, {0, 0}});
    v.fixities.push_back({strip_node(1, i, 2), 1, {0, kU0}});
  }
  return with_interval(std::move(m), std::move(v), std::move(cards));
}

struct Curve {
  std::vector<double> u, R;  // displacement of the loaded face and its total reaction
  std::vector<double> dissipation;  // listed global dissipation after each increment
  std::vector<double> damage;       // listed global damage (energy measure) after each increment
  RunResult run;
  std::string listing;
};

// Runs the model; the load factor of each increment gives u, the reactions
// of the loaded face's nodes (component `dof`) sum to R.
Curve run_curve(const Model& m, const std::vector<int>& loaded, int dof) {
  test::TempDir dir;
  Curve c;
  c.run = run_case(dir.path().string(), "damage.dts", data_file(m));
  c.listing = test::read_file(dir.file("damage.mec.sal"));
  double factor = 0.0;
  for (const IncrementCard& k : m.intervals.front().increments)
    for (int i = 0; i < k.count; ++i) {
      factor += k.factor;
      c.u.push_back(factor * kU0);
    }
  for (const auto& t : listing_reaction_tables(c.listing)) {
    double r = 0.0;
    for (int n : loaded) r += t.at(n).at(static_cast<std::size_t>(dof));
    c.R.push_back(r);
  }
  for (const std::string& line : text_lines(c.listing)) {
    const std::string key = "DISIPACI\xD3N GLOBAL -medida energetica--:";
    const std::size_t at = line.find(key);
    if (at != std::string::npos) c.dissipation.push_back(std::stod(line.substr(at + key.size())));
    const std::string dkey = "DANO GLOBAL -medida energetica--:";
    const std::size_t dat = line.find(dkey);
    if (dat != std::string::npos) c.damage.push_back(std::stod(line.substr(dat + dkey.size())));
  }
  return c;
}

std::vector<int> top_nodes() {
  std::vector<int> t;
  for (int j = 0; j <= 1; ++j)
    for (int i = 0; i <= 1; ++i) t.push_back(block_node(1, 1, i, j, 1));
  return t;
}

double envelope(double u) { return u <= kU0 ? kE * u : kF0 * std::exp(kA * (1.0 - u / kU0)); }

// Loading in steps of u0/10 to 21 u0: the reaction follows the closed form,
// the area under the curve (with the exact tail beyond the last step) is
// Gf times the area, and so is the listed dissipation (each step integrates
// the energy over its own damage).
TEST(DamageCases, UnitCubeSoftensWithItsFractureEnergy) {
  const Curve c =
      run_curve(cube(damage_material("6 1 4 1 1 1", {}), {step(210, 0.1, 1)}), top_nodes(), 2);
  ASSERT_EQ(c.run.status, 0) << c.run.console;
  ASSERT_EQ(c.R.size(), c.u.size());
  double area = 0.5 * c.u[0] * c.R[0];
  for (std::size_t k = 0; k < c.u.size(); ++k) {
    EXPECT_NEAR(c.R[k], envelope(c.u[k]), kListed) << "u " << c.u[k];
    if (k > 0) area += 0.5 * (c.R[k] + c.R[k - 1]) * (c.u[k] - c.u[k - 1]);
  }
  area += c.R.back() * kU0 / kA;
  EXPECT_NEAR(area, kGf, 1e-3 * kGf);
  ASSERT_EQ(c.dissipation.size(), c.u.size());
  EXPECT_NEAR(c.dissipation.back(), kGf, 1e-3 * kGf);
  // Lateral contraction -nu eps of the free top corner.
  const auto tables = listing_point_table(c.listing, "XX-STRAIN");
  ASSERT_FALSE(tables.empty());
  for (const auto& row : tables.at(1)) EXPECT_NEAR(row.at(0), -kNu * c.u.back(), 1e-9);
}

// A column of n cubes of side h = 1/n (height 1, cross-section h x h): the
// bottom cube of law 4 (exponential softening; law 5: Von Mises damage on
// a linear curve to zero stress, the damage of a material that separates)
// with the crack band taken from the element (FRACL 0), the others
// elastic, so that the crack forms there while they unload. The top face
// is pulled to `pull` in `steps` increments. Returns the curve of the top
// face.
Curve column(int n, int steps, int ksolv = 2, int law = 4, double pull = 0.02, double toler = 1e-8,
             int miter = 30) {
  // Poisson's ratio 0: the cracked cube contracts no more than the others,
  // and the column stays in uniaxial stress.
  const double h = 1.0 / n, nu = 0.0, G = kE / (2 * (1 + nu));
  const int nm = n > 1 ? 2 : 1;  // composites and materials (no more than elements)
  std::ostringstream d;
  d.precision(17);
  // The softening tangent is not positive definite: band LU, non-symmetric.
  d << "MEC3D\n1 0 0 0 1\nSTART1\nCOLUMN\n" << 4 * (n + 1) << ' ' << n
    << ' ' << nm << " 1 " << nm << " 1 " << steps << " 0 " << ksolv << " 0 0 1 0 0\n";
  for (int e = 1; e <= n; ++e) {
    const int b = 4 * (e - 1);
    d << e << ' ' << (e == 1 ? nm : 1) << " 0 0.0 6 1 8 2 1 " << b + 1 << ' ' << b + 2 << ' '
      << b + 4 << ' ' << b + 3 << ' ' << b + 5 << ' ' << b + 6 << ' ' << b + 8 << ' ' << b + 7
      << " 0 0 0\n";
  }
  for (int m = 1; m <= nm; ++m) d << m << " 1\nP 1 0 0 0\n1 " << m << " 1\n";
  for (int k = 0; k <= n; ++k)
    for (int j = 0; j <= 1; ++j)
      for (int i = 0; i <= 1; ++i)
        d << 4 * k + 2 * j + i + 1 << ' ' << i * h << ' ' << j * h << ' ' << k * h << '\n';
  // Law 5 softens from P7 = f0 on the tension curve P8 = 1 (linear) with
  // the fracture energy P13 = Gf.
  const std::string law5 = " 1 0 0 0 " + std::to_string(kF0) + " 1 0 0 0 0 " + std::to_string(kGf) +
                           " 1 0 0 0 0 1 1 0 0 0 0 0 0 0 0 0\n";
  for (int m = 1; m <= nm; ++m)
    d << "CONCRETE\n" << m
      << (m < nm ? "\n6 1 0 1 1 1\n" : law == 5 ? "\n2 1 5 1 1 1\n" : "\n6 1 4 1 1 1\n") << kE << ' '
      << nu << (m == nm && law == 5 ? law5 : " 1 0 0 0 1.0e6 1 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n")
      << kF0 << " 1 2 0 0 " << kGf << " 0 0 0 0 0 0 0 0\n"
      << "0 0 0 " << nu << ' ' << kE << ' ' << nu << ' ' << nu << ' ' << kE << ' ' << nu << ' '
      << nu << ' ' << G << ' ' << G << ' ' << G << "\n"
      << "0 0 0 0 0 0 0 0 0 1 1 1 1 1 1\n0 0\n0 0 0 0 0 0 0 0 0 0\n0\n0\n0\n";
  d << "END\nCURV,    0\n1\nPULL\n1 1\n0 " << steps << " 0 0 0 0 0 0 0 0 0\nEND OF LOADS\n8 0\n"
    << "1 111 0 0 0\n2 11 0 0 0\n3 101 0 0 0\n4 1 0 0 0\n";
  for (int t = 1; t <= 4; ++t) d << 4 * n + t << " 1 0 0 " << pull << '\n';
  d << "0\n0\n" << steps << ' ' << 1.0 / steps << " 0 " << toler << ' ' << miter
    << " 0 3 0 0 2 0 0 0 0 0 1 1 1 0 /\n";
  test::TempDir dir;
  Curve c;
  c.run = run_case(dir.path().string(), "column.dts", d.str());
  c.listing = test::read_file(dir.file("column.mec.sal"));
  for (int k = 1; k <= steps; ++k) c.u.push_back(pull * k / steps);
  for (const auto& t : listing_reaction_tables(c.listing)) {
    double r = 0.0;
    for (int node = 4 * n + 1; node <= 4 * n + 4; ++node) r += t.at(node).at(2);
    c.R.push_back(r);
  }
  const std::string key = "DISIPACI\xD3N GLOBAL -medida energetica--:";
  for (const std::string& line : text_lines(c.listing)) {
    const std::size_t at = line.find(key);
    if (at != std::string::npos) c.dissipation.push_back(std::stod(line.substr(at + key.size())));
  }
  return c;
}

// The crack band is the element's size: a column of 1, 2 or 4 cubes opens
// one crack across its section h^2 and dissipates Gf h^2, Gf per unit area
// whatever the mesh (the band of one point, half the cube, doubled it). The
// listed dissipation, integrated over each step, is the area under the
// reaction-displacement curve (the work of the load, fully released).
TEST(DamageCases, ColumnsDissipateTheFractureEnergyPerUnitArea) {
  for (int n : {1, 2, 4}) {
    const Curve c = column(n, 40);
    ASSERT_EQ(c.run.status, 0) << n << c.listing.substr(c.listing.size() > 1500 ? c.listing.size() - 1500 : 0);
    ASSERT_EQ(c.R.size(), c.u.size());
    ASSERT_EQ(c.dissipation.size(), c.u.size());
    const double area_section = 1.0 / (n * n);
    double work = 0.5 * c.u[0] * c.R[0];
    for (std::size_t k = 1; k < c.u.size(); ++k)
      work += 0.5 * (c.R[k] + c.R[k - 1]) * (c.u[k] - c.u[k - 1]);
    EXPECT_LT(std::fabs(c.R.back()), 1e-3 * kF0 * area_section) << n;  // fully softened
    EXPECT_NEAR(c.dissipation.back() / area_section, kGf, 0.01 * kGf) << n;
    EXPECT_NEAR(c.dissipation.back(), work, 0.01 * work) << n;
  }
  // The sparse direct solver (non-symmetric, Newton at every iteration):
  // the same fracture energy.
  const Curve c = column(2, 40, 6);
  ASSERT_EQ(c.run.status, 0);
  EXPECT_NEAR(c.dissipation.back() * 4, kGf, 0.05 * kGf);
}

// Law 5 on its linear curve separates: the stress reaches zero at the crack
// band's strain 2 Gf / (f0 h), an opening of 2 Gf / f0 = 0.005 whatever the
// band. A column of one cube pulled on to 1.25 times that opening carries
// no force from there on, which is its equilibrium: the run goes on to its
// last increment (exit 0), says once on the listing and the console that
// the model carries no force, and has dissipated Gf per unit area of the
// crack. The work of the pull, the area under the force-displacement path,
// is Gf too, to the step error of the law (which takes each damage step's
// energy at its end, so that the path falls a little below its line and
// separates a step early: 2.5 per cent at 60 steps over the branch).
TEST(DamageCases, ALinearSofteningColumnSeparatesAndRunsToTheEnd) {
  const int n = 1, steps = 100;
  const double opening = 2.0 * kGf / kF0, area_section = 1.0 / (n * n);
  const Curve c = column(n, steps, 2, 5, 1.25 * opening, 1e-6);
  ASSERT_EQ(c.run.status, 0) << c.listing.substr(c.listing.size() > 1500 ? c.listing.size() - 1500 : 0);
  ASSERT_EQ(c.R.size(), c.u.size());
  ASSERT_EQ(c.dissipation.size(), c.u.size());
  EXPECT_NEAR(c.dissipation.back() / area_section, kGf, 0.02 * kGf);
  double work = 0.5 * c.u[0] * c.R[0];
  for (std::size_t k = 1; k < c.u.size(); ++k) work += 0.5 * (c.R[k] + c.R[k - 1]) * (c.u[k] - c.u[k - 1]);
  EXPECT_NEAR(work / area_section, kGf, 0.03 * kGf);
  // Past the opening the force is gone.
  for (std::size_t k = 0; k < c.u.size(); ++k) {
    if (c.u[k] > opening) {
      EXPECT_EQ(c.R[k], 0.0) << k;
    }
  }
  const std::string warning = "WARNING: THE MODEL CARRIES NO FORCE";
  std::size_t count = 0;
  for (std::size_t at = c.listing.find(warning); at != std::string::npos; at = c.listing.find(warning, at + 1)) ++count;
  EXPECT_EQ(count, 1u);
  EXPECT_NE(c.run.console.find(warning), std::string::npos);
}

// Load to 3 u0, unload to 1.5 u0, reload to 5 u0: unloading runs straight to
// the origin on (1 - d) E with the dissipation unchanged; reloading rejoins
// the envelope.
TEST(DamageCases, UnloadingAndReloading) {
  const Curve c = run_curve(
      cube(damage_material("6 1 4 1 1 1", {}), {step(30, 0.1, 1), step(15, -0.1, 1), step(35, 0.1, 1)}),
      top_nodes(), 2);
  ASSERT_EQ(c.run.status, 0) << c.run.console;
  ASSERT_EQ(c.R.size(), 80u);
  const double secant = envelope(3 * kU0) / (3 * kU0);  // (1 - d) E at 3 u0
  EXPECT_NEAR(c.R[29], secant * c.u[29], kListed);
  for (std::size_t k = 30; k < 45; ++k) {
    EXPECT_NEAR(c.R[k], secant * c.u[k], kListed) << k;
    EXPECT_EQ(c.dissipation[k], c.dissipation[29]) << k;
  }
  for (std::size_t k = 45; k < 80; ++k) {
    if (c.u[k] > 3 * kU0 + 1e-12) {
      EXPECT_NEAR(c.R[k], envelope(c.u[k]), kListed) << k;
      EXPECT_GT(c.dissipation[k], c.dissipation[k - 1]) << k;
    } else {
      EXPECT_NEAR(c.R[k], secant * c.u[k], kListed) << k;
    }
  }
}

// With the tangent rule 2 the law's own (perturbation) tangent, code 1, and
// the driver's numerical tangent, code 3, give one curve: the envelope.
TEST(DamageCases, TangentCodesGiveOneCurve) {
  for (const std::string codes : {"6 1 4 1 1 1", "6 1 4 1 1 3"}) {
    const Curve c = run_curve(cube(damage_material(codes, {}), {step(40, 0.1, 2)}), top_nodes(), 2);
    ASSERT_EQ(c.run.status, 0) << codes;
    ASSERT_EQ(c.R.size(), 40u);
    for (std::size_t k = 0; k < c.R.size(); ++k) EXPECT_NEAR(c.R[k], envelope(c.u[k]), kListed) << codes << ' ' << k;
  }
}

// Plane stress: the same envelope; the linear law reaches (nearly) zero
// stress at eps = 2 Gf / (lc f0) and then stops the run.
TEST(DamageCases, PlaneStressSquare) {
  std::vector<int> top;
  for (int i = 0; i <= 2; ++i) top.push_back(strip_node(1, i, 2));
  {
    const Curve c = run_curve(square(damage_material("6 1 4 1 1 1", {}), {step(60, 0.1, 1)}), top, 1);
    ASSERT_EQ(c.run.status, 0) << c.run.console;
    ASSERT_EQ(c.R.size(), c.u.size());
    for (std::size_t k = 0; k < c.u.size(); ++k) EXPECT_NEAR(c.R[k], envelope(c.u[k]), kListed) << c.u[k];
  }
  {
    // Linear: sigma = f0 (eps_f - eps) / (eps_f - eps0) past the peak, eps_f = 2 Gf / f0 = 5 u0.
    const Curve c = run_curve(square(damage_material("6 1 4 1 1 1", {{51, 1}}), {step(60, 0.1, 1)}), top, 1);
    EXPECT_EQ(c.run.status, 1);
    EXPECT_NE(c.listing.find("MODELO NO DEFINIDO DETENIDO EN DEGRAA->REVISAR DATOS"), std::string::npos);
    const double ef = 2 * kGf / kF0;
    for (std::size_t k = 0; k < c.R.size(); ++k)
      if (c.u[k] > kU0) {
        EXPECT_NEAR(c.R[k], kF0 * (ef - c.u[k]) / (ef - kU0), kListed) << c.u[k];
      }
    ASSERT_GE(c.R.size(), 49u);
    EXPECT_LT(c.R.back(), 0.03 * kF0);
  }
}

// Visco-damage (law 11, Gf as property 13, Ep = 400, tau = 1): the face
// displaced to 3 u0 in one increment without time gives law 4's
// (1 - d) E eps; held over increments of dt = 0.1 it relaxes to
// (1 - d) (s* + (3 f0 - s*) exp(-k dt / tau)), s* = 3 f0 (1 - (Ep/E) h coth h),
// h = dt / 2 tau, and the listed global damage stays d. Cube and plane-stress square.
TEST(DamageCases, ViscoDamageRelaxesTheDamagedStress) {
  const double Ep = 400, tau = 1, dt = 0.1, s = 3 * kF0;
  const double d = 1 - std::exp(kA * (1 - s / kF0)) * kF0 / s;
  const double h = dt / (2 * tau), sstar = s * (1 - (Ep / kE) * h / std::tanh(h));
  IncrementCard held = step(10, 0.0, 1);
  held.dtime = dt;
  std::vector<int> top;
  for (int i = 0; i <= 2; ++i) top.push_back(strip_node(1, i, 2));
  for (bool three : {true, false}) {
    const Material m = damage_material("6 1 11 1 1 1", {{13, kGf}, {54, 0.0}, {49, Ep}, {50, tau}});
    const std::vector<IncrementCard> cards = {step(1, 3.0, 1), held};
    const Curve c = three ? run_curve(cube(m, cards), top_nodes(), 2) : run_curve(square(m, cards), top, 1);
    ASSERT_EQ(c.run.status, 0) << c.run.console;
    ASSERT_EQ(c.R.size(), 11u);
    ASSERT_EQ(c.damage.size(), 11u);
    for (std::size_t k = 0; k < 11; ++k) {
      const double expected = (1 - d) * (sstar + (s - sstar) * std::exp(-static_cast<double>(k) * dt / tau));
      EXPECT_NEAR(c.R[k], expected, kListed) << three << ' ' << k;
      EXPECT_NEAR(c.damage[k], d, 1e-6 * d) << three << ' ' << k;
    }
  }
}

// The secant export of a damaged cube (IFREQ = 1, every increment marked):
// pulled to 3 u0 in uniaxial stress, every point holds d = 1 - sigma / (E eps)
// of the closed form, and every "Csec.txt" record of the last increment is
// the isotropic elastic matrix times (1 - d), entry by entry.
TEST(DamageCases, SecantExportIsTheDamagedElasticMatrix) {
  Model m = cube(damage_material("6 1 4 1 1 1", {}), {step(30, 0.1, 1)});
  m.ifreq = 1;
  m.intervals.front().increments.front().iexpo = 1;
  test::TempDir dir;
  const RunResult r = run_case(dir.path().string(), "damage.dts", data_file(m));
  ASSERT_EQ(r.status, 0) << r.console;
  const std::string csec = test::read_file(dir.file("Csec.txt"));
  constexpr std::size_t kRecord = 4 + 5 * 4 + 36 * 8 + 4;
  ASSERT_EQ(csec.size() % kRecord, 0u);
  ASSERT_GE(csec.size(), 8 * kRecord);
  const double u = 3 * kU0, d = 1 - envelope(u) / (kE * u);
  const double lambda = kE * kNu / ((1 + kNu) * (1 - 2 * kNu)), mu = kE / (2 * (1 + kNu));
  // Voigt order 11, 22, 12, 33, 13, 23; engineering shear strains.
  const int normal[6] = {1, 1, 0, 1, 0, 0};
  for (std::size_t rec = csec.size() / kRecord - 8; rec < csec.size() / kRecord; ++rec) {
    const char* p = csec.data() + rec * kRecord + 4;
    std::int32_t incr = 0;
    std::memcpy(&incr, p + 16, 4);
    EXPECT_EQ(incr, 30);
    for (int i = 0; i < 6; ++i)
      for (int j = 0; j < 6; ++j) {
        double c = 0;
        std::memcpy(&c, p + 20 + 8 * (6 * i + j), 8);
        const double c0 = (normal[i] && normal[j] ? lambda : 0.0) + (i == j ? (normal[i] ? 2 * mu : mu) : 0.0);
        EXPECT_NEAR(c, (1 - d) * c0, 1e-10 * kE) << rec << ' ' << i << ' ' << j;
      }
  }
}

// Damage and visco-elastic data the laws cannot use stop the input with the
// material and the property.
TEST(DamageCases, RejectedDamageData) {
  struct Case {
    std::string codes;
    std::map<int, double> props;
    std::string text;
    std::string number;  // the property (or criterion) named, as listed
  };
  const Case cases[] = {
      {"5 1 4 1 1 1", {}, "MATERIAL DE DANO CON CRITERIO NO DEFINIDO", "0.5000E+01"},
      {"9 1 4 1 1 1", {}, "MATERIAL DE DANO CON CRITERIO NO DEFINIDO", "0.9000E+01"},
      {"6 1 4 1 1 1", {{30, 0.0}}, "MATERIAL DE DANO CON PROPIEDAD NULA O NEGATIVA", "0.3000E+02"},
      {"6 1 4 1 1 1", {{31, -1.0}}, "MATERIAL DE DANO CON PROPIEDAD NULA O NEGATIVA", "0.3100E+02"},
      {"2 1 18 1 1 1", {{31, 0.0}}, "MATERIAL DE DANO CON PROPIEDAD NULA O NEGATIVA", "0.3100E+02"},
      {"2 1 19 1 1 1", {{10, 0.0}}, "MATERIAL DE DANO CON PROPIEDAD NULA O NEGATIVA", "0.1000E+02"},
      {"6 1 4 1 1 1", {{51, 1}, {52, 1000}, {53, 1}}, "MATERIAL DE DANO CON PENDIENTE NO MENOR QUE E", "0.5200E+02"},
      {"2 1 6 1 1 1", {{50, 0.0}}, "MATERIAL VISCOELASTICO CON TIEMPO NULO O NEGATIVO", "0.5000E+02"},
      {"2 1 6 1 1 1", {{50, -1.0}}, "MATERIAL VISCOELASTICO CON TIEMPO NULO O NEGATIVO", "0.5000E+02"},
      {"6 1 11 1 1 1", {{50, 0.0}}, "MATERIAL VISCOELASTICO CON TIEMPO NULO O NEGATIVO", "0.5000E+02"},
      {"6 1 11 1 1 1", {{50, 1.0}, {30, 0.0}}, "MATERIAL DE DANO CON PROPIEDAD NULA O NEGATIVA", "0.3000E+02"},
      {"6 1 11 1 1 1", {{50, 1.0}, {31, -2.0}}, "MATERIAL DE DANO CON PROPIEDAD NULA O NEGATIVA", "0.3100E+02"},
      {"2 1 5 1 1 1", {{7, 0.0}}, "MATERIAL DE DANO CON PROPIEDAD NULA O NEGATIVA", "0.7000E+01"},
      {"2 1 5 1 1 1", {{8, 3}}, "MATERIAL DE DANO CON TIPO DE CURVA NO DEFINIDO", "0.8000E+01"},
      {"2 1 5 1 1 1", {{8, 1}, {14, 0}}, "MATERIAL DE DANO CON TIPO DE CURVA NO DEFINIDO", "0.1400E+02"},
      {"2 1 18 1 1 1", {{51, 2}, {95, 0.0}, {96, 1}}, "MATERIAL DE DANO CON PARAMETRO DE CURVA NULO", "0.9500E+02"},
      {"2 1 18 1 1 1", {{51, 3}, {94, 2}, {98, 1}, {99, 0.0}}, "MATERIAL DE DANO CON PARAMETRO DE CURVA NULO", "0.9900E+02"},
  };
  for (const Case& k : cases) {
    test::TempDir dir;
    const RunResult r = run_case(dir.path().string(), "bad.dts",
                                 data_file(cube(damage_material(k.codes, k.props), {step(1, 0.1, 1)})));
    EXPECT_EQ(r.status, 1) << k.text;
    const std::string listing = test::read_file(dir.file("bad.mec.sal"));
    EXPECT_NE(listing.find(k.text), std::string::npos) << k.codes;
    EXPECT_NE(listing.find("0.1000E+01     " + k.number), std::string::npos) << k.codes << ' ' << k.number;
  }
  // 2D: law 5 scales its tension curve by property 20.
  test::TempDir dir;
  const RunResult r = run_case(dir.path().string(), "bad.dts",
                               data_file(square(damage_material("2 1 5 1 1 1", {{7, 1.0}, {20, 0.0}}), {step(1, 0.1, 1)})));
  EXPECT_EQ(r.status, 1);
  const std::string listing = test::read_file(dir.file("bad.mec.sal"));
  EXPECT_NE(listing.find("MATERIAL DE DANO CON PROPIEDAD NULA O NEGATIVA"), std::string::npos);
  EXPECT_NE(listing.find("0.1000E+01     0.2000E+02"), std::string::npos);
}

}  // namespace
}  // namespace tavro::cases
