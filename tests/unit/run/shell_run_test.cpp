#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>

#include "core/fixed.h"
#include "run/family_mains.h"
#include "run/restart.h"
#include "setup/point_records.h"
#include "shell_model.h"

namespace tavro {
namespace {

using test::ShellModel;
using test::ShellRun;

// A rectangle a x b in nx x ny quadrilaterals of two triangles each, nodes
// row by row from (0, 0); interior nodes moved by `shift` (a distorted mesh).
ShellModel grid(int nx, int ny, double a, double b,
                const std::function<std::array<double, 2>(int, int)>& shift = {}) {
  ShellModel m;
  for (int j = 0; j <= ny; ++j)
    for (int i = 0; i <= nx; ++i) {
      double x = a * i / nx, y = b * j / ny;
      if (shift && i > 0 && i < nx && j > 0 && j < ny) {
        const auto d = shift(i, j);
        x += d[0];
        y += d[1];
      }
      m.nodes.push_back({x, y, 0.0});
    }
  auto node = [nx](int i, int j) { return j * (nx + 1) + i + 1; };
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) {
      m.elements.push_back({node(i, j), node(i + 1, j), node(i + 1, j + 1)});
      m.elements.push_back({node(i, j), node(i + 1, j + 1), node(i, j + 1)});
    }
  return m;
}

std::string num(double v) {
  std::ostringstream s;
  s.precision(17);
  s << v;
  return s.str();
}

// A strip 0 <= x <= L, 0 <= y <= 1 of grid(nx, ny, L, 1), one material of
// modulus E and nu = 0, clamped at x = 0; the end node of row j (x = L)
// carries share[j] of the six load components `load`.
ShellModel clamped_strip(int nx, int ny, double L, double E, const std::array<double, 6>& load,
                         const std::vector<double>& share) {
  ShellModel m = grid(nx, ny, L, 1.0);
  m.materials = test::shell_material(1, E, 0.0);
  std::ostringstream loads, fix;
  fix << ny + 1 << " 0\n";
  for (int j = 0; j <= ny; ++j) {
    loads << (j + 1) * (nx + 1) << "\n";
    for (int d = 0; d < 6; ++d)
      loads << (d ? " " : "") << num(load[static_cast<std::size_t>(d)] * share[static_cast<std::size_t>(j)]);
    loads << "\n";
    fix << j * (nx + 1) + 1 << " 111111 0 0 0 0 0 0\n";
  }
  m.loads = loads.str();
  m.fixity = fix.str();
  return m;
}

// The point-load block that only closes the list (node NPOIN, zero values).
std::string no_point_loads(const ShellModel& m) { return std::to_string(m.nodes.size()) + "\n0 0 0 0 0 0\n"; }

// Fixity cards of the nodes that `held` selects: code and values per node.
std::string fixity(const ShellModel& m,
                   const std::function<bool(int, const std::array<double, 3>&, std::string&,
                                            std::array<double, 6>&)>& held) {
  std::ostringstream cards;
  int count = 0;
  for (std::size_t n = 0; n < m.nodes.size(); ++n) {
    std::string code;
    std::array<double, 6> v{};
    if (!held(static_cast<int>(n + 1), m.nodes[n], code, v)) continue;
    ++count;
    cards << n + 1 << " " << code;
    for (double x : v) cards << " " << num(x);
    cards << "\n";
  }
  return std::to_string(count) + " 0\n" + cards.str();
}

bool on_boundary(const std::array<double, 3>& x, double a, double b) {
  return x[0] == 0.0 || x[1] == 0.0 || std::abs(x[0] - a) < 1e-12 || std::abs(x[1] - b) < 1e-12;
}

// Distortion of the interior nodes of the patch tests.
std::array<double, 2> distortion(int i, int j) { return {0.13 * ((i * 7 + j * 3) % 5 - 2) / 2.0, 0.11 * ((i * 5 + j * 11) % 7 - 3) / 3.0}; }

using NodeField = std::function<std::array<double, 6>(const std::array<double, 3>&)>;

// A patch test on the distorted 3 x 3 mesh of a 2 x 1.5 rectangle: the
// boundary nodes held at the field, the interior ones free in the freedoms
// `interior` leaves open; every node must take the field exactly.
void expect_patch_exact(const NodeField& field, const std::string& interior, bool zero_angles) {
  ShellModel m = grid(3, 3, 2.0, 1.5, distortion);
  if (zero_angles) m.angles = {0.0, 0.0, 0.0};
  m.loads = no_point_loads(m);
  m.fixity = fixity(m, [&](int, const std::array<double, 3>& x, std::string& code, std::array<double, 6>& v) {
    code = on_boundary(x, 2.0, 1.5) ? "111111" : interior;
    if (code == "111111") v = field(x);
    return true;
  });
  ShellRun r(m.file(), test::shell_first_solve);
  ASSERT_EQ(r.status, 0) << r.listing();
  for (std::size_t n = 0; n < m.nodes.size(); ++n) {
    const auto v = field(m.nodes[n]);
    for (int d = 1; d <= 6; ++d) EXPECT_NEAR(r.u(static_cast<int>(n + 1), d), v[d - 1], 1e-10) << n + 1 << " " << d;
  }
}

TEST(ShellRun, MembranePatchTestIsExactOnADistortedMesh) {
  const double e1 = 1e-3, e2 = -2e-3, g = 3e-3;
  expect_patch_exact(
      [&](const std::array<double, 3>& x) {
        return std::array<double, 6>{e1 * x[0] + g / 2 * x[1], g / 2 * x[0] + e2 * x[1], 0, 0, 0, 0};
      },
      "001110", true);
}

TEST(ShellRun, ConstantCurvaturePatchTestIsExactOnADistortedMesh) {
  const double kx = 2e-3, ky = -1e-3, kxy = 1.5e-3;
  // w = (kx x^2 + ky y^2 + kxy x y) / 2; theta_x = dw/dy, theta_y = -dw/dx.
  expect_patch_exact(
      [&](const std::array<double, 3>& x) {
        const double X = x[0], Y = x[1];
        return std::array<double, 6>{0, 0, (kx * X * X + ky * Y * Y + kxy * X * Y) / 2, ky * Y + kxy * X / 2,
                                     -(kx * X + kxy * Y / 2), 0};
      },
      "110001", false);
}

// Centre deflection of a simply supported unit square plate (w and the
// tangential rotation held on its edges) under a uniform pressure q on n x n squares.
double plate_centre(int n, double E, double nu, double t, double q) {
  ShellModel m = grid(n, n, 1.0, 1.0);
  m.materials = test::shell_material(1, E, nu);
  m.composites = "1 1\nP " + num(t) + " 0 0 0\n1 1 1.0\n";
  m.switches = "1 0 0 1";
  std::ostringstream faces;
  faces << m.elements.size() << "\n";
  for (std::size_t e = 1; e <= m.elements.size(); ++e) faces << e << " 0 0\n0 0 " << num(-q) << "\n";
  m.loads = no_point_loads(m) + faces.str();
  m.fixity = fixity(m, [&](int, const std::array<double, 3>& x, std::string& code, std::array<double, 6>&) {
    const bool xe = x[0] == 0.0 || std::abs(x[0] - 1) < 1e-12, ye = x[1] == 0.0 || std::abs(x[1] - 1) < 1e-12;
    if (!xe && !ye) return false;
    code = xe && ye ? "111111" : xe ? "111101" : "111011";
    return true;
  });
  ShellRun r(m.file(), test::shell_first_solve);
  EXPECT_EQ(r.status, 0) << r.listing();
  return r.u(static_cast<int>((n / 2) * (n + 1) + n / 2 + 1), 3);
}

TEST(ShellRun, SimplySupportedPlateConvergesToNavier) {
  const double E = 1e6, nu = 0.3, t = 0.1, q = 1.0;
  const double D = E * t * t * t / (12 * (1 - nu * nu));
  const double navier = -0.00406235 * q / D;
  const double coarse = plate_centre(4, E, nu, t, q), fine = plate_centre(8, E, nu, t, q);
  EXPECT_LT(std::abs(fine / navier - 1), 0.06) << fine << " " << navier;
  const double ratio = std::abs(coarse - navier) / std::abs(fine - navier);
  EXPECT_GT(ratio, 3.0);
  EXPECT_LT(ratio, 5.5);
}

// A strip 0 <= x <= L, 0 <= y <= b in n squares of two triangles each.
TEST(ShellRun, CantileverStripUnderEndMomentBendsAsTheBeam) {
  // Every solver: frontal, band LU, GMRES, Cholesky, LDL-transpose, sparse.
  for (int ksolv = 1; ksolv <= 6; ++ksolv) {
  SCOPED_TRACE("KSOLV " + std::to_string(ksolv));
  const double L = 4.0, b = 1.0, t = 0.1, E = 1000.0, M = 0.01;
  // Each end node carries half of the end moment about y.
  ShellModel m = clamped_strip(4, 1, L, E, {0, 0, 0, 0, M, 0}, {0.5, 0.5});
  m.ksolv = ksolv;
  const int n2 = 5, n4 = 10;  // the end nodes (x = L)
  ShellRun r(m.file(), test::shell_first_solve);
  ASSERT_EQ(r.status, 0) << r.listing();
  const double I = b * t * t * t / 12.0;
  for (int n : {n2, n4}) {
    EXPECT_NEAR(r.u(n, 3), -M * L * L / (2.0 * E * I), 1e-8);
    EXPECT_NEAR(r.u(n, 5), M * L / (E * I), 1e-8);
  }
  }
}

// Data the shell family cannot analyse soundly stops with its diagnostic
// and exit status 1.
TEST(ShellRun, RefusedInputStopsWithItsDiagnostic) {
  struct Case {
    const char* text;
    std::function<void(ShellModel&)> change;
  };
  const Case cases[] = {
      {"SHELL ELEMENTS: TYPE 7, 3 NODES, 1 OR 3 POINTS ONLY",
       [](ShellModel& m) { m.composites += ""; m.elements[0] = {1, 2, 3}; m.ksolv = 4; }},
      {"NT LAYERS ARE NOT AVAILABLE IN SHELLS",
       [](ShellModel& m) {
         m.composites = "1 1\nNT 0.1 0 0 0\n1 0.3 1 0.3 1 0.4\n";
         m.nmats = 3;
         m.materials += test::shell_material(2, 1000, 0.3) + test::shell_material(3, 1000, 0.3);
       }},
      {"SHELL MATERIAL WITH A SINGULAR PLANE STRESS",
       [](ShellModel& m) { m.materials = test::shell_material(1, 1000, 1.0); }},
      {"SHELL MATERIAL WITH A SINGULAR PLANE STRESS",
       [](ShellModel& m) { m.materials = test::shell_material(1, 1000, 0.5, 0, 0, 0, 250); }},
      {"SHELL LAYER TILTED OUT OF ITS PLANE",
       [](ShellModel& m) { m.composites = "1 1\nP 0.1 0 30 0\n1 1 1.0\n"; }},
      {"DEGENERATE SHELL ELEMENT: ZERO AREA",
       [](ShellModel& m) { m.nodes[4] = {2.0, 0.0, 0.0}; }},  // element 1 is 1-2-5
      {"ZERO ANGLES ON A SHELL ELEMENT NOT PARALLEL TO XY",
       [](ShellModel& m) {
         m.angles = {0, 0, 0};
         m.nodes[2][2] = 0.5;
       }},
  };
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    const Case& c = cases[k];
    SCOPED_TRACE(c.text);
    ShellModel m = grid(2, 1, 2.0, 1.0);
    m.loads = no_point_loads(m);
    c.change(m);
    std::string data = m.file();
    if (k == 0) {  // an element card of type 5
      const std::string card = "1 1 0 0.0 7 1 3 1 4";
      data.replace(data.find(card), card.size(), "1 1 0 0.0 5 1 3 1 4");
    }
    ShellRun r(data, test::shell_first_solve);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.listing().find(c.text), std::string::npos) << r.listing();
  }
}

// The shell point stores, element and node records, band matrix and
// totals written after a solve come back exactly into a fresh set-up.
void solve_and_save(Analysis& A, const RunData& D) {
  test::shell_first_solve(A, D);
  int save = 1;
  SAVE_START_SH(A, save);
  EXPECT_EQ(save, 0);
}
void read_back(Analysis& A, const RunData& D) {
  BEGINS_SH(A, D);
  test::shell_model_input(A);
  int mode = 0;
  SAVE_START_SH(A, mode);
}

template <typename T>
void expect_same(const T& a, const T& b) {
  ASSERT_EQ(a.size(), b.size()) << a.name();
  EXPECT_TRUE(a.storage() == b.storage()) << a.name();
}
void expect_same(const CompactStore& a, const CompactStore& b) {
  EXPECT_EQ(a.present(), b.present()) << a.name();
  EXPECT_TRUE(a.expanded() == b.expanded()) << a.name();
}

TEST(ShellRun, RestartRecordComesBackExactly) {
  ShellModel m = grid(2, 2, 1.0, 1.0);
  m.loads = no_point_loads(m) ;
  m.switches = "1 1 0 0";
  m.materials = test::shell_material(1, 1000, 0.3, 7.0);
  m.loads += "0 0 0 9.81\n1 1\n";
  m.fixity = "3 0\n1 111111 0 0 0 0 0 0\n2 111111 0 0 0 0 0 0\n3 111111 0 0 0 0 0 0\n";
  ShellRun first(m.file(), solve_and_save);
  ASSERT_EQ(first.status, 0) << first.listing();
  ShellRun second(m.file(), read_back, first.dir);
  ASSERT_EQ(second.status, 0) << second.listing();
  const Analysis &a = first.A, &b = second.A;
  expect_same(a.DB.BAS1_SH, b.DB.BAS1_SH);
  expect_same(a.DB.BAS2_SH, b.DB.BAS2_SH);
  expect_same(a.DB.VBAS4, b.DB.VBAS4);
  expect_same(a.DB.VBAS5, b.DB.VBAS5);
  expect_same(a.DB.VBAS6, b.DB.VBAS6);
  expect_same(a.G.STIFFG, b.G.STIFFG);
  expect_same(a.G.IPERM, b.G.IPERM);
  expect_same(a.G.TDISP, b.G.TDISP);
  expect_same(a.G.IFFIX, b.G.IFFIX);
  expect_same(a.B.NOFIX, b.B.NOFIX);
  expect_same(a.E.ESTIF, b.E.ESTIF);
  EXPECT_EQ(a.C.NEQ, b.C.NEQ);
  EXPECT_EQ(a.C.NBAND, b.C.NBAND);
  EXPECT_EQ(b.C.ILOAD, 2);  // the saved increment ended its interval
  EXPECT_NE(a.G.TDISP(6 * 8 + 3, 1), 0.0);
}

TEST(ShellRun, TheAssemblyReportsItsProgressOnTheConsole) {
  ShellModel m;
  m.nodes = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  m.elements = {{1, 2, 3}};
  m.loads = no_point_loads(m);
  m.fixity = "1 0\n1 111111 0 0 0 0 0 0\n";
  ShellRun r(m.file(), test::shell_first_solve);
  const std::string c = r.console_text();
  // An empty line, the progress line, then the closing text over it (the
  // first character of every record is its line control).
  EXPECT_NE(c.find("\n\n   --- Assembling Global Stiffness Matrix . . .     1/     1\n"
                   "\r   --- Global Stiffness Matrix... Done!" + std::string(27, ' ')),
            std::string::npos)
      << c;
}

// The cantilever strip L = 10, b = 1, h = 0.1, nu = 0, EI = 100, clamped at
// x = 0, through the whole shell main: under an end moment M = 1 about y the
// tip deflects w = -M L^2 / (2 EI) = -0.5 and turns M L / EI = 0.1, Mxx is
// -M / b in every element, and the linear run converges at its first
// iteration (the layer forces equal the stiffness times the displacements).
ShellModel end_moment_strip(const std::string& composites) {
  ShellModel m = clamped_strip(10, 1, 10.0, 1.2e6, {0, 0, 0, 0, 1, 0}, {0.5, 0.5});
  m.composites = composites;
  return m;
}

TEST(ShellRun, CantileverStripUnderEndMomentThroughTheShellMain) {
  const ShellModel m = end_moment_strip("1 1\nP 0.1 0 0 0\n1 1 1.0\n");
  ShellRun r(m.file(), VERSHELL);
  ASSERT_EQ(r.status, 0) << r.listing();
  EXPECT_EQ(r.A.C.ITER, 1);
  for (int n : {11, 22}) {
    EXPECT_NEAR(r.u(n, 3), -0.5, 1e-8);
    EXPECT_NEAR(r.u(n, 5), 0.1, 1e-8);
  }
  for (int e = 1; e <= 20; ++e) {
    BASE1_SH(r.A, e, 1, 1, 0, 1, 2);  // the committed section record
    EXPECT_NEAR(r.A.DB.VB1_SH(4), -1.0, 1e-8) << e;
    EXPECT_NEAR(r.A.DB.VB1_SH(20), -1.0, 1e-8) << e;
  }
  EXPECT_NE(r.console_text().find(" + Successfully Evaluated Cooplanar nodes"), std::string::npos);
}

// The same strip as two half layers under a tip load split over the two
// tip nodes: the deflection of the one-layer strip to 1e-10, within 1% of
// P L^3 / (3 EI) = 10/3.
TEST(ShellRun, TwoHalfLayersGiveTheDeflectionOfOneLayer) {
  double w[2] = {};
  for (int layers = 1; layers <= 2; ++layers) {
    ShellModel m = clamped_strip(20, 2, 10.0, 1.2e6, {0, 0, -1, 0, 0, 0}, {0.25, 0.5, 0.25});
    m.composites = layers == 1 ? "1 1\nP 0.1 0 0 0\n1 1 1.0\n" : "1 2\nP 0.05 0 0 0\n1 1 1.0\nP 0.05 0 0 0\n1 1 1.0\n";
    m.mcomp = 2;
    ShellRun r(m.file(), VERSHELL);
    ASSERT_EQ(r.status, 0) << r.listing();
    EXPECT_LE(r.A.C.ITER, 2);
    w[layers - 1] = r.u(42, 3);
    // The reactions of the clamped end balance the tip load of 1.
    double rz = 0.0;
    for (int i = 1; i <= r.A.C.NVFIX; ++i) rz += r.A.B.TREACM(i, 3);
    EXPECT_NEAR(std::abs(rz), 1.0, 1e-8);
  }
  EXPECT_NEAR(w[1], w[0], 1e-10);
  EXPECT_NEAR(w[0], -10.0 / 3.0, 0.01 * 10.0 / 3.0);
}

// Shells cannot be resumed: START2 ends the run with the restart refusal,
// writing no restart record.
TEST(ShellRun, RestartWordIsRefused) {
  ShellModel m = grid(2, 1, 2.0, 1.0);
  m.loads = no_point_loads(m);
  m.fixity = "2 0\n1 111111 0 0 0 0 0 0\n4 111111 0 0 0 0 0 0\n";
  std::string data = m.file();
  data.replace(data.find("START1"), 6, "START2");
  ShellRun r(data, VERSHELL);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.listing().find("*** DIAGNOSTICO DE VER2D, START2 NO APLICA"), std::string::npos) << r.listing();
  EXPECT_EQ(r.A.C.NINCS, 0);
}

// The listing of a linear increment (NOUTP = 1, 3, 1: the iteration's call
// at level 3 with the layer records, the increment converging at once): the
// heading in the listing, then in "fort.29" the nodes (translations,
// rotations on a continuation line), the reactions title and per point one
// stress line of the section and one per layer component, then per point
// its section forces (the end moment of 1 gives Mxx = -1 everywhere), then
// one strain line of the section; three points per element.
TEST(ShellRun, ListingOfTheConvergedIncrement) {
  const ShellModel m = end_moment_strip("1 2\nP 0.05 0 0 0\n1 1 1.0\nP 0.05 0 0 0\n1 1 1.0\n");
  std::string data = m.file();
  data.replace(data.find(" 1e-6 5 0 0 0 0 "), 16, " 1e-6 5 1 3 1 0 ");
  ShellRun r(data, VERSHELL);
  ASSERT_EQ(r.status, 0) << r.listing();
  EXPECT_NE(r.listing().find(" CODE2   :\n           RESULTADOS EN LA SALIDA =   1.00000\n           " +
                             std::string(35, '*') + "\n"),
            std::string::npos);
  const std::string out = test::read_file(r.file("fort.29"));
  std::istringstream lines(out);
  std::vector<std::string> l;
  for (std::string x; std::getline(lines, x);) l.push_back(x);
  // The tables follow the increment echo, which goes to the same unit.
  std::size_t b = 0;
  while (b < l.size() && l[b].rfind("         1  ", 0) != 0) ++b;
  // Per element its line, then per point (three) the section and the two
  // layers; the section forces and the strain table the section per point.
  const std::size_t forces = b + 46 + 20 * 10, strains = forces + 1 + 20 * (1 + 3);
  ASSERT_EQ(l.size(), strains + 20 * (1 + 3)) << out;
  // Node 11: u, v, w = -0.5, then the rotations with theta_y = 0.1.
  EXPECT_EQ(l[b + 20].substr(0, 10), "        11");
  EXPECT_NEAR(std::stod(l[b + 20].substr(38, 14)), -0.5, 1e-6);
  EXPECT_EQ(l[b + 21].substr(0, 10), std::string(10, ' '));
  EXPECT_NEAR(std::stod(l[b + 21].substr(24, 14)), 0.1, 1e-6);
  EXPECT_EQ(l[b + 44], "0     REACTIONS");
  EXPECT_EQ(l[b + 45], " CODE3   :");
  EXPECT_EQ(l[b + 46], "0     ------> ELEMENT NO. =    1");
  // Section record, then the component of each layer (slots 1 and 2).
  EXPECT_EQ(l[b + 47].substr(0, 13), "    1  1  0  ");
  EXPECT_EQ(l[b + 48].substr(0, 13), "    1  1  1  ");
  EXPECT_EQ(l[b + 49].substr(0, 13), "    1  1  2  ");
  EXPECT_EQ(l[b + 47].size(), 13u + 4 * 14);
  EXPECT_EQ(l[b + 50].substr(0, 13), "    2  1  0  ");
  EXPECT_EQ(l[b + 53].substr(0, 13), "    3  1  0  ");
  // Section forces: the point, then Nxx Nyy Nxy Mxx Myy Mxy Qx Qy.
  EXPECT_EQ(l[forces], "0     SECTION FORCES  NXX NYY NXY MXX MYY MXY QX QY");
  for (int e = 1; e <= 20; ++e) {
    const std::size_t at = forces + 1 + 4 * static_cast<std::size_t>(e - 1);
    EXPECT_EQ(l[at], "0     ------> ELEMENT NO. =" + fx::I(5, e));
    for (int p = 1; p <= 3; ++p) {
      const std::string& row = l[at + static_cast<std::size_t>(p)];
      ASSERT_EQ(row.size(), 5u + 8 * 14) << row;
      EXPECT_EQ(row.substr(0, 5), fx::I(5, p));
      EXPECT_NEAR(std::stod(row.substr(5, 14)), 0.0, 1e-6) << row;
      EXPECT_NEAR(std::stod(row.substr(5 + 3 * 14, 14)), -1.0, 1e-6) << row;
    }
  }
  // Strains: one line per point, the section record only.
  EXPECT_EQ(l[strains], "0     ------> ELEMENT NO. =    1");
  EXPECT_EQ(l[strains + 1].substr(0, 13), "    1  1  0  ");
  EXPECT_EQ(l.back().substr(0, 13), "    3  1  0  ");
}

// The energy and damage steps after convergence read each layer's own
// components (two materials, one per layer) and print nothing for the shell
// element; the force measure of damage of a linear run is zero.
TEST(ShellRun, ReportsOfALayerPerMaterial) {
  ShellModel m = end_moment_strip("1 2\nP 0.05 0 0 0\n1 1 1.0\nP 0.05 0 0 0\n1 2 1.0\n");
  m.nmats = 2;
  m.materials += test::shell_material(2, 1.2e6, 0.0);
  ShellRun r(m.file(), VERSHELL);
  ASSERT_EQ(r.status, 0) << r.listing();
  EXPECT_NEAR(r.u(22, 3), -0.5, 1e-8);
  EXPECT_NEAR(r.A.EN.DANFOR, 0.0, 1e-10);
  EXPECT_EQ(r.listing().find("DANO GLOBAL"), std::string::npos);
  EXPECT_EQ(r.listing().find("Pot. deformativa"), std::string::npos);
}

}  // namespace
}  // namespace tavro
