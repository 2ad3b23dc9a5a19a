#include "core/fixed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace tavro {
namespace {

using namespace fx;

struct Case {
  std::string got;
  std::string want;
};

TEST(FixedLayout, EditDescriptors) {
  const Case cases[] = {
      {I(5, 42), "   42"},
      {I(3, -12), "-12"},
      {I(2, 123), "**"},
      {I(5, 7, 3), "  007"},
      {F(10, 3, 3.14159), "     3.142"},
      {F(6, 2, -0.5), " -0.50"},
      {F(4, 2, 0.5), "0.50"},
      {F(3, 2, 0.5), ".50"},
      {F(4, 2, -0.5), "-.50"},
      {F(5, 2, 1234.5), "*****"},
      {F(5, 0, 3.0), "   3."},
      {F(10, 2, 9999999.996), "**********"},
      {E(12, 4, 0.0), "  0.0000E+00"},
      {E(12, 4, 1234.5678), "  0.1235E+04"},
      {E(12, 4, -0.001), " -0.1000E-02"},
      {E(12, 6, -0.5), "-.500000E+00"},
      {E(13, 6, -0.5), "-0.500000E+00"},
      {E(25, 15, 1e100), "    0.100000000000000+101"},
      {E(8, 2, 9.999e98), "0.10+100"},
      {E(8, 2, 0.05), "0.50E-01"},
      {E(6, 2, 1.0), "******"},
      {ES(10, 3, 1234.5), " 1.234E+03"},
      {ES(10, 3, 1235.5), " 1.236E+03"},
      {D(12, 4, 2.5), "  0.2500D+01"},
      {G(12, 4, 2.5), "   2.500    "},
      {G(12, 4, 123456.0), "  0.1235E+06"},
      {A(6, "AB"), "    AB"},
      {A(2, "ABCD"), "AB"},
      {X(3), "   "},
      {rep("* ", 3), "* * * "},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

// Edge fields: a fixed field keeps at least one digit, an infinity shortens to
// "Inf" where "Infinity" does not fit, and a general field that overflows is
// all asterisks, trailing blanks included.
TEST(FixedLayout, EdgeFields) {
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {F(1, 0, 0.0), "*"},
      {F(1, 0, 0.25), "*"},
      {F(2, 0, 0.4), "0."},
      {F(2, 0, -0.4), "**"},
      {F(3, 0, -0.125), "-0."},
      {F(2, 1, 0.25), ".2"},
      {F(3, 2, 0.25), ".25"},
      {F(3, 2, -0.125), "***"},
      {F(3, 1, -0.04), "-.0"},
      {F(3, 0, inf), "Inf"},
      {F(3, 0, -inf), "***"},
      {F(2, 1, inf), "**"},
      {F(5, 2, -inf), " -Inf"},
      {F(8, 1, -inf), "    -Inf"},
      {F(9, 5, -inf), "-Infinity"},
      {F(10, 3, inf), "  Infinity"},
      {E(6, 2, inf), "   Inf"},
      {E(8, 2, inf), "Infinity"},
      {E(8, 2, -inf), "    -Inf"},
      {E(12, 4, -inf), "   -Infinity"},
      {ES(7, 2, -inf), "   -Inf"},
      {D(6, 2, -inf), "  -Inf"},
      {G(8, 1, -inf), "    -Inf"},
      {G(7, 2, -1.0), "*******"},
      {G(7, 2, -0.45), "*******"},
      {G(7, 2, -9.9999), "*******"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

// Choices where compilers differ: a negative zero prints unsigned, exact ties
// round to even, and the general form picks its range from the value itself
// (0.95 is 0.9499... in binary, below the 1 - 0.05 bound of G8.1).
TEST(FixedLayout, SignedZeroTiesAndGeneralRange) {
  const Case cases[] = {
      {F(6, 2, -0.0), "  0.00"},
      {E(12, 4, -0.0), "  0.0000E+00"},
      {G(12, 4, -0.0), "   0.000    "},
      {F(5, 2, 0.125), " 0.12"},
      {F(5, 2, 0.375), " 0.38"},
      {F(3, 0, 2.5), " 2."},
      {F(3, 0, 3.5), " 4."},
      {ES(10, 3, 1234.5), " 1.234E+03"},
      {G(8, 1, 0.95), " 0.9    "},
      {G(11, 2, 0.995), "   0.99    "},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

// Fields of the listing, log and console lines of the run control.
TEST(FixedLayout, RunControlFields) {
  const Case cases[] = {
      {I(2, 99), "99"},                          // hours of a time stamp
      {I(2, 100), "**"},                         // above 99 hours
      {F(10, 2, 9999999.99), "9999999.99"},      // the widest summary time
      {F(10, 2, 10000000.0), "**********"},
      {F(6, 2, 100.0), "100.00"},                // a whole category in per cent
      {F(10, 5, 5.0), "   5.00000"},             // the GMRES tolerance slot
      {E(15, 7, 7384.9), "  0.7384900E+04"},     // elapsed time of a stamp
      {E(8, 2, 0.0), "0.00E+00"},                // progress line
      {I(7, 8), "      8"},                      // size echo
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(FixedLayout, ListDirectedRecord) {
  EXPECT_EQ((ListOut() << "TAVRO: * * * END OF ANALYSIS * * *").str(),
            " TAVRO: * * * END OF ANALYSIS * * *");
  EXPECT_EQ((ListOut() << 5).str(), "           5");
  EXPECT_EQ((ListOut() << "N =" << 5).str(), " N =           5");
}

TEST(FixedLayout, TextHelpers) {
  EXPECT_EQ(pad("AB", 4), "AB  ");
  EXPECT_EQ(pad("ABCDE", 4), "ABCD");
  EXPECT_EQ(rtrim(std::string("AB  \0\0", 6)), "AB");
  EXPECT_TRUE(text_equal("MEC3D", "MEC3D     "));
  EXPECT_FALSE(text_equal("MEC3D X", "MEC3D"));
}

// Blank-padded comparison: trailing blanks and NULs on either side do not
// count, anything else (leading blanks, inner blanks, case) does.
TEST(FixedLayout, TextEqualIgnoresOnlyTrailingPadding) {
  struct TextPair {
    std::string a, b;
    bool equal;
  };
  const TextPair cases[] = {
      {"", "", true},
      {"", "    ", true},
      {std::string("\0\0", 2), "", true},
      {"AB", std::string("AB \0 ", 5), true},
      {"AB  ", "AB", true},
      {" AB", "AB", false},
      {"A B", "AB", false},
      {"ab", "AB", false},
      {"AB", "ABC", false},
      {std::string("AB\0C", 4), "AB", false},
      {"ELAST", "ELAS", false},
  };
  for (const TextPair& c : cases) {
    EXPECT_EQ(text_equal(c.a, c.b), c.equal) << '"' << c.a << "\" vs \"" << c.b << '"';
    EXPECT_EQ(text_equal(c.b, c.a), c.equal) << "swapped";
    EXPECT_EQ(text_equal(c.a, c.b), rtrim(c.a) == rtrim(c.b));
  }
}

}  // namespace
}  // namespace tavro

namespace tavro {
namespace {

// E w.d text of x built from the C library's rounding: 0.d1..dd with the
// digits of %.(d-1)e and its exponent plus one (E+xx, or +xxx past 99).
std::string c_library_e(double x, int d) {
  char buf[128];
  std::snprintf(buf, sizeof buf, "%.*e", d - 1, std::fabs(x));
  std::string digits;
  const char* p = buf;
  for (; *p != 'e'; ++p)
    if (*p != '.') digits += *p;
  const int e = std::atoi(p + 1) + 1;
  char tail[16];
  if (std::abs(e) <= 99)
    std::snprintf(tail, sizeof tail, "E%c%02d", e < 0 ? '-' : '+', std::abs(e));
  else
    std::snprintf(tail, sizeof tail, "%c%03d", e < 0 ? '-' : '+', std::abs(e));
  return std::string(x < 0 ? "-" : "") + "0." + digits + tail;
}

// The digits of E, ES and F fields against the C library's own rounding of
// the same value (%e, %f), over values spread across many decades, with
// ties and values that round up into a new decade (two-digit exponents).
TEST(FixedLayout, DigitsMatchTheCLibraryRounding) {
  // The second row: numbers whose shortest text ends in a 5 at the 7th or
  // 16th digit (above or below the half-way point in binary), exact ties
  // at the 7th digit, and such numbers far from 1.
  std::vector<double> values = {0.5, 1.5, 2.5, 0.125, 9.9999995, 0.99999999999, 1.0e-5, 123456.5,
                                0.3, 2.0 / 3.0, 1.0e90, 9.5e-90, 4.35, 0.0625,
                                0.1234565, 1.234565, 9.999995, 2.000005e-10, 4.444445e30,
                                0.1234567890123455, 1.000000000000005, 0.1953125, 1.1953125,
                                1.234565e-30, 4.444445e-40, 7.7777775e33, 1.0e-99, 123456789.0e25};
  std::uint64_t state = 12345;
  for (int k = 0; k < 2000; ++k) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    const double mantissa = static_cast<double>(state >> 11) / 9007199254740992.0;
    values.push_back((k % 2 ? -1.0 : 1.0) * mantissa * std::pow(10.0, k % 41 - 20));
  }
  char buf[128];
  for (double x : values) {
    for (int d : {1, 6, 15}) {
      const std::string want = c_library_e(x, d);
      EXPECT_EQ(E(static_cast<int>(want.size()), d, x), want) << x;
      // ES w.d: d1.d2..E+xx is %.de with a two-digit exponent.
      std::snprintf(buf, sizeof buf, "%.*E", d, x);
      EXPECT_EQ(ES(40, d, x), std::string(40 - std::strlen(buf), ' ') + buf) << x;
      if (std::fabs(x) < 1.0e20) {
        std::snprintf(buf, sizeof buf, "%.*f", d, x);
        const std::string f = buf;
        EXPECT_EQ(F(60, d, x), std::string(60 - f.size(), ' ') + f) << x;
      }
    }
  }
}

// Around every power of ten of the normal range (the decimal exponent of
// the leading digit changes there): the power itself, its neighbours one
// and a few units in the last place away, and the values just below the
// point where 6 or 15 digits round up into the next decade; the digits
// and exponent of E and ES agree with the C library's %e.
TEST(FixedLayout, DigitsAtEveryDecadeBoundary) {
  char buf[128];
  for (int n = -307; n <= 308; ++n) {
    const double p = std::stod("1e" + std::to_string(n));
    std::vector<double> values = {p, std::nextafter(p, 0.0), std::nextafter(p, std::numeric_limits<double>::max()),
                                  p * (1 - 4e-16), p * (1 + 4e-16), p * (1 - 5e-7), p * (1 - 5e-16),
                                  p * 0.99999949999, p * 0.9999995000001};
    for (double x : values) {
      for (int d : {6, 15}) {
        const std::string want = c_library_e(x, d);
        ASSERT_EQ(E(static_cast<int>(want.size()), d, x), want) << x;
        // ES: d1.d2.., written as %E where the exponent has two digits.
        std::snprintf(buf, sizeof buf, "%.*E", d, -x);
        if (std::abs(std::atoi(std::strchr(buf, 'E') + 1)) <= 99) {
          ASSERT_EQ(ES(40, d, -x), std::string(40 - std::strlen(buf), ' ') + buf);
        }
      }
    }
  }
}

// The fields of the tables (E14.6, E25.15) at the edges of every binary
// exponent of the normal range and beside every power of ten, a few units
// in the last place either way (where the leading digit's exponent is told
// from the binary exponent and may need the correction), at ties and
// carries into the next decade, and over many decades: the C library's
// digits and exponent, row after row.
TEST(FixedLayout, TableFieldsAtEveryBinadeAndDecadeEdge) {
  std::vector<double> values;
  auto around = [&values](double p) {
    double below = p, above = p;
    values.push_back(p);
    for (int k = 0; k < 3; ++k) {
      below = std::nextafter(below, 0.0);
      above = std::nextafter(above, std::numeric_limits<double>::infinity());
      values.push_back(below);
      values.push_back(-above);
    }
  };
  for (int q = -1021; q <= 1023; ++q) around(std::ldexp(1.0, q));
  for (int n = -307; n <= 308; ++n) around(std::stod("1e" + std::to_string(n)));
  // Exact ties at the 7th and 16th digit, values that round into the next
  // decade, the edges of the digit range, and values spread over the
  // decades a table holds.
  for (double x : {1234565.0, 1234575.0, 999999.5, 9999995.0, 100000.5, 99999.95, 0.9999995, 123456789012345.5,
                   123456789012344.5, 999999999999999.5, 100000000000000.5, 0.1953125, 1.1953125, 1.0e-23, 1.0e23})
    around(x);
  std::uint64_t state = 0x9E3779B97F4A7C15ULL;
  for (int k = 0; k < 20000; ++k) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    const double mantissa = static_cast<double>(state >> 11) / 9007199254740992.0;
    values.push_back((k % 2 ? -1.0 : 1.0) * mantissa * std::pow(10.0, k % 61 - 30));
  }
  int mismatches = 0;
  std::string row;
  for (int d : {6, 15}) {
    const int w = d == 6 ? 14 : 25;
    row.clear();
    E(row, w, d, values);
    ASSERT_EQ(row.size(), values.size() * static_cast<std::size_t>(w));
    for (std::size_t i = 0; i < values.size(); ++i) {
      const std::string want = c_library_e(values[i], d);
      const std::string padded = std::string(static_cast<std::size_t>(w) - want.size(), ' ') + want;
      const std::string got = row.substr(i * static_cast<std::size_t>(w), static_cast<std::size_t>(w));
      if (got != padded && ++mismatches <= 20) ADD_FAILURE() << values[i] << ": " << got << " instead of " << padded;
    }
  }
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace tavro

namespace tavro {
namespace {

// The appending forms add exactly the field of the text-returning form to
// the end of a line and keep what the line held; over a table of values
// that exercises every branch: zeros of both signs, NaN, infinities, the
// extremes of the exponent (three-digit and overflowing), subnormals, ties,
// carries into a new decade and fields too narrow for the value.
TEST(FixedLayout, AppendingFormsEqualTheTextForms) {
  const double inf = std::numeric_limits<double>::infinity();
  const double values[] = {0.0, -0.0, std::nan(""), inf, -inf, 1.0e308, -1.7976931348623157e308,
                           2.2250738585072014e-308, 4.9e-324, -1.0e-300, 1.0e100, 9.999e98,
                           0.5, 1.5, 2.5, -2.5, 0.125, 0.375, 0.95, 0.995, 9.9999995,
                           1234.5, 123456.5, -0.001, 3.14159, 1.0e20, -7.0e-5};
  const int widths[] = {0, 1, 3, 5, 8, 12, 14, 25};
  const int decimals[] = {0, 1, 4, 6, 15};
  using Text = std::string (*)(int, int, double);
  using Append = void (*)(std::string&, int, int, double);
  const std::pair<Text, Append> forms[] = {{F, F}, {E, E}, {ES, ES}, {D, D}, {G, G}};
  for (const auto& [text, append] : forms)
    for (double x : values)
      for (int w : widths)
        for (int d : decimals) {
          std::string line = "ab|";
          append(line, w, d, x);
          EXPECT_EQ(line, "ab|" + text(w, d, x)) << "w=" << w << " d=" << d << " x=" << x;
        }
  const long long integers[] = {0, 7, -12, 99999, -9223372036854775807LL - 1};
  for (long long v : integers)
    for (int w : widths) {
      std::string line = "ab|";
      I(line, w, v);
      EXPECT_EQ(line, "ab|" + I(w, v)) << w << " " << v;
      for (int m : {0, 3}) {
        line = "ab|";
        I(line, w, v, m);
        EXPECT_EQ(line, "ab|" + I(w, v, m)) << w << " " << v << " " << m;
      }
    }
  for (int w : widths) {
    std::string line = "ab|";
    A(line, w, "WORD");
    X(line, w);
    EXPECT_EQ(line, "ab|" + A(w, "WORD") + X(w));
  }
  // A whole row of E fields in one call: the fields of the values in turn.
  for (int w : widths)
    for (int d : decimals) {
      std::string row = "ab|", want = "ab|";
      E(row, w, d, values);
      for (double x : values) want += E(w, d, x);
      EXPECT_EQ(row, want) << "w=" << w << " d=" << d;
    }
}

// Integer fields against the C library's text of the same number: every
// digit count from 1 to 19 at its edges (10^k - 1, 10^k, 10^k + 1), both
// signs, in fields narrower than, equal to and wider than the number, and
// with a minimum of 0, 1 and 3 digits.
TEST(FixedLayout, IntegerFieldsMatchTheCLibrary) {
  std::vector<long long> values = {0, 1, 7, 9, 42, std::numeric_limits<long long>::max(),
                                   std::numeric_limits<long long>::min()};
  for (long long p = 10;; p *= 10) {
    for (long long v : {p - 1, p, p + 1}) {
      values.push_back(v);
      values.push_back(-v);
    }
    if (p > std::numeric_limits<long long>::max() / 10) break;
  }
  for (long long v : values)
    for (int w = 1; w <= 21; ++w)
      for (int m : {0, 1, 3}) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%*.*lld", w, m, v);
        std::string want = buf;
        if (static_cast<int>(want.size()) > w) want = std::string(static_cast<std::size_t>(w), '*');
        std::string line = "|";
        I(line, w, v, m);
        EXPECT_EQ(line, "|" + want) << v << " w=" << w << " m=" << m;
        if (m == 1) {
          EXPECT_EQ(I(w, v), want) << v << " w=" << w;
        }
      }
}

// Rows of a table through the row memory: each row the fields of its own
// values, whether it repeats the rows before bit for bit (runs of zeros, of
// a NaN), differs from them only in a sign of zero or a last bit, or has
// another length; the text before the row in the line is left alone, and
// so is the text after a row written over blanks in place (every other
// row, so that runs mix both forms).
TEST(FixedLayout, RepeatedRowsKeepTheirOwnFields) {
  const double nan = std::nan("");
  const double next = std::nextafter(0.1234565, 1.0);
  const std::vector<std::vector<double>> rows = {
      {0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}, {0.0, -0.0, 0.0},
      {0.0, -0.0, 0.0}, {0.0, -0.0, 0.0}, {0.1234565, nan, 2.5}, {0.1234565, nan, 2.5},
      {0.1234565, nan, 2.5}, {next, nan, 2.5}, {next, nan, 2.5}, {next, nan, 2.5}, {next, nan},
      {}, {}, {}, {next, nan}, {next, nan}, {next, nan}, {0.0, 0.0, 0.0}};
  for (const auto& [w, d] : {std::pair{14, 6}, std::pair{25, 15}, std::pair{9, 6}}) {
    ERows memory(w, d);
    for (std::size_t r = 0; r < rows.size(); ++r) {
      std::string line = "row" + std::to_string(r), want = line;
      if (r % 2 == 0) {
        memory.append(line, rows[r]);
      } else {
        const std::size_t at = line.size();
        line += std::string(memory.width(rows[r].size()), ' ') + "|";
        memory.write(line.data() + at, rows[r]);
      }
      for (double x : rows[r]) want += E(w, d, x);
      if (r % 2 != 0) want += "|";
      EXPECT_EQ(line, want) << "w=" << w << " row " << r;
    }
  }
  // The texts of the cases that tell the rows apart, written out.
  ERows memory(14, 6);
  std::string line;
  for (const auto& row : {std::vector<double>{0.1234565}, std::vector<double>{0.1234565},
                          std::vector<double>{0.1234565}, std::vector<double>{next}, std::vector<double>{0.1234565}})
    memory.append(line, row);
  EXPECT_EQ(line, "  0.123456E+00  0.123456E+00  0.123456E+00  0.123457E+00  0.123456E+00");
}

// The fields of the table above whose text the other tests do not fix: the
// extremes of the exponent, NaN and the most negative integer, with their expected texts written out.
TEST(FixedLayout, ExtremeValuesInBothForms) {
  const Case cases[] = {
      {E(12, 4, 1.0e308), "  0.1000+309"},
      {E(12, 4, -1.0e-300), " -0.1000-299"},
      {ES(12, 4, 1.0e-5), "  1.0000E-05"},
      {D(12, 4, -1.0e100), " -0.1000+101"},
      {E(12, 4, std::nan("")), "         NaN"},
      {F(2, 1, std::nan("")), "**"},
      {G(25, 15, 1.0e20), "    0.100000000000000E+21"},
      {I(20, -9223372036854775807LL - 1), "-9223372036854775808"},
      {I(24, -9223372036854775807LL - 1, 22), " -0009223372036854775808"},
      {I(5, 0, 0), "     "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.got, c.want);
  }
  std::string line;
  E(line, 12, 4, 1.0e308);
  I(line, 5, 0, 0);
  E(line, 12, 4, std::nan(""));
  EXPECT_EQ(line, "  0.1000+309              NaN");
}

}  // namespace
}  // namespace tavro

namespace tavro {
namespace {

// The next value of a xorshift sequence of 64-bit words.
std::uint64_t xorshift(std::uint64_t& state) {
  state ^= state << 13;
  state ^= state >> 7;
  state ^= state << 17;
  return state;
}

// The text of an E w.d or ES w.d field built from the digits std::to_chars
// gives at that precision (correctly rounded from the exact binary value,
// ties to even), by the layout rules of the fields: sign, the optional
// leading zero of the E form where the field has room, the point, the
// digits, "E+xx" or "+xxx"; asterisks where it does not fit. Into `out`.
void reference_exp(std::string& out, int w, int d, double x, bool scientific) {
  const int sig = scientific ? d + 1 : d;
  char text[64];
  char* end = std::to_chars(text, text + sizeof text - 1, std::fabs(x), std::chars_format::scientific, sig - 1).ptr;
  *end = '\0';
  const char* mark = std::strchr(text, 'e');
  const int lead = std::atoi(mark + 1);  // exponent of d.ddd
  const int shown = x == 0.0 ? 0 : scientific ? lead : lead + 1;  // zeros: 0.000E+00, 0.000E+00
  char body[64];
  int n = 0;
  if (x < 0) body[n++] = '-';  // never for a zero
  if (!scientific && n + 2 + sig + 4 <= w) body[n++] = '0';
  if (!scientific) body[n++] = '.';
  for (const char* p = text; p < mark; ++p)
    if (*p != '.') {
      body[n++] = *p;
      if (scientific && p == text) body[n++] = '.';
    }
  if (std::abs(shown) <= 99)
    n += std::snprintf(body + n, 8, "E%c%02d", shown < 0 ? '-' : '+', std::abs(shown));
  else
    n += std::snprintf(body + n, 8, "%c%03d", shown < 0 ? '-' : '+', std::abs(shown));
  out.clear();
  if (n > w) {
    out.append(static_cast<std::size_t>(w), '*');
    return;
  }
  out.append(static_cast<std::size_t>(w - n), ' ');
  out.append(body, static_cast<std::size_t>(n));
}

// Every E and ES field against the reference above, at every precision the
// exact integer digits serve (up to 18 digits) and one beyond, in widths
// that fit, that just leave out the leading zero and that are too narrow:
// zeros of both signs, exact decimal ties t / 2^m (their last digit is a 5,
// so each is a tie at some precision), ties of large integers, values that round up into the
// next decade, random values across the decades of the results and random
// bit patterns (the extreme exponents included; subnormals read as zero in the run's
// floating-point mode, and print so, as other tests show).
TEST(FixedLayout, ExponentFieldsMatchCorrectlyRoundedDigits) {
  std::vector<double> structured;
  for (std::uint64_t t = 1; t < 256; t += 2)
    for (int m = 0; m <= 40; ++m) structured.push_back(std::ldexp(static_cast<double>(t), -m));
  for (double v : {0.0, 0.0, 0.95, 0.995, 9.5, 99.5, 999999.5, 9.9999995, 0.99999999999999994, 1.0e22, 1.0e23,
                   2.2250738585072014e-308, 1.7976931348623157e308, 1.0e-300, 1.0e300})
    structured.push_back(v);
  std::uint64_t state = 88172645463325252ULL;
  auto next = [&state] { return xorshift(state); };
  for (int k = 0; k < 1000; ++k)  // integers ending in 5: a tie one digit short of their length
    structured.push_back(static_cast<double>((next() % 900000000000000ULL) * 10 + 5));
  std::vector<double> random;
  for (int k = 0; k < 20000; ++k) {
    const double mantissa = static_cast<double>(next() >> 11) / 9007199254740992.0;
    random.push_back(mantissa * std::pow(10.0, static_cast<int>(next() % 61) - 30));
    const std::uint64_t word = next();
    const std::uint64_t biased = word >> 52 & 0x7FF;
    if (biased == 0x7FF || biased == 0) continue;  // no NaN, infinity, zero or subnormal
    double bits = 0.0;
    std::memcpy(&bits, &word, sizeof bits);
    random.push_back(bits);
  }
  int mismatches = 0;
  std::string got, want;
  auto check = [&](double x, int d, int w, bool scientific) {
    got.clear();
    if (scientific)
      ES(got, w, d, x);
    else
      E(got, w, d, x);
    reference_exp(want, w, d, x, scientific);
    if (got != want && ++mismatches <= 20)
      ADD_FAILURE() << (scientific ? "ES" : "E") << w << "." << d << " of " << x << ": " << got
                    << " instead of " << want;
  };
  int k = 0;
  for (double v : structured) {
    const double x = k++ % 2 ? -v : v;
    for (int d = 1; d <= 18; ++d) {
      check(x, d, d + 7, false);
      check(x, d, d + 7, true);
    }
  }
  for (double x : random)
    for (int d : {6, 15, 17}) {
      const int w = d + 5 + (k++ % 3);  // too narrow for a sign, no leading zero, room for it
      check(x, d, w, false);
      check(x, d, w + 1, true);
    }
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace tavro

namespace tavro {
namespace {

// The values whose digits are hardest to round: those on or a few units in
// the last place beside a half-way point between two neighbours of sig
// digits ((n + 1/2) 10^p for a whole n of sig digits), in every decade the
// results span and beyond the exact powers of ten, at the precisions of
// the tables (6) and of long fields (15); the E fields of a row, written
// in one call, and of each value alone agree with the correctly rounded
// reference.
TEST(FixedLayout, FieldsBesideHalfWayPoints) {
  std::uint64_t state = 0x9E3779B97F4A7C15ULL;
  auto next = [&state] { return xorshift(state); };
  int mismatches = 0;
  std::string row, want, one;
  for (int sig : {6, 15}) {
    const double low = std::pow(10.0, sig - 1);
    for (int p = -40; p <= 40; ++p) {
      std::vector<double> values;
      for (int k = 0; k < 40; ++k) {
        const double n = low + static_cast<double>(next() % static_cast<std::uint64_t>(9 * low));
        const double half = (n + 0.5) * std::pow(10.0, p - sig + 1);
        double up = half, down = half;
        values.push_back(k % 2 ? -half : half);
        for (int u = 0; u < 3; ++u) {
          up = std::nextafter(up, HUGE_VAL);
          down = std::nextafter(down, 0.0);
          values.push_back(up);
          values.push_back(-down);
        }
      }
      const int w = sig + 8;
      row.clear();
      E(row, w, sig, values);
      for (std::size_t i = 0; i < values.size(); ++i) {
        reference_exp(want, w, sig, values[i], false);
        one.clear();
        E(one, w, sig, values[i]);
        const std::string got = row.substr(i * static_cast<std::size_t>(w), static_cast<std::size_t>(w));
        if ((got != want || one != want) && ++mismatches <= 20)
          ADD_FAILURE() << "E" << w << "." << sig << " of " << values[i] << ": " << got << " / " << one
                        << " instead of " << want;
      }
    }
  }
  // Exact binary ties at six digits (the tie itself is a double), which
  // round to an even last digit, and a value just below a tie.
  const std::pair<double, const char*> ties[] = {
      {123456.5, "  0.123456E+06"}, {123457.5, "  0.123458E+06"}, {100000.5, "  0.100000E+06"},
      {999999.5, "  0.100000E+07"}, {-654321.5, " -0.654322E+06"}, {0.1953125, "  0.195312E+00"},
      {0.5078125, "  0.507812E+00"}, {0.1234565, "  0.123456E+00"}};
  for (const auto& [x, text] : ties) EXPECT_EQ(E(14, 6, x), text) << x;
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace tavro

namespace tavro {
namespace {

// Every whole number of six digits, and fifteen-digit ones spread over
// every value of each group of digits, printed in the fields of the
// tables (E14.6 of a listing, E25.15 of a results file): the digits are
// the number's own decimal text, the exponent its digit count.
TEST(FixedLayout, TableFieldsCarryEveryDigitGroup) {
  int mismatches = 0;
  std::string row;
  std::vector<double> values;
  auto check_row = [&](int w, int d, const char* exponent) {
    row.clear();
    E(row, w, d, values);
    char body[40], want[40];
    for (std::size_t i = 0; i < values.size(); ++i) {
      std::snprintf(body, sizeof body, "%s0.%lld%s", values[i] < 0 ? "-" : "",
                    static_cast<long long>(std::fabs(values[i])), exponent);
      std::snprintf(want, sizeof want, "%*s", w, body);
      const std::size_t at = i * static_cast<std::size_t>(w);
      if (row.compare(at, static_cast<std::size_t>(w), want) != 0 && ++mismatches <= 20)
        ADD_FAILURE() << values[i] << ": " << row.substr(at, static_cast<std::size_t>(w)) << " instead of " << want;
    }
  };
  for (int n = 100000; n < 1000000; n += 1000) {
    values.clear();
    for (int k = 0; k < 1000; ++k) values.push_back((k % 2 ? -1.0 : 1.0) * (n + k));
    check_row(14, 6, "E+06");
  }
  // Fifteen digits: the first one, then groups of six and eight, each
  // taking every value of its leading and trailing pairs.
  std::uint64_t state = 0x2545F4914F6CDD1DULL;
  values.clear();
  for (int k = 0; k < 200000; ++k) {
    const std::uint64_t first = 1 + xorshift(state) % 9;
    const std::uint64_t six = (k % 100) * 10000 + xorshift(state) % 10000;
    const std::uint64_t eight = (k / 100 % 100) * 1000000 + xorshift(state) % 1000000;
    const auto n = static_cast<double>((first * 1000000 + six) * 100000000 + eight);  // below 2^53: exact
    values.push_back(k % 2 ? -n : n);
  }
  check_row(25, 15, "E+15");
  EXPECT_EQ(mismatches, 0);
  // The same fields of a value alone, and of the tables' precisions in
  // a field one column short of the sign and leading zero.
  EXPECT_EQ(E(14, 6, -654321.0), " -0.654321E+06");
  EXPECT_EQ(E(25, 15, 123456789012345.0), "    0.123456789012345E+15");
  EXPECT_EQ(E(12, 6, -654321.0), "-.654321E+06");
  EXPECT_EQ(E(21, 15, -123456789012345.0), "-.123456789012345E+15");
}

// An integer field written in place over blanks is the field of the
// appending form, for counts, negative numbers and numbers too wide.
TEST(FixedLayout, IntegerFieldsInPlace) {
  for (long long v : {0LL, 7LL, 42LL, 99999LL, 100000LL, 99999999LL, 100000000LL, -3LL, -12345LL,
                      std::numeric_limits<long long>::min()})
    for (int w : {0, 1, 2, 5, 10, 22}) {
      std::string field(static_cast<std::size_t>(w) + 2, ' ');
      field[0] = '|';
      field.back() = '|';
      I(field.data() + 1, w, v);
      EXPECT_EQ(field, "|" + I(w, v) + "|") << w << " " << v;
    }
}

}  // namespace
}  // namespace tavro

namespace tavro {
namespace {

// Values whose product with the power of ten that gives their digits
// rounds onto a half-way point n + 1/2 although the value itself lies just
// above or below it (or on it): the fields of the tables' precisions still
// round as the C library does. The cases are built near (n + 1/2) 10^p and
// kept only where the rounded product is the half-way point itself; enough
// of them are found on both sides of it.
TEST(FixedLayout, ProductsOnAHalfWayPointRoundAsTheValue) {
  std::uint64_t state = 0x243F6A8885A308D3ULL;
  int found = 0, up = 0, down = 0, mismatches = 0;
  for (int sig : {6, 15}) {
    const double low = std::pow(10.0, sig - 1);
    for (int k = 0; k < 40000; ++k) {
      const int p = static_cast<int>(xorshift(state) % 21) - 10;  // the leading digit's exponent
      const int scale = sig - 1 - p;                              // |x| 10^scale has sig digits
      if (scale > 22 || scale < -22) continue;
      const double power = std::pow(10.0, std::abs(scale));       // exact for |scale| <= 22
      const double n = low + static_cast<double>(xorshift(state) % static_cast<std::uint64_t>(9 * low));
      double x = scale >= 0 ? (n + 0.5) / power : (n + 0.5) * power;
      for (int u = static_cast<int>(xorshift(state) % 5) - 2; u != 0; u += u > 0 ? -1 : 1)
        x = std::nextafter(x, u > 0 ? HUGE_VAL : 0.0);
      const double y = scale >= 0 ? x * power : x / power;
      if (y != n + 0.5) continue;
      ++found;
      char digits[64];
      std::snprintf(digits, sizeof digits, "%.*e", sig - 1, x);
      // Which way the C library went from the half-way point.
      const std::uint64_t last = static_cast<std::uint64_t>(n) % 10;
      (digits[sig] - '0' == static_cast<int>(last) ? down : up) += 1;
      const int w = sig + 8;
      const std::string want = c_library_e(k % 2 ? -x : x, sig);
      const std::string got = E(w, sig, k % 2 ? -x : x);
      if (got != std::string(static_cast<std::size_t>(w) - want.size(), ' ') + want && ++mismatches <= 20)
        ADD_FAILURE() << "E" << w << "." << sig << " of " << x << ": " << got << " instead of " << want;
    }
  }
  EXPECT_EQ(mismatches, 0);
  EXPECT_GT(found, 1000);
  EXPECT_GT(up, 200);
  EXPECT_GT(down, 200);
}

}  // namespace
}  // namespace tavro
