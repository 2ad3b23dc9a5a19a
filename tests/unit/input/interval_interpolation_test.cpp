#include "input/interval/interpolation.h"

#include <gtest/gtest.h>

#include <vector>

#include "interval_fixture.h"

namespace tavro {
namespace {

using namespace test;
using V = std::vector<double>;

struct Table {
  Array1<double> T{"TC"};
  Array2<double> X{"ACC"};
  Array1<double> F{"FAU"};
  Table(const V& t, const V& x) {
    T.allocate(kHistoryRows);
    X.allocate(kHistoryRows, 2);
    F.allocate(kHistoryRows);
    F.fill(-7.0);  // contents on entry do not matter
    for (std::size_t i = 0; i < t.size(); ++i) T(i + 1) = t[i], X(i + 1, 2) = x[i];
  }
  V column(int n) const {
    V v;
    for (int i = 1; i <= n; ++i) v.push_back(X(i, 2));
    return v;
  }
};

struct Case {
  const char* what;
  V t, x;
  double dtime;
  int nstep, kintp;
  V expected;  // the column, entries 1..NSTEP+1
};

TEST(TimeTableInterpolation, ResamplesOntoTheStepGrid) {
  const Case cases[] = {
      // Piecewise linear through (0,0), (1,10), (2,30) at steps of 0.5.
      {"whole grid", {0, 1, 2}, {0, 10, 30}, 0.5, 4, 5, {0, 5, 10, 20, 30}},
      {"grid cut at KINTP", {0, 1, 2}, {0, 10, 30}, 0.5, 4, 3, {0, 5, 10, 0, 0}},
      {"KINTP below 2", {0, 1, 2}, {4, 10, 30}, 0.5, 3, 1, {4, 0, 0, 0}},
      // t = 1.5 lies beyond T(N) = 1: that point and every later one are 0.
      {"beyond the last time", {0, 1}, {0, 10}, 0.5, 4, 5, {0, 5, 10, 0, 0}},
      // KINTP beyond NSTEP + 1 fills F further but the column keeps 3 entries.
      {"KINTP past the grid", {0, 1, 2}, {0, 10, 30}, 0.5, 2, 5, {0, 5, 10}},
      // Table spacing 0.2 below DTIME 0.5: t = 0.5 is located on the segment
      // 0.4..0.6, 4 + (9 - 4) * 0.1 / 0.2 = 6.5 (no extrapolation along a
      // lagging segment).
      {"denser table", {0, 0.2, 0.4, 0.6}, {0, 1, 4, 9}, 0.5, 2, 3, {0, 6.5, 0}},
      {"denser table, several segments a step", {0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6},
       {0, 1, 2, 3, 4, 5, 6}, 0.25, 2, 3, {0, 2.5, 5}},
      // First time 1: before it the first value holds; from it the table is
      // followed at its own times (not shifted to start at 0).
      {"record starting after 0", {1, 2}, {10, 20}, 0.5, 4, 5, {10, 10, 10, 15, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    IntervalRun r;
    r.A.C.DTIME = c.dtime, r.A.C.NSTEP = c.nstep, r.A.C.KINTP = c.kintp;
    Table tab(c.t, c.x);
    int n = static_cast<int>(c.t.size());
    INTERP_V2D(r.A, n, tab.T, tab.X, 2, tab.F);
    EXPECT_EQ(n, c.nstep + 1);
    const V got = tab.column(c.nstep + 1);
    ASSERT_EQ(got.size(), c.expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i], c.expected[i], 1e-12) << i;
      EXPECT_EQ(tab.F(static_cast<int>(i) + 1), got[i]);
    }
  }
}

TEST(TimeTableInterpolation, GridTimeOnATableTimeStaysOnItsSegment) {
  // t = 1 equals T(2): no advance, the value is X(2) reached along segment 1.
  IntervalRun r;
  r.A.C.DTIME = 0.25, r.A.C.NSTEP = 4, r.A.C.KINTP = 5;
  Table tab({0, 1, 3}, {0, 8, 0});
  int n = 3;
  INTERP_V2D(r.A, n, tab.T, tab.X, 2, tab.F);
  EXPECT_EQ(tab.column(5), (V{0, 2, 4, 6, 8}));
}

TEST(TimeTableInterpolation, SolidAndBeamMembersReadTheGlobalTimeTable) {
  IntervalRun r;
  r.A.H.TC.allocate(kHistoryRows);
  r.A.H.TC(1) = 0, r.A.H.TC(2) = 2;
  r.A.C.DTIME = 1, r.A.C.NSTEP = 2, r.A.C.KINTP = 3;
  Table tab({}, {});
  tab.X(1, 1) = 2, tab.X(2, 1) = 6;
  int n = 2;
  INTERP_B3D(r.A, n, tab.X, 1, tab.F);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(tab.X(2, 1), 4.0);
  EXPECT_EQ(tab.X(3, 1), 6.0);
}

TEST(TimeTableInterpolation, ZeroLengthSegmentIsPassedOver) {
  // t = 1 stays on segment 1 (value 3); t = 2 passes the empty segment from
  // 1 to 1 and lands on the last one (value 9), never dividing by 0.
  IntervalRun r;
  r.A.C.DTIME = 1, r.A.C.NSTEP = 2, r.A.C.KINTP = 3;
  Table tab({0, 1, 1, 2}, {0, 3, 7, 9});
  int n = 4;
  INTERP_V2D(r.A, n, tab.T, tab.X, 2, tab.F);
  EXPECT_EQ(tab.column(3), (V{0, 3, 9}));
}

TEST(TimeTableInterpolation, MoreThanFiveThousandStepsStop) {
  IntervalRun r("", Family::Shell);
  r.A.C.DTIME = 0.01, r.A.C.NSTEP = 5000, r.A.C.KINTP = 2;
  Table tab({0, 1}, {0, 1});
  int n = 2;
  EXPECT_EQ(test::stop_text([&] { INTERP_SH(r.A, n, tab.T, tab.X, 2, tab.F); }),
            pad(" >>>> INTERP: MALLA DE PASOS DE MAS DE 5000 PUNTOS", 64));
  const auto l = r.listing();
  ASSERT_GE(l.size(), 8u);
  EXPECT_EQ(l[7], "               0.5001E+04     0.5000E+04");

  IntervalRun fits("", Family::Shell);
  fits.A.C.DTIME = 0.01, fits.A.C.NSTEP = 4999, fits.A.C.KINTP = 2;
  n = 2;
  EXPECT_NO_THROW(INTERP_SH(fits.A, n, tab.T, tab.X, 2, tab.F));
  EXPECT_EQ(n, 5000);
}

}  // namespace
}  // namespace tavro
