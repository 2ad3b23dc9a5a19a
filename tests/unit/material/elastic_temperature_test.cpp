#include "material/elastic/temperature_curves.h"

#include <array>

#include "elastic_fixture.h"

namespace tavro::test {
namespace {

TEST(TemperatureCurve, LineThroughTwoPoints) {
  double slope = -1.0, icpt = -1.0;
  PARAMCURLIN({1.0, 3.0}, {5.0, 9.0}, slope, icpt);
  EXPECT_DOUBLE_EQ(slope, 2.0);
  EXPECT_DOUBLE_EQ(icpt, 3.0);
  // Equal temperatures leave the line as it was.
  PARAMCURLIN({4.0, 4.0}, {0.0, 7.0}, slope, icpt);
  EXPECT_DOUBLE_EQ(slope, 2.0);
  EXPECT_DOUBLE_EQ(icpt, 3.0);
}

TEST(TemperatureCurve, InterpolatesAndExtendsTheEndSegments) {
  // Tables of 20 points, as the material record holds them; 3 in use.
  std::array<double, 20> X{0.0, 10.0, 30.0}, Y{100.0, 80.0, 20.0};
  struct Case {
    double T, value;
  };
  const Case cases[] = {
      {0.0, 100.0},   // the first point
      {5.0, 90.0},    // inside segment 1
      {10.0, 80.0},   // an interior breakpoint
      {20.0, 50.0},   // inside segment 2
      {30.0, 20.0},   // the last point
      {-10.0, 120.0}, // below: the line of points 1-2, no clamping
      {40.0, -10.0},  // above: the line of points 2-3, no clamping
  };
  for (const Case& c : cases) EXPECT_NEAR(CAMBIOPORTEMP(c.T, X, Y, 3), c.value, 1e-12) << c.T;
  // Points beyond the count do not take part.
  X[3] = 31.0;
  Y[3] = 1.0e6;
  EXPECT_NEAR(CAMBIOPORTEMP(40.0, X, Y, 3), -10.0, 1e-12);
}

TEST(TemperatureCurve, SegmentOfZeroLengthKeepsTheLineBeforeIt) {
  std::array<double, 20> X{0.0, 10.0, 10.0, 20.0}, Y{0.0, 10.0, 30.0, 40.0};
  // At T = 10 the last segment holding T, 10..20, gives the value.
  EXPECT_NEAR(CAMBIOPORTEMP(10.0, X, Y, 4), 30.0, 1e-12);
  // With the step as the last segment, its value is that of the segment before.
  EXPECT_NEAR(CAMBIOPORTEMP(10.0, X, Y, 3), 10.0, 1e-12);
  // A step at the very start has no line before it: the first point's value.
  std::array<double, 20> Xs{5.0, 5.0}, Ys{2.0, 7.0};
  EXPECT_DOUBLE_EQ(CAMBIOPORTEMP(5.0, Xs, Ys, 2), 2.0);
  EXPECT_DOUBLE_EQ(CAMBIOPORTEMP(1.0, Xs, Ys, 2), 2.0);
  EXPECT_DOUBLE_EQ(CAMBIOPORTEMP(9.0, Xs, Ys, 2), 7.0);
}

TEST(TemperatureCurve, CountOutsideTheTableStops) {
  std::array<double, 20> X{0.0, 1.0}, Y{1.0, 2.0};
  for (int n : {-1, 0, 1, 21}) EXPECT_THROW(CAMBIOPORTEMP(0.5, X, Y, n), RunStop) << n;
}

class CurveCheck : public ElasticTest {};

TEST_F(CurveCheck, AcceptsNoCurveAndTwoToTwentyPoints) {
  for (double count : {0.0, 2.0, 2.9, 20.0, 20.5})
    EXPECT_NO_THROW(check_temperature_curve(A, 3, 65, count)) << count;
}

TEST_F(CurveCheck, RefusesCountsThatGiveFewerThanTwoPoints) {
  for (double count : {1.0, 1.9, 0.5, -2.0}) {
    const std::string text =
        stop_listing([&] { check_temperature_curve(A, 3, 66, count); });
    EXPECT_NE(text.find("** TEMPERATURE CURVE WITH FEWER THAN 2 POINTS **"), std::string::npos)
        << count << "\n" << text;
    EXPECT_NE(text.find("0.3000E+01"), std::string::npos) << text;  // the material
    EXPECT_NE(text.find("0.6600E+02"), std::string::npos) << text;  // the property
  }
}

TEST_F(CurveCheck, RefusesMoreThanTwentyPoints) {
  const std::string text = stop_listing([&] { check_temperature_curve(A, 1, 67, 21.0); });
  EXPECT_NE(text.find("** TEMPERATURE CURVE WITH MORE THAN 20 POINTS **"), std::string::npos)
      << text;
}

}  // namespace
}  // namespace tavro::test
