/*
 * Builds the lines of the result listings as fixed-width text and decides whether a step is listed
 * and at which level. The point-row functions share one layout of integer columns, and the
 * functions that return a string wrap those that fill a caller's string, so the variants agree in
 * their columns. The node functions read the node loaded last through IPOSN and NGLIB, so its
 * record must be loaded before they are called.
 */
#include "output/listing_parts.h"

#include "core/fixed.h"

namespace tavro::listing {

bool listed_step(const Analysis& A) {
  return !(A.C.TCYCL != 0.0 && A.H.FLEC(A.C.INCR, 3) == 0.0);
}

int output_level(const Control& C) {
  // The first iteration counts as later only when NCHEK is 0: ITER 1 with NCHEK 1 takes NOUTP(1),
  // ITER 2 takes NOUTP(2) whatever NCHEK is.
  const bool later = C.ITER > 1 || (C.ITER == 1 && C.NCHEK == 0);
  return later ? C.NOUTP(2) : C.NOUTP(1);
}

void write_title(Analysis& A, int unit) {
  A.U.write(unit, fx::X(11) + "RESULTADOS EN LA SALIDA =" + fx::F(10, 5, A.C.FACTO));
  A.U.write(unit, fx::X(11) + fx::rep("*", 35));
  A.U.write(unit, "");
}

std::vector<double> node_values(const Analysis& A, int col) {
  std::vector<double> v;
  for (int k = A.C.IPOSN - A.C.NGLIB + 1; k <= A.C.IPOSN; ++k) v.push_back(A.G.TDISP(k, col));
  return v;
}

void node_fields(std::string& line, const Analysis& A, int col) {
  const int first = A.C.IPOSN - A.C.NGLIB + 1;
  // With no degrees of freedom nothing is appended; this also keeps a negative NGLIB from turning
  // into a huge unsigned span length.
  if (A.C.NGLIB < 1) return;
  // The node's values lie side by side in the column: one row of fields.
  (void)A.G.TDISP(A.C.IPOSN, col);
  fx::E(line, 14, 6, std::span<const double>(&A.G.TDISP(first, col), static_cast<std::size_t>(A.C.NGLIB)));
}

void e14(std::string& line, std::span<const double> v) {
  fx::E(line, 14, 6, v);
}

std::string e14(std::span<const double> v) {
  std::string s;
  e14(s, v);
  return s;
}

namespace {
constexpr std::size_t kPointColumns = 13;  // I5,1X,I2,1X,I2,2X
// Point, component count and slot of a point row, over the blanks at `f`.
[[gnu::always_inline]] inline void point_columns(char* f, int p, int ncomp, int icomp) {
  // Only the number fields are written, at offsets 0, 6 and 9; the gaps at 5, 8 and 11-12 must
  // already be blank.
  fx::I(f, 5, p);
  fx::I(f + 6, 2, ncomp);
  fx::I(f + 9, 2, icomp);
}
void point_columns(std::string& out, int p, int ncomp, int icomp) {
  point_columns(fx::room(out, kPointColumns), p, ncomp, icomp);
}
}  // namespace

void point_row(std::string& line, int p, int ncomp, int icomp, std::span<const double> values) {
  line.clear();
  point_columns(line, p, ncomp, icomp);
  e14(line, values);
}

void add_point_row(std::string& out, int p, int ncomp, int icomp, std::span<const double> values, fx::ERows& rows) {
  // One run of blanks for the whole row.
  char* f = fx::room(out, kPointColumns + rows.width(values.size()));
  point_columns(f, p, ncomp, icomp);
  rows.write(f + kPointColumns, values);
}

void add_point_row(LineBlock& out, int p, int ncomp, int icomp, std::span<const double> values, fx::ERows& rows) {
  char* f = out.blank_line(kPointColumns + rows.width(values.size()));
  point_columns(f, p, ncomp, icomp);
  rows.write(f + kPointColumns, values);
  // Called only after the whole row is filled in, since the block hands out the blank line first.
  out.line_written();
}

std::string point_row(int p, int ncomp, int icomp, std::span<const double> values) {
  std::string line;
  point_row(line, p, ncomp, icomp, values);
  return line;
}

int TableElements::load(int e) {
  // The words of the next element's record are asked for meanwhile.
  head_ahead_.fetch(e + 1);
  tail_ahead_.fetch(e + 1);
  // The order of the tests matters: the short read is tried only when neither finite strain nor
  // the last element asks for the whole record, and BASE5O takes over when words() declines.
  if (!whole_records_ && e != last_ && reader_.words(e)) return reader_.material();
  BASE5O(A_, f_, e);
  return A_.E.MATNO(1);
}

void element_line(std::string& line, int IELEM) {
  line.clear();
  add_element_line(line, IELEM);
}

void add_element_line(std::string& out, int IELEM) {
  out += "0     ------> ELEMENT NO. =";
  fx::I(out, 5, IELEM);
}

std::string element_line(int IELEM) {
  std::string line;
  element_line(line, IELEM);
  return line;
}

}  // namespace tavro::listing
