#include "input/interval/curve_definitions.h"

#include <string_view>

#include "base/stops.h"
#include "core/cards.h"
#include "core/fixed.h"
#include "input/interval/interval_traits.h"
#include "setup/element_records.h"

namespace tavro {

namespace {

constexpr const char* kCard = "CURV";

// Integer of a fixed-format field: blanks are ignored, a comma ends the field
// early and a blank field is 0; anything else that is not an integer ends the
// run with the read diagnostic, naming the line of the file.
int field_int(const LineSource& src, std::string_view line, std::size_t first, std::size_t width) {
  std::string digits;
  for (std::size_t k = first; k < first + width && k < line.size() && line[k] != ','; ++k)
    if (line[k] != ' ') digits.push_back(line[k]);
  int v = 0;
  if (digits.empty()) return 0;
  if (!parse_int(digits, v)) value_fault(src, kCard, digits, "ENTERO", 0, line);
  return v;
}

// Columns of the records read by columns: "CURV," and its count (A5,I5), an
// axis of the beam reader (A8,5I5).
constexpr std::size_t kCountColumns = 10, kAxisColumns = 33;

std::string next_record(LineSource& src) {
  std::string line;
  if (!read_line(src, line)) end_of_file_fault(src, kCard);
  return line;
}

std::string axis_key(const std::string& axis) { return pad(axis, 64).substr(2, 5); }

// Moves the degree of freedom d of a "FORCE" axis of element e and node n
// (read on the line `at`) to the node's position in the element's force
// vector.
void force_position(Analysis& A, Family f, int e, int& d, int n, const CardLine& at) {
  const interval::IntervalTraits& t = interval::traits(f);
  Control& C = A.C;
  int b = 0;
  if (e >= 1 && e <= C.NELEM) {
    BASE5O(A, f, e);
    for (int k = 1; k <= C.NNODE && b == 0; ++k)
      if (A.E.LNODS(k) == n) b = k;
  }
  if (b == 0)
    runend_naming(A, t.curve_stop, "** EL PUNTO NO PERTENECE AL ELEMENTO **",
                  "ELEMENTO " + std::to_string(e) + ": NODO " + std::to_string(n) + line_text(at), n, e);
  d = (b - 1) * C.NDOFN + d;
}

// The "CURV," record among the first 101 records; its count goes to NCURV.
void find_block(Analysis& A, Family f, LineSource& src) {
  long count = 0;
  bool found = false;
  std::string line;
  while (read_line(src, line)) {
    ++count;
    check_no_tab(src, kCard, line, kCountColumns);
    A.C.NCURV = field_int(src, line, 5, 5);
    if (count <= 101 && line.compare(0, 5, "CURV,") == 0 && line.size() >= 5) {
      found = true;
      break;
    }
  }
  // A line too long to read is named as such.
  if (src.too_long()) long_line_fault(src, kCard);
  if (found) return;
  runend(A, interval::traits(f).curve_stop, " >>>>  ERROR !!!. No encuentro: CURV", 0, 0);
}

// Axis string and items of the free-format readers, into column `col` of
// CURVA and KDATS(c, first...).
void read_free_axis(Analysis& A, LineSource& src, int c, int col, int first) {
  IntervalData& B = A.B;
  std::string axis = B.CURVA(c, col);
  read_card(src, kCard, axis);
  B.CURVA(c, col) = pad(axis, 64);
  const int n = curve_axis_items(B.CURVA(c, col));
  if (n == 0) return;
  read_card(src, kCard,
            Target::each<int>(n, [&B, c, first](int k) -> int& { return B.KDATS(c, first + k - 1); }));
}

// One A8,5I5 axis record of the beam reader.
void read_fixed_axis(Analysis& A, LineSource& src, int c, int col, int first) {
  const std::string line = next_record(src);
  check_no_tab(src, kCard, line, kAxisColumns);
  A.B.CURVA(c, col) = pad(line.substr(0, std::min<std::size_t>(8, line.size())), 64);
  for (int k = 0; k < 5; ++k)
    A.B.KDATS(c, first + k) = field_int(src, line, 8 + 5 * static_cast<std::size_t>(k), 5);
}

}  // namespace

int curve_axis_items(const std::string& axis) {
  const std::string key = axis_key(axis);
  if (key == "IINCS") return 0;
  if (key == "DISPL" || key == "FORCE") return 3;
  if (key == "RCTOT" || key == "TEMPE") return 1;
  if (key == "TREAC") return 2;
  return 5;
}

void INPCU(Analysis& A, Family f) {
  const interval::IntervalTraits& t = interval::traits(f);
  Control& C = A.C;
  IntervalData& B = A.B;
  UnitSource src(A.U, 1);
  find_block(A, f, src);

  B.KDATS.allocate(std::max(C.NCURV, 0), 10);
  B.CURVA.allocate(std::max(C.NCURV + 1, 0), 3);
  B.CURVA.fill(std::string(64, ' '));
  for (int c = 1; c <= C.NCURV; ++c) {
    const std::string name = next_record(src);
    B.CURVA(c, 1) = pad(name.substr(0, std::min<std::size_t>(16, name.size())), 64);
    const auto read_axis = t.fixed_column_axes ? read_fixed_axis : read_free_axis;
    read_axis(A, src, c, 2, 1);
    const CardLine x_line(src);
    read_axis(A, src, c, 3, 6);
    const CardLine y_line(src);
    if (axis_key(B.CURVA(c, 3)) == "FORCE")
      force_position(A, f, B.KDATS(c, 6), B.KDATS(c, 7), B.KDATS(c, 8), y_line);
    if (axis_key(B.CURVA(c, 2)) == "FORCE")
      force_position(A, f, B.KDATS(c, 1), B.KDATS(c, 2), B.KDATS(c, 3), x_line);
  }
}

}  // namespace tavro
