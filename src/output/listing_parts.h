// Helpers shared by the 2D and 3D listings of results.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "base/analysis.h"
#include "core/fixed.h"
#include "output/line_block.h"
#include "setup/element_records.h"
#include "setup/point_records.h"

namespace tavro::listing {

// False when a dynamic interval with a time scale skips this step.
bool listed_step(const Analysis& A);
// Output level of the call.
int output_level(const Control& C);
// The title lines with the load factor, to `unit`.
void write_title(Analysis& A, int unit);
// Values of degrees of freedom IPOSN - NGLIB + 1 .. IPOSN of the loaded
// node in column `col` of TDISP.
std::vector<double> node_values(const Analysis& A, int col);
// The same values as E14.6 fields appended to `line`.
void node_fields(std::string& line, const Analysis& A, int col);
// E14.6 fields.
std::string e14(std::span<const double> v);
void e14(std::string& line, std::span<const double> v);  // appended to `line`
// Row of a point table: point, component count and slot, then the values.
std::string point_row(int p, int ncomp, int icomp, std::span<const double> values);
// The same row written into `line` (its text replaced), for tables that
// fill one line again for every row.
void point_row(std::string& line, int p, int ncomp, int icomp, std::span<const double> values);
// The same row appended to `out`, its values through `rows`.
void add_point_row(std::string& out, int p, int ncomp, int icomp, std::span<const double> values, fx::ERows& rows);
// The same row as a line of `out`.
void add_point_row(LineBlock& out, int p, int ncomp, int icomp, std::span<const double> values, fx::ERows& rows);
// The element loads of a walk over the elements of a table that needs of
// each element only MATNO(1) and the counts of its type and integration
// rule: the few words of its record where they give those exactly, else the
// whole record. Under finite strain (`whole_records`) the rows take the
// element's nodes, so every record is loaded whole; `last`, the last
// element the walk loads, is always loaded whole, so the walk leaves the
// current element as loads of whole records leave it.
class TableElements {
 public:
  TableElements(Analysis& A, Family f, bool whole_records, int last)
      : A_(A),
        f_(f),
        reader_(A, f, RecordEdit::Read),
        head_ahead_(A.DB.VBAS5, 1, A.L.LEMATNO),
        tail_ahead_(A.DB.VBAS5, A.L.LERLOAD + 1, 6),
        whole_records_(whole_records),
        last_(last) {}
  // Loads element e; returns its MATNO(1).
  int load(int e);

 private:
  Analysis& A_;
  Family f_;
  RecordEditor reader_;
  WordsAhead head_ahead_, tail_ahead_;  // the words the next load reads
  bool whole_records_;
  int last_;
};
// True where the rows of a table convert under finite strain.
inline bool finite_strain_rows(const Control& C) { return C.LARGE != 0 && C.KSTRM == 2; }

// The element line of a point table.
std::string element_line(int IELEM);
void element_line(std::string& line, int IELEM);  // into `line`
void add_element_line(std::string& out, int IELEM);  // appended to `out`

}  // namespace tavro::listing
