// Fixed-layout writer: the edit descriptors of the listing, log, curve and
// GiD files. Each function returns the field as text; compose a line by
// concatenation and write it with one call (Units::write). Each also has an
// appending form taking the line first, fx::E(line, 12, 4, x), which adds
// the field to the end of `line` without a text of its own: large tables
// clear one line and fill it again for every row.
//
//   fx::I(5, n)        integer right-aligned in 5 columns
//   F(10, 3, x)    fixed point
//   E(12, 4, x)    0.dddd E+xx exponent form (3-digit exponents drop the E)
//   ES(w, d, x)    d.ddd E+xx scientific form
//   D(w, d, x)     as E with the letter D
//   G(w, d, x)     general form (fixed point inside its range, else E)
//   A(w, s)        text in w columns, right-aligned when shorter
//   X(n)           n blanks
// A value that does not fit its field prints as a row of asterisks. A negative
// zero prints without its sign; exact ties round to even; an infinity prints
// as "Infinity", or "Inf" in a narrower field.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavro {

// The edit descriptors, in their own namespace so that short names such as
// E and F do not collide with variables of the mechanics: fx::E(12, 4, x).
namespace fx {

std::string I(int w, long long v);
std::string I(int w, long long v, int m);  // at least m digits
std::string F(int w, int d, double x);
std::string E(int w, int d, double x);
std::string ES(int w, int d, double x);
std::string D(int w, int d, double x);
std::string G(int w, int d, double x);
std::string A(int w, std::string_view s);
inline std::string A(std::string_view s) { return std::string(s); }
inline std::string X(int n) { return std::string(n > 0 ? n : 0, ' '); }

// The same fields appended to `out`.
void I(std::string& out, int w, long long v);
void I(std::string& out, int w, long long v, int m);
void F(std::string& out, int w, int d, double x);
void E(std::string& out, int w, int d, double x);
// E w.d fields of every value in turn (one call for a table row).
void E(std::string& out, int w, int d, std::span<const double> xs);
// The same written over the w blanks per value at `row`.
void E(char* row, int w, int d, std::span<const double> xs);
void ES(std::string& out, int w, int d, double x);
void D(std::string& out, int w, int d, double x);
void G(std::string& out, int w, int d, double x);
void A(std::string& out, int w, std::string_view s);
inline void X(std::string& out, int n) {
  if (n > 0) out.append(static_cast<std::size_t>(n), ' ');
}
// n more blanks at the end of `out`; returns where they begin, for fields
// written in place.
inline char* room(std::string& out, std::size_t n) {
  const std::size_t at = out.size();
  out.resize(at + n, ' ');
  return out.data() + at;
}
// The I w field of v written over the w blanks at `field`; a single digit
// (the counters of a table row) without a call.
void I_field(char* field, int w, long long v);
inline void I(char* field, int w, long long v) {
  if (w > 0 && v >= 0 && v < 10) {
    field[w - 1] = static_cast<char>('0' + v);
    return;
  }
  I_field(field, w, v);
}
// E w.d fields of the rows of a table, one row after the other: in a run
// of rows with the same values (bit for bit) the third row on takes the
// text of the second again. Rows that differ cost only the keeping of
// their values.
class ERows {
 public:
  ERows(int w, int d);
  void append(std::string& out, std::span<const double> xs);
  // The row written over the width(n) blanks at `row` (n values).
  void write(char* row, std::span<const double> xs);
  std::size_t width(std::size_t n) const { return w_ > 0 ? static_cast<std::size_t>(w_) * n : 0; }

 private:
  void put(char* row, std::span<const double> xs);
  int w_, d_;
  // The writer of a row's fields at this precision (fx::E over a row).
  void (*fields_)(char* row, int w, int d, std::span<const double> xs);
  bool seen_ = false;  // last_ holds the values of the row before
  bool held_ = false;  // text_ holds their fields
  std::vector<double> last_;
  std::string text_;
};
// Text repeated n times ("* " x 34).
std::string rep(std::string_view s, int n);

}  // namespace fx

// List-directed ("free format") output record: a leading blank, then the
// items in order; integers in 12 columns, reals in the general form of 25
// columns with 15 significant digits, texts as they stand.
class ListOut {
 public:
  ListOut& operator<<(int v);
  ListOut& operator<<(long v);
  ListOut& operator<<(long long v);
  ListOut& operator<<(double v);
  ListOut& operator<<(std::string_view s);
  ListOut& operator<<(const char* s) { return *this << std::string_view(s); }
  ListOut& operator<<(const std::string& s) { return *this << std::string_view(s); }
  const std::string& str() const { return line_; }
  operator std::string() const { return line_; }

 private:
  std::string line_ = " ";
  bool first_ = true;
};

// Fixed-length text helpers (Fortran CHARACTER*n semantics).
std::string pad(std::string_view s, std::size_t n);  // blank-pad or cut to n
std::string rtrim(std::string_view s);                // drop trailing blanks and NULs
// Blank-padded comparison: equal when they differ only by trailing blanks.
bool text_equal(std::string_view a, std::string_view b);
bool starts_with(std::string_view s, std::string_view prefix);

}  // namespace tavro
