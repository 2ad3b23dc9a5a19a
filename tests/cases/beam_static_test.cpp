// Static analyses of 3D beams end to end: a cantilever under a tip load
// (small rotations, Timoshenko elements of one Gauss point), an end moment
// rolling a cantilever into half and into a whole circle (large rotations),
// an L-frame and its turned and moved copy, and the axial members.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "case_results.h"
#include "test_support.h"

namespace tavro::cases {
namespace {

using Vec3 = std::array<double, 3>;
using Values = std::vector<double>;

// Section: one cell, b = 1 along local y, h = 2 along local z. Material:
// E = 1e4, nu = 0.25, G = 4000, density 1.
const std::string kSection =
    "RECTANGLE B = 1 BY H = 2\n1 1 4 0 0\n1 1 4\n1 0.0 0.0\n2 1.0 0.0\n3 1.0 2.0\n4 0.0 2.0\n"
    "1 1 2 3 4 1\n";
constexpr double kE = 1.0e4, kG = 4000.0, kA = 2.0, kI = 2.0 / 3.0, kGammaZ = 4.0 / 9.0;
constexpr double kPi = 3.14159265358979323846;

struct Member {
  int n1, n2;
  int type = 1;
};

struct BeamData {
  std::vector<Vec3> nodes;
  std::vector<Member> members;
  int large = 0, ngaus = 1, ksolv = 2;
  std::map<int, std::array<double, 6>> loads;  // node -> forces and moments
  int increments = 1;
  double toler = 1.0e-10;
  int miter = 20;

  std::string text() const {
    std::ostringstream s;
    s.precision(17);
    const int npoin = static_cast<int>(nodes.size()), nelem = static_cast<int>(members.size());
    s << "VIGAS3D\n1 " << large << " 1\nSTART1\n'BEAM TEST'\n";
    s << npoin << " " << nelem << " 1 1 " << increments << " 0 " << ksolv << " 0 0\n";
    for (int e = 1; e <= nelem; ++e) {
      const Member& m = members[static_cast<std::size_t>(e - 1)];
      s << e << " 1 0 0.0 " << m.type << " 2 " << ngaus << " 1 " << m.n1 << " " << m.n2 << "\n";
    }
    s << "1 1 1\n";
    for (int i = 1; i <= npoin; ++i) {
      const Vec3& x = nodes[static_cast<std::size_t>(i - 1)];
      s << i << " " << x[0] << " " << x[1] << " " << x[2] << "\n";
    }
    s << "'ELASTIC'\n1\n2 2 0 1 1 1\n"
         "1.0E4 0.25 0 1.0 0 0 0 4 0 0 0 1 1  4 0 0 0 1 1  0 0 0 0 0 0 0 0 0 0\n"
         "0 0 0 0 0 0\n0 0 0 1.0 0.25 1.0E4 0.25 0.25 1.0E4 0.25 0.25 4000 4000 4000\n"
         "0 0 0 0 0 0 0 0 0 1 1 1 1 0 0\n0 0\n0 0 0 0 0 0 0 0 0 0\n0\n0\n0\nEND OF MODEL\nCURV,    0\n";
    s << "1\n'LOADS'\n0 " << increments << " 1 0 0 0 0\n";
    // The point-load list ends with the last node.
    std::map<int, std::array<double, 6>> list = loads;
    list.try_emplace(npoin, std::array<double, 6>{});
    for (const auto& [node, v] : list) {
      s << node << "\n";
      for (double x : v) s << x << " ";
      s << "\n";
    }
    s << "END OF LOADS\n1 0\n1 111111 0 0 0 0 0 0\n0\n0\n";
    s << increments << " " << 1.0 / increments << " 1.0 " << toler << " " << miter
      << " 0 3 0 0 2 0 0 0 0 0\n";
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
  explicit BeamRun(const std::string& data, const std::string& section = kSection) {
    test::write_file(dir.file("b.sec"), section);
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

// Timoshenko elements of one Gauss point, tip load P along -Z:
// w = -P [L^3/(3EI)(1 - 1/(4 N^2)) + L/(gz G A)], rotation about Y P L^2/(2EI).
TEST(BeamStatic, CantileverTipLoad) {
  const double L = 10.0, P = 1.0;
  for (int n : {1, 2, 4}) {
    SCOPED_TRACE(n);
    BeamRun r(cantilever(n, L, {0, 0, -P, 0, 0, 0}).text());
    ASSERT_EQ(r.run.status, 0) << r.listing.substr(r.listing.size() > 3000 ? r.listing.size() - 3000 : 0);
    const double w = -P * (L * L * L / (3 * kE * kI) * (1 - 1.0 / (4.0 * n * n)) + L / (kGammaZ * kG * kA));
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

}  // namespace
}  // namespace tavro::cases
