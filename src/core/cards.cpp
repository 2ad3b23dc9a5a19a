#include "core/cards.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "core/fixed.h"
#include "core/fpmode.h"
#include "core/stop.h"
#include "core/units.h"

namespace tavro {

bool UnitSource::next_line(std::string& line) { return units_.read(unit_, line, &too_long_); }

long UnitSource::line_number() const { return static_cast<long>(units_.line_number(unit_)); }

TextSource::TextSource(std::string text) {
  std::string cur;
  for (char c : text) {
    if (c == '\n') {
      lines_.push_back(cur);
      cur.clear();
    } else {
      cur.push_back(c);
    }
  }
  if (!cur.empty()) lines_.push_back(cur);
}

bool TextSource::next_line(std::string& line) {
  if (next_ >= lines_.size()) return false;
  // The same bound as a file's lines.
  if (lines_[next_].size() > Units::kLineLimit) {
    ++next_;
    too_long_ = true;
    return false;
  }
  line = lines_[next_++];
  return true;
}

bool read_line(LineSource& src, std::string& line) { return src.next_line(line); }

namespace {
std::string card_text(std::string_view card) { return "*** ERROR DE LECTURA: " + std::string(card); }
std::string unit_text(const LineSource& src) { return "(UNIDAD " + std::to_string(src.unit()) + ")"; }
}  // namespace

std::string shown_line(std::string_view line) {
  constexpr std::size_t kShown = 60;
  std::string s;
  for (std::size_t i = 0; i < line.size() && i < kShown; ++i) {
    const auto c = static_cast<unsigned char>(line[i]);
    s.push_back(c < 0x20 || c == 0x7F ? '?' : static_cast<char>(c));
  }
  if (line.size() > kShown) s += "...";
  return s;
}

void long_line_fault(const LineSource& src, std::string_view card) {
  const long line = src.line_number();
  input_fault(card_text(card),
              "LINEA " + std::to_string(line) + " DE MAS DE " + std::to_string(Units::kLineLimit) +
                  " CARACTERES " + unit_text(src),
              src.unit(), static_cast<double>(line));
}

void end_of_file_fault(const LineSource& src, std::string_view card, std::string_view missing) {
  if (src.too_long()) long_line_fault(src, card);
  const int unit = src.unit();
  const long line = src.line_number();
  std::string detail = unit == 1 ? std::string("FIN DEL ARCHIVO DE DATOS (UNIDAD 1)")
                                 : "FIN DEL ARCHIVO " + unit_text(src);
  detail += " TRAS LA LINEA " + std::to_string(line);
  if (!missing.empty()) detail += ": FALTA " + std::string(missing);
  input_fault(card_text(card), detail, unit, static_cast<double>(line));
}

void read_card_targets(LineSource& src, std::string_view card, std::vector<Target> targets) {
  ListReader reader(src, card);
  if (reader.read(std::move(targets)) == ReadResult::EndOfFile)
    end_of_file_fault(src, card,
                      reader.values_read() > 0 ? "EL VALOR " + std::to_string(reader.values_read() + 1)
                                               : std::string());
}

void check_no_tab(const LineSource& src, std::string_view card, std::string_view record,
                  std::size_t width) {
  if (record.substr(0, std::min(width, record.size())).find('\t') == std::string_view::npos) return;
  const long line = src.line_number();
  input_fault(card_text(card),
              "TABULADOR EN LA LINEA " + std::to_string(line) + " " + unit_text(src) +
                  ": EL REGISTRO SE LEE POR COLUMNAS, ESCRIBA BLANCOS",
              src.unit(), static_cast<double>(line));
}

bool parse_int(std::string_view s, int& v) {
  std::size_t i = 0;
  bool neg = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
  if (i >= s.size()) return false;
  long long r = 0;
  for (; i < s.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    r = r * 10 + (s[i] - '0');
    if (r > 2147483648LL) return false;
  }
  if (neg) r = -r;
  if (r > 2147483647LL || r < -2147483648LL) return false;
  v = static_cast<int>(r);
  return true;
}

// A number below 10^kSafeDecades in magnitude converts without overflow,
// so its conversion needs no masking of the overflow trap (which costs more
// than the conversion itself).
constexpr long kSafeDecades = 300;

bool parse_real(std::string_view s, double& v) {
  // [sign] digits [. digits] [ (E|D|Q) [sign] digits | sign digits ]
  // The number is rewritten for strtod (exponent letter "e") into a buffer
  // on the stack, on the heap only for a very long value; it is never longer
  // than the value and one inserted letter.
  char small[64];
  std::string large;
  char* m = small;
  if (s.size() + 2 > sizeof small) {
    large.resize(s.size() + 2);
    m = large.data();
  }
  std::size_t len = 0;
  auto put = [&](char c) { m[len++] = c; };
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) put(s[i++]);
  bool digits = false;
  long whole = 0;  // digits of the integer part after its leading zeros
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
    if (whole > 0 || s[i] != '0') ++whole;
    put(s[i++]), digits = true;
  }
  if (i < s.size() && s[i] == '.') {
    put(s[i++]);
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) put(s[i++]), digits = true;
  }
  if (!digits) return false;
  long exponent = 0;
  if (i < s.size()) {
    char c = static_cast<char>(std::toupper(static_cast<unsigned char>(s[i])));
    if (c == 'E' || c == 'D' || c == 'Q') {
      ++i;
    } else if (c != '+' && c != '-') {
      return false;
    }
    put('e');
    bool minus = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) minus = s[i] == '-', put(s[i++]);
    bool ed = false;
    long e = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
      if (e < 100000) e = e * 10 + (s[i] - '0');
      put(s[i++]), ed = true;
    }
    if (!ed || i != s.size()) return false;
    exponent = minus ? -e : e;
  }
  m[len] = '\0';
  errno = 0;
  char* end = nullptr;
  double r = 0.0;
  if (whole + exponent <= kSafeDecades) {
    // Below 10^300: cannot overflow. The nearest real, as strtod gives it;
    // a form the direct conversion does not take goes to strtod.
    const char* first = m[0] == '+' ? m + 1 : m;
    const auto [ptr, ec] = std::from_chars(first, m + len, r);
    if (ec == std::errc() && ptr == m + len) {
      v = r;
      return true;
    }
    r = std::strtod(m, &end);
  } else {
    // A value beyond the largest real overflows to infinity here and is
    // rejected below, instead of trapping.
    TrapsMasked masked;
    r = std::strtod(m, &end);
  }
  if (end != m + len || !std::isfinite(r)) return false;
  v = r;
  return true;
}

bool ListReader::fetch_line() {
  if (!src_.next_line(line_)) {
    have_line_ = false;
    if (src_.too_long()) long_line_fault(src_, card_);
    return false;
  }
  pos_ = 0;
  have_line_ = true;
  return true;
}

static bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
static bool is_separator(char c) { return is_blank(c) || c == ',' || c == '/'; }

ListReader::Tok ListReader::next_token(std::string& value) {
  for (;;) {
    if (!have_line_ || pos_ >= line_.size()) {
      // The end of a line acts as a blank.
      if (!fetch_line()) return Tok::End;
      continue;
    }
    char c = line_[pos_];
    if (is_blank(c)) {
      ++pos_;
      continue;
    }
    if (c == ',') {
      ++pos_;
      if (comma_pending_) return Tok::Null;
      comma_pending_ = true;
      continue;
    }
    if (c == '/') {
      ++pos_;
      return Tok::Slash;
    }
    value.clear();
    // A repeat count "r*" stays at the head of the token; the value after it
    // may be a quoted text.
    std::size_t p = pos_;
    while (p < line_.size() && std::isdigit(static_cast<unsigned char>(line_[p]))) ++p;
    if (p > pos_ && p < line_.size() && line_[p] == '*') {
      value = line_.substr(pos_, p + 1 - pos_);
      pos_ = p + 1;
    }
    if (pos_ < line_.size() && (line_[pos_] == '\'' || line_[pos_] == '"')) {
      const char q = line_[pos_++];
      std::string text;
      for (;;) {
        if (pos_ >= line_.size()) {
          // A quoted text may continue on the next line.
          if (!fetch_line()) return Tok::End;
          continue;
        }
        char d = line_[pos_++];
        if (d == q) {
          if (pos_ < line_.size() && line_[pos_] == q) {
            text.push_back(q);
            ++pos_;
            continue;
          }
          break;
        }
        text.push_back(d);
      }
      if (pos_ < line_.size() && !is_separator(line_[pos_])) {
        // The closing quote must end the value.
        std::string shown = q + text + q;
        while (pos_ < line_.size() && !is_separator(line_[pos_])) shown.push_back(line_[pos_++]);
        bad_value(shown, "UN TEXTO");
      }
      value += '\x01' + text;  // marks a quoted text
    } else {
      std::size_t end = pos_;
      while (end < line_.size() && !is_separator(line_[end])) ++end;
      value.append(line_, pos_, end - pos_);
      pos_ = end;
    }
    // The separator after a value: blanks, then at most one comma.
    while (pos_ < line_.size() && is_blank(line_[pos_])) ++pos_;
    comma_pending_ = false;
    if (pos_ < line_.size() && line_[pos_] == ',') {
      ++pos_;
      comma_pending_ = true;
    }
    return Tok::Value;
  }
}

std::string line_text(const CardLine& at) {
  return " (UNIDAD " + std::to_string(at.unit) + ") EN LA LINEA " + std::to_string(at.line);
}

void card_fault(const CardLine& at, std::string_view card, const std::string& detail, double v1, double v2) {
  input_fault(card_text(card), detail + line_text(at), v1, v2);
}

void value_fault(const LineSource& src, const std::string& card, const std::string& value,
                 const char* expected, long line, std::string_view text) {
  CardLine at(src);
  if (line > 0) at.line = line;
  // The line and the card due there: a card of one kind met by a line of
  // another (a word where numbers belong) shows as such.
  std::string where = line_text(at);
  if (!text.empty()) where += ": \"" + shown_line(text) + "\" (SE ESPERABA " + card + ")";
  input_fault(card_text(card), "VALOR \"" + shown_line(value) + "\" NO ES " + expected + where, src.unit(),
              static_cast<double>(at.line));
}

namespace {

// The value checks, with the line of the value when there is one.
[[noreturn]] void value_check_fault(const CardLine* at, std::string_view card, const std::string& detail,
                                    double v1, double v2) {
  if (at) card_fault(*at, card, detail, v1, v2);
  input_fault(card_text(card), detail, v1, v2);
}

void magnitude_check(const CardLine* at, std::string_view card, const char* what, double value) {
  if (std::abs(value) <= kLargestInput) return;
  value_check_fault(at, card, std::string(what) + (ListOut() << value).str() + " FUERA DE -1E+50..1E+50", value,
                    kLargestInput);
}

void range_check(const CardLine* at, std::string_view card, const char* what, double value, int low, int high) {
  if (value >= low && value <= high) return;
  // Whole values are shown as integers, others as read.
  const bool whole = std::isfinite(value) && std::abs(value) < 1e15 && value == std::trunc(value);
  std::string shown = whole ? std::to_string(static_cast<long long>(value)) : (ListOut() << value).str();
  if (!shown.empty() && shown[0] == ' ') shown.erase(0, 1);
  value_check_fault(at, card,
                    std::string(what) + " " + shown + " FUERA DE " + std::to_string(low) + ".." + std::to_string(high),
                    value, high);
}

}  // namespace

void check_number(const CardLine& at, std::string_view card, const char* what, int number, int limit) {
  range_check(&at, card, what, number, 1, limit);
}
void check_range(const CardLine& at, std::string_view card, const char* what, double value, int low, int high) {
  range_check(&at, card, what, value, low, high);
}
void check_magnitude(const CardLine& at, std::string_view card, const char* what, double value) {
  magnitude_check(&at, card, what, value);
}
void check_once(const CardLine& at, std::vector<char>& seen, int number, std::string_view card, const char* what) {
  auto& mark = seen.at(static_cast<std::size_t>(number));
  if (mark) card_fault(at, card, std::string(what) + " " + std::to_string(number) + " REPETIDO", number, 0);
  mark = 1;
}
void check_number(std::string_view card, const char* what, int number, int limit) {
  range_check(nullptr, card, what, number, 1, limit);
}
void check_range(std::string_view card, const char* what, double value, int low, int high) {
  range_check(nullptr, card, what, value, low, high);
}
void check_magnitude(std::string_view card, const char* what, double value) {
  magnitude_check(nullptr, card, what, value);
}

void ListReader::bad_value(const std::string& value, const char* expected) {
  std::string shown = value;
  std::erase(shown, '\x01');  // the mark of a quoted text
  value_fault(src_, std::string(card_), shown, expected, src_.line_number(),
              have_line_ ? std::string_view(line_) : std::string_view());
}

ReadResult ListReader::read(std::vector<Target> targets) { return read(std::move(targets), nullptr); }

ReadResult ListReader::read(std::vector<Target> targets,
                            const std::function<std::vector<Target>()>& rest) {
  // The slots are visited in order, target by target and value by value;
  // none is stored ahead, so a count of values the file cannot back costs
  // nothing before the end of the file.
  struct Slot {
    const Target* t;
    int k;
  };
  std::size_t target = 0;
  int value_no = 1;
  auto settle = [&] {
    while (target < targets.size() && value_no > targets[target].count()) ++target, value_no = 1;
  };
  bool rest_taken = !rest;
  auto take_rest = [&] {
    rest_taken = true;
    for (Target& t : rest()) targets.push_back(std::move(t));
  };
  auto more = [&] {
    settle();
    if (target == targets.size() && !rest_taken) {
      take_rest();
      settle();
    }
    return target < targets.size();
  };
  auto current = [&] { return Slot{&targets[target], value_no}; };
  values_ = 0;
  auto step = [&] { ++value_no, ++values_; };

  have_line_ = false;
  comma_pending_ = true;
  std::string& value = src_.value_buffer_;
  int repeat = 0;        // values left of an r*v group
  bool repeat_null = false;
  std::string repeat_value;

  auto assign = [&](const Slot& s, const std::string& v) {
    const bool quoted = !v.empty() && v[0] == '\x01';
    const std::string_view text = quoted ? std::string_view(v).substr(1) : std::string_view(v);
    std::visit(
        [&](auto& ref) {
          using R = std::decay_t<decltype(ref)>;
          if constexpr (std::is_same_v<R, int*> || std::is_same_v<R, std::function<int&(int)>>) {
            int x = 0;
            if (quoted || !parse_int(text, x)) bad_value(v, "ENTERO");
            if constexpr (std::is_same_v<R, int*>) *ref = x; else ref(s.k) = x;
          } else if constexpr (std::is_same_v<R, double*> ||
                               std::is_same_v<R, std::function<double&(int)>>) {
            double x = 0;
            if (quoted || !parse_real(text, x)) bad_value(v, "REAL");
            if constexpr (std::is_same_v<R, double*>) *ref = x; else ref(s.k) = x;
          } else {
            ref->assign(text);
          }
        },
        const_cast<Target::Ref&>(s.t->ref_));
  };

  while (more()) {
    if (repeat > 0) {
      if (!repeat_null) assign(current(), repeat_value);
      step();
      --repeat;
      continue;
    }
    Tok tok = next_token(value);
    if (tok == Tok::End) return ReadResult::EndOfFile;
    if (tok == Tok::Slash) {
      if (!rest_taken) take_rest();
      return ReadResult::Ok;
    }
    if (tok == Tok::Null) {
      step();
      continue;
    }
    // r*v or r*: a count of digits only, then "*"
    std::size_t star = 0;
    while (star < value.size() && std::isdigit(static_cast<unsigned char>(value[star]))) ++star;
    if (star > 0 && star < value.size() && value[star] == '*') {
      int r = 0;
      if (!parse_int(value.substr(0, star), r) || r <= 0) bad_value(value, "UN FACTOR DE REPETICION");
      repeat = r;
      repeat_value = value.substr(star + 1);
      repeat_null = repeat_value.empty();
      continue;
    }
    assign(current(), value);
    step();
  }
  return ReadResult::Ok;
}

}  // namespace tavro
