#include "core/fixed.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tavro {

namespace {

std::string stars(int w) { return std::string(w > 0 ? w : 0, '*'); }

std::string fit(std::string s, int w) {
  if (static_cast<int>(s.size()) > w) return stars(w);
  return std::string(w - s.size(), ' ') + s;
}

// Decimal digits of |x| rounded to `sig` significant digits, with the
// decimal exponent e such that |x| = 0.d1d2... x 10^e. Zero gives e = 0.
void sig_digits(double x, int sig, std::string& digits, int& e) {
  x = std::fabs(x);
  if (x == 0.0) {
    digits.assign(sig, '0');
    e = 0;
    return;
  }
  char buf[512];
  std::snprintf(buf, sizeof buf, "%.*e", sig - 1, x);
  // buf: d.ddddde[+-]xx
  digits.clear();
  const char* p = buf;
  for (; *p && *p != 'e'; ++p)
    if (*p != '.') digits.push_back(*p);
  e = std::atoi(p + 1) + 1;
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
  std::string digits;
  int e = 0;
  const int sig = scientific ? d + 1 : d;
  if (sig <= 0) {
    // E w.0: only the exponent carries information; write 0.E+xx style.
    sig_digits(x, 1, digits, e);
    digits.clear();
  } else {
    sig_digits(x, sig, digits, e);
  }
  if (x == 0.0) e = scientific ? 1 : 0;
  const int shown_exp = scientific ? e - 1 : e;
  std::string exps;
  const int ae = std::abs(shown_exp);
  char buf[16];
  if (ae <= 99) {
    std::snprintf(buf, sizeof buf, "%c%c%02d", letter, shown_exp < 0 ? '-' : '+', ae);
  } else if (ae <= 999) {
    std::snprintf(buf, sizeof buf, "%c%03d", shown_exp < 0 ? '-' : '+', ae);
  } else {
    return stars(w);
  }
  exps = buf;
  const std::string sign = std::signbit(x) && x != 0.0 ? "-" : "";
  std::string body;
  if (scientific) {
    body = digits.substr(0, 1) + "." + digits.substr(1) + exps;
    return fit(sign + body, w);
  }
  body = "." + digits + exps;
  std::string with_zero = sign + "0" + body;
  if (static_cast<int>(with_zero.size()) <= w) return fit(with_zero, w);
  return fit(sign + body, w);  // the optional leading zero goes first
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
  std::snprintf(buf, sizeof buf, "%.*f", d, std::fabs(x));
  std::string s = buf;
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
  std::string digits;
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
