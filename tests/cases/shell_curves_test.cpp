// Output curves of shell runs, through the whole shell main: a simply
// supported elastic plate loaded in increments writes one line per
// converged increment into each curve file, the load factor of the listing
// against the centre deflection (proportional to it, the last one the
// run's own), against the total vertical reaction (equal to the load
// applied) and against a section moment of the point record.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "case_results.h"
#include "run/family_mains.h"
#include "setup/element_records.h"
#include "setup/point_records.h"
#include "shell_model.h"

namespace tavro::cases {
namespace {

using test::ShellRun;

// The data lines of a curve file (header lines start with "#"), and the
// number of header lines.
struct CurveFile {
  int headers = 0;
  std::vector<std::array<double, 2>> points;
};
CurveFile curve_file(const std::string& text) {
  CurveFile f;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line[0] == '#') {
      ++f.headers;
      continue;
    }
    std::istringstream v(line);
    std::array<double, 2> p{};
    if (v >> p[0] >> p[1]) f.points.push_back(p);
  }
  return f;
}

// The load factors of the listing's headings, in order.
std::vector<double> listed_factors(const std::string& listing) {
  std::vector<double> f;
  const std::string key = "RESULTADOS EN LA SALIDA =";
  for (std::size_t at = listing.find(key); at != std::string::npos; at = listing.find(key, at + 1))
    f.push_back(std::stod(listing.substr(at + key.size(), 10)));
  return f;
}

// A 4 x 4 plate, side 1, pressure 1, in 4 increments of load factor 0.25
// (the time step equal to it, so the time is the load factor), no listing
// tables (NOUTP all 0: the listing is written after every converged
// increment at level 0). Curves: centre deflection, the vertical reaction
// of all supports, M11 at point 1 of the element next to the centre.
TEST(ShellCurves, PlateCurvesFollowTheLoadFactor) {
  test::ShellModel m = test::square_plate(4, 1.0, 1.0);
  m.increments = 4;
  m.factor = 0.25;
  m.dtime = 0.25;
  m.ncurves = 3;
  const int centre = 13, e = 2 * (4 * 1 + 1) + 1;
  m.curves = "CENTRE\nX-IINCS\nY-DISPL\n13 3 1\n"
             "REACTION\nX-IINCS\nY-RCTOT\n3\n"
             "MOMENT\nX-IINCS\nY-STRES\n" + std::to_string(e) + " 1 4 0 0\n";
  ShellRun r(m.file(), VERSHELL);
  ASSERT_EQ(r.status, 0) << r.listing();

  const std::vector<double> factors = listed_factors(r.listing());
  ASSERT_EQ(factors.size(), 4u);
  const CurveFile w = curve_file(test::read_file(r.file("shell.AA")));
  const CurveFile R = curve_file(test::read_file(r.file("shell.AB")));
  const CurveFile M = curve_file(test::read_file(r.file("shell.AC")));
  for (const CurveFile* f : {&w, &R, &M}) {
    EXPECT_EQ(f->headers, 5);  // the sixth header line is the origin (0, 0)
    ASSERT_EQ(f->points.size(), 5u);
    EXPECT_EQ(f->points[0][0], 0.0);
    EXPECT_EQ(f->points[0][1], 0.0);
  }
  const double w1 = r.u(centre, 3);
  BASE5O_SH(r.A, e);
  double m1 = 0.0;
  load_point_words(r.A, Family::Shell, PointRecord::Results, e, 1, 1, 1, 0, 1, 4, 1, &m1);
  ASSERT_LT(w1, 0.0);
  ASSERT_GT(m1, 0.0);  // the sagging plate
  for (int k = 1; k <= 4; ++k) {
    const double lambda = 0.25 * k;
    const std::size_t i = static_cast<std::size_t>(k);
    EXPECT_NEAR(factors[i - 1], lambda, 1e-12);
    for (const CurveFile* f : {&w, &R, &M}) EXPECT_NEAR(f->points[i][0], lambda, 1e-12);
    // Elastic: every value grows with the load factor.
    EXPECT_NEAR(w.points[i][1], lambda * w1, 1e-7 * std::abs(w1));
    EXPECT_NEAR(M.points[i][1], lambda * m1, 1e-7 * m1);
    // The supports carry the pressure times the area, against it.
    EXPECT_NEAR(R.points[i][1], lambda * 1.0, 1e-7);
  }
  // The global damage file: the time and the two indices (0, elastic).
  const std::string damage = test::read_file(r.file("shell.AD"));
  EXPECT_EQ(std::count(damage.begin(), damage.end(), '\n'), 4);
}

// A bad point number in a shell curve ends the run through the range
// check, naming the table, with exit status 1.
TEST(ShellCurves, PointOutsideTheElementStopsTheRun) {
  test::ShellModel m = test::square_plate(2, 1.0, 1.0);
  m.ncurves = 1;
  m.curves = "BAD\nX-IINCS\nY-STRES\n1 9 1 0 0\n";
  ShellRun r(m.file(), VERSHELL);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE((r.listing() + r.console_text()).find("POINT TABLE"), std::string::npos)
      << r.listing() << r.console_text();
}

}  // namespace
}  // namespace tavro::cases
