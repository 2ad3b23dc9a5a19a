// Helpers shared by the 2D and 3D listings of results.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "base/analysis.h"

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
// The element line of a point table.
std::string element_line(int IELEM);
void element_line(std::string& line, int IELEM);  // into `line`

}  // namespace tavro::listing
