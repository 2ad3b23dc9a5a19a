// The fields of a point-result record moved by the constitutive steps.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "core/stop.h"
#include "material/driver/point_result.h"

namespace tavro::test {
namespace {

// N = 3, n = 2 into a record of 7N + 11 = 32 words: stress at 1-2, total
// strain at 4-5 (not moved here), plastic strain at 7-8, indicators at 10
// and 11, companion strain at 14-15, fatigue at 26-32 (record one longer);
// every other word keeps its value. Read back, the same vectors.
TEST(DriverPointResult, FieldsGoToTheirWordsAndBack) {
  std::vector<double> rec(33, -1.0);
  const std::array<double, 2> stress{1.0, 2.0}, strap{7.0, 8.0}, vstrat{14.0, 15.0};
  std::array<double, 7> fat{};
  for (int k = 0; k < 7; ++k) fat[k] = 26.0 + k;
  put_result(Vec(rec.data(), 33, "REC"), 3, 2, CVec(stress.data(), 2, "S"), CVec(nullptr, 0, "none"),
             CVec(strap.data(), 2, "P"), CVec(vstrat.data(), 2, "V"), 10.0, 11.0,
             CVec(fat.data(), 7, "F"));
  for (int w = 1; w <= 33; ++w) {
    const bool moved = w == 1 || w == 2 || w == 7 || w == 8 || w == 10 || w == 11 || w == 14 ||
                       w == 15 || (w >= 26 && w <= 32);
    EXPECT_EQ(rec[w - 1], moved ? static_cast<double>(w) : -1.0) << w;
  }
  std::array<double, 2> s2{}, t2{0.5, 0.5}, p2{}, v2{};
  std::array<double, 7> f2{};
  double i1 = 0, i2 = 0;
  rec[3] = 4.0;
  rec[4] = 5.0;
  get_result(CVec(rec.data(), 33, "REC"), 3, 2, Vec(s2.data(), 2, "S"), Vec(t2.data(), 2, "T"),
             Vec(p2.data(), 2, "P"), Vec(v2.data(), 2, "V"), i1, i2, Vec(f2.data(), 7, "F"));
  EXPECT_EQ(s2, stress);
  EXPECT_EQ(p2, strap);
  EXPECT_EQ(v2, vstrat);
  EXPECT_EQ(f2, fat);
  EXPECT_EQ(i1, 10.0);
  EXPECT_EQ(i2, 11.0);
  EXPECT_EQ(t2, (std::array<double, 2>{4.0, 5.0}));
}

// A record or a vector too short for the words moved stops the run.
TEST(DriverPointResult, ShortRecordOrVectorStops) {
  std::vector<double> rec(14, 0.0);
  const std::array<double, 2> v{1.0, 2.0};
  EXPECT_THROW(put_result(Vec(rec.data(), 14, "REC"), 3, 2, CVec(v.data(), 2, "S"),
                          CVec(nullptr, 0, "none"), CVec(nullptr, 0, "none"),
                          CVec(v.data(), 2, "V"), 0.0, 0.0, CVec(nullptr, 0, "none")),
               RunStop);
  EXPECT_THROW(put_result(Vec(rec.data(), 14, "REC"), 3, 2, CVec(v.data(), 1, "S"),
                          CVec(nullptr, 0, "none"), CVec(nullptr, 0, "none"),
                          CVec(nullptr, 0, "none"), 0.0, 0.0, CVec(nullptr, 0, "none")),
               RunStop);
}

// The record's words and the vectors are all checked before any word
// moves: a record one word short of the fatigue words (7N + 11 = 32 for
// N = 3), or a vector short of entry n, stops the run with the record and
// the vectors as they were.
TEST(DriverPointResult, AFaultMovesNoWord) {
  const std::array<double, 3> v{1.0, 2.0, 3.0};
  const std::array<double, 7> fat{};
  for (int shortened : {0, 1}) {
    std::vector<double> rec(shortened == 0 ? 31 : 32, -1.0);
    const CVec strap(v.data(), shortened == 0 ? 3 : 2, "P");
    const CVec fatigue(fat.data(), 7, "F");
    EXPECT_THROW(put_result(Vec(rec.data(), static_cast<long>(rec.size()), "REC"), 3, 3,
                            CVec(v.data(), 3, "S"), CVec(v.data(), 3, "T"), strap,
                            CVec(v.data(), 3, "V"), 10.0, 11.0, fatigue),
                 RunStop);
    for (double w : rec) EXPECT_EQ(w, -1.0);
    std::array<double, 3> s{-1.0, -1.0, -1.0}, t = s, p = s, c = s;
    std::array<double, 7> f{};
    double i1 = -1.0, i2 = -1.0;
    EXPECT_THROW(get_result(CVec(rec.data(), static_cast<long>(rec.size()), "REC"), 3, 3,
                            Vec(s.data(), 3, "S"), Vec(t.data(), 3, "T"),
                            Vec(p.data(), shortened == 0 ? 3 : 2, "P"), Vec(c.data(), 3, "V"), i1,
                            i2, Vec(f.data(), 7, "F")),
                 RunStop);
    for (const auto* a : {&s, &t, &p, &c})
      for (double w : *a) EXPECT_EQ(w, -1.0);
    EXPECT_EQ(i1, -1.0);
    EXPECT_EQ(i2, -1.0);
  }
}

}  // namespace
}  // namespace tavro::test
