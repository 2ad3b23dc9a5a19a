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

// The block's order, N = n = 6, into a record of 7N + 11 = 53 words: stress
// at 1-6, total strain at 7-12, plastic strain at 13-18, indicators at 19
// and 20, companion strain at 23-28, fatigue at 47-53; words 21, 22 and
// 29-46 keep their values. Read back, the same vectors.
TEST(DriverPointResult, OrderSixFieldsGoToTheirWordsAndBack) {
  const int first[4] = {1, 7, 13, 23};  // stress, total, plastic, companion strain
  std::array<std::array<double, 6>, 4> f{};
  for (int k = 0; k < 4; ++k)
    for (int i = 0; i < 6; ++i) f[k][i] = first[k] + i;
  std::array<double, 7> fat{};
  for (int i = 0; i < 7; ++i) fat[i] = 47 + i;
  const auto put = [&](std::vector<double>& rec) {
    put_result(Vec(rec.data(), static_cast<long>(rec.size()), "REC"), 6, 6,
               CVec(f[0].data(), 6, "S"), CVec(f[1].data(), 6, "T"), CVec(f[2].data(), 6, "P"),
               CVec(f[3].data(), 6, "V"), 19.0, 20.0, CVec(fat.data(), 7, "F"));
  };
  std::vector<double> rec(53, -1.0);
  put(rec);
  for (int w = 1; w <= 53; ++w) {
    const bool kept = w == 21 || w == 22 || (w >= 29 && w <= 46);
    EXPECT_EQ(rec[w - 1], kept ? -1.0 : static_cast<double>(w)) << w;
  }
  // Read back: each entry the number of its word.
  std::array<std::array<double, 6>, 4> back{};
  std::array<double, 7> f2{};
  double i1 = 0, i2 = 0;
  get_result(CVec(rec.data(), 53, "REC"), 6, 6, Vec(back[0].data(), 6, "S"),
             Vec(back[1].data(), 6, "T"), Vec(back[2].data(), 6, "P"), Vec(back[3].data(), 6, "V"),
             i1, i2, Vec(f2.data(), 7, "F"));
  EXPECT_EQ(back, f);
  EXPECT_EQ(f2, fat);
  EXPECT_EQ(i1, 19.0);
  EXPECT_EQ(i2, 20.0);
  // One word short of the fatigue words: nothing moves.
  std::vector<double> short_rec(52, -1.0);
  EXPECT_THROW(put(short_rec), RunStop);
  for (double w : short_rec) EXPECT_EQ(w, -1.0);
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
