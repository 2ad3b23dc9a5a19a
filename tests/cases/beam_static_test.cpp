// Static analyses of 3D beams end to end: a cantilever under a tip load
// (small rotations, Timoshenko elements of one Gauss point), an end moment
// rolling a cantilever into half and into a whole circle (large rotations),
// an L-frame and its turned and moved copy, and the axial members.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "case_results.h"
#include "layered_section.h"
#include "test_support.h"

namespace tavro::cases {
namespace {

using Vec3 = std::array<double, 3>;
using Values = std::vector<double>;

// Section: one cell, b = 1 along local y, h = 2 along local z. Material:
// E = 1e4, nu = 0.25, G = 4000, density 1. Shear factor: Jourawski's 5/6
// of a rectangle (the flow integrated over the cell).
const std::string kSection =
    "RECTANGLE B = 1 BY H = 2\n1 1 4 0 0\n1 1 4\n1 0.0 0.0\n2 1.0 0.0\n3 1.0 2.0\n4 0.0 2.0\n"
    "1 1 2 3 4 1\n";
constexpr double kE = 1.0e4, kG = 4000.0, kA = 2.0, kI = 2.0 / 3.0, kGammaZ = 5.0 / 6.0;
constexpr double kPi = 3.14159265358979323846;

struct Member {
  int n1, n2;
  int type = 1;
  int release = 0;  // release switch MATNO(2)
};

// A free-code card: node, code (one digit per freedom), element.
struct Release {
  int node;
  std::string code;
  int element;
};

// A side load on a two-node member: three values per node, the third along
// global Z per unit length.
struct Side {
  int element, n1, n2;
  std::array<double, 6> values;
};

// The cards of simple material n, isotropic elastic: modulus E, Poisson
// ratio 0.25, shear modulus G, density rho.
std::string material_card(const std::string& title, int n, double E, double G, double rho) {
  std::ostringstream s;
  s.precision(17);
  s << "'" << title << "'\n" << n << "\n2 2 0 1 1 1\n"
    << E << " 0.25 0 " << rho << " 0 0 0 4 0 0 0 1 1  4 0 0 0 1 1  0 0 0 0 0 0 0 0 0 0\n"
    << "0 0 0 0 0 0\n0 0 0 1.0 0.25 " << E << " 0.25 0.25 " << E << " 0.25 0.25 " << G << " " << G << " " << G
    << "\n0 0 0 0 0 0 0 0 0 1 1 1 1 0 0\n0 0\n0 0 0 0 0 0 0 0 0 0\n0\n0\n0\n";
  return s.str();
}

struct BeamData {
  std::vector<Vec3> nodes;
  std::vector<Member> members;
  int large = 0, ngaus = 1, ksolv = 2, ipath = 1, isime = 1;
  std::map<int, std::array<double, 6>> loads;  // node -> forces and moments
  std::map<int, std::string> fixed{{1, "111111"}};  // node -> fixity code
  std::vector<Release> releases;
  std::vector<Side> sides;
  int increments = 1;
  double toler = 1.0e-8;
  int miter = 20;
  int ifemv = 0;
  int idina = 0;
  std::string curves = "CURV,    0\n";
  // Composites (one component each) and their simple materials.
  int nmat = 1;
  std::string composites = "1 1 1\n";
  std::string materials = material_card("ELASTIC", 1, 1.0e4, 4000.0, 1.0);

  std::string text() const {
    std::ostringstream s;
    s.precision(17);
    const int npoin = static_cast<int>(nodes.size()), nelem = static_cast<int>(members.size());
    s << "VIGAS3D\n" << ipath << " " << large << " " << isime << "\nSTART1\n'BEAM TEST'\n";
    s << npoin << " " << nelem << " " << nmat << " " << nmat << " " << increments << " 0 " << ksolv << " 0 0\n";
    if (ksolv == 3) s << "60 2000 0 0\n";  // Krylov dimension, iteration limit
    for (int e = 1; e <= nelem; ++e) {
      const Member& m = members[static_cast<std::size_t>(e - 1)];
      s << e << " 1 " << m.release << " 0.0 " << m.type << " 2 " << ngaus << " 1 " << m.n1 << " " << m.n2
        << "\n";
    }
    s << composites;
    for (int i = 1; i <= npoin; ++i) {
      const Vec3& x = nodes[static_cast<std::size_t>(i - 1)];
      s << i << " " << x[0] << " " << x[1] << " " << x[2] << "\n";
    }
    s << materials << "END OF MODEL\n" << curves;
    s << "1\n'LOADS'\n0 " << increments << " 1 0 " << (sides.empty() ? 0 : 1) << " " << idina << " 1\n";
    // The point-load list ends with the last node.
    std::map<int, std::array<double, 6>> list = loads;
    list.try_emplace(npoin, std::array<double, 6>{});
    for (const auto& [node, v] : list) {
      s << node << "\n";
      for (double x : v) s << x << " ";
      s << "\n";
    }
    if (!sides.empty()) {
      s << sides.size() << "\n";
      for (const Side& d : sides) {
        s << d.element << "\n" << d.n1 << " " << d.n2 << "\n";
        for (double v : d.values) s << v << " ";
        s << "\n";
      }
    }
    s << "END OF LOADS\n" << fixed.size() << " " << releases.size() << "\n";
    for (const auto& [node, code] : fixed) s << node << " " << code << " 0 0 0 0 0 0\n";
    for (const Release& r : releases) s << r.node << " " << r.code << " " << r.element << "\n";
    s << "0\n0\n";
    s << increments << " " << 1.0 / increments << " 1.0 " << toler << " " << miter
      << " 0 3 0 0 2 0 0 0 0 " << ifemv << "\n";
    return s.str();
  }
};

// The rows of the last table under the heading that holds `column`: the
// leading whole numbers of a row are dropped; per element (node tables:
// element 0) its rows.
std::map<int, std::vector<Values>> last_table(const std::string& listing, const std::string& column) {
  std::map<int, std::vector<Values>> table;
  bool inside = false;
  int element = 0;
  for (const std::string& line : text_lines(listing)) {
    if (line.find(column) != std::string::npos) {
      inside = true;
      table.clear();
      element = 0;
      continue;
    }
    if (!inside) continue;
    if (line.find("ELEMENT NO. =") != std::string::npos) {
      element = std::stoi(line.substr(line.find('=') + 1));
      continue;
    }
    if (line.empty() || line == "0") continue;
    std::istringstream s(line);
    std::vector<std::string> words;
    for (std::string w; s >> w;) words.push_back(w);
    Values v;
    int whole = 0;
    for (const std::string& w : words) {
      if (v.empty() && w.find_first_of(".E") == std::string::npos) {
        ++whole;
        if (column.find("DESP") != std::string::npos || column.find("REAC") != std::string::npos)
          element = std::stoi(w);
        continue;
      }
      try {
        v.push_back(std::stod(w));
      } catch (const std::exception&) {
        v.clear();
        break;
      }
    }
    if (v.empty() || whole == 0) {
      inside = false;
      continue;
    }
    table[element].push_back(v);
  }
  return table;
}

struct BeamRun {
  test::TempDir dir;
  RunResult run;
  std::string listing;
  explicit BeamRun(const std::string& data, const std::string& section = kSection,
                   const std::string& dynamics = "") {
    test::write_file(dir.file("b.sec"), section);
    if (!dynamics.empty()) test::write_file(dir.file("b.din"), dynamics);
    run = run_case(dir.path().string(), "b.dts", data);
    listing = test::read_file(dir.file("b.mec.sal"));
  }
  Values node(int n) { return last_table(listing, "X-DESP.").at(n).at(0); }
  Values reaction(int n) { return last_table(listing, "X-REAC").at(n).at(0); }
  Values point(int element, const std::string& column) {
    return last_table(listing, column).at(element).at(0);
  }
};

BeamData cantilever(int n, double L, const std::array<double, 6>& tip) {
  BeamData d;
  for (int i = 0; i <= n; ++i) d.nodes.push_back({L * i / n, 0.0, 0.0});
  for (int e = 1; e <= n; ++e) d.members.push_back({e, e + 1});
  d.loads[n + 1] = tip;
  return d;
}

// Every solver of the family, and the commit of every iteration (IPATH 2),
// give the same cantilever.
TEST(BeamStatic, CantileverWithEverySolver) {
  struct Case {
    int ksolv, ipath, isime;
  };
  for (const Case c : {Case{1, 1, 1}, Case{3, 1, 0}, Case{4, 1, 0}, Case{5, 2, 0}, Case{10, 1, 1}}) {
    SCOPED_TRACE(::testing::Message() << "KSOLV " << c.ksolv << " IPATH " << c.ipath);
    BeamData d = cantilever(4, 10.0, {0, 0, -1, 0, 0, 0});
    d.ksolv = c.ksolv, d.ipath = c.ipath, d.isime = c.isime;
    BeamRun r(d.text());
    ASSERT_EQ(r.run.status, 0) << r.listing.substr(r.listing.size() - 1500);
    EXPECT_NEAR(r.node(5)[2], -0.05071875, 1e-6);
    EXPECT_NEAR(r.node(5)[4], 0.0075, 1e-6);
  }
}

// The same rectangle as two 1 x 1 cells stacked in z: the section stiffness
// is the cells' sum, and the shear factor the rectangle's 5/6 again.
const std::string kTwoCells =
    "RECTANGLE B = 1 BY H = 2 IN TWO CELLS\n1 2 6 0 0\n1 2 6\n1 0.0 0.0\n2 1.0 0.0\n"
    "3 1.0 1.0\n4 0.0 1.0\n5 1.0 2.0\n6 0.0 2.0\n1 1 2 3 4 1\n2 4 3 5 6 1\n";

// Timoshenko elements of one Gauss point, tip load P along -Z:
// w = -P [L^3/(3EI)(1 - 1/(4 N^2)) + L/(gz G A)], rotation about Y P L^2/(2EI),
// on the rectangle in one cell and in two.
TEST(BeamStatic, CantileverTipLoad) {
  struct Case {
    const char* what;
    const std::string& section;
    double gz;
  };
  const double L = 10.0, P = 1.0;
  for (const Case& c : {Case{"one cell", kSection, kGammaZ}, Case{"two cells", kTwoCells, kGammaZ}}) {
    for (int n : {1, 2, 4}) {
      SCOPED_TRACE(::testing::Message() << c.what << ", " << n << " elements");
      BeamRun r(cantilever(n, L, {0, 0, -P, 0, 0, 0}).text(), c.section);
      ASSERT_EQ(r.run.status, 0) << r.listing.substr(r.listing.size() > 3000 ? r.listing.size() - 3000 : 0);
      const double w = -P * (L * L * L / (3 * kE * kI) * (1 - 1.0 / (4.0 * n * n)) + L / (c.gz * kG * kA));
      const Values tip = r.node(n + 1);
      EXPECT_NEAR(tip[2], w, 1e-6);
      EXPECT_NEAR(tip[4], P * L * L / (2 * kE * kI), 1e-6);
      for (int k : {0, 1, 3, 5}) EXPECT_NEAR(tip[static_cast<std::size_t>(k)], 0.0, 1e-12);
      // Root reactions: the load and its moment P L about Y.
      const Values R = r.reaction(1);
      EXPECT_NEAR(R[2], P, 1e-9);
      EXPECT_NEAR(R[4], -P * L, 1e-9);
      // Section forces at each element's midpoint x: M-YY = P (L - x), V-Z = -P.
      for (int e = 1; e <= n; ++e) {
        const Values s = r.point(e, "M-YY");
        const double x = (e - 0.5) * L / n;
        EXPECT_NEAR(s[1], P * (L - x), 1e-9);
        EXPECT_NEAR(s[5], -P, 1e-9);
        EXPECT_NEAR(s[0], 0.0, 1e-9);
      }
    }
  }
}

// An end moment about Y bends the member into an arc of radius EI / M:
// M = pi EI / L gives half a circle (tip at x = 0, z = -2L/pi, turned by
// pi), M = 2 pi EI / L a whole one (tip back at the root, unturned).
TEST(BeamStatic, EndMomentRollsTheMemberUp) {
  const double L = 10.0;
  struct Case {
    double turns;
    int increments;
    double x, z, angle;
  };
  for (const Case c : {Case{0.5, 10, 0.0, -2.0 * L / kPi, kPi}, Case{1.0, 20, 0.0, 0.0, 0.0}}) {
    SCOPED_TRACE(c.turns);
    BeamData d = cantilever(10, L, {0, 0, 0, 0, 2.0 * kPi * c.turns * kE * kI / L, 0});
    d.large = 1;
    d.increments = c.increments;
    BeamRun r(d.text());
    ASSERT_EQ(r.run.status, 0) << r.listing.substr(r.listing.size() > 3000 ? r.listing.size() - 3000 : 0);
    const Values tip = r.node(11);
    // 0.5 % of the length.
    EXPECT_NEAR(L + tip[0], c.x, 0.005 * L);
    EXPECT_NEAR(tip[2], c.z, 0.005 * L);
    EXPECT_NEAR(tip[1], 0.0, 1e-9);
    EXPECT_NEAR(std::sqrt(tip[3] * tip[3] + tip[4] * tip[4] + tip[5] * tip[5]), c.angle, 0.005 * kPi);
    // With the section forces turned by the current triad the tangent is
    // consistent: every increment converges in a few iterations.
    int increments = 0;
    for (const std::string& line : text_lines(r.listing))
      if (const auto at = line.find("IITER.="); at != std::string::npos) {
        ++increments;
        EXPECT_LE(std::stoi(line.substr(at + 7)), 7) << line;
      }
    EXPECT_EQ(increments, c.increments);
  }
}

// The ratio field (a percentage, two digits) of every iteration's console
// line, by increment.
std::map<int, std::vector<std::string>> console_ratios(std::string console) {
  std::map<int, std::vector<std::string>> printed;
  for (char& c : console)
    if (c == '\r') c = '\n';
  for (const std::string& line : text_lines(console)) {
    const auto paso = line.find("PASO :"), ratio = line.find("RATIO:");
    if (paso == std::string::npos || ratio == std::string::npos) continue;
    if (std::stoi(line.substr(line.find("ITER :") + 6)) >= 1)
      printed[std::stoi(line.substr(paso + 6))].push_back(line.substr(ratio + 6, 8));
  }
  return printed;
}

// The roll-up into a whole circle converges quadratically under large
// rotations: in every increment the last iteration reaches a relative
// residual of 1e-12, and the last step taken above the round-off floor
// (1e-11) squares the residual (e_next <= 10 e^2). The console shows each
// iteration's ratio (a percentage) with two digits.
TEST(BeamStatic, RollUpConvergesQuadratically) {
  const double L = 10.0;
  BeamData d = cantilever(10, L, {0, 0, 0, 0, 2.0 * kPi * kE * kI / L, 0});
  d.large = 1;
  d.increments = 20;
  d.toler = 1e-10;
  d.miter = 10;
  BeamRun r(d.text());
  ASSERT_EQ(r.run.status, 0) << r.listing.substr(r.listing.size() > 3000 ? r.listing.size() - 3000 : 0);
  std::map<int, std::vector<double>> ratios;
  for (const auto& [step, printed] : console_ratios(r.run.console))
    for (const std::string& p : printed) ratios[step].push_back(std::stod(p) / 100.0);
  ASSERT_EQ(ratios.size(), 20u);
  for (const auto& [step, e] : ratios) {
    SCOPED_TRACE(step);
    ASSERT_GE(e.size(), 3u);
    EXPECT_LE(e.back(), 1e-12);
    std::size_t j = e.size() - 2;
    while (j > 0 && e[j + 1] < 1e-11) --j;
    EXPECT_GE(e[j + 1], 1e-11);
    EXPECT_LE(e[j + 1], 10.0 * e[j] * e[j]) << e[j] << " -> " << e[j + 1];
  }
  EXPECT_NEAR(r.node(11)[0], -L, 0.005 * L);
}

// The iterations of a cantilever of n one-point members of length L rolled
// up by the end moment M in `steps` equal increments, as Newton's method
// with the exact tangent takes them on the plane model of the same members:
// nodal (x, z, phi), each member's strains at its middle from the mean
// turn phi and the chord, Gamma_1 = x'.t1 - 1, Gamma_3 = x'.t3 and
// kappa = phi' (t1 = (cos phi, sin phi), t3 = (-sin phi, cos phi)), forces
// D times these with D = (EA, GA_s, EI). Per increment the ratio of every
// iteration: the residual's norm over the norm of the loads and the
// reactions, until it falls to `floor`.
std::vector<std::vector<double>> plane_roll_up(int n, double L, double M, int steps, double EA, double GAs,
                                               double EI, double floor) {
  const int ndof = 3 * (n + 1), nfree = ndof - 3;
  const double h = L / n, D[3] = {EA, GAs, EI};
  std::vector<double> u(static_cast<std::size_t>(ndof), 0.0);
  std::vector<std::vector<double>> ratios;
  auto at = [](std::vector<double>& v, int i) -> double& { return v[static_cast<std::size_t>(i)]; };
  for (int step = 1; step <= steps; ++step) {
    std::vector<double> F(static_cast<std::size_t>(ndof), 0.0);
    at(F, ndof - 1) = M * step / steps;
    ratios.emplace_back();
    for (int iter = 0; iter < 20; ++iter) {
      std::vector<double> f(static_cast<std::size_t>(ndof), 0.0), K(static_cast<std::size_t>(ndof * ndof), 0.0);
      for (int e = 0; e < n; ++e) {
        const int a = 3 * e;
        const double dx[2] = {(h + at(u, a + 3) - at(u, a)) / h, (at(u, a + 4) - at(u, a + 1)) / h};
        const double phi = (at(u, a + 2) + at(u, a + 5)) / 2, c = std::cos(phi), sn = std::sin(phi);
        // Per strain: its direction t, t' and t'' by phi (the curvature has none).
        const double t[2][3][2] = {{{c, sn}, {-sn, c}, {-c, -sn}}, {{-sn, c}, {-c, -sn}, {sn, -c}}};
        double grad[3][6] = {}, hess[3][6][6] = {}, strain[3];
        for (int k = 0; k < 2; ++k) {
          const auto& [v, dv, ddv] = t[k];
          strain[k] = dx[0] * v[0] + dx[1] * v[1] - (k == 0 ? 1.0 : 0.0);
          const double turn = (dx[0] * dv[0] + dx[1] * dv[1]) / 2, bend = (dx[0] * ddv[0] + dx[1] * ddv[1]) / 4;
          for (int j = 0; j < 2; ++j) {
            grad[k][j] = -v[j] / h, grad[k][3 + j] = v[j] / h;
            for (int p : {2, 5}) {
              hess[k][j][p] = hess[k][p][j] = -dv[j] / (2 * h);
              hess[k][3 + j][p] = hess[k][p][3 + j] = dv[j] / (2 * h);
            }
          }
          grad[k][2] = grad[k][5] = turn;
          for (int p : {2, 5})
            for (int q : {2, 5}) hess[k][p][q] = bend;
        }
        strain[2] = (at(u, a + 5) - at(u, a + 2)) / h;
        grad[2][2] = -1 / h, grad[2][5] = 1 / h;
        for (int i = 0; i < 6; ++i) {
          for (int k = 0; k < 3; ++k) at(f, a + i) += h * D[k] * strain[k] * grad[k][i];
          for (int j = 0; j < 6; ++j)
            for (int k = 0; k < 3; ++k)
              at(K, (a + i) * ndof + a + j) += h * D[k] * (grad[k][i] * grad[k][j] + strain[k] * hess[k][i][j]);
        }
      }
      if (iter > 0) {
        double rr = 0.0, ff = 0.0;
        for (int i = 0; i < ndof; ++i) {
          const double r = i < 3 ? 0.0 : at(F, i) - at(f, i);
          rr += r * r;
          ff += i < 3 ? at(f, i) * at(f, i) : at(F, i) * at(F, i);
        }
        ratios.back().push_back(std::sqrt(rr / ff));
        if (ratios.back().back() <= floor) break;
      }
      // Gauss elimination on the free freedoms.
      std::vector<double> A(static_cast<std::size_t>(nfree * nfree)), x(static_cast<std::size_t>(nfree));
      for (int i = 0; i < nfree; ++i) {
        at(x, i) = at(F, 3 + i) - at(f, 3 + i);
        for (int j = 0; j < nfree; ++j) at(A, i * nfree + j) = at(K, (3 + i) * ndof + 3 + j);
      }
      for (int p = 0; p < nfree; ++p)
        for (int i = p + 1; i < nfree; ++i) {
          const double m = at(A, i * nfree + p) / at(A, p * nfree + p);
          for (int j = p; j < nfree; ++j) at(A, i * nfree + j) -= m * at(A, p * nfree + j);
          at(x, i) -= m * at(x, p);
        }
      for (int i = nfree - 1; i >= 0; --i) {
        for (int j = i + 1; j < nfree; ++j) at(x, i) -= at(A, i * nfree + j) * at(x, j);
        at(x, i) /= at(A, i * nfree + i);
        at(u, 3 + i) += at(x, i);
      }
    }
  }
  return ratios;
}

// The roll-up in 10 increments of 36 degrees and in 20 of 18: every
// iteration's ratio on the console (a percentage, two digits) is that of
// Newton's method with the exact tangent on the plane model above, down to
// the round-off floor (1e-11 of the load): the tangent of large rotations
// misses nothing. (Newton's own ratios do not keep r(k+1) <= 10 r(k)^2 at
// every step: r(k+1) / r(k)^2 reaches about 110 at 36 degrees and 35 at 18, as
// the residual's norm weighs the stiff axial and shear freedoms against
// the soft bending ones and is taken against a load that grows with the
// increments.)
TEST(BeamStatic, RollUpIteratesAsNewtonsMethod) {
  const double L = 10.0, M = 2.0 * kPi * kE * kI / L;
  for (int steps : {10, 20}) {
    SCOPED_TRACE(steps);
    BeamData d = cantilever(10, L, {0, 0, 0, 0, M, 0});
    d.large = 1;
    d.increments = steps;
    d.toler = 1e-10;
    d.miter = 12;
    BeamRun r(d.text());
    ASSERT_EQ(r.run.status, 0) << r.listing.substr(r.listing.size() > 3000 ? r.listing.size() - 3000 : 0);
    const auto reference = plane_roll_up(10, L, M, steps, kE * kA, kGammaZ * kG * kA, kE * kI, 1e-12);
    const std::map<int, std::vector<std::string>> printed = console_ratios(r.run.console);
    ASSERT_EQ(printed.size(), static_cast<std::size_t>(steps));
    std::size_t compared = 0;
    for (const auto& [step, got] : printed) {
      SCOPED_TRACE(step);
      const std::vector<double>& want = reference[static_cast<std::size_t>(step - 1)];
      for (std::size_t k = 0; k < want.size() && want[k] >= 1e-11; ++k, ++compared) {
        ASSERT_LT(k, got.size());
        // Two digits: within 0.6 of a unit of the second.
        const double value = std::stod(got[k]) / 100.0;
        const double unit = std::pow(10.0, std::stoi(got[k].substr(got[k].find('E') + 1)) - 2) / 100.0;
        EXPECT_NEAR(value, want[k], 0.6 * unit) << got[k] << " iteration " << k + 1;
      }
      EXPECT_LE(std::stod(got.back()) / 100.0, 1e-12);
    }
    EXPECT_GE(compared, static_cast<std::size_t>(4 * steps));
  }
}

// A stocky cantilever of the sandwich section of examples/portal_frame
// (flanges E = 2e8, core E = 3e7, nu = 0.25; 0.2 x 0.4 in 12 cells), L =
// 0.5 in four one-point members, tip load 1 down, where shear makes 60 % of
// the deflection: P [L^3/(3EI) (1 - 1/(4N^2)) + L / GA_s] with GA_s that of
// the continuous modulus-weighted shear flow of the layers, to 1e-4.
TEST(BeamStatic, SandwichCantileverFollowsItsShearFlow) {
  const double Ef = 2e8, Ec = 3e7, b = 0.2, h = 0.4, tc = 0.32, L = 0.5, P = 1.0;
  const int n = 4;
  BeamData d = cantilever(n, L, {0, 0, -P, 0, 0, 0});
  d.nmat = 2;
  d.composites = "1 1 1\n2 1 2\n";
  d.materials = material_card("FLANGES", 1, Ef, Ef / 2.5, 0.0) + material_card("CORE", 2, Ec, Ec / 2.5, 0.0);
  BeamRun r(d.text(), test::read_file(std::string(TAVRO_SOURCE_DIR) + "/examples/portal_frame.sec"));
  ASSERT_EQ(r.run.status, 0) << r.listing.substr(r.listing.size() > 3000 ? r.listing.size() - 3000 : 0);
  const double EI = b * (Ef * (std::pow(h, 3) - std::pow(tc, 3)) + Ec * std::pow(tc, 3)) / 12;
  const test::LayeredShear flow = test::layered_shear(
      {{-0.1, 0.1, -0.2, -0.16, Ef, Ef / 2.5}, {-0.1, 0.1, -0.16, 0.16, Ec, Ec / 2.5}, {-0.1, 0.1, 0.16, 0.2, Ef, Ef / 2.5}},
      1);
  EXPECT_NEAR(flow.EI, EI, 1e-9 * EI);
  const double bending = P * L * L * L / (3 * EI) * (1 - 1.0 / (4.0 * n * n)), shear = P * L / flow.GAs;
  EXPECT_GT(shear, 0.5 * (bending + shear));
  EXPECT_NEAR(r.node(n + 1)[2], -(bending + shear), 1e-4 * (bending + shear));
}

// L-frame: a column of height H along Z, then a member of length L along X
// (N elements), tip load P along -Z: at the tip
//   w = -P [L^3/(3EI)(1 - 1/(4N^2)) + L^2 H/(EI) + L/(gz G A) + H/(EA)],
//   rotation about Y P (L^2/2 + L H)/(EI), u = P L H^2 / (2EI) at the top
// of the column. The same frame turned about Z by 30 degrees and moved off
// the origin gives the same answer turned with it. The section axes of a
// vertical member follow global X whatever the frame's turn, so the turned
// copy is checked on a square section (the same stiffness about every axis
// through its centre).
TEST(BeamStatic, LFrameAndItsTurnedCopy) {
  const double H = 5.0, L = 10.0, P = 1.0;
  const int n = 4;
  const std::string square =
      "SQUARE 2 BY 2\n1 1 4 0 0\n1 1 4\n1 0.0 0.0\n2 2.0 0.0\n3 2.0 2.0\n4 0.0 2.0\n1 1 2 3 4 1\n";
  struct Case {
    double degrees;
    const std::string* section;
    double A, I;
  };
  for (const Case k : {Case{0.0, &kSection, kA, kI}, Case{0.0, &square, 4.0, 4.0 / 3.0},
                       Case{30.0, &square, 4.0, 4.0 / 3.0}}) {
    SCOPED_TRACE(k.degrees);
    const double EI = kE * k.I;
    const double w = -P * (L * L * L / (3 * EI) * (1 - 1.0 / (4.0 * n * n)) + L * L * H / EI +
                           L / (kGammaZ * kG * k.A) + H / (kE * k.A));
    const double theta = P * (L * L / 2 + L * H) / EI, u = P * L * H * H / (2 * EI);
    const double c = std::cos(k.degrees * kPi / 180), s = std::sin(k.degrees * kPi / 180);
    const Vec3 shift = k.degrees == 0 ? Vec3{0, 0, 0} : Vec3{3, -2, 1};
    auto place = [&](double x, double z) { return Vec3{shift[0] + c * x, shift[1] + s * x, shift[2] + z}; };
    BeamData d;
    d.nodes = {place(0, 0), place(0, H / 2), place(0, H)};
    for (int i = 1; i <= n; ++i) d.nodes.push_back(place(L * i / n, H));
    for (int e = 1; e <= n + 2; ++e) d.members.push_back({e, e + 1});
    d.loads[n + 3] = {0, 0, -P, 0, 0, 0};
    BeamRun r(d.text(), *k.section);
    ASSERT_EQ(r.run.status, 0);
    const Values tip = r.node(n + 3), top = r.node(3);
    EXPECT_NEAR(tip[2], w, 1e-6);
    EXPECT_NEAR(top[0], c * u, 1e-6);
    EXPECT_NEAR(top[1], s * u, 1e-6);
    EXPECT_NEAR(tip[3], -s * theta, 1e-6);
    EXPECT_NEAR(tip[4], c * theta, 1e-6);
    EXPECT_NEAR(tip[5], 0.0, 1e-9);
  }
}

// Cantilevers of one-point Timoshenko elements (EI, gz G A of the one-cell
// section) under nodal forces P_i along -Z at x_i: the element's shear is
// the load beyond it, its moment the moment of that load about its
// midpoint, the rotation at the nodes sums M h / EI, and the deflection
// sums h ((phi_a + phi_b) / 2 + V / (gz G A)) (the element's shear strain is
// taken at its midpoint). Returns the downward deflection at every node.
// 1e-6 of a value, widened by the rounding of the listing's six digits
// (half a unit of the sixth digit: up to 5e-6 of the value).
double listed(double v) { return 6e-6 * std::abs(v) + 1e-12; }

std::vector<double> cantilever_deflections(const std::vector<double>& x, const std::vector<double>& P) {
  const double EI = kE * kI, GAs = kGammaZ * kG * kA;
  std::vector<double> d(x.size(), 0.0);
  double phi = 0.0;
  for (std::size_t e = 1; e < x.size(); ++e) {
    const double h = x[e] - x[e - 1], mid = (x[e] + x[e - 1]) / 2;
    double V = 0.0, M = 0.0;
    for (std::size_t i = e; i < x.size(); ++i) V += P[i], M += P[i] * (x[i] - mid);
    const double next = phi + M * h / EI;
    d[e] = d[e - 1] + h * ((phi + next) / 2 + V / GAs);
    phi = next;
  }
  return d;
}

// A release is a hinge. Clamped beam of length 2a with a hinge at mid-span
// (the right element there released about Y) and a load P along -Z at the
// hinge: two cantilevers of length a, P/2 each, so the hinge deflects
// (P/2) [a^3/(3EI)(1 - 1/(4N^2)) + a/(gz G A)] (N elements a half), the
// moment M-YY is (P/2) times the distance to the hinge, 0 at the hinge, and
// each clamp holds P/2 and (P/2) a. Without the hinge the mid-span node
// would take the rotation of a continuous beam.
TEST(BeamStatic, MidSpanReleaseIsAHinge) {
  const double a = 5.0, P = 1.0;
  const int N = 2;
  BeamData d;
  for (int i = 0; i <= 2 * N; ++i) d.nodes.push_back({a * i / N, 0.0, 0.0});
  for (int e = 1; e <= 2 * N; ++e) d.members.push_back({e, e + 1, 1, e == N + 1 ? 1 : 0});
  d.fixed = {{1, "111111"}, {2 * N + 1, "111111"}};
  d.releases = {{N + 1, "10", N + 1}};  // freedom 5, rotation about Y
  d.loads[N + 1] = {0, 0, -P, 0, 0, 0};
  BeamRun r(d.text());
  ASSERT_EQ(r.run.status, 0) << r.listing.substr(r.listing.size() > 3000 ? r.listing.size() - 3000 : 0);
  const double EI = kE * kI;
  const double w = -(P / 2) * (a * a * a / (3 * EI) * (1 - 1.0 / (4.0 * N * N)) + a / (kGammaZ * kG * kA));
  const Values hinge = r.node(N + 1);
  EXPECT_NEAR(hinge[2], w, listed(w));
  // The node turns with the left half: (P/2) a^2 / (2EI).
  EXPECT_NEAR(hinge[4], (P / 2) * a * a / (2 * EI), 1e-9);
  for (int e = 1; e <= 2 * N; ++e) {
    const Values f = r.point(e, "M-YY");
    const double mid = (e - 0.5) * a / N;
    EXPECT_NEAR(f[1], (P / 2) * std::abs(mid - a), 1e-9) << e;
    EXPECT_NEAR(f[5], e <= N ? -P / 2 : P / 2, 1e-9) << e;
  }
  const Values R1 = r.reaction(1), R2 = r.reaction(2 * N + 1);
  EXPECT_NEAR(R1[2], P / 2, 1e-9);
  EXPECT_NEAR(R2[2], P / 2, 1e-9);
  EXPECT_NEAR(R1[4], -(P / 2) * a, 1e-9);
  EXPECT_NEAR(R2[4], (P / 2) * a, 1e-9);

  // A card naming an element without its release switch, and a release
  // under large rotations, stop with their diagnostics.
  BeamData no_switch = d;
  no_switch.members[N].release = 0;
  BeamData large = d;
  large.large = 1;
  for (const auto& [data, text] : {std::pair<const BeamData*, const char*>{&no_switch, "WITHOUT ITS RELEASE SWITCH"},
                                   {&large, "NOT AVAILABLE UNDER LARGE ROTATIONS"}}) {
    BeamRun bad(data->text());
    EXPECT_EQ(bad.run.status, 1);
    EXPECT_NE(bad.listing.find(text), std::string::npos) << text;
  }
}

// Propped cantilever: clamped at x = 0, the far end held by a clamp through
// a released end (a pin), load P along -Z at x = a. With the tip and load
// flexibilities of the cantilever (reciprocal), the prop carries
// R = P f(tip, a) / f(tip, tip); the released end's moment is 0.
TEST(BeamStatic, ReleasedEndIsAPin) {
  const double L = 10.0, P = 1.0;
  const int N = 4, m = 2;
  BeamData d;
  std::vector<double> x;
  for (int i = 0; i <= N; ++i) {
    x.push_back(L * i / N);
    d.nodes.push_back({x.back(), 0.0, 0.0});
  }
  for (int e = 1; e <= N; ++e) d.members.push_back({e, e + 1, 1, e == N ? 1 : 0});
  d.fixed = {{1, "111111"}, {N + 1, "111111"}};
  d.releases = {{N + 1, "10", N}};
  d.loads[m + 1] = {0, 0, -P, 0, 0, 0};
  BeamRun r(d.text());
  ASSERT_EQ(r.run.status, 0) << r.listing.substr(r.listing.size() > 3000 ? r.listing.size() - 3000 : 0);
  std::vector<double> unit_at_a(x.size(), 0.0), unit_at_tip(x.size(), 0.0);
  unit_at_a[m] = 1.0, unit_at_tip[N] = 1.0;
  const std::vector<double> da = cantilever_deflections(x, unit_at_a), dt = cantilever_deflections(x, unit_at_tip);
  // The tip load of the recurrence is the closed form of the cantilever.
  const double EI = kE * kI, GAs = kGammaZ * kG * kA;
  EXPECT_NEAR(dt[N], L * L * L / (3 * EI) * (1 - 1.0 / (4.0 * N * N)) + L / GAs, 1e-12);
  const double R = P * da[N] / dt[N];
  const Values prop = r.reaction(N + 1), root = r.reaction(1);
  EXPECT_NEAR(prop[2], R, listed(R));
  EXPECT_NEAR(prop[4], 0.0, 1e-9);  // the released end's moment
  EXPECT_NEAR(root[2], P - R, listed(P - R));
  EXPECT_NEAR(root[4], -(P * x[m] - R * L), listed(P * x[m] - R * L));
  const double w = -(P * da[m] - R * dt[m]);
  EXPECT_NEAR(r.node(m + 1)[2], w, listed(w));
  // Moments at the midpoints: from the prop's force, 0 at the pin.
  for (int e = 1; e <= N; ++e) {
    const double mid = (x[e - 1] + x[e]) / 2;
    const double M = R * (L - mid) - (mid < x[m] ? P * (x[m] - mid) : 0.0);
    EXPECT_NEAR(r.point(e, "M-YY")[1], -M, listed(M)) << e;
  }
}

// A side load q along Z per unit length on one member of length 10 meshed
// in 2 and in 4 elements: the same total load q L at the root on both, and
// the tip deflection of the nodal loads q h (q h / 2 at the ends) on the
// one-point elements, which tends to the closed form
// q L^4/(8EI) + q L^2/(2 gz G A).
TEST(BeamStatic, SideLoadPerUnitLength) {
  const double L = 10.0, q = -0.2;
  for (int N : {2, 4}) {
    SCOPED_TRACE(N);
    BeamData d;
    std::vector<double> x, P;
    for (int i = 0; i <= N; ++i) {
      x.push_back(L * i / N);
      P.push_back(-q * L / N * ((i == 0 || i == N) ? 0.5 : 1.0));
      d.nodes.push_back({x.back(), 0.0, 0.0});
    }
    for (int e = 1; e <= N; ++e) {
      d.members.push_back({e, e + 1});
      d.sides.push_back({e, e, e + 1, {0, 0, q, 0, 0, q}});
    }
    BeamRun r(d.text());
    ASSERT_EQ(r.run.status, 0) << r.listing.substr(r.listing.size() > 3000 ? r.listing.size() - 3000 : 0);
    EXPECT_NEAR(r.reaction(1)[2], -q * L, 1e-9);
    EXPECT_NEAR(r.reaction(1)[4], q * L * L / 2, 1e-9);
    const double w = -cantilever_deflections(x, P)[static_cast<std::size_t>(N)];
    EXPECT_NEAR(r.node(N + 1)[2], w, listed(w));
    const double EI = kE * kI, GAs = kGammaZ * kG * kA;
    const double closed = q * std::pow(L, 4) / (8 * EI) + q * L * L / (2 * GAs);
    EXPECT_NEAR(w, closed, (N == 2 ? 0.05 : 0.015) * std::abs(closed));
  }
}

// An independent plane-frame calculation in (X, Z): exact shear-flexible
// members (axial EA / L; bending with phi = 12 EI / (GA_s L^2)), three
// freedoms a node (X, Z and the turn psi from X toward Z, that is about -Y),
// distributed loads by their fixed-end forces, solved by Gauss elimination.
struct PlaneFrame {
  int n;
  std::vector<double> K, F;
  explicit PlaneFrame(int freedoms) : n(freedoms), K(static_cast<std::size_t>(freedoms * freedoms)), F(static_cast<std::size_t>(freedoms)) {}
  double& k(int i, int j) { return K[static_cast<std::size_t>(i * n + j)]; }
  // Member from a to b with freedoms da, db (X, Z, psi each), load q per
  // unit length across the member (along its axis turned toward +psi).
  void member(std::array<double, 2> a, std::array<double, 2> b, std::array<int, 3> da, std::array<int, 3> db,
              double EA, double EI, double GAs, double q) {
    const double dx = b[0] - a[0], dz = b[1] - a[1], L = std::hypot(dx, dz), c = dx / L, s = dz / L;
    const double phi = 12 * EI / (GAs * L * L), f = EI / (L * L * L * (1 + phi));
    double kl[6][6] = {};
    kl[0][0] = kl[3][3] = EA / L, kl[0][3] = kl[3][0] = -EA / L;
    const int v[4] = {1, 2, 4, 5};
    const double kb[4][4] = {{12, 6 * L, -12, 6 * L},
                             {6 * L, (4 + phi) * L * L, -6 * L, (2 - phi) * L * L},
                             {-12, -6 * L, 12, -6 * L},
                             {6 * L, (2 - phi) * L * L, -6 * L, (4 + phi) * L * L}};
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) kl[v[i]][v[j]] = f * kb[i][j];
    const double fl[6] = {0, q * L / 2, q * L * L / 12, 0, q * L / 2, -q * L * L / 12};
    // Global freedom (X, Z, psi) to local (u, v, psi).
    double T[6][6] = {};
    for (int e = 0; e < 2; ++e) {
      T[3 * e][3 * e] = c, T[3 * e][3 * e + 1] = s;
      T[3 * e + 1][3 * e] = -s, T[3 * e + 1][3 * e + 1] = c;
      T[3 * e + 2][3 * e + 2] = 1;
    }
    const int g[6] = {da[0], da[1], da[2], db[0], db[1], db[2]};
    for (int i = 0; i < 6; ++i) {
      for (int j = 0; j < 6; ++j) {
        double sum = 0;
        for (int p = 0; p < 6; ++p)
          for (int r = 0; r < 6; ++r) sum += T[p][i] * kl[p][r] * T[r][j];
        k(g[i], g[j]) += sum;
      }
      for (int p = 0; p < 6; ++p) F[static_cast<std::size_t>(g[i])] += T[p][i] * fl[p];
    }
  }
  // Solves with the freedoms in `held` at 0.
  std::vector<double> solve(const std::vector<int>& held) {
    for (int d : held) {
      for (int j = 0; j < n; ++j) k(d, j) = k(j, d) = 0;
      k(d, d) = 1, F[static_cast<std::size_t>(d)] = 0;
    }
    std::vector<double> x = F;
    for (int p = 0; p < n; ++p)
      for (int i = p + 1; i < n; ++i) {
        const double m = k(i, p) / k(p, p);
        if (m == 0) continue;
        for (int j = p; j < n; ++j) k(i, j) -= m * k(p, j);
        x[static_cast<std::size_t>(i)] -= m * x[static_cast<std::size_t>(p)];
      }
    for (int i = n - 1; i >= 0; --i) {
      for (int j = i + 1; j < n; ++j) x[static_cast<std::size_t>(i)] -= k(i, j) * x[static_cast<std::size_t>(j)];
      x[static_cast<std::size_t>(i)] /= k(i, i);
    }
    return x;
  }
};

// examples/portal_frame: columns of height 1 (8 elements each) and a beam of
// length 2 (16 elements) in the X-Z plane, clamped at both feet, the beam
// hinged to the right column (its last element released about Y there);
// 10 along X at the top left, 20 down at mid-beam, 5 down per unit length
// on the beam. Section: 0.2 wide, 0.4 deep, flanges 0.04 of E 2e8 over a
// core of E 3e7 (nu 0.25). Its shear stiffness is 0.455674 of the sum of
// G A (the continuous shear flow of this sandwich, see the section tests).
// The plane-frame calculation above with EA, EI and that GA_s gives the
// node values to 1 %; the section report's shear factor lies below 1.
TEST(BeamStatic, PortalFrameExampleMatchesATimoshenkoFrame) {
  const std::string dir = std::string(TAVRO_SOURCE_DIR) + "/examples/";
  BeamRun r(test::read_file(dir + "portal_frame.dts"), test::read_file(dir + "portal_frame.sec"));
  ASSERT_EQ(r.run.status, 0) << r.listing.substr(r.listing.size() > 3000 ? r.listing.size() - 3000 : 0);
  const std::string report = test::read_file(r.dir.file("b.mec.sec"));
  const auto at = report.find("AREA MECANICA");
  ASSERT_NE(at, std::string::npos);
  std::istringstream factors(report.substr(report.find('\n', report.find('\n', at) + 1)));
  int section = 0;
  double gy = 0, gz = 0, ea = 0;
  factors >> section >> gy >> gz >> ea;
  EXPECT_LE(gy, 1.0);
  EXPECT_NEAR(gz, 0.455674, 0.005);

  const double Ef = 2e8, Ec = 3e7, b = 0.2, tf = 0.04, tc = 0.32, h = 0.4;
  const double EA = b * (2 * tf * Ef + tc * Ec);
  EXPECT_NEAR(ea, EA, 1e-6 * EA);
  const double EI = b * (Ef * (std::pow(h, 3) - std::pow(tc, 3)) + Ec * std::pow(tc, 3)) / 12;
  const double GAs = 0.455674 * b * (2 * tf * Ef + tc * Ec) / 2.5;
  const int nc = 8, nb = 16, npoin = 2 * nc + nb + 1;
  const double H = 1.0, L = 2.0;
  std::vector<std::array<double, 2>> xz;
  for (int i = 0; i <= nc; ++i) xz.push_back({0, H * i / nc});
  for (int i = 1; i <= nb; ++i) xz.push_back({L * i / nb, H});
  for (int i = 1; i <= nc; ++i) xz.push_back({L, H - H * i / nc});
  PlaneFrame f(3 * npoin + 1);
  auto dofs = [](int node) { return std::array<int, 3>{3 * (node - 1), 3 * (node - 1) + 1, 3 * (node - 1) + 2}; };
  const int hinge = nc + nb, top_left = nc + 1, mid = nc + 1 + nb / 2, top_right = nc + nb + 1;
  for (int e = 1; e < npoin; ++e) {
    std::array<int, 3> db = dofs(e + 1);
    if (e == hinge) db[2] = 3 * npoin;  // the released end turns on its own
    const bool beam = e > nc && e <= nc + nb;
    f.member(xz[static_cast<std::size_t>(e - 1)], xz[static_cast<std::size_t>(e)], dofs(e), db, EA, EI, GAs,
             beam ? -5.0 : 0.0);
  }
  f.F[static_cast<std::size_t>(dofs(top_left)[0])] += 10.0;
  f.F[static_cast<std::size_t>(dofs(mid)[1])] += -20.0;
  std::vector<int> held;
  for (int node : {1, npoin})
    for (int d : dofs(node)) held.push_back(d);
  const std::vector<double> u = f.solve(held);
  // To 1 % of the largest translation and of the largest turn of the three.
  double moved = 0, turned = 0;
  for (int node : {top_left, mid, top_right}) {
    const std::array<int, 3> d = dofs(node);
    moved = std::max({moved, std::abs(u[static_cast<std::size_t>(d[0])]), std::abs(u[static_cast<std::size_t>(d[1])])});
    turned = std::max(turned, std::abs(u[static_cast<std::size_t>(d[2])]));
  }
  for (int node : {top_left, mid, top_right}) {
    SCOPED_TRACE(node);
    const Values got = r.node(node);
    const std::array<int, 3> d = dofs(node);
    EXPECT_NEAR(got[0], u[static_cast<std::size_t>(d[0])], 0.01 * moved);
    EXPECT_NEAR(got[2], u[static_cast<std::size_t>(d[1])], 0.01 * moved);
    EXPECT_NEAR(got[4], -u[static_cast<std::size_t>(d[2])], 0.01 * turned);  // about +Y
    EXPECT_NEAR(got[1], 0.0, 1e-15);
  }
  // The released beam end turns away from the column top.
  EXPECT_GT(std::abs(u[static_cast<std::size_t>(3 * npoin)] - u[static_cast<std::size_t>(dofs(top_right)[2])]),
            0.1 * std::abs(u[static_cast<std::size_t>(dofs(top_right)[2])]));
}

// At a tiny load the large-rotation road gives the small-rotation answer
// (bending both ways, shear and torsion): node values and every section
// force and strain of every point, also on an L-shaped section of two
// materials, whose product moment couples the two curvatures.
TEST(BeamStatic, SmallAndLargeRotationsAgreeAtATinyLoad) {
  const std::string angle =
      "L OF TWO MATERIALS\n1 2 6 0 0\n1 2 6\n1 0 0\n2 2 0\n3 2 0.5\n4 0 0.5\n5 0.5 0.5\n"
      "6 0 2\n1 1 2 3 4 1\n2 4 5 6 6 1\n";
  for (const std::string* section : {&kSection, &angle}) {
    Values tip[2];
    std::vector<Values> forces[2], strains[2];
    for (int large : {0, 1}) {
      BeamData d = cantilever(4, 10.0, {0, 3e-5, -1e-4, 2e-5, 1e-5, -2e-5});
      d.large = large;
      // Strains from positions of order 1 carry round-off of 1e-16, axial
      // forces of EA times that: 1e-8 of these tiny loads.
      d.toler = 1e-5;
      BeamRun r(d.text(), *section);
      ASSERT_EQ(r.run.status, 0) << r.listing.substr(r.listing.size() - 1500);
      tip[large] = r.node(5);
      for (int e = 1; e <= 4; ++e) {
        forces[large].push_back(r.point(e, "M-YY"));
        strains[large].push_back(r.point(e, "G-yy"));
      }
    }
    // To 1e-4 of the largest value of the same kind (translations,
    // rotations, forces, strains of a point).
    auto largest = [](const Values& v, std::size_t from, std::size_t to) {
      double m = 0.0;
      for (std::size_t k = from; k < to; ++k) m = std::max(m, std::abs(v[k]));
      return m;
    };
    for (std::size_t k = 0; k < 6; ++k)
      EXPECT_NEAR(tip[1][k], tip[0][k], 1e-4 * largest(tip[0], k < 3 ? 0 : 3, k < 3 ? 3 : 6)) << k;
    for (std::size_t e = 0; e < 4; ++e)
      for (std::size_t k = 0; k < 6; ++k) {
        EXPECT_NEAR(forces[1][e][k], forces[0][e][k], 1e-4 * largest(forces[0][e], 0, 6)) << e << " " << k;
        EXPECT_NEAR(strains[1][e][k], strains[0][e][k], 1e-4 * largest(strains[0][e], 0, 6)) << e << " " << k;
      }
    EXPECT_LT(tip[0][2], -5e-6);
    EXPECT_GT(std::abs(tip[0][1]), 1e-7);
    EXPECT_GT(std::abs(tip[0][3]), 1e-9);
    // M-ZZ of the root element, from the tip load along Y and the end moment
    // about Z, and the third curvature with it.
    EXPECT_GT(std::abs(forces[0][0][2]), 1e-5);
    EXPECT_GT(std::abs(strains[0][0][2]), 1e-9);
  }
}

// Bars (type 2, section E A) and type 30 (E alone, unit measure) of length
// 1 pulled along their axis: u = P L / (E A) and P L / E, under small and
// large rotations alike; nothing but the axial freedom carries stiffness.
TEST(BeamStatic, AxialMembersCarryEAOverL) {
  for (int type : {2, 30})
    for (int large : {0, 1}) {
      SCOPED_TRACE(::testing::Message() << "type " << type << " large " << large);
      BeamData d;
      d.nodes = {{0, 0, 0}, {1, 0, 0}};
      d.members = {{1, 2, type}};
      d.large = large;
      d.fixed[2] = "011111";
      d.loads[2] = {1.0, 0, 0, 0, 0, 0};
      BeamRun r(d.text());
      ASSERT_EQ(r.run.status, 0) << r.listing.substr(r.listing.size() - 1500);
      EXPECT_NEAR(r.node(2)[0], type == 2 ? 1.0 / (kE * kA) : 1.0 / kE, 1e-12);
      EXPECT_NEAR(r.point(1, "M-YY")[0], 1.0, 1e-9);
      EXPECT_NEAR(r.reaction(1)[0], -1.0, 1e-9);
    }
}

// A type-30 member weighs its point by 1, in its stiffness E B^T B and in
// its internal force alike, whatever its length: one point, B = 1/L on the
// axial freedom, so u = P L^2 / E and the point's force E u / L = P L. The
// member is linear: one iteration (MITER 1) must converge.
TEST(BeamStatic, LongUnitMeasureMemberConvergesAtOnce) {
  for (int large : {0, 1})
    for (int type : {30, 2}) {
      SCOPED_TRACE(::testing::Message() << "type " << type << " large " << large);
      const double L = 5.0, P = 1.0;
      BeamData d;
      d.nodes = {{0, 0, 0}, {L, 0, 0}};
      d.members = {{1, 2, type}};
      d.large = large;
      d.miter = 1;
      d.fixed[2] = "011111";
      d.loads[2] = {P, 0, 0, 0, 0, 0};
      BeamRun r(d.text());
      ASSERT_EQ(r.run.status, 0) << r.listing.substr(r.listing.size() - 1500);
      EXPECT_NEAR(r.node(2)[0], type == 30 ? P * L * L / kE : P * L / (kE * kA), 1e-12);
      EXPECT_NEAR(r.point(1, "M-YY")[0], type == 30 ? P * L : P, 1e-9);
      EXPECT_NEAR(r.reaction(1)[0], -P, 1e-9);
    }
}

// The energy and damage reports of a static increment: no velocities, so
// every power and energy is 0; the internal forces are those of the elastic
// section, so the force measure of damage is 0, and the energy measure 0.
TEST(BeamStatic, EnergyAndDamageReportsOfAStaticRun) {
  BeamRun r(cantilever(2, 10.0, {0, 0, -1, 0, 0, 0}).text());
  ASSERT_EQ(r.run.status, 0);
  for (const char* line : {" Pot. deformativa           :    0.000000E+00",
                           " Pot. introducida           :    0.000000E+00",
                           " Energ. introducida         :    0.000000E+00",
                           "********  DANO GLOBAL -medida energetica--:    0.000000E+00",
                           "********  DANO GLOBAL -medida en fuerza-- :    0.000000E+00"})
    EXPECT_NE(r.listing.find(line), std::string::npos) << line;
}

// GiD results of a static run at level 5: the nodal block is the
// listing's displacements, the 11-point block runs from end node to end
// node, "FUERZAS" and "FLECTOR" of the generalized stresses are the
// listing's N, V-Y, V-Z and T, M-YY, M-ZZ at each Gauss point, once per
// analysis and step: no block on the two-point set, which no element uses.
// Level 1 writes no result block.
TEST(BeamStatic, GidResultsFollowTheListing) {
  BeamData d = cantilever(4, 10.0, {0, 0, -1, 0, 0, 0});
  d.ifemv = 5;
  BeamRun r(d.text());
  ASSERT_EQ(r.run.status, 0);
  const std::vector<GidBlock> gid = read_gid_results(r.dir.file("b.post.res"));
  const GidBlock& nodes = last_block(gid, "DISPLACEMETS");
  ASSERT_EQ(nodes.rows.size(), 5u);
  for (int n = 1; n <= 5; ++n)
    for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(nodes.at(n)[k], r.node(n)[k], 1e-6 * 0.06 + 1e-18);
  const GidBlock& along = last_block(gid, "DISPLA");
  for (int e = 1; e <= 4; ++e) {
    ASSERT_EQ(along.rows.at(e).size(), 11u);
    for (std::size_t k = 0; k < 3; ++k) {
      EXPECT_NEAR(along.at(e, 0)[k], r.node(e)[k], 1e-8);
      EXPECT_NEAR(along.at(e, 10)[k], r.node(e + 1)[k], 1e-8);
      // Linear between the ends.
      EXPECT_NEAR(along.at(e, 5)[k], 0.5 * (r.node(e)[k] + r.node(e + 1)[k]), 1e-7);
    }
  }
  const std::vector<const GidBlock*> forces = blocks_named(gid, "FUERZAS");
  const std::vector<const GidBlock*> moments = blocks_named(gid, "FLECTOR");
  ASSERT_EQ(forces.size(), 3u);  // stresses, strains, plastic strains
  ASSERT_EQ(moments.size(), 3u);
  for (int e = 1; e <= 4; ++e) {
    const Values s = r.point(e, "M-YY");  // N, M-YY, M-ZZ, T, V-Y, V-Z
    const std::vector<double>& f = forces[0]->at(e);
    const std::vector<double>& m = moments[0]->at(e);
    EXPECT_NEAR(f[0], s[0], 1e-6);
    EXPECT_NEAR(f[1], s[4], 1e-6);
    EXPECT_NEAR(f[2], s[5], 1e-6);
    EXPECT_NEAR(m[0], s[3], 1e-6);
    EXPECT_NEAR(m[1], s[1], 1e-5);
    EXPECT_NEAR(m[2], s[2], 1e-6);
  }
  const std::string res = test::read_file(r.dir.file("b.post.res"));
  EXPECT_NE(res.find("Result \"DISPLA\" \"DISP11\"    1.00000 Vector OnGausspoints \"GAUSS11CN\""),
            std::string::npos);
  EXPECT_NE(res.find(" Result \"FLECTOR\" \"GENSTRAP\"    1.00000 Vector OnGausspoints \"GAUSS1SN\""),
            std::string::npos);
  EXPECT_EQ(res.find("OnGausspoints \"GAUSS2SN\""), std::string::npos);
  EXPECT_EQ(res.find("OnGaussPoints \"GAUSS2SN\""), std::string::npos);

  d.ifemv = 1;
  BeamRun quiet(d.text());
  ASSERT_EQ(quiet.run.status, 0);
  const std::vector<GidBlock> none = read_gid_results(quiet.dir.file("b.post.res"));
  for (const char* name : {"DISPLACEMETS", "DISPLA", "FUERZAS", "FLECTOR"})
    EXPECT_TRUE(blocks_named(none, name).empty()) << name;
}

// An output curve of a static run: its header, then the time and the tip
// deflection of the one increment, w = -P [L^3/(3EI)(1 - 1/4) + L/(gz G A)].
TEST(BeamStatic, OutputCurveOfAStaticRun) {
  BeamData d = cantilever(1, 10.0, {0, 0, -1, 0, 0, 0});
  d.curves = "CURV,    1\nTIP DEFLECTION\nX IINCS \nY DISPL     2    3    1    0    0\n";
  BeamRun r(d.text());
  ASSERT_EQ(r.run.status, 0) << r.listing.substr(r.listing.size() - 1500);
  const std::vector<std::string> aa = text_lines(test::read_file(r.dir.file("b.AA")));
  ASSERT_EQ(aa.size(), 7u);
  EXPECT_EQ(aa[2], "#TIP DEFLECTION  ");  // the title in 16 columns
  std::istringstream point(aa[6]);
  double t = 0.0, w = 0.0;
  point >> t >> w;
  EXPECT_DOUBLE_EQ(t, 1.0);
  const double L = 10.0;
  EXPECT_NEAR(w, -(L * L * L / (3 * kE * kI) * 0.75 + L / (kGammaZ * kG * kA)), 1e-8);
}

// A dynamic interval of a beam runs: one Newmark step from rest, the
// listing with the velocities and accelerations of the nodes.
TEST(BeamStatic, DynamicIntervalRuns) {
  BeamData d = cantilever(1, 10.0, {0, 0, -1, 0, 0, 0});
  d.idina = 1;
  BeamRun r(d.text(), kSection, "0 1.0 1 1 0 0 0 0.25 0.5 0 0 0 0 0 1\n1.0 0\n");
  ASSERT_EQ(r.run.status, 0) << r.listing.substr(r.listing.size() - 1500);
  EXPECT_NE(r.listing.find("VELOCIDAD Y ACELERACION"), std::string::npos);
  EXPECT_LT(r.node(2)[2], 0.0);
}

// The example of the README: four elements, the tip at -0.05071875 turned
// by 0.0075.
TEST(BeamStatic, CantileverExample) {
  test::TempDir dir;
  const std::string base = std::string(TAVRO_SOURCE_DIR) + "/examples/beam_cantilever";
  test::write_file(dir.file("b.sec"), test::read_file(base + ".sec"));
  const RunResult run = run_case(dir.path().string(), "b.dts", test::read_file(base + ".dts"));
  ASSERT_EQ(run.status, 0);
  const std::string listing = test::read_file(dir.file("b.mec.sal"));
  const Values tip = last_table(listing, "X-DESP.").at(5).at(0);
  EXPECT_NEAR(tip[2], -0.05071875, 1e-6);
  EXPECT_NEAR(tip[4], 0.0075, 1e-6);
  EXPECT_NEAR(last_table(listing, "X-REAC").at(1).at(0)[4], -10.0, 1e-9);
}

}  // namespace
}  // namespace tavro::cases
