#include "output/curves.h"

#include <algorithm>
#include <limits>

#include "core/fixed.h"
#include "output/curve_values.h"

namespace tavro {

namespace {

// Writer differences: the family's axis evaluation, the element types that
// count as mechanical, and whether the field pass counts an output.
struct CurveTraits {
  Family family;
  int field_types_from;  // NTYPE from here on is a field (thermal) element
  bool field_pass_counts;
};

constexpr CurveTraits k3D{Family::Solid3D, 20, false};
constexpr CurveTraits k2D{Family::Solid2D, 6, true};
constexpr CurveTraits kShell{Family::Shell, std::numeric_limits<int>::max(), false};  // no field elements

bool temperature_axis(const std::string& axis) { return pad(axis, 64).substr(2, 5) == "TEMPE"; }

// Whether curve c is written with the element type now current: temperature
// curves by field elements, the others by mechanical ones (3D: only those).
bool applies(const Analysis& A, const CurveTraits& t, int c) {
  const bool temperature = temperature_axis(A.B.CURVA(c, 2)) || temperature_axis(A.B.CURVA(c, 3));
  const bool field = A.C.NTYPE >= t.field_types_from;
  if (t.family != Family::Solid2D) return !temperature && !field;
  return temperature ? field : !field;
}

std::string header_axis(const Analysis& A, int c, int col, int first) {
  std::string line = "#" + fx::A(16, pad(A.B.CURVA(c, col), 64));
  for (int k = first; k < first + 5; ++k) line += fx::I(4, A.B.KDATS(c, k));
  return line;
}

// The six header lines of curve c, ending with the origin.
void write_header(Analysis& A, int unit, int c) {
  Units& U = A.U;
  U.write(unit, "#" + fx::I(5, 1) + fx::X(1) + "(2E20.8)");
  U.write(unit, "#" + fx::I(5, A.C.NOUTC) + fx::X(4) + "0");
  U.write(unit, "#" + fx::A(16, pad(A.B.CURVA(c, 1), 64)));
  U.write(unit, header_axis(A, c, 2, 1));
  U.write(unit, header_axis(A, c, 3, 6));
  U.write(unit, fx::E(20, 8, 0.0) + fx::E(20, 8, 0.0));
}

// Total time and the two global damage indices.
void write_damage_line(Analysis& A, int unit) {
  A.U.write(unit, fx::E(20, 8, A.C.TTIME) + fx::E(20, 8, A.EN.DAMGLO) + fx::E(20, 8, A.EN.DANFOR));
}

void write_curves(Analysis& A, const CurveTraits& t) {
  Control& C = A.C;
  Units& U = A.U;
  if (C.ICOUP == 1 || (t.field_pass_counts && C.IFIELD == 1)) ++C.NOUTC;
  for (int c = 1; c <= C.NCURV + 1; ++c) {
    const int unit = curve_unit(c);
    U.open(unit, curve_file_name(C, c), Position::Append);
    if (c <= C.NCURV) {
      double x = 0.0, y = 0.0;
      if (C.NOUTC == 1 && applies(A, t, c)) write_header(A, unit, c);
      for (int axis : {2, 3}) {
        double value = 0.0;
        BUSCUR(A, t.family, value, x, y, c, axis);
      }
      if (applies(A, t, c)) U.write(unit, fx::E(20, 8, x) + fx::E(20, 8, y));
    } else if (C.NTYPE < t.field_types_from) {
      write_damage_line(A, unit);
    }
    U.close(unit);
  }
}

// The beams: headers for every curve without a "TEMPE" axis while NTYPE is
// below 40, data lines while it is 1, 2 or 30; the search leaves the problem
// word at "VIGAS3D".
void write_beam_curves(Analysis& A) {
  Control& C = A.C;
  Units& U = A.U;
  if (C.ICOUP == 1) ++C.NOUTC;
  for (int c = 1; c <= C.NCURV + 1; ++c) {
    const int unit = curve_unit(c);
    U.open(unit, curve_file_name(C, c), Position::Append);
    if (c <= C.NCURV) {
      double x = 0.0, y = 0.0;
      const bool temperature = temperature_axis(A.B.CURVA(c, 2)) || temperature_axis(A.B.CURVA(c, 3));
      if (C.NOUTC == 1 && !temperature && C.NTYPE < 40) write_header(A, unit, c);
      C.WORDS(1) = "VIGAS3D";
      for (int axis : {2, 3}) {
        double value = 0.0;
        BUSCUR_B3D(A, value, x, y, c, axis);
      }
      if (C.NTYPE == 1 || C.NTYPE == 2 || C.NTYPE == 30) U.write(unit, fx::E(20, 8, x) + fx::E(20, 8, y));
    } else if (C.NTYPE < 40) {
      write_damage_line(A, unit);
    }
    U.close(unit);
  }
}

}  // namespace

std::string curve_file_name(const Control& C, int c) {
  // The whole base name: a dot in it or in a folder name does not cut it.
  const std::string listing_suffix = ".mec.sal";
  std::string base = rtrim(C.CB);
  if (base.size() > listing_suffix.size() &&
      base.compare(base.size() - listing_suffix.size(), listing_suffix.size(), listing_suffix) == 0)
    base.resize(base.size() - listing_suffix.size());
  else
    base = pad(C.CB, static_cast<std::size_t>(std::max(C.LBASE, 0)));
  const char first = static_cast<char>('A' + (c - 1) / 25);
  const char second = static_cast<char>('A' + (c - 1) % 25);
  return base + "." + first + second;
}

void OUTCU_V3D(Analysis& A) { write_curves(A, k3D); }
void OUTCU_V2D(Analysis& A) { write_curves(A, k2D); }
void OUTCU_SH(Analysis& A) { write_curves(A, kShell); }
void OUTCU_B3D(Analysis& A) { write_beam_curves(A); }

}  // namespace tavro
