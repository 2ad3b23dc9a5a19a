// Card reader: list-directed ("free format") input of the data file and its
// side files.
//
// One read fills its targets in order from values separated by blanks or
// commas; it starts on a new line, may run over several lines, and skips the
// rest of the line of its last value. Texts are one word unless quoted
// ('...' or "...", closed by a separator). "/" ends the read early and leaves
// the remaining targets as they were; so does a null value (",,"). "r*v"
// repeats v r times (v may be a quoted text), "r*" gives r null values. Tabs
// are blanks. The end of the file before the last target is a distinct
// outcome, for the caller to judge (the values read before it stay: the
// increment card tells a card cut short from one never begun, values_read()).
// A value that does not fit its target, or a line longer than
// Units::kLineLimit, stops the run with an input diagnostic naming the card
// and the line of the file.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/array.h"

namespace tavro {

class Units;

// Where the lines come from: a numbered unit, or a text (tests, internal reads).
class LineSource {
 public:
  virtual ~LineSource() = default;
  // False at the end, and at a line longer than Units::kLineLimit, which is
  // not read (too_long() then holds).
  virtual bool next_line(std::string& line) = 0;
  virtual int unit() const { return -1; }
  // The number of the line last handed out, counted from the start of the
  // file (0: none yet).
  virtual long line_number() const = 0;
  bool too_long() const { return too_long_; }
  // The line the last list read stood on when it ended.
  const std::string& current_line() const { return line_buffer_; }

 protected:
  bool too_long_ = false;

 private:
  // The line and value storage the readers of this source use, one read at a
  // time, kept from card to card.
  friend class ListReader;
  std::string line_buffer_, value_buffer_;
};

class UnitSource : public LineSource {
 public:
  UnitSource(Units& units, int unit) : units_(units), unit_(unit) {}
  bool next_line(std::string& line) override;
  int unit() const override { return unit_; }
  long line_number() const override;

 private:
  Units& units_;
  int unit_;
};

class TextSource : public LineSource {
 public:
  explicit TextSource(std::string text);
  bool next_line(std::string& line) override;
  long line_number() const override { return static_cast<long>(next_); }

 private:
  std::vector<std::string> lines_;
  std::size_t next_ = 0;
};

enum class ReadResult { Ok, EndOfFile };

// One target of a read: an integer, a real, a text, or n values reached
// through an accessor (a row of a two-dimensional array, a slice).
class Target {
 public:
  Target(int& v) : ref_(&v) {}
  Target(double& v) : ref_(&v) {}
  Target(std::string& v) : ref_(&v) {}
  template <typename T>
  static Target each(int n, std::function<T&(int)> at) {  // at(k), k = 1..n
    Target t;
    t.count_ = n;
    t.ref_ = std::move(at);
    return t;
  }
  // Elements lo..hi of a one-dimensional array.
  template <typename T>
  static Target range(Array1<T>& a, long lo, long hi) {
    return each<T>(static_cast<int>(hi - lo + 1),
                   [&a, lo](int k) -> T& { return a(lo + k - 1); });
  }
  int count() const { return count_; }

 private:
  friend class ListReader;
  Target() = default;
  using Ref = std::variant<int*, double*, std::string*, std::function<int&(int)>,
                           std::function<double&(int)>>;
  Ref ref_;
  int count_ = 1;
};

class ListReader {
 public:
  // `card`: the name of the card being read, for the diagnostic.
  ListReader(LineSource& src, std::string_view card) : src_(src), card_(card), line_(src.line_buffer_) {}
  ReadResult read(std::vector<Target> targets);
  // A read whose later targets depend on values read before them: once the
  // values of `targets` are in, `rest()` gives the targets that follow, and
  // the same read goes on into them (a repeat group runs on across). A read
  // that ends early ("/") still calls `rest()` once, but reads nothing into
  // its targets; the end of the file inside `targets` does not call it.
  ReadResult read(std::vector<Target> targets, const std::function<std::vector<Target>()>& rest);
  // Values of the last read taken (a null value counts): at the end of the
  // file, the first one missing is value values_read() + 1.
  int values_read() const { return values_; }

 private:
  enum class Tok { Value, Null, Slash, End };
  Tok next_token(std::string& value);
  bool fetch_line();
  [[noreturn]] void bad_value(const std::string& value, const char* expected);

  LineSource& src_;
  std::string_view card_;
  std::string& line_;
  std::size_t pos_ = 0;
  bool have_line_ = false;
  bool comma_pending_ = true;  // a comma here means a null value
  int values_ = 0;
};

// One read of the given targets from a source. Malformed values stop the run
// (RunStop, not yet reported) with a diagnostic naming `card`.
template <typename... T>
ReadResult read_list(LineSource& src, std::string_view card, T&&... targets) {
  ListReader r(src, card);
  return r.read(std::vector<Target>{Target(targets)...});
}

// A read whose end of file is a fault: the run stops with the input
// diagnostic of the card ("FIN DEL ARCHIVO ...", the last line and, inside
// the card, the first value missing). For cards that must be there.
void read_card_targets(LineSource& src, std::string_view card, std::vector<Target> targets);
template <typename... T>
void read_card(LineSource& src, std::string_view card, T&&... targets) {
  read_card_targets(src, card, std::vector<Target>{Target(targets)...});
}
// The end-of-file fault of `card` (for callers that read lines themselves),
// after the source's last line; `missing`, when given, names the first item
// of the card the file does not hold. A read that ended at a line too long
// to read stops with that line's fault instead.
[[noreturn]] void end_of_file_fault(const LineSource& src, std::string_view card,
                                    std::string_view missing = {});
// The fault of a value that does not fit its target on `card`: `expected`
// names what was due ("ENTERO", "REAL"), `line` the line of the file (0: the
// source's last line), `text` that line as read (shown, cut, when given).
[[noreturn]] void value_fault(const LineSource& src, const std::string& card,
                              const std::string& value, const char* expected, long line,
                              std::string_view text = {});
// The fault of `card` at a line longer than Units::kLineLimit.
[[noreturn]] void long_line_fault(const LineSource& src, std::string_view card);
// A record read by columns (`width` of them) stops at a tab among them: a
// tab stands for as many columns as the editor showed, which the record
// cannot know.
void check_no_tab(const LineSource& src, std::string_view card, std::string_view record,
                  std::size_t width);
// A line as a diagnostic shows it: at most 60 characters, control
// characters (a tab among them) as "?".
std::string shown_line(std::string_view line);

// Where a card stands: the unit and the line its read ended on (the
// source's last line when taken). Taken from the source right after the
// read; kept for a check made once later cards are read.
struct CardLine {
  int unit = -1;
  long line = 0;
  CardLine() = default;
  CardLine(const LineSource& src) : unit(src.unit()), line(src.line_number()) {}
};
// How an input diagnostic names that line: " (UNIDAD u) EN LA LINEA n".
std::string line_text(const CardLine& at);
// The input fault of `card` at a value read on the line `at`: `detail`
// (what is wrong with the value) followed by the line, and the two numbers
// of the error block.
[[noreturn]] void card_fault(const CardLine& at, std::string_view card, const std::string& detail, double v1,
                             double v2);

// A node or element number read on `card` that lies outside 1..limit stops
// the run with the input diagnostic of the card, naming the number, the
// limit and the line it was read on (`at`: the source read from, or the
// line kept for it). Node numbers on element cards are taken by absolute
// value.
void check_number(const CardLine& at, std::string_view card, const char* what, int number, int limit);
// The same for an item whose allowed values are low..high (a code, a
// count), given as a real where the card reads one.
void check_range(const CardLine& at, std::string_view card, const char* what, double value, int low, int high);
// Largest magnitude of a real the model takes (coordinates, properties,
// loads, prescribed values): a value beyond it would overflow in the first
// products of the analysis (a stiffness determinant, an energy), so it is
// refused at its card.
constexpr double kLargestInput = 1.0e50;
void check_magnitude(const CardLine& at, std::string_view card, const char* what, double value);
// A number met before on the cards of one kind (`seen`, indexed by number,
// the number already in range) stops the run naming it as repeated at the
// line `at`; a new one is marked.
void check_once(const CardLine& at, std::vector<char>& seen, int number, std::string_view card, const char* what);
// The same checks of a value that was not read from a line (one taken
// later in the analysis): the diagnostic names the card and the value only.
void check_number(std::string_view card, const char* what, int number, int limit);
void check_range(std::string_view card, const char* what, double value, int low, int high);
void check_magnitude(std::string_view card, const char* what, double value);

// One line read as text (a formatted "A" read); false at the end of the file
// and at a line too long to read (end_of_file_fault then names that line).
bool read_line(LineSource& src, std::string& line);

// Parses one list-directed value; used by the reader and by internal reads.
bool parse_int(std::string_view s, int& v);
bool parse_real(std::string_view s, double& v);

}  // namespace tavro
