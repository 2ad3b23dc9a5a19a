#include "output/gid_fields.h"

#include <cmath>
#include <cstdio>

#include "core/fixed.h"

namespace tavro::gid {

namespace {

// The field just appended at `at` reads back: no asterisks, and a blank
// before it (its own first column or the end of the text before it).
bool readable(const std::string& out, std::size_t at) {
  if (out.find('*', at) != std::string::npos) return false;
  if (at == 0 || at >= out.size()) return true;
  return out[at] == ' ' || out[at - 1] == ' ';
}

// Ew.d writes a two-digit exponent with its letter only inside this range.
bool two_digit_exponent(double x) {
  const double a = std::fabs(x);
  return a == 0.0 || (a >= 1.0e-99 && a < 1.0e98);
}

void replace_from(std::string& out, std::size_t at, int w, double x) {
  out.resize(at);
  exponent_field(out, w, x);
}

}  // namespace

void exponent_field(std::string& out, int w, double x) {
  char buf[64];
  int n = 0;
  // Digits after the point: as many as fit in w columns with a leading
  // blank, and no more than the 15 digits of the other fields.
  for (int p = std::min(std::max(w, 1), 14); p >= 0; --p) {
    n = std::snprintf(buf, sizeof buf, "%.*E", p, x);
    if (n + 1 <= w || p == 0) break;
  }
  out.append(static_cast<std::size_t>(std::max(w - n, 1)), ' ');
  out.append(buf, static_cast<std::size_t>(n));
}

void I(std::string& out, int w, long long n) {
  const std::size_t at = out.size();
  fx::I(out, w, n);
  if (readable(out, at)) return;
  out.resize(at);
  out += ' ' + std::to_string(n);
}

void F(std::string& out, int w, int d, double x) {
  const std::size_t at = out.size();
  fx::F(out, w, d, x);
  if (!readable(out, at)) replace_from(out, at, w, x);
}

void E(std::string& out, int w, int d, double x) {
  const std::size_t at = out.size();
  if (!two_digit_exponent(x)) return exponent_field(out, w, x);
  fx::E(out, w, d, x);
  if (!readable(out, at)) replace_from(out, at, w, x);
}

void E(std::string& out, int w, int d, std::span<const double> xs) {
  bool plain = true;
  for (double x : xs) plain = plain && two_digit_exponent(x);
  const std::size_t at = out.size();
  if (plain) {
    fx::E(out, w, d, xs);
    if (readable(out, at)) return;
    out.resize(at);
  }
  for (double x : xs) E(out, w, d, x);
}

void spaced_E(std::string& out, int w, int d, std::span<const double> xs) {
  bool plain = w >= d + 7;
  for (double x : xs) plain = plain && two_digit_exponent(x);
  if (plain) return fx::E(out, w + 1, d, xs);
  for (double x : xs) {
    out += ' ';
    E(out, w, d, x);
  }
}

std::string I(int w, long long n) {
  std::string s;
  I(s, w, n);
  return s;
}
std::string F(int w, int d, double x) {
  std::string s;
  F(s, w, d, x);
  return s;
}
std::string E(int w, int d, double x) {
  std::string s;
  E(s, w, d, x);
  return s;
}

}  // namespace tavro::gid
