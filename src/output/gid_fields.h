// Number fields of the GiD post-processing files. They take the fixed forms
// of the listing (Iw, Fw.d, Ew.d) as long as the value reads back from them;
// a value the form cannot hold (asterisks), an Ew.d value whose exponent
// needs three digits (the form drops its letter E), or a field that would
// touch the text before it, is written instead in an exponent form of the
// same width (d.ddd...E+xx), led by a blank. Every number of a GiD file thus
// reads back as the value written.
#pragma once

#include <span>
#include <string>

namespace tavro::gid {

// The fields appended to `out`.
void I(std::string& out, int w, long long n);
void F(std::string& out, int w, int d, double x);
void E(std::string& out, int w, int d, double x);
void E(std::string& out, int w, int d, std::span<const double> xs);
// A blank, then the E w.d field, for every value in turn: one row of
// E w+1.d fields where every value has a two-digit exponent and the field
// always holds its leading zero (w >= d + 7), the same text.
void spaced_E(std::string& out, int w, int d, std::span<const double> xs);

// The same as texts of their own (no text before them).
std::string I(int w, long long n);
std::string F(int w, int d, double x);
std::string E(int w, int d, double x);

// The exponent form: as many digits as w columns hold after a leading blank
// (wider than w only when not even one digit fits).
void exponent_field(std::string& out, int w, double x);

}  // namespace tavro::gid
