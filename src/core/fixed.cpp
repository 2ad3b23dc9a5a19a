#include "core/fixed.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace tavro {

namespace {

// Appends w asterisks (nothing for w <= 0).
void stars(std::string& out, int w) {
  if (w > 0) out.append(static_cast<std::size_t>(w), '*');
}

// Appends the n characters at p right-aligned in w columns, or asterisks
// when they do not fit.
void fit(std::string& out, const char* p, std::size_t n, int w) {
  if (static_cast<long long>(n) > w) return stars(out, w);
  const std::size_t end = out.size() + static_cast<std::size_t>(w);
  out.resize(end, ' ');
  std::memcpy(out.data() + (end - n), p, n);
}

constexpr int kDigitRoom = 400;

// Digits and exponent of the scientific text p..end ("d.ddde+xx"); returns
// the count of digits.
int scientific_digits(const char* p, const char* end, char* digits, int& e) {
  int n = 1;
  digits[0] = *p++;
  if (*p == '.') {
    const char* mark = static_cast<const char*>(std::memchr(p, 'e', static_cast<std::size_t>(end - p)));
    std::memcpy(digits + 1, p + 1, static_cast<std::size_t>(mark - p - 1));
    n += static_cast<int>(mark - p - 1);
    p = mark;
  }
  const bool minus = p + 1 < end && p[1] == '-';
  int exponent = 0;
  for (p += 2; p < end; ++p) exponent = exponent * 10 + (*p - '0');
  e = (minus ? -exponent : exponent) + 1;
  return n;
}

// The two-digit texts "00" .. "99".
constexpr std::array<char, 200> kPairs = [] {
  std::array<char, 200> t{};
  for (std::size_t i = 0; i < 100; ++i) {
    t[2 * i] = static_cast<char>('0' + i / 10);
    t[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return t;
}();

// The four digits of g < 10^4 at p.
[[gnu::always_inline]] inline void put_four(char* p, std::uint32_t g) {
  std::memcpy(p, &kPairs[2 * (g / 100)], 2);
  std::memcpy(p + 2, &kPairs[2 * (g % 100)], 2);
}

// Writes the n decimal digits of v < 10^n (leading zeros included) to p,
// in groups of four from the right; a group of eight splits into its two
// fours at once, so the divisions do not wait on each other.
[[gnu::always_inline]] inline void put_digits(char* p, std::uint64_t v, int n) {
  for (; n >= 8; n -= 8) {
    const auto low = static_cast<std::uint32_t>(v % 100000000);
    v /= 100000000;
    put_four(p + n - 4, low % 10000);
    put_four(p + n - 8, low / 10000);
  }
  auto u = static_cast<std::uint32_t>(v);
  if (n >= 4) {
    put_four(p + n - 4, u % 10000);
    u /= 10000;
    n -= 4;
  }
  if (n >= 2) {
    std::memcpy(p + n - 2, &kPairs[2 * (u % 100)], 2);
    u /= 100;
    n -= 2;
  }
  if (n == 1) p[0] = static_cast<char>('0' + u);
}

// The three-digit texts "000" .. "999", four bytes apart (the fourth a
// blank), so that each goes in one move.
constexpr std::array<char, 4000> kTriples = [] {
  std::array<char, 4000> t{};
  for (std::size_t i = 0; i < 1000; ++i) {
    t[4 * i] = static_cast<char>('0' + i / 100);
    t[4 * i + 1] = static_cast<char>('0' + i / 10 % 10);
    t[4 * i + 2] = static_cast<char>('0' + i % 10);
    t[4 * i + 3] = ' ';
  }
  return t;
}();
// The six digits of v < 10^6 at p as two moves of four bytes: the byte
// after the digits is written too, and every caller writes it again after.
[[gnu::always_inline]] inline void put_six(char* p, std::uint64_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  const std::uint32_t high = u / 1000;
  std::memcpy(p, &kTriples[4 * high], 4);
  std::memcpy(p + 3, &kTriples[4 * (u - high * 1000)], 4);
}

// The decimal exponent of the leading digit of a normal |x| from its bits:
// log2 |x| >= q + 52 + f (f the fraction bits as a number in [0, 1)) times
// a fixed-point log10 2 from below, both with 20 fraction bits (the shift
// rounds toward minus infinity): one too small at most, and only for |x|
// near a power of ten.
int lead_estimate(std::uint64_t bits) {
  const int biased = static_cast<int>(bits >> 52 & 0x7FF);
  const std::int64_t log2_estimate = static_cast<std::int64_t>(biased - 1023) * (std::int64_t{1} << 20) +
                                     static_cast<std::int64_t>((bits & ((std::uint64_t{1} << 52) - 1)) >> 32);
  constexpr std::int64_t kLog10Of2 = 315652;  // floor(log10(2) 2^20)
  return static_cast<int>((log2_estimate * kLog10Of2) >> 40);
}

// The exact way to the digits of a normal number |x|, at most 18 of
// them and a decimal exponent within reach: |x| = M 2^q exactly, so |x| 10^k
// is the fraction num / den of 128-bit integers, whose quotient gives the
// digits and whose remainder rounds them (ties to even) without error. Sets
// `whole` to the sig rounded digits as an integer (10^(sig-1) <= whole <
// 10^sig) and e as sig_digits does. Returns false where the integers would
// not fit.
[[gnu::noinline]] bool exact_whole(double x, int sig, std::uint64_t& whole, int& e) {
  __extension__ typedef unsigned __int128 u128;
  constexpr int kMaxPower = 27;  // 5^27 < 2^63
  static constexpr std::array<std::uint64_t, kMaxPower + 1> kPow5 = [] {
    std::array<std::uint64_t, kMaxPower + 1> p{};
    p[0] = 1;
    for (int i = 1; i <= kMaxPower; ++i) p[static_cast<std::size_t>(i)] = p[static_cast<std::size_t>(i) - 1] * 5;
    return p;
  }();
  static constexpr std::array<std::uint64_t, 20> kPow10 = [] {
    std::array<std::uint64_t, 20> p{};
    p[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
    return p;
  }();
  if (sig < 1 || sig > 18) return false;
  const auto bits = std::bit_cast<std::uint64_t>(x);
  const int biased = static_cast<int>(bits >> 52 & 0x7FF);
  const std::uint64_t mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  const int q = biased - 1075;  // |x| = mantissa 2^q
  // The range test below corrects the estimate.
  int lead = lead_estimate(bits);
  for (int tries = 0; tries < 3; ++tries) {
    const int k = sig - 1 - lead;  // |x| 10^k has sig digits before the point
    if (k > kMaxPower || k < -kMaxPower) return false;
    u128 num = mantissa, den = 1;
    if (k >= 0)
      num *= kPow5[static_cast<std::size_t>(k)];
    else
      den = kPow5[static_cast<std::size_t>(-k)];
    const int shift = q + k;  // the power of 2 left over
    if (shift >= 0) {
      if (shift > 127 - 117) return false;  // num < 2^117
      num <<= shift;
    } else {
      if (-shift > (k >= 0 ? 125 : 62)) return false;  // den < 2^126
      den <<= -shift;
    }
    // A power of 2 divides by a shift; a quotient of 64-bit integers needs
    // no 128-bit division.
    u128 whole_part = 0, rest = 0;
    if (k >= 0) {
      whole_part = shift >= 0 ? num : num >> -shift;
      rest = num & (den - 1);
    } else if ((num >> 64) == 0 && (den >> 64) == 0) {
      const auto n64 = static_cast<std::uint64_t>(num), d64 = static_cast<std::uint64_t>(den);
      whole_part = n64 / d64;
      rest = n64 % d64;
    } else {
      whole_part = num / den;
      rest = num % den;
    }
    if (whole_part >= kPow10[static_cast<std::size_t>(sig)]) {
      ++lead;
      continue;
    }
    whole = static_cast<std::uint64_t>(whole_part);
    if (whole < kPow10[static_cast<std::size_t>(sig - 1)]) {
      --lead;
      continue;
    }
    // Up past the half, or on it to an even last digit; told without a
    // branch (the rest is as likely below the half as above it).
    const u128 twice = rest << 1;
    whole += static_cast<std::uint64_t>(twice > den) | (static_cast<std::uint64_t>(twice == den) & whole & 1);
    e = lead + 1;
    if (whole == kPow10[static_cast<std::size_t>(sig)]) {  // 99.. rounded up into the next decade
      whole /= 10;
      ++e;
    }
    return true;
  }
  return false;
}

// The decimal exponent of the leading digit of a normal |x| from its
// binary exponent alone: 2^q <= |x| < 2^(q+1) holds at most one power of
// ten, 10^(lead+1), and |x| at or above it leads one place higher. The
// powers come from repeated products in long double, so a value within a
// unit or two in the last place of a power may be told the neighbouring
// exponent: the range tests of product_whole correct that.
struct Lead {
  double threshold;  // 10^(lead+1) where it lies in the binade, else infinity
  int lead;          // floor(q log10 2)
};
constexpr std::array<Lead, 2048> kLeads = [] {
  constexpr long long kLog10Of2 = 330985980541LL;  // floor(log10(2) 2^40): exact floors for |q| < 1100
  auto floor_log = [](long long q) { return static_cast<int>((q * kLog10Of2) >> 40); };
  auto power = [](int n) {
    long double p = 1.0L;
    for (int i = 0; i < (n < 0 ? -n : n); ++i) p *= 10.0L;
    return n < 0 ? 1.0L / p : p;
  };
  std::array<Lead, 2048> t{};
  for (int biased = 1; biased < 2047; ++biased) {
    const int lead = floor_log(biased - 1023);
    const bool holds = floor_log(biased - 1022) > lead;
    t[static_cast<std::size_t>(biased)] = {
        holds ? static_cast<double>(power(lead + 1)) : std::numeric_limits<double>::infinity(), lead};
  }
  return t;
}();

// The digits of exact_whole for most numbers of a results table, from one
// product y = |x| 10^k with an exact power of ten (|k| <= 22): y is |x| 10^k
// rounded once, and rounding keeps order, so |x| 10^k lies on the same side
// of every whole number and every half-way point n + 1/2 (a double below
// 2^52) that y does not fall on; a y with a fraction of one half exactly
// (a tie, or a value beside one) and a power out of reach return false,
// and exact_whole settles them.
[[gnu::always_inline]] inline bool product_whole(double ax, std::uint64_t bits, int sig, std::uint64_t& whole,
                                                 int& e) {
  static constexpr std::array<double, 23> kPow10 = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                    1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                    1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  if (sig < 1 || sig > 15) return false;
  const Lead& binade = kLeads[static_cast<std::size_t>(bits >> 52 & 0x7FF)];
  int lead = binade.lead + (ax >= binade.threshold ? 1 : 0);
  for (int tries = 0; tries < 2; ++tries) {
    const int k = sig - 1 - lead;  // y has sig digits before the point
    if (k > 22 || k < -22) return false;
    const double y = k >= 0 ? ax * kPow10[static_cast<std::size_t>(k)] : ax / kPow10[static_cast<std::size_t>(-k)];
    if (y >= kPow10[static_cast<std::size_t>(sig)]) {  // the estimate was one too small
      ++lead;
      continue;
    }
    if (y < kPow10[static_cast<std::size_t>(sig - 1)]) return false;
    // y < 10^15 has a unit in the last place of at most 1/8, so y + 1/2 is
    // exact: its whole part is y rounded, and it is whole itself only where
    // y lies on a half-way point.
    const double up = y + 0.5;
    const auto rounded = static_cast<std::int64_t>(up);
    whole = static_cast<std::uint64_t>(rounded);
    if (static_cast<double>(rounded) == up) [[unlikely]] {
      // The error of the one rounding is a double itself, and a fused
      // multiply-add gives it exactly: |x| 10^k - y for the product,
      // |x| - y 10^-k for the quotient (the power positive). Its sign puts
      // |x| 10^k above or below the half-way point y; none is a true tie,
      // which goes to the even neighbour.
      const double error = k >= 0 ? std::fma(ax, kPow10[static_cast<std::size_t>(k)], -y)
                                  : std::fma(-y, kPow10[static_cast<std::size_t>(-k)], ax);
      if (error < 0.0 || (error == 0.0 && (whole & 1) != 0)) --whole;
    }
    e = lead + 1;
    if (whole == static_cast<std::uint64_t>(kPow10[static_cast<std::size_t>(sig)])) {  // 99.. rounded up
      whole /= 10;
      ++e;
    }
    return true;
  }
  return false;
}

// The common case of product_whole at a precision known when compiling:
// a rounded y + 1/2 strictly inside 10^(sig-1) .. 10^sig and off every
// half-way point needs none of its range tests, since y then has sig
// digits before the point and |x| 10^k is as far from a tie as y is. The
// rest (a power out of reach, a wrong estimate of the leading digit, a
// value by a tie or rounding into the next decade) returns false.
template <int kSig>
[[gnu::always_inline]] inline bool plain_product(double ax, std::uint64_t bits, std::uint64_t& whole, int& e) {
  static_assert(kSig >= 2 && kSig <= 15);
  static constexpr std::array<double, 23> kPow10 = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                    1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                    1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const Lead& binade = kLeads[static_cast<std::size_t>(bits >> 52 & 0x7FF)];
  const int lead = binade.lead + (ax >= binade.threshold ? 1 : 0);
  const int k = kSig - 1 - lead;
  if (static_cast<unsigned>(k + 22) > 44U) return false;
  const double y = k >= 0 ? ax * kPow10[static_cast<std::size_t>(k)] : ax / kPow10[static_cast<std::size_t>(-k)];
  const double up = y + 0.5;
  const auto rounded = static_cast<std::int64_t>(up);
  // The wholes 10^(sig-1) + 1 .. 10^sig - 1, told by one unsigned comparison.
  const auto low = static_cast<std::int64_t>(kPow10[kSig - 1]) + 1;
  const auto span = static_cast<std::uint64_t>(9 * static_cast<std::int64_t>(kPow10[kSig - 1]) - 1);
  if (static_cast<std::uint64_t>(rounded - low) >= span || static_cast<double>(rounded) == up) return false;
  whole = static_cast<std::uint64_t>(rounded);
  e = lead + 1;
  return true;
}

// exact_whole's digits and exponent returned as values, so that a caller's
// own stay in registers on its quick way.
struct ExactWhole {
  std::uint64_t whole = 0;
  int e = 0;
  bool found = false;
};
[[gnu::noinline]] ExactWhole exact_whole_of(double x, int sig) {
  ExactWhole r;
  r.found = exact_whole(x, sig, r.whole, r.e);
  return r;
}

// The same digits as characters.
bool exact_digits(double x, int sig, char (&digits)[kDigitRoom], int& e) {
  std::uint64_t whole = 0;
  if (!exact_whole(x, sig, whole, e)) return false;
  put_digits(digits, whole, sig);
  return true;
}

// The next quickest way to sig_digits for a normal number and at most 15
// digits:
// round the shortest text that reads back as x. Where that text is longer
// than sig, x and the text lie on the same side of every half-way point the
// text does not hit (the shortest text is the nearest one of its length, and
// a half-way point between them would read back as x and be as short or
// shorter); where it is not longer, x differs from it by less than half a
// unit of the 15th digit. Returns false for a text that ends on the
// half-way point, which needs the exact digits of x.
bool rounded_shortest(double x, int sig, char (&digits)[kDigitRoom], int& e) {
  char buf[40];
  const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific);
  char shortest[24];
  const int n = scientific_digits(buf, r.ptr, shortest, e);
  if (n <= sig) {
    std::copy(shortest, shortest + n, digits);
    std::fill(digits + n, digits + sig, '0');
    return true;
  }
  if (shortest[sig] == '5' && n == sig + 1) return false;
  std::copy(shortest, shortest + sig, digits);
  if (shortest[sig] < '5') return true;
  int k = sig - 1;
  for (; k >= 0 && digits[k] == '9'; --k) digits[k] = '0';
  if (k >= 0) {
    ++digits[k];
  } else {  // 99.. rounds up into the next decade
    digits[0] = '1';
    ++e;
  }
  return true;
}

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
  if (x >= std::numeric_limits<double>::min()) {
    if (exact_digits(x, sig, digits, e)) return sig;
    if (sig <= 15 && rounded_shortest(x, sig, digits, e)) return sig;
  }
  char buf[kDigitRoom + 16];
  const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, sig - 1);
  return scientific_digits(buf, r.ptr, digits, e);
}

// An infinity: "Infinity" where it fits, else "Inf", else asterisks.
void infinity(std::string& out, int w, double x) {
  const bool negative = x < 0;
  const char* text = negative ? "-Infinity" : "Infinity";
  const std::size_t n = negative ? 9 : 8;
  if (static_cast<long long>(n) <= w) return fit(out, text, n, w);
  fit(out, text, n - 5, w);  // "-Inf" or "Inf"
}

// The exponent of an E or ES field at p: "E+xx" or "+xxx"; returns the
// end.
char* put_exponent(char* p, int shown_exp, char letter) {
  const int ae = std::abs(shown_exp);
  if (ae <= 99) {
    *p++ = letter;
    *p++ = shown_exp < 0 ? '-' : '+';
  } else {
    *p++ = shown_exp < 0 ? '-' : '+';
    *p++ = static_cast<char>('0' + ae / 100);
  }
  std::memcpy(p, &kPairs[static_cast<std::size_t>(2 * (ae % 100))], 2);
  return p + 2;
}

// An E or ES field of a zero or a normal number whose digits come from
// exact_whole, written into the w blanks at `field`; false (nothing
// written) where those digits are out of reach.
[[gnu::always_inline]] inline bool quick_exp_at(char* field, int w, double x, int sig, char letter, bool scientific) {
  // Told from the bits (a NaN must not raise a trap).
  const auto bits = std::bit_cast<std::uint64_t>(x);
  const auto biased = bits >> 52 & 0x7FF;
  std::uint64_t whole = 0;
  int e = 0;
  bool negative = (bits >> 63) != 0;
  if ((bits << 1) == 0) {  // a zero of either sign: zero digits, exponent 0, no sign
    if (sig < 1 || sig > 18) return false;
    e = scientific ? 1 : 0;
    negative = false;
  } else if (biased == 0 || biased == 0x7FF) {
    return false;
  } else {
    const double ax = std::fabs(x);
    if (!product_whole(ax, bits, sig, whole, e) && !exact_whole(ax, sig, whole, e)) return false;
  }
  // Sign, point, digits, exponent; the optional leading zero of the E form
  // where the field has room for it.
  int n = (negative ? 1 : 0) + 1 + sig + 4;
  const bool zero = !scientific && n + 1 <= w;
  if (zero) ++n;
  if (n > w) {
    if (w > 0) std::memset(field, '*', static_cast<std::size_t>(w));
    return true;
  }
  char* p = field + (w - n);
  // The sign without a branch (signs of a table are mixed): a plus goes
  // under the next character.
  *p = '-';
  p += negative ? 1 : 0;
  if (scientific) {  // the digits one place on, then the first before the point
    put_digits(p + 1, whole, sig);
    p[0] = p[1];
    p[1] = '.';
    p += sig + 1;
  } else {
    if (zero) *p++ = '0';
    *p++ = '.';
    put_digits(p, whole, sig);
    p += sig;
  }
  put_exponent(p, scientific ? e - 1 : e, letter);
  return true;
}

// The exponent texts of the E form for every exponent a normal number
// can show (its leading digit's decimal exponent plus one lies within
// -307 .. 309): "E-99" .. "E+99", and "-xxx" or "+xxx" beyond.
constexpr int kExponentReach = 320;
constexpr std::array<std::array<char, 4>, 2 * kExponentReach + 1> kExponents = [] {
  std::array<std::array<char, 4>, 2 * kExponentReach + 1> t{};
  for (int e = -kExponentReach; e <= kExponentReach; ++e) {
    const int a = e < 0 ? -e : e;
    const char sign = e < 0 ? '-' : '+';
    const char tens = static_cast<char>('0' + a / 10 % 10), units = static_cast<char>('0' + a % 10);
    t[static_cast<std::size_t>(e + kExponentReach)] =
        a <= 99 ? std::array<char, 4>{'E', sign, tens, units}
                : std::array<char, 4>{sign, static_cast<char>('0' + a / 100), tens, units};
  }
  return t;
}();

// The E w.d field of the tables' precisions (kSig digits: 6 or 15) where
// the field has room for the sign and the leading zero (w >= kSig + 7):
// its layout is then fixed, "-0." or " 0.", the digits, "E+xx" (or "+xxx"),
// right-aligned. Written over the w blanks at `field` for a zero or a
// normal number whose digits come from one product or exact_whole; false
// (nothing written) otherwise.
template <int kSig>
[[gnu::always_inline]] inline bool table_exp_at(char* field, int w, double x) {
  static_assert(kSig == 6 || kSig == 15);
  const auto bits = std::bit_cast<std::uint64_t>(x);
  std::uint64_t whole = 0;
  int e = 0;
  char* p = field + (w - kSig - 6);  // the leading zero
  if ((bits >> 52 & 0x7FF) - 1 < 0x7FE) {  // a normal number
    const double ax = std::fabs(x);
    if (!plain_product<kSig>(ax, bits, whole, e) && !product_whole(ax, bits, kSig, whole, e)) {
      const ExactWhole exact = exact_whole_of(ax, kSig);
      if (!exact.found) return false;
      whole = exact.whole;
      e = exact.e;
    }
    if (bits >> 63) p[-1] = '-';
  } else if ((bits << 1) != 0) {  // a subnormal number, an infinity or a NaN
    return false;
  }  // a zero of either sign keeps its blank, digits 0 and exponent 0
  p[0] = '0';
  p[1] = '.';
  if constexpr (kSig == 6) {
    put_six(p + 2, whole);
  } else {
    // The first six digits, then three groups of three, each moved as four
    // bytes whose last the next group (or the exponent) writes again.
    const std::uint64_t high = whole / 1000000000;
    put_six(p + 2, high);
    const auto low = static_cast<std::uint32_t>(whole - high * 1000000000);
    const std::uint32_t a = low / 1000000, rest = low - a * 1000000;
    const std::uint32_t b = rest / 1000, c = rest - b * 1000;
    std::memcpy(p + 8, &kTriples[4 * a], 4);
    std::memcpy(p + 11, &kTriples[4 * b], 4);
    std::memcpy(p + 14, &kTriples[4 * c], 4);
  }
  std::memcpy(p + 2 + kSig, kExponents[static_cast<std::size_t>(e + kExponentReach)].data(), 4);
  return true;
}

// The same at the end of `out`.
bool quick_exp_field(std::string& out, int w, double x, int sig, char letter, bool scientific) {
  if (w < 0) return false;
  const std::size_t at = out.size();
  out.resize(at + static_cast<std::size_t>(w), ' ');
  char* field = out.data() + at;
  const bool table = letter == 'E' && !scientific;
  if (table && sig == 6 && w >= 13 ? table_exp_at<6>(field, w, x)
      : table && sig == 15 && w >= 22 ? table_exp_at<15>(field, w, x)
                                      : quick_exp_at(field, w, x, sig, letter, scientific))
    return true;
  out.resize(at);
  return false;
}

void exp_field(std::string& out, int w, int d, double x, char letter, bool scientific) {
  if (quick_exp_field(out, w, x, scientific ? d + 1 : d, letter, scientific)) return;
  if (std::isnan(x)) return fit(out, "NaN", 3, w);
  if (std::isinf(x)) return infinity(out, w, x);
  char digits[kDigitRoom];
  int e = 0;
  const int sig = scientific ? d + 1 : d;
  int nd = sig_digits(x, sig <= 0 ? 1 : sig, digits, e);
  // E w.0: only the exponent carries information; written as 0.E+xx.
  if (sig <= 0) nd = 0;
  if (x == 0.0) e = scientific ? 1 : 0;
  const int shown_exp = scientific ? e - 1 : e;
  const int ae = std::abs(shown_exp);
  if (ae > 999) return stars(out, w);
  char body[kDigitRoom + 16];
  std::size_t n = 0;
  if (std::signbit(x) && x != 0.0) body[n++] = '-';
  if (scientific) {
    if (nd > 0) body[n++] = digits[0];
    body[n++] = '.';
    if (nd > 1) {
      std::memcpy(body + n, digits + 1, static_cast<std::size_t>(nd - 1));
      n += static_cast<std::size_t>(nd - 1);
    }
  } else {
    // The optional leading zero goes first when the field is short.
    if (static_cast<long long>(n) + 2 + nd + 4 <= w) body[n++] = '0';
    body[n++] = '.';
    std::memcpy(body + n, digits, static_cast<std::size_t>(nd));
    n += static_cast<std::size_t>(nd);
  }
  n = static_cast<std::size_t>(put_exponent(body + n, shown_exp, letter) - body);
  fit(out, body, n, w);
}

// The E w.d field of x written on its own and put over the w blanks at
// `field` (the rare field out of the quick ways' reach).
[[gnu::noinline]] void field_by_itself(char* field, int w, int d, double x) {
  std::string slow;
  exp_field(slow, w, d, x, 'E', false);
  std::memcpy(field, slow.data(), static_cast<std::size_t>(w));
}

// The E w.d fields of a row; the precisions of the tables (kSig > 0) get
// code of their own, with the digit count known.
template <int kSig>
void e_row(char* const row, int w, int d, std::span<const double> xs) {
  const int sig = kSig > 0 ? kSig : d;
  // Over one run of blanks for the whole row; a field out of the quick
  // way's reach is written on its own and put in its place.
  const std::size_t width = static_cast<std::size_t>(w);
  auto by_itself = [w, d](char* field, double x) { field_by_itself(field, w, d, x); };
  // The tables' fields have their own layout where the width holds it.
  if constexpr (kSig > 0) {
    if (w >= kSig + 7) {
      char* field = row;
      for (double x : xs) {
        if (!table_exp_at<kSig>(field, w, x)) by_itself(field, x);
        field += width;
      }
      return;
    }
  }
  char* field = row;
  for (double x : xs) {
    if (!quick_exp_at(field, w, x, sig, 'E', false)) by_itself(field, x);
    field += width;
  }
}
// Calls the appending form of a field and returns the field as a text.
template <typename... Args>
std::string field(void (*form)(std::string&, Args...), Args... args) {
  std::string s;
  form(s, args...);
  return s;
}

}  // namespace

namespace fx {

std::string rep(std::string_view s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

void I(std::string& out, int w, long long v) { I(out, w, v, 1); }

void I_field(char* field, int w, long long v) {
  if (w <= 0) return;
  if (v >= 0 && v < 100000000) {  // a count or a number that fits: its digits only
    const auto u = static_cast<std::uint64_t>(v);
    int nd = 1;
    for (std::uint64_t t = u; t >= 10; t /= 10) ++nd;
    if (nd <= w) return put_digits(field + (w - nd), u, nd);
  }
  std::string text;
  I(text, w, v, 1);
  std::memcpy(field, text.data(), static_cast<std::size_t>(w));
}

void I(std::string& out, int w, long long v, int m) {
  // The common field: a count or a number below 10^8 that fits.
  if (v >= 0 && v < 100000000 && m == 1 && w > 0) {
    const auto u = static_cast<std::uint64_t>(v);
    int nd = 1;
    for (std::uint64_t t = u; t >= 10; t /= 10) ++nd;
    if (nd <= w) {
      const std::size_t end = out.size() + static_cast<std::size_t>(w);
      out.resize(end, ' ');
      put_digits(out.data() + (end - static_cast<std::size_t>(nd)), u, nd);
      return;
    }
  }
  // The magnitude as unsigned, so the most negative value has its digits too.
  const unsigned long long magnitude =
      v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, magnitude);
  std::size_t nd = static_cast<std::size_t>(r.ptr - buf);
  if (m == 0 && v == 0) nd = 0;
  const std::size_t zeros = m > 0 && static_cast<std::size_t>(m) > nd ? static_cast<std::size_t>(m) - nd : 0;
  const std::size_t n = (v < 0 ? 1 : 0) + zeros + nd;
  if (static_cast<long long>(n) > w) return stars(out, w);
  out.append(static_cast<std::size_t>(w) - n, ' ');
  if (v < 0) out += '-';
  out.append(zeros, '0');
  out.append(buf, nd);
}

void F(std::string& out, int w, int d, double x) {
  if (std::isnan(x)) return fit(out, "NaN", 3, w);
  if (std::isinf(x)) return infinity(out, w, x);
  // buf: the sign, then the digits of |x| (at most 512 characters), then a
  // point for F w.0.
  char buf[1 + 512 + 1];
  char* digits = buf + 1;
  const auto r = std::to_chars(digits, digits + 512, std::fabs(x), std::chars_format::fixed, d);
  char* end = r.ptr;
  if (r.ec != std::errc()) end = std::fill_n(digits, 512, '*');
  if (d == 0) *end++ = '.';
  const bool negative = x < 0.0;
  std::size_t len = static_cast<std::size_t>(end - digits);
  // The leading zero is optional, unless it is the only digit (F w.0).
  if (static_cast<long long>(len + (negative ? 1 : 0)) > w && len > 2 && digits[0] == '0' && digits[1] == '.') {
    ++digits;
    --len;
  }
  if (negative) {
    *--digits = '-';
    ++len;
  }
  fit(out, digits, len, w);
}

void E(std::string& out, int w, int d, double x) { exp_field(out, w, d, x, 'E', false); }

void E(std::string& out, int w, int d, std::span<const double> xs) {
  if (w < 0) return;
  E(room(out, static_cast<std::size_t>(w) * xs.size()), w, d, xs);
}
namespace {
using RowFields = void (*)(char*, int, int, std::span<const double>);
void no_fields(char*, int, int, std::span<const double>) {}
// The row writer of an E w.d field: the tables' precisions have their own.
RowFields row_fields(int w, int d) {
  if (w < 0) return no_fields;
  return d == 6 ? e_row<6> : d == 15 ? e_row<15> : e_row<0>;
}
}  // namespace

void E(char* row, int w, int d, std::span<const double> xs) { row_fields(w, d)(row, w, d, xs); }
ERows::ERows(int w, int d) : w_(w), d_(d), fields_(row_fields(w, d)) {}
[[gnu::always_inline]] inline void ERows::put(char* row, std::span<const double> xs) {
  // The same bits, told and kept word by word (rows are a few values long).
  bool same = seen_ && xs.size() == last_.size();
  for (std::size_t i = 0; same && i < xs.size(); ++i)
    same = std::bit_cast<std::uint64_t>(xs[i]) == std::bit_cast<std::uint64_t>(last_[i]);
  if (same && held_) {
    if (!text_.empty()) std::memcpy(row, text_.data(), text_.size());
    return;
  }
  fields_(row, w_, d_, xs);
  if (same) {  // a run of equal rows begins: its text is kept from now on
    text_.assign(row, width(xs.size()));
    held_ = true;
    return;
  }
  if (last_.size() != xs.size()) last_.resize(xs.size());
  if (!xs.empty()) std::memcpy(last_.data(), xs.data(), xs.size() * sizeof(double));
  seen_ = true;
  held_ = false;
}
void ERows::append(std::string& out, std::span<const double> xs) {
  put(room(out, width(xs.size())), xs);
}
void ERows::write(char* row, std::span<const double> xs) { put(row, xs); }

void D(std::string& out, int w, int d, double x) { exp_field(out, w, d, x, 'D', false); }
void ES(std::string& out, int w, int d, double x) { exp_field(out, w, d, x, 'E', true); }

void G(std::string& out, int w, int d, double x) {
  if (std::isnan(x) || std::isinf(x)) return F(out, w, d, x);
  // The fixed form in w-4 columns, then 4 blanks; the whole field is
  // asterisks when the number does not fit.
  auto fixed = [&out, w](int decimals, double v) {
    const std::size_t at = out.size();
    F(out, w - 4, decimals, v);
    if (out.find('*', at) == std::string::npos) {
      out.append(4, ' ');
      return;
    }
    out.resize(at);
    stars(out, w);
  };
  const double ax = std::fabs(x);
  if (ax == 0.0) return fixed(d > 0 ? d - 1 : 0, x);  // zero: d-1 decimals
  char digits[kDigitRoom];
  int e = 0;
  sig_digits(x, d, digits, e);  // exponent after rounding to d digits
  if (e >= 0 && e <= d) return fixed(d - e, x);
  E(out, w, d, x);
}

void A(std::string& out, int w, std::string_view s) {
  if (static_cast<long long>(s.size()) >= w) {
    out.append(s.substr(0, static_cast<std::size_t>(w)));
    return;
  }
  out.append(static_cast<std::size_t>(w) - s.size(), ' ');
  out.append(s);
}

std::string I(int w, long long v) { return field<int, long long>(I, w, v); }
std::string I(int w, long long v, int m) { return field<int, long long, int>(I, w, v, m); }
std::string F(int w, int d, double x) { return field<int, int, double>(F, w, d, x); }
std::string E(int w, int d, double x) { return field<int, int, double>(E, w, d, x); }
std::string ES(int w, int d, double x) { return field<int, int, double>(ES, w, d, x); }
std::string D(int w, int d, double x) { return field<int, int, double>(D, w, d, x); }
std::string G(int w, int d, double x) { return field<int, int, double>(G, w, d, x); }
std::string A(int w, std::string_view s) { return field<int, std::string_view>(A, w, s); }

}  // namespace fx

using fx::I;
using fx::G;

ListOut& ListOut::operator<<(int v) { return *this << static_cast<long long>(v); }
ListOut& ListOut::operator<<(long v) { return *this << static_cast<long long>(v); }
ListOut& ListOut::operator<<(long long v) {
  const std::size_t at = line_.size();
  I(line_, 12, v);
  if (first_) line_.erase(at, 1);  // the record's blank is the first column
  first_ = false;
  return *this;
}
ListOut& ListOut::operator<<(double v) {
  const std::size_t at = line_.size();
  G(line_, 25, 15, v);
  if (first_) line_.erase(at, 1);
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

namespace {
std::string_view trimmed(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\0')) --n;
  return s.substr(0, n);
}
}  // namespace

std::string rtrim(std::string_view s) { return std::string(trimmed(s)); }

bool text_equal(std::string_view a, std::string_view b) { return trimmed(a) == trimmed(b); }

bool starts_with(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

}  // namespace tavro
