// Layered shell sections through the whole shell main against closed forms:
// a serial-parallel layer's moduli along and across its fibres (Voigt and
// Reuss), where layer 1 lies (the bottom of a sagging plate is stretched,
// an unsymmetric cross-ply strip curves under tension as lamination theory
// says), the cross-ply plate against Navier's series, and a 20-layer
// elasto-plastic strip bent to its plastic moment under Newton iterations,
// its section forces equal to the reactions; an elastic strip bent by end
// rotations lists the moment M = D kappa, the one GiD gets.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "case_models.h"
#include "case_results.h"
#include "test_support.h"
#include "run/family_mains.h"
#include "setup/element_records.h"
#include "setup/point_records.h"
#include "shell_model.h"

namespace tavro::cases {
namespace {

using test::ShellModel;
using test::ShellRun;
using test::num;
using test::square_plate;

// A strip L x b of nx x ny squares of two triangles, nodes row by row from
// (0, 0): node(i, j) for i = 0..nx along x, j = 0..ny across.
struct Strip {
  int nx, ny;
  double L, b;
  int node(int i, int j) const { return j * (nx + 1) + i + 1; }
  ShellModel model() const { return test::rectangle_mesh(nx, ny, L, b); }
  // Nodal point loads: the force F along x shared by the nodes of x = L.
  std::string end_forces(double F) const {
    std::ostringstream s;
    s.precision(17);
    const int last = node(nx, ny);
    for (int n = 1; n <= last; ++n) {
      const int i = (n - 1) % (nx + 1);
      const int j = (n - 1) / (nx + 1);
      const double share = (j == 0 || j == ny ? 0.5 : 1.0) * F / ny;
      const double f = i == nx ? share : 0.0;
      if (f == 0.0 && n != last) continue;
      s << n << "\n" << f << " 0 0 0 0 0\n";
    }
    return s.str();
  }
};

// Stress word k (1 xx, 2 yy, 4 xy) of component 1 of layer L at the
// converged point (1, 1) of element e; slot 0 gives the section forces.
double record_word(const ShellRun& r, int e, int L, int k) {
  const int slot = L == 0 ? 0 : r.A.M.LOCMA(r.A.E.MATNO(1), L, 1);
  double v = 0.0;
  load_point_words(r.A, Family::Shell, PointRecord::Results, e, 1, 1, 1, slot, 1, k, 1, &v);
  return v;
}

// An SP layer of matrix (E 100) and fibre (E 5000), both with nu = 0, the
// fibre along the layer's x (flags 1 0 0 0 0 0), stretched along x by a
// prescribed end displacement: the reaction gives the modulus along x,
// the rule of mixtures at 0 degrees and the serial mean at 90, to 1e-8;
// the linear run converges at its first iteration (stiffness and layer
// forces mix alike).
TEST(ShellSections, SerialParallelLayerTakesItsDirectionFlags) {
  const double Em = 100.0, Ef = 5000.0, fm = 0.4, ff = 0.6, t = 0.1, d = 1e-3;
  const Strip s{2, 1, 2.0, 1.0};
  struct Case {
    double angle, modulus;
  };
  const Case cases[] = {{0.0, fm * Em + ff * Ef}, {90.0, 1.0 / (fm / Em + ff / Ef)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    ShellModel m = s.model();
    m.nmats = 2;
    m.materials = test::shell_material(1, Em, 0.0, 0, 0, 0, Em, Em / 2) +
                  test::shell_material(2, Ef, 0.0, 0, 0, 0, Ef, Ef / 2);
    m.composites = "1 1\nSP " + num(t) + " " + num(c.angle) + " 0 0\n1 0.4 2 0.6 1 0 0 0 0 0\n";
    m.loads = s.end_forces(0.0);
    // x = 0 held along x (node 1 also along y), x = L displaced by d; the
    // plate freedoms held everywhere.
    std::ostringstream f;
    for (int j = 0; j <= s.ny; ++j)
      for (int i = 0; i <= s.nx; ++i) {
        const int n = s.node(i, j);
        if (i == 0) f << n << (j == 0 ? " 111111" : " 101111") << " 0 0 0 0 0 0\n";
        else if (i == s.nx) f << n << " 101111 " << num(d) << " 0 0 0 0 0\n";
        else f << n << " 001111 0 0 0 0 0 0\n";
      }
    m.fixity = std::to_string((s.nx + 1) * (s.ny + 1)) + " 0\n" + f.str();
    ShellRun r(m.file(), VERSHELL);
    ASSERT_EQ(r.status, 0) << r.listing();
    EXPECT_EQ(r.A.C.ITER, 1);
    double rx = 0.0;
    for (int k = 1; k <= r.A.C.NVFIX; ++k)
      if (r.A.B.NOFIX(k) == s.node(s.nx, 0) || r.A.B.NOFIX(k) == s.node(s.nx, 1)) rx += r.A.B.TREACM(k, 1);
    EXPECT_NEAR(rx * s.L / (t * s.b * d), c.modulus, 1e-8 * c.modulus);
  }
}

// Cross-ply [0/90] strip (layer 1 at 0 degrees, the bottom face) under a
// self-equilibrated end tension N: lamination theory (z upwards, curvature
// -w'') gives [A11 B11; B11 D11] (e, k) = (N, 0) with, for nu = 0,
// A11 = (E1 + E2) h / 2, B11 = (E2 - E1) h^2 / 8, D11 = (E1 + E2) h^3 / 24,
// so the strip held at its corner bends to w(L) = -k L^2 / 2, to 1e-3.
TEST(ShellSections, UnsymmetricCrossPlyCurvesUnderTensionAsLaminationTheory) {
  const double E1 = 1000.0, E2 = 100.0, h = 0.1, N = 1.0;
  const Strip s{4, 1, 4.0, 1.0};
  ShellModel m = s.model();
  m.materials = test::shell_material(1, E1, 0.0, 0, 0, 0, E2, 50.0);
  m.composites = "1 2\nP 0.05 0 0 0\n1 1 1.0\nP 0.05 90 0 0\n1 1 1.0\n";
  m.loads = s.end_forces(N * s.b);
  // Clamped at x = 0 (the uniform state holds u = e x, v = 0, w = -k x^2 / 2
  // there), pulled at x = L.
  m.fixity = "2 0\n1 111111 0 0 0 0 0 0\n" + std::to_string(s.node(0, 1)) + " 111111 0 0 0 0 0 0\n";
  ShellRun r(m.file(), VERSHELL);
  ASSERT_EQ(r.status, 0) << r.listing();
  const double A11 = (E1 + E2) * h / 2, B11 = (E2 - E1) * h * h / 8, D11 = (E1 + E2) * h * h * h / 24;
  const double k = -B11 * N / (A11 * D11 - B11 * B11), e = D11 * N / (A11 * D11 - B11 * B11);
  const double w = -k * s.L * s.L / 2;
  for (int j = 0; j <= s.ny; ++j) EXPECT_NEAR(r.u(s.node(s.nx, j), 3), w, 1e-3 * std::abs(w)) << j;
  EXPECT_NEAR(r.u(s.node(s.nx, 0), 1), e * s.L, 1e-3 * e * s.L);
}

// The sagging plate of two equal layers: layer 1, the bottom face, is
// stretched and layer 2 compressed, equally, near the centre.
TEST(ShellSections, BottomLayerOfASaggingPlateIsInTension) {
  ShellModel m = square_plate(4, 1.0, 1.0);
  m.composites = "1 2\nP 0.05 0 0 0\n1 1 1.0\nP 0.05 0 0 0\n1 1 1.0\n";
  ShellRun r(m.file(), VERSHELL);
  ASSERT_EQ(r.status, 0) << r.listing();
  ASSERT_LT(r.u(13, 3), 0.0);
  const int e = 2 * (4 * 1 + 1) + 1;  // the square next to the centre
  BASE5O_SH(r.A, e);
  const double bottom = record_word(r, e, 1, 1), top = record_word(r, e, 2, 1);
  EXPECT_GT(bottom, 0.0);
  EXPECT_NEAR(top, -bottom, 1e-9 * bottom);
}

// Cross-ply [0/90/90/0] square plate, simply supported, uniform load:
// Navier's series of lamination theory, w = sum 16 q / (pi^6 m n) /
// (D11 (m/a)^4 + 2 (D12 + 2 D66) (m/a)^2 (n/a)^2 + D22 (n/a)^4), with
// E1/E2 = 25, nu12 = 0.25, G12/E2 = 0.5, a/h = 100. The centre deflection
// of the 16 x 16 mesh lies within 2.5% of it.
TEST(ShellSections, CrossPlyPlateMatchesNavier) {
  const double a = 1.0, h = 0.01, q = 1e-6, E1 = 25.0e3, E2 = 1.0e3, G = 0.5e3, nu12 = 0.25;
  const double nu21 = nu12 * E2 / E1;
  const int n = 32;
  ShellModel m = square_plate(n, a, q);
  // Property 36 is nu_xy (the helper sets it to 2 times E1 / E2).
  m.materials = test::shell_material(1, E1, nu21, 0, 0, 0, E2, G);
  m.mcomp = 4;
  m.composites = "1 4\n";
  for (double angle : {0.0, 90.0, 90.0, 0.0}) m.composites += "P " + num(h / 4) + " " + num(angle) + " 0 0\n1 1 1.0\n";
  ShellRun r(m.file(), VERSHELL);
  ASSERT_EQ(r.status, 0) << r.listing();
  const double d = 1.0 / (1.0 - nu12 * nu21), Q11 = E1 * d, Q22 = E2 * d, Q12 = nu12 * E2 * d;
  // Outer plies (0 degrees) from h/4 to h/2, inner (90) from 0 to h/4.
  const double outer = 2.0 * (std::pow(h / 2, 3) - std::pow(h / 4, 3)) / 3, inner = 2.0 * std::pow(h / 4, 3) / 3;
  const double D11 = Q11 * outer + Q22 * inner, D22 = Q22 * outer + Q11 * inner;
  const double D12 = Q12 * h * h * h / 12, D66 = G * h * h * h / 12;
  const double pi = 3.141592653589793;
  double w = 0.0;
  for (int i = 1; i < 100; i += 2)
    for (int j = 1; j < 100; j += 2) {
      const double mi = i / a, nj = j / a;
      const double s = ((i / 2) % 2 == 0 ? 1.0 : -1.0) * ((j / 2) % 2 == 0 ? 1.0 : -1.0);
      w += s * 16 * q / (std::pow(pi, 6) * i * j) /
           (D11 * std::pow(mi, 4) + 2 * (D12 + 2 * D66) * mi * mi * nj * nj + D22 * std::pow(nj, 4));
    }
  const int centre = (n / 2) * (n + 1) + n / 2 + 1;
  EXPECT_NEAR(-r.u(centre, 3), w, 0.025 * w);
}

// Linear laminates of an orthotropic material (E1/E2 = 25, nu12 = 0.25,
// G12/E2 = 0.5) in several stackings ("P" plies turned by their layer
// angle or by the material's own angle; "SP" plies of that material as the
// fibre in an isotropic matrix), the square plate simply supported under a
// uniform load: the section stiffness and the layer forces are formed from
// the same layer matrices, so the first solve is the answer (residual at
// most 1e-10 of the load) and the run converges at its first iteration.
TEST(ShellSections, LinearLaminateConvergesAtItsFirstIteration) {
  const double E1 = 25.0e3, E2 = 1.0e3, G = 0.5e3, nu12 = 0.25, h = 0.01;
  struct Case {
    const char* word;
    std::vector<double> plies;
    double material_angle;
  };
  const Case cases[] = {{"P", {0, 90, 90, 0}, 0},   {"P", {45, -45, -45, 45}, 0}, {"P", {30, -60}, 0},
                        {"P", {0, 0}, 30},          {"P", {90}, 0},               {"SP", {0, 90, 90, 0}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.word << " " << c.plies.size() << " plies, first at " << c.plies[0]
                                    << ", material at " << c.material_angle);
    ShellModel m = square_plate(8, 1.0, 1.0);
    m.nmats = 2;
    m.materials = test::shell_material(1, E1, nu12 * E2 / E1, 0, c.material_angle, 0, E2, G) +
                  test::shell_material(2, 2 * E2, 0.35);
    m.mcomp = 4;
    m.composites = "1 " + std::to_string(c.plies.size()) + "\n";
    const std::string t = num(h / static_cast<double>(c.plies.size()));
    for (double angle : c.plies)
      m.composites += std::string(c.word) + " " + t + " " + num(angle) + " 0 0\n" +
                      (std::string(c.word) == "SP" ? "2 0.4 1 0.6 1 0 0 0 0 0\n" : "1 1 1.0\n");
    std::string data = m.file();
    data.replace(data.find(" 1e-6 5 "), 8, " 1e-8 5 ");
    ShellRun r(data, VERSHELL);
    ASSERT_EQ(r.status, 0) << r.listing();
    EXPECT_EQ(r.A.C.ITER, 1);
    EXPECT_LE(r.A.C.RATIO, 1e-8);
  }
}

// A perfectly plastic Von Mises material (codes 2 2 1 2 3 1, yield stress
// sy, curve type 3) of Poisson's ratio nu, mapping factors 1.
std::string plastic_material(double E, double nu, double sy) {
  std::string d = test::shell_material(1, E, nu);
  d.replace(d.find("1 1 0 1 1 1"), 11, "2 2 1 2 3 1");
  const std::string first = num(E) + " " + num(nu) + " 0 0 0 0 1e6 1 0 0 0 0 0 1";
  d.replace(d.find(first), first.size(),
            num(E) + " " + num(nu) + " 0 0 0 0 " + num(sy) + " 3 1 1 20000 1 0 0 0 0 0 0 0 1");
  // Properties 15..20 were zeros; property 20 is now 1 (set above), drop one zero.
  d.replace(d.find(" 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n"), 31, " 0 0 0 0 0 0 0 0 0\n");
  return d;
}

// The data of the strip s of 20 equal layers of that material (total
// thickness h) under the fixity cards `fixity` (count card first), in ten
// increments (NINCL on the control card) of a tenth under Newton iterations,
// with the GiD results of every increment that the four switches `post` ask.
std::string plastic_strip(const Strip& s, double E, double nu, double sy, double h, const std::string& fixity,
                          const std::string& post) {
  ShellModel m = s.model();
  m.materials = plastic_material(E, nu, sy);
  m.mcomp = 20;
  m.composites = "1 20\n";
  for (int l = 0; l < 20; ++l) m.composites += "P " + num(h / 20) + " 0 0 0\n1 1 1.0\n";
  m.loads = s.end_forces(0.0);
  m.fixity = fixity;
  std::string data = m.file();
  data.replace(data.find("\n0 1 1 0 0 0 "), 13, "\n0 10 1 0 0 0 ");
  data.replace(data.find("\n1 1 0 1e-6 5 0 0 0 0 1 0 0 0 0 0 1 0 0 0"), 41,
               "\n10 0.1 0 1e-5 60 0 2 0 0 2 0 0 0 0 0 " + post);
  return data;
}

// The narrow strip L x b (L = 8 b) of 20 equal Von Mises layers bent by end
// rotations in ten increments to ten times its yield curvature 2 sy / (E h)
// (a rectangle carries 1 - 1/300 of its plastic moment there): under Newton
// iterations every increment converges, the moment is the plastic moment
// sy h^2 / 4 per width within 1 % with 1, 2 and 4 elements across, and the
// section forces of the GiD results (integrated from the layers) give the
// reaction moment.
TEST(ShellSections, PlasticStripReachesItsPlasticMoment) {
  const double E = 1000.0, nu = 0.3, sy = 1.0, h = 0.1, L = 1.0, b = 0.125;
  const double ky = 2 * sy / (E * h), phi = 10 * ky * L;
  for (int ny : {1, 2, 4}) {
    SCOPED_TRACE(ny);
    const Strip s{4, ny, L, b};
    // x = 0: u, w and the turn about y held (v at node 1), the turn about x
    // free for the anticlastic curvature; x = L: the turn about y prescribed
    // (-phi: dw/dx = phi, a sagging curvature).
    std::ostringstream f;
    for (int j = 0; j <= ny; ++j) {
      f << s.node(0, j) << (j == 0 ? " 111010" : " 101010") << " 0 0 0 0 0 0\n";
      f << s.node(s.nx, j) << " 000010 0 0 0 0 " << num(-phi) << " 0\n";
    }
    // GiD results (displacements and stresses) of every increment.
    const std::string data = plastic_strip(s, E, nu, sy, h, std::to_string(2 * (ny + 1)) + " 0\n" + f.str(), "1 1 0 0");
    ShellRun r(data, VERSHELL);
    ASSERT_EQ(r.status, 0) << r.listing();
    EXPECT_EQ(r.A.C.INCR, 11);
    EXPECT_LE(r.A.C.ITER, 20);
    double reaction = 0.0;
    for (int k = 1; k <= r.A.C.NVFIX; ++k)
      if ((r.A.B.NOFIX(k) - 1) % (s.nx + 1) == s.nx) reaction += r.A.B.TREACM(k, 5);
    const double Mp = sy * h * h / 4;
    EXPECT_NEAR(-reaction / b, Mp, 0.01 * Mp);
    // Mean Mxx of the GiD results over the strip's elements (equal areas).
    const std::vector<GidBlock> gid = read_gid_results(r.file("shell.post.res"));
    const GidBlock& bending = last_block(gid, "GenStresses//Bending");
    double mean = 0.0;
    for (int e = 1; e <= r.A.C.NELEM; ++e)
      for (const std::vector<double>& row : bending.rows.at(e)) mean += row[0] / (r.A.C.NELEM * bending.rows.at(e).size());
    EXPECT_NEAR(mean * b, -reaction, 2e-3 * Mp);
  }
}

// The strip of 20 Von Mises layers (E 1000, nu 0.3, sy 1, h 0.1) in
// cylindrical bending: v and the turn about x held at every node (no strain
// across the width), otherwise held as the uniformly bent strip (u and the
// turn about y on x = 0, w at node 1), turned at x = L in ten increments to
// ten times the yield curvature ke = 2 sy / (E h). The same section in the
// 3D family: a slice h/40 long and wide of 40 eight-node bricks through the
// thickness of the same material and law, v held everywhere (plane strain),
// u = 0 on x = 0 and u = k x z on x = h/40, w at one node. Its moment per
// width from the reactions, sum Rx z / width, is the shell's Mxx within
// 4e-3 Mp (Mp = sy h^2 / 4) at every increment, as the moment rises towards
// the plane-strain plastic moment 2 / sqrt(3) Mp.
TEST(ShellSections, CylindricalBendingEqualsBricks) {
  const double E = 1000.0, nu = 0.3, sy = 1.0, h = 0.1, L = 1.0, b = 0.125;
  const double ke = 2 * sy / (E * h), Mp = sy * h * h / 4;
  const int increments = 10;
  // The shell.
  const Strip s{4, 2, L, b};
  std::ostringstream f;
  for (int j = 0; j <= s.ny; ++j)
    for (int i = 0; i <= s.nx; ++i) {
      const std::string code = i == 0 ? (j == 0 ? "111110" : "110110") : i == s.nx ? "010110" : "010100";
      f << s.node(i, j) << " " << code << " 0 0 0 0 " << num(i == s.nx ? -increments * ke * L : 0.0) << " 0\n";
    }
  const std::string data =
      plastic_strip(s, E, nu, sy, h, std::to_string((s.nx + 1) * (s.ny + 1)) + " 0\n" + f.str(), "0 1 0 0");
  ShellRun r(data, VERSHELL);
  ASSERT_EQ(r.status, 0) << r.listing();
  const std::vector<GidBlock> gid = read_gid_results(r.file("shell.post.res"));
  const auto shell = blocks_named(gid, "GenStresses//Bending");
  ASSERT_EQ(shell.size(), static_cast<std::size_t>(increments));

  // The bricks.
  const int nz = 40;
  const double a = h / nz;
  Model bricks = hexahedral_block(a, a, h, 1, 1, nz, [&](const Point& p) { return Point{p[0], p[1], p[2] - h / 2}; });
  Material steel = isotropic(E, nu);
  steel.codes = "2 2 1 2 3 1";
  steel.props = {{7, sy}, {8, 3}, {20, 1}};
  bricks.materials = {steel};
  Interval v;
  v.nincl = increments;
  v.increments = {IncrementCard{increments, 1.0 / increments, 1e-5, 30, 2}};
  std::vector<int> end;
  for (std::size_t k = 0; k < bricks.coords.size(); ++k) {
    const Point& p = bricks.coords[k];
    const bool far = p[0] > a / 2;
    v.fixities.push_back({static_cast<int>(k) + 1, k == 0 ? 111 : 110, {far ? increments * ke * a * p[2] : 0.0, 0.0, 0.0}});
    if (far) end.push_back(static_cast<int>(k) + 1);
  }
  bricks.intervals = {v};
  CaseRun run;
  run_in(run, data_file(bricks));
  ASSERT_EQ(run.run.status, 0) << run.run.console;
  const auto tables = listing_reaction_tables(run.listing);
  ASSERT_EQ(tables.size(), static_cast<std::size_t>(increments));
  for (int k = 0; k < increments; ++k) {
    double M = 0.0;
    for (int n : end) M += tables[static_cast<std::size_t>(k)].at(n).at(0) * bricks.coords[static_cast<std::size_t>(n - 1)][2];
    M /= a;
    const double Ms = shell[static_cast<std::size_t>(k)]->at(1)[0];
    EXPECT_NEAR(Ms, M, 4e-3 * Mp) << "increment " << k + 1;
    EXPECT_LT(Ms, 2 / std::sqrt(3.0) * Mp);
  }
}

// The last section-force table of a shell listing ("fort.29"): per element
// the rows of its points, each Nxx Nyy Nxy Mxx Myy Mxy Qx Qy.
std::map<int, std::vector<std::vector<double>>> listed_section_forces(const std::string& text) {
  std::map<int, std::vector<std::vector<double>>> table;
  bool inside = false;
  int element = 0;
  for (const std::string& line : text_lines(text)) {
    if (line == "0     SECTION FORCES  NXX NYY NXY MXX MYY MXY QX QY") {
      inside = true;
      table.clear();
      continue;
    }
    if (!inside) continue;
    if (const auto at = line.find("ELEMENT NO. ="); at != std::string::npos) {
      element = std::stoi(line.substr(at + 13));
      continue;
    }
    std::istringstream s(line);
    int p = 0;
    std::vector<double> v;
    s >> p;
    for (double x; s >> x;) v.push_back(x);
    if (v.size() != 8) {
      inside = false;
      continue;
    }
    table[element].push_back(v);
  }
  return table;
}

// One elastic layer (E 1000, nu 0, h 0.1) of the strip L x b bent by the end
// rotation phi (the supports of the plastic strip): the constant curvature
// kappa = phi / L = 0.01 gives by hand Mxx = E h^3 / 12 kappa = 8.3333e-4
// per width and no other section force. Every listed point shows it to
// 1e-5, the end reactions give it, and every listed section force is the
// one the GiD "GenStresses" blocks hold (to the six digits of E14.6).
TEST(ShellSections, ListingShowsTheSectionForcesOfABentStrip) {
  const double E = 1000.0, h = 0.1, L = 1.0, b = 0.25, phi = 0.01;
  const double Mxx = E * h * h * h / 12 * (phi / L);
  const Strip s{4, 1, L, b};
  ShellModel m = s.model();
  m.materials = test::shell_material(1, E, 0.0);
  m.composites = "1 1\nP " + num(h) + " 0 0 0\n1 1 1.0\n";
  m.loads = s.end_forces(0.0);
  std::ostringstream f;
  for (int j = 0; j <= s.ny; ++j) {
    f << s.node(0, j) << (j == 0 ? " 111010" : " 101010") << " 0 0 0 0 0 0\n";
    f << s.node(s.nx, j) << " 000010 0 0 0 0 " << num(-phi) << " 0\n";
  }
  m.fixity = std::to_string(2 * (s.ny + 1)) + " 0\n" + f.str();
  std::string data = m.file();
  // Listing at level 3 without the layers, GiD displacements and stresses.
  data.replace(data.find(" 1e-6 5 0 0 0 0 1 0 0 0 0 0 1 0 0 0"), 36, " 1e-6 5 1 3 0 0 1 0 0 0 0 0 1 1 0 0");
  ShellRun r(data, VERSHELL);
  ASSERT_EQ(r.status, 0) << r.listing();
  double reaction = 0.0;
  for (int k = 1; k <= r.A.C.NVFIX; ++k)
    if ((r.A.B.NOFIX(k) - 1) % (s.nx + 1) == s.nx) reaction += r.A.B.TREACM(k, 5);
  EXPECT_NEAR(-reaction / b, Mxx, 1e-5 * Mxx);

  const auto listed = listed_section_forces(test::read_file(r.file("fort.29")));
  const std::vector<GidBlock> gid = read_gid_results(r.file("shell.post.res"));
  const GidBlock* blocks[] = {&last_block(gid, "GenStresses//Membrane"), &last_block(gid, "GenStresses//Bending"),
                              &last_block(gid, "GenStresses//Shear")};
  ASSERT_EQ(listed.size(), static_cast<std::size_t>(r.A.C.NELEM));
  for (int e = 1; e <= r.A.C.NELEM; ++e) {
    ASSERT_EQ(listed.at(e).size(), 3u) << e;
    for (std::size_t p = 0; p < 3; ++p) {
      const std::vector<double>& v = listed.at(e)[p];
      for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(testing::Message() << "element " << e << " point " << p + 1 << " force " << k + 1);
        EXPECT_NEAR(v[static_cast<std::size_t>(k)], k == 3 ? Mxx : 0.0, 1e-5 * Mxx);
        const double g = blocks[k / 3]->rows.at(e).at(p).at(static_cast<std::size_t>(k % 3));
        EXPECT_NEAR(v[static_cast<std::size_t>(k)], g, 5e-6 * std::abs(g) + 1e-30);
      }
    }
  }
}

}  // namespace
}  // namespace tavro::cases
