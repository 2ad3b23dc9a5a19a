#include "core/cards.h"

#include <gtest/gtest.h>

#include <fenv.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/stop.h"
#include "core/units.h"

namespace tavro {
namespace {

ReadResult read_card_targets_result(LineSource& src, int& head, Target each) {
  ListReader r(src, "CARD");
  return r.read({Target(head), std::move(each)});
}

TEST(CardReader, ValuesOverLinesAndSkipsRestOfLastLine) {
  TextSource src("1 2\n3, 4 5 99\n6\n");
  int a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
  EXPECT_EQ(read_list(src, "CARD", a, b, c, d, e), ReadResult::Ok);
  EXPECT_EQ(read_list(src, "CARD", f), ReadResult::Ok);
  EXPECT_EQ((std::vector<int>{a, b, c, d, e, f}), (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

// A card of as many values as an int can count costs nothing before the end
// of the file: the values are taken as they come.
TEST(CardReader, AHugeCountOfValuesEndsAtTheEndOfTheFile) {
  TextSource src("1 2\n3, 2*9\n");
  std::vector<int> got;
  int head = 0;
  auto each = Target::each<int>(2147483647, [&got](int k) -> int& {
    got.resize(static_cast<std::size_t>(k));
    return got[static_cast<std::size_t>(k) - 1];
  });
  EXPECT_EQ(read_card_targets_result(src, head, each), ReadResult::EndOfFile);
  EXPECT_EQ(head, 1);
  EXPECT_EQ(got, (std::vector<int>{2, 3, 9, 9}));
}

TEST(CardReader, SlashLeavesRemainingItemsUnchanged) {
  TextSource src("7 / 8\n9\n");
  int a = 0, b = -1, c = -2, d = 0;
  EXPECT_EQ(read_list(src, "CARD", a, b, c), ReadResult::Ok);
  EXPECT_EQ(a, 7);
  EXPECT_EQ(b, -1);
  EXPECT_EQ(c, -2);
  EXPECT_EQ(read_list(src, "CARD", d), ReadResult::Ok);
  EXPECT_EQ(d, 9);
}

TEST(CardReader, RepeatCountsAndNullValues) {
  TextSource src("3*2.5 2* 4\n1,,3\n");
  double x[6] = {0, 0, 0, -1, -1, 0};
  EXPECT_EQ(read_list(src, "CARD", x[0], x[1], x[2], x[3], x[4], x[5]), ReadResult::Ok);
  EXPECT_DOUBLE_EQ(x[0], 2.5);
  EXPECT_DOUBLE_EQ(x[2], 2.5);
  EXPECT_DOUBLE_EQ(x[3], -1);
  EXPECT_DOUBLE_EQ(x[4], -1);
  EXPECT_DOUBLE_EQ(x[5], 4);
  int a = 0, b = 8, c = 0;
  EXPECT_EQ(read_list(src, "CARD", a, b, c), ReadResult::Ok);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 8);
  EXPECT_EQ(c, 3);
}

TEST(CardReader, TextsAndRealForms) {
  TextSource src("'TWO WORDS' word,1.5D2 -3.e-1 2 1.0+3\n");
  std::string s, t;
  double a = 0, b = 0, c = 0, d = 0;
  EXPECT_EQ(read_list(src, "CARD", s, t, a, b, c, d), ReadResult::Ok);
  EXPECT_EQ(s, "TWO WORDS");
  EXPECT_EQ(t, "word");
  EXPECT_DOUBLE_EQ(a, 150.0);
  EXPECT_DOUBLE_EQ(b, -0.3);
  EXPECT_DOUBLE_EQ(c, 2.0);
  EXPECT_DOUBLE_EQ(d, 1000.0);
}

// Values of any length, up to the longest a line can hold: each reads as
// the nearest real to its decimal value, whatever its exponent form.
TEST(CardReader, LongRealsReadToTheNearestValue) {
  const std::string digits(70, '3');                 // 0.333... (70 threes)
  const std::string zeros(80, '0');                  // leading and trailing zeros
  struct Case {
    std::string text;
    double value;
  };
  const Case cases[] = {
      {"0." + digits, 1.0 / 3.0},
      {"-" + digits.substr(0, 60) + "." + digits + "D-60", -1.0 / 3.0},
      {zeros + "2.5" + zeros + "+2", 250.0},
      {"1." + zeros + "1", 1.0},
      {"12345678901234567890123456789012345678901234567890123456789012345", 1.2345678901234568e64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    double v = 0;
    ASSERT_TRUE(parse_real(c.text, v));
    EXPECT_EQ(v, c.value);
  }
  double v = 7;
  EXPECT_FALSE(parse_real(zeros + "1.5x", v));
  EXPECT_EQ(v, 7);
}

// Every real reads as the C library's strtod reads the same number: values
// written to 17 significant digits and shorter, halfway cases, the smallest
// normal and subnormal values, in every exponent form the reader takes.
TEST(CardReader, RealsReadAsStrtodReadsThem) {
  std::vector<std::string> texts = {"0.1", "-0.0", "+7", "5e-324", "2.2250738585072011e-308",
                                    "2.2250738585072014E-308", "9007199254740993", "1.7976931348623157e+300",
                                    "4.9406564584124654D-324", "123456789012345678901234567890", "0.30000000000000004",
                                    "1.00000000000000011102230246251565404236316680908203125", ".5", "5.", "1+5", "-2.5-3"};
  double x = 1.0;
  for (int i = 0; i < 2000; ++i) {  // a spread of magnitudes and digit patterns
    x = x * -1.7320508075688772 + 0.001 * i;
    if (std::abs(x) > 1e200) x = 1.0 / x;
    char buf[40];
    for (const char* form : {"%.17g", "%.6e", "%.15f", "%.3g"}) {
      std::snprintf(buf, sizeof buf, form, x);
      texts.emplace_back(buf);
    }
  }
  for (const std::string& t : texts) {
    SCOPED_TRACE(t);
    std::string c = t;  // the exponent forms strtod knows
    for (char& ch : c)
      if (ch == 'D' || ch == 'd') ch = 'e';
    if (const auto sign = c.find_first_of("+-", 1); sign != std::string::npos && c[sign - 1] != 'e' && c[sign - 1] != 'E')
      c.insert(sign, "e");
    double v = 0;
    ASSERT_TRUE(parse_real(t, v));
    const double expected = std::strtod(c.c_str(), nullptr);
    EXPECT_EQ(std::memcmp(&v, &expected, sizeof v), 0) << v << " vs " << expected;
  }
}

TEST(CardReader, UnquotedTextIsOneWord) {
  // A text ends at a blank, a comma or a "/"; the rest of the line is skipped.
  TextSource src("A plate with a hole\nab/cd\nx,y\n'it''s here' next\nEND\n");
  std::string a, b, c = "kept", d, e, f;
  EXPECT_EQ(read_list(src, "TITLE", a), ReadResult::Ok);
  EXPECT_EQ(a, "A");
  EXPECT_EQ(read_list(src, "TITLE", b, c), ReadResult::Ok);
  EXPECT_EQ(b, "ab");
  EXPECT_EQ(c, "kept");
  EXPECT_EQ(read_list(src, "TITLE", d), ReadResult::Ok);
  EXPECT_EQ(d, "x");
  EXPECT_EQ(read_list(src, "TITLE", e), ReadResult::Ok);
  EXPECT_EQ(e, "it's here");
  EXPECT_EQ(read_list(src, "TITLE", f), ReadResult::Ok);
  EXPECT_EQ(f, "END");
}

TEST(CardReader, RepeatedTextsAndStarsInsideWords) {
  // A repeat count applies to a quoted text as a whole; a "*" that does not
  // follow a bare count belongs to the word.
  struct Case {
    const char* text;
    std::string want1, want2;
  };
  const Case cases[] = {
      {"2*'AB C'\n", "AB C", "AB C"},
      {"2*ab\n", "ab", "ab"},
      {"a*b c\n", "a*b", "c"},
      {"-1*5 x\n", "-1*5", "x"},
      {"1*'x''y',z\n", "x'y", "z"},
  };
  for (const Case& c : cases) {
    TextSource src(c.text);
    std::string a, b;
    EXPECT_EQ(read_list(src, "TITLE", a, b), ReadResult::Ok) << c.text;
    EXPECT_EQ(a, c.want1) << c.text;
    EXPECT_EQ(b, c.want2) << c.text;
  }
}

TEST(CardReader, MalformedValuesStop) {
  // Each text stops a read of two reals, two integers or two texts.
  struct Case {
    const char* text;
    char kind;
  };
  const Case cases[] = {
      {"1.2.3 0\n", 'd'}, {"1e 0\n", 'd'},    {"x 0\n", 'd'},       {". 0\n", 'd'},
      {"1.5e+-2 0\n", 'd'}, {"1;2\n", 'd'},   {"inf 0\n", 'd'},     {"1e400 0\n", 'd'},
      {"'5' 0\n", 'd'},   {"2.5 0\n", 'i'},   {"1e3 0\n", 'i'},     {"3000000000 0\n", 'i'},
      {"0*5\n", 'i'},     {"2*x\n", 'i'},     {"'ab'cd e\n", 's'},  {"'ab'\"c\" e\n", 's'},
  };
  for (const Case& c : cases) {
    TextSource src(c.text);
    double x = 0, y = 0;
    int i = 0, j = 0;
    std::string s, t;
    auto read = [&] {
      if (c.kind == 'd') return read_list(src, "CARD", x, y);
      if (c.kind == 'i') return read_list(src, "CARD", i, j);
      return read_list(src, "CARD", s, t);
    };
    EXPECT_THROW(read(), RunStop) << c.text;
  }
}

// Reals near the largest double read the same with the overflow trap armed
// as the library reads them; one beyond it is refused, never trapped.
TEST(CardReader, RealsNearTheLargestValueReadUnderTraps) {
  struct Case {
    const char* text;
    double want;  // 0 with ok false: refused
    bool ok;
  };
  const Case cases[] = {
      {"1e300", 1e300, true},
      {"1.7976931348623157e308", 1.7976931348623157e308, true},
      {"-1.7976931348623157D+308", -1.7976931348623157e308, true},
      {"179769313486231570000e288", 1.7976931348623157e308, true},
      {"0.00001e310", 1e305, true},
      {"0000000000000000000000000000000009e299", 9e299, true},
      {"99999999e292", 99999999e292, true},
      {"1e-400", 0.0, true},  // underflows to zero: no trap
      {"2.5-3", 2.5e-3, true},
      {"1.8e308", 0, false},
      {"1e309", 0, false},
      {"9999999999e299", 0, false},
      {"1e99999999999999999999", 0, false},
  };
  const int saved = fegetexcept();
  feenableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
  for (const Case& c : cases) {
    double v = -7.0;
    const bool ok = parse_real(c.text, v);
    EXPECT_EQ(ok, c.ok) << c.text;
    if (c.ok) EXPECT_EQ(v, c.want) << c.text;
    else EXPECT_EQ(v, -7.0) << c.text;
  }
  fedisableexcept(FE_ALL_EXCEPT);
  feclearexcept(FE_ALL_EXCEPT);
  feenableexcept(saved);
}

TEST(CardReader, EndOfFileIsADistinctOutcome) {
  TextSource src("1 2\n");
  int a = 0, b = 0, c = 0;
  EXPECT_EQ(read_list(src, "CARD", a, b, c), ReadResult::EndOfFile);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(read_list(src, "CARD", a), ReadResult::EndOfFile);
}

TEST(CardReader, MalformedNumberStopsNamingTheCard) {
  TextSource src("12 abc\n");
  int a = 0, b = 0;
  try {
    read_list(src, "SIZE CARD", a, b);
    FAIL() << "no stop";
  } catch (const RunStop& s) {
    EXPECT_NE(s.message.find("SIZE CARD"), std::string::npos);
    EXPECT_NE(s.detail.find("abc"), std::string::npos);
    EXPECT_FALSE(s.reported);
  }
  TextSource src2("1.5\n");
  EXPECT_THROW(read_list(src2, "CARD", a), RunStop);  // a real where an integer is due
}

TEST(CardReader, ValueFaultNamesCardValueUnitAndLine) {
  // The reader's own fault and the one fixed-format readers raise alike.
  TextSource src("1\n'x y' 2\n");
  int a = 0, b = 0;
  try {
    read_list(src, "SIZE CARD", a, b);
    FAIL() << "no stop";
  } catch (const RunStop& s) {
    EXPECT_EQ(s.message, "*** ERROR DE LECTURA: SIZE CARD");
    // The line of the file and what stands there, the card due named.
    EXPECT_EQ(s.detail, "VALOR \"x y\" NO ES ENTERO (UNIDAD -1) EN LA LINEA 2: \"'x y' 2\" (SE ESPERABA SIZE CARD)");
    EXPECT_EQ(s.value1, -1.0);
    EXPECT_EQ(s.value2, 2.0);  // the second line of the file
  }
  try {
    value_fault(src, "CURV", "abc", "ENTERO", 7);
    FAIL() << "no stop";
  } catch (const RunStop& s) {
    EXPECT_EQ(s.message, "*** ERROR DE LECTURA: CURV");
    EXPECT_EQ(s.detail, "VALOR \"abc\" NO ES ENTERO (UNIDAD -1) EN LA LINEA 7");
    EXPECT_EQ(s.value2, 7.0);
    EXPECT_FALSE(s.reported);
  }
}

// The read diagnostics name the line of the file: a value that does not fit
// shows the line it stands on (60 characters at most, control characters as
// "?"); the end of the file inside a card names the first value missing; a
// line beyond the limit of a line stops the card that meets it.
TEST(CardReader, ReadDiagnosticsNameTheLineOfTheFile) {
  auto detail = [](auto&& step) {
    try {
      step();
    } catch (const RunStop& s) {
      EXPECT_FALSE(s.reported);
      return s.message + " | " + s.detail + " | " + std::to_string(static_cast<long>(s.value2));
    }
    return std::string("NO STOP");
  };
  int a = 0, b = 0, c = 0;
  {
    TextSource src("1\n\n" + std::string(70, 'Y') + "\t2\n");
    EXPECT_EQ(detail([&] { read_list(src, "CARD", a, b); }),
              "*** ERROR DE LECTURA: CARD | VALOR \"" + std::string(60, 'Y') + "...\" NO ES ENTERO (UNIDAD -1) "
              "EN LA LINEA 3: \"" + std::string(60, 'Y') + "...\" (SE ESPERABA CARD) | 3");
  }
  {
    TextSource src("P\t1.0\n");
    EXPECT_EQ(detail([&] { read_list(src, "COMPUESTO", a); }),
              "*** ERROR DE LECTURA: COMPUESTO | VALOR \"P\" NO ES ENTERO (UNIDAD -1) EN LA LINEA 1: "
              "\"P?1.0\" (SE ESPERABA COMPUESTO) | 1");
  }
  {
    TextSource src("7\n1 2\n");
    read_card(src, "CARD", a);
    EXPECT_EQ(detail([&] { read_card(src, "CARD", a, b, c); }),
              "*** ERROR DE LECTURA: CARD | FIN DEL ARCHIVO (UNIDAD -1) TRAS LA LINEA 2: FALTA EL VALOR 3 | 2");
    EXPECT_EQ(detail([&] { read_card(src, "CARD", a); }),
              "*** ERROR DE LECTURA: CARD | FIN DEL ARCHIVO (UNIDAD -1) TRAS LA LINEA 2 | 2");
  }
  const std::string longest(Units::kLineLimit, ' ');
  {
    // A line at the limit is read; one beyond it stops the card there.
    TextSource src(longest.substr(1) + "5\n" + "1" + longest + "\n6\n");
    EXPECT_EQ(read_list(src, "CARD", a), ReadResult::Ok);
    EXPECT_EQ(a, 5);
    EXPECT_EQ(detail([&] { read_list(src, "CARD", a, b); }),
              "*** ERROR DE LECTURA: CARD | LINEA 2 DE MAS DE 1048576 CARACTERES (UNIDAD -1) | 2");
  }
  {
    TextSource src("1" + longest + "\n");
    std::string line;
    EXPECT_FALSE(read_line(src, line));
    EXPECT_EQ(detail([&] { end_of_file_fault(src, "TITULO"); }),
              "*** ERROR DE LECTURA: TITULO | LINEA 1 DE MAS DE 1048576 CARACTERES (UNIDAD -1) | 1");
  }
}

// Tabs are blanks between values; in a record read by columns a tab among
// its columns stops the run, naming the line.
TEST(CardReader, TabsAreBlanksAndStopARecordReadByColumns) {
  TextSource src("\t1\t2,\t3 \t\n'A\tB'\tC\n");
  int a = 0, b = 0, c = 0;
  std::string quoted, word;
  ASSERT_EQ(read_list(src, "CARD", a, b, c), ReadResult::Ok);
  EXPECT_EQ((std::vector<int>{a, b, c}), (std::vector<int>{1, 2, 3}));
  ASSERT_EQ(read_list(src, "CARD", quoted, word), ReadResult::Ok);
  EXPECT_EQ(quoted, "A\tB");  // inside quotes a tab is text
  EXPECT_EQ(word, "C");
  check_no_tab(src, "CURV", "CURV,    1\t", 10);  // beyond the columns read
  try {
    check_no_tab(src, "CURV", "CURV,\t1", 10);
    FAIL() << "no stop";
  } catch (const RunStop& s) {
    EXPECT_EQ(s.message, "*** ERROR DE LECTURA: CURV");
    EXPECT_EQ(s.detail, "TABULADOR EN LA LINEA 2 (UNIDAD -1): EL REGISTRO SE LEE POR COLUMNAS, ESCRIBA BLANCOS");
    EXPECT_EQ(s.value2, 2.0);
  }
}

// A card whose head gives the count of the values after it is read in one
// pass: the count is known before the values are taken, a repeat group runs
// on from the head into the values, a slash in the head still asks for the
// rest once (reading nothing into it), the end of the file in the head does not.
TEST(CardReader, CountedCardsReadOnInOnePass) {
  struct Case {
    const char* text;
    ReadResult result;
    int first, count;            // head values (-5: left as it was)
    std::vector<int> values;     // the four value slots (-5: left as they were)
    int rest_calls;
    int next;                    // the next read's value (-5: none)
  };
  const Case cases[] = {
      {"7 3 10 20 30 99\n8\n", ReadResult::Ok, 7, 3, {10, 20, 30, -5}, 1, 8},
      {"7 2\n5\n6 99\n8\n", ReadResult::Ok, 7, 2, {5, 6, -5, -5}, 1, 8},
      {"2*3 7 8 9 6\n", ReadResult::Ok, 3, 3, {7, 8, 9, -5}, 1, -5},
      {"1 4*2 5\n8\n", ReadResult::Ok, 1, 2, {2, 2, -5, -5}, 1, 8},
      {"1 3 4,,6\n", ReadResult::Ok, 1, 3, {4, -5, 6, -5}, 1, -5},
      {"4 / 9\n8\n", ReadResult::Ok, 4, -5, {-5, -5, -5, -5}, 1, 8},
      {"4\n", ReadResult::EndOfFile, 4, -5, {-5, -5, -5, -5}, 0, -5},
      {"1 3 5\n", ReadResult::EndOfFile, 1, 3, {5, -5, -5, -5}, 1, -5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TextSource src(c.text);
    int first = -5, count = -5, calls = 0;
    std::vector<int> values(4, -5);
    ListReader r(src, "CARD");
    const ReadResult got = r.read({Target(first), Target(count)}, [&] {
      ++calls;
      // The count is in by now: the rest is sized by it.
      return std::vector<Target>{Target::each<int>(count, [&values](int k) -> int& {
        return values[static_cast<std::size_t>(k) - 1];
      })};
    });
    EXPECT_EQ(got, c.result);
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(values, c.values);
    EXPECT_EQ(calls, c.rest_calls);
    int next = -5;
    if (c.next != -5) {
      EXPECT_EQ(read_list(src, "CARD", next), ReadResult::Ok);
      EXPECT_EQ(next, c.next);
    }
  }
}

TEST(CardReader, ArrayTargets) {
  TextSource src("1 2 3\n");
  Array2<double> P("PROPS");
  P.allocate(2, 3);
  EXPECT_EQ(read_list(src, "CARD", Target::each<double>(3, [&](int k) -> double& { return P(2, k); })),
            ReadResult::Ok);
  EXPECT_DOUBLE_EQ(P(2, 3), 3.0);
  EXPECT_DOUBLE_EQ(P(1, 3), 0.0);
}

}  // namespace
}  // namespace tavro
