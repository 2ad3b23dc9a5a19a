#include "core/fixed.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace tavro {

namespace {

std::string stars(int w) { return std::string(w > 0 ? w : 0, '*'); }

std::string fit(std::string s, int w) {
  if (static_cast<int>(s.size()) > w) return stars(w);
  s.insert(0, static_cast<std::size_t>(w) - s.size(), ' ');
  return s;
}

constexpr int kDigitRoom = 400;

// Decimal digits of |x| rounded to `sig` significant digits (correctly
// rounded, ties to even, as the C library's %e does), written to `digits`
// without a point; returns their count and sets the decimal exponent e
// such that |x| = 0.d1d2... x 10^e. Zero gives e = 0.
int sig_digits(double x, int sig, char (&digits)[kDigitRoom], int& e) {
  x = std::fabs(x);
  sig = std::clamp(sig, 1, kDigitRoom - 1);
  if (x == 0.0) {
    std::fill(digits, digits + sig, '0');
    e = 0;
    return sig;
  }
  char buf[kDigitRoom + 16];
  const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, sig - 1);
  // buf: d.ddddde[+-]xx
  int n = 0;
  const char* p = buf;
  for (; p != r.ptr && *p != 'e'; ++p)
    if (*p != '.') digits[n++] = *p;
  int exponent = 0;
  std::from_chars(p + (p[1] == '+' ? 2 : 1), r.ptr, exponent);
  e = exponent + 1;
  return n;
}

// An infinity: "Infinity" where it fits, else "Inf", else asterisks.
std::string infinity(int w, double x) {
  const std::string sign = x < 0 ? "-" : "";
  if (static_cast<int>(sign.size()) + 8 <= w) return fit(sign + "Infinity", w);
  return fit(sign + "Inf", w);
}

std::string exp_field(int w, int d, double x, char letter, bool scientific) {
  if (std::isnan(x)) return fit("NaN", w);
  if (std::isinf(x)) return infinity(w, x);
  char digits[kDigitRoom];
  int e = 0;
  const int sig = scientific ? d + 1 : d;
  int nd = sig_digits(x, sig <= 0 ? 1 : sig, digits, e);
  // E w.0: only the exponent carries information; written as 0.E+xx.
  if (sig <= 0) nd = 0;
  if (x == 0.0) e = scientific ? 1 : 0;
  const int shown_exp = scientific ? e - 1 : e;
  const int ae = std::abs(shown_exp);
  if (ae > 999) return stars(w);
  char exps[4];
  if (ae <= 99) {
    exps[0] = letter;
    exps[1] = shown_exp < 0 ? '-' : '+';
    exps[2] = static_cast<char>('0' + ae / 10);
    exps[3] = static_cast<char>('0' + ae % 10);
  } else {
    exps[0] = shown_exp < 0 ? '-' : '+';
    exps[1] = static_cast<char>('0' + ae / 100);
    exps[2] = static_cast<char>('0' + ae / 10 % 10);
    exps[3] = static_cast<char>('0' + ae % 10);
  }
  const bool negative = std::signbit(x) && x != 0.0;
  std::string body;
  body.reserve(static_cast<std::size_t>(nd) + 8);
  if (negative) body += '-';
  if (scientific) {
    if (nd > 0) body += digits[0];
    body += '.';
    if (nd > 1) body.append(digits + 1, static_cast<std::size_t>(nd - 1));
  } else {
    // The optional leading zero goes first when the field is short.
    if (static_cast<int>(body.size()) + 2 + nd + 4 <= w) body += '0';
    body += '.';
    body.append(digits, static_cast<std::size_t>(nd));
  }
  body.append(exps, 4);
  return fit(std::move(body), w);
}

}  // namespace

namespace fx {

std::string rep(std::string_view s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

std::string I(int w, long long v) { return fit(std::to_string(v), w); }

std::string I(int w, long long v, int m) {
  std::string digits = std::to_string(v < 0 ? -v : v);
  if (static_cast<int>(digits.size()) < m) digits = std::string(m - digits.size(), '0') + digits;
  if (m == 0 && v == 0) digits.clear();
  return fit((v < 0 ? "-" : "") + digits, w);
}

std::string F(int w, int d, double x) {
  if (std::isnan(x)) return fit("NaN", w);
  if (std::isinf(x)) return infinity(w, x);
  char buf[512];
  const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::fixed, d);
  std::string s = r.ec == std::errc() ? std::string(buf, r.ptr) : std::string(sizeof buf, '*');
  if (d == 0) s += ".";
  const std::string sign = x < 0.0 ? "-" : "";
  // The leading zero is optional, unless it is the only digit (F w.0).
  if (static_cast<int>((sign + s).size()) > w && s.size() > 2 && s[0] == '0' && s[1] == '.')
    s.erase(0, 1);
  return fit(sign + s, w);
}

std::string E(int w, int d, double x) { return exp_field(w, d, x, 'E', false); }
std::string D(int w, int d, double x) { return exp_field(w, d, x, 'D', false); }
std::string ES(int w, int d, double x) { return exp_field(w, d, x, 'E', true); }

std::string G(int w, int d, double x) {
  if (std::isnan(x) || std::isinf(x)) return F(w, d, x);
  // The fixed form in w-4 columns, then 4 blanks; the whole field is
  // asterisks when the number does not fit.
  auto fixed = [w](int decimals, double v) {
    std::string f = F(w - 4, decimals, v);
    return f.find('*') == std::string::npos ? f + "    " : stars(w);
  };
  const double ax = std::fabs(x);
  if (ax == 0.0) return fixed(d > 0 ? d - 1 : 0, x);  // zero: d-1 decimals
  char digits[kDigitRoom];
  int e = 0;
  sig_digits(x, d, digits, e);  // exponent after rounding to d digits
  if (e >= 0 && e <= d) return fixed(d - e, x);
  return E(w, d, x);
}

std::string A(int w, std::string_view s) {
  if (static_cast<int>(s.size()) >= w) return std::string(s.substr(0, w));
  return std::string(w - s.size(), ' ') + std::string(s);
}

}  // namespace fx

using fx::I;
using fx::G;

ListOut& ListOut::operator<<(int v) { return *this << static_cast<long long>(v); }
ListOut& ListOut::operator<<(long v) { return *this << static_cast<long long>(v); }
ListOut& ListOut::operator<<(long long v) {
  std::string f = I(12, v);
  line_ += first_ ? f.substr(1) : f;  // the record's blank is the first column
  first_ = false;
  return *this;
}
ListOut& ListOut::operator<<(double v) {
  std::string f = G(25, 15, v);
  line_ += first_ ? f.substr(1) : f;
  first_ = false;
  return *this;
}
ListOut& ListOut::operator<<(std::string_view s) {
  line_ += s;
  first_ = false;
  return *this;
}

std::string pad(std::string_view s, std::size_t n) {
  std::string r(s.substr(0, n));
  r.resize(n, ' ');
  return r;
}

std::string rtrim(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\0')) --n;
  return std::string(s.substr(0, n));
}

bool text_equal(std::string_view a, std::string_view b) { return rtrim(a) == rtrim(b); }

bool starts_with(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

}  // namespace tavro
