// Helpers shared by the 2D and 3D listings of results.
#pragma once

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
// E14.6 fields.
std::string e14(const std::vector<double>& v);
// Row of a point table: point, component count and slot, then the values.
std::string point_row(int p, int ncomp, int icomp, const std::vector<double>& values);
// The element line of a point table.
std::string element_line(int IELEM);

}  // namespace tavro::listing
