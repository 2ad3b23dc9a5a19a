// Number fields of the GiD files: the fixed forms while the value reads
// back from them, an exponent form of the same width otherwise; every field
// reads back as its value.
#include "output/gid_fields.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <utility>
#include <vector>

namespace tavro {
namespace {

double read_back(const std::string& field) {
  char* end = nullptr;
  const double v = std::strtod(field.c_str(), &end);
  EXPECT_EQ(*end, '\0') << "[" << field << "]";
  return v;
}

TEST(GidFields, FixedFormsWhileTheyHoldTheValueElseAnExponentFormOfTheSameWidth) {
  struct Case {
    char form;
    int w, d;
    double x;
    const char* text;
  };
  const Case cases[] = {
      {'F', 12, 6, 2.5, "    2.500000"},
      {'F', 12, 6, -1.5, "   -1.500000"},
      {'F', 12, 6, 100000.0, " 1.00000E+05"},       // F12.6 would be asterisks
      {'F', 12, 6, -12345.678901, " -1.2346E+04"},  // fits, but would touch the text before
      {'F', 14, 8, 1.0e9, " 1.0000000E+09"},        // a yield stress in a section-point file
      {'F', 10, 5, -250.0, " -2.50E+02"},
      {'F', 18, 8, -1.0e8, " -1.0000000000E+08"},
      {'E', 25, 15, 1.25e-3, "    0.125000000000000E-02"},
      {'E', 12, 6, 3.0e-120, " 3.0000E-120"},  // E12.6 would drop the letter E
      {'E', 27, 15, -7.5e150, "     -7.50000000000000E+150"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string s = "X";  // a text right before the field
    if (c.form == 'F')
      gid::F(s, c.w, c.d, c.x);
    else
      gid::E(s, c.w, c.d, c.x);
    const std::string field = s.substr(1);
    EXPECT_EQ(field, c.text);
    EXPECT_EQ(field.size(), static_cast<std::size_t>(c.w));
    EXPECT_NEAR(read_back(field), c.x, 1e-4 * std::abs(c.x));
  }
}

TEST(GidFields, IntegersTooWideForTheirFieldKeepEveryDigit) {
  EXPECT_EQ(gid::I(5, 42), "   42");
  EXPECT_EQ(gid::I(5, 123456), " 123456");
  std::string s = "Result";
  gid::I(s, 3, 7);
  EXPECT_EQ(s, "Result  7");
}

TEST(GidFields, ARowOfExponentFieldsTakesTheExponentFormOnlyWhereItMust) {
  const double v[] = {1.0, 2.0e-130, -3.0};
  std::string s;
  gid::E(s, 25, 15, v);
  EXPECT_EQ(s, "    0.100000000000000E+01    2.00000000000000E-130   -0.300000000000000E+01");
}

// A blank before each field: the same text as the fields written one by
// one, whether the row goes as one (two-digit exponents) or not.
TEST(GidFields, SpacedFieldsAreABlankThenEachField) {
  const std::vector<std::vector<double>> rows = {
      {1.0, -2.5e-3, 0.0, -0.0},        // one row of wider fields
      {-7.0e97, 9.999999999999999e97},  // the last rounds up to E+98
      {1.0, 2.0e-130, -3.0},            // one value with three exponent digits
      {-1.0, std::numeric_limits<double>::infinity()},
  };
  for (const auto& v : rows)
    for (const auto& [w, d] : {std::pair{25, 15}, std::pair{12, 6}, std::pair{14, 6}}) {
      std::string one_by_one;
      for (double x : v) {
        one_by_one += ' ';
        gid::E(one_by_one, w, d, x);
      }
      std::string spaced;
      gid::spaced_E(spaced, w, d, v);
      EXPECT_EQ(spaced, one_by_one) << w << "." << d;
    }
  std::string s;
  gid::spaced_E(s, 25, 15, std::vector<double>{-1.0, 0.5});
  EXPECT_EQ(s, "    -0.100000000000000E+01     0.500000000000000E+00");
}

}  // namespace
}  // namespace tavro
