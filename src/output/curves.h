// Output curves of the 2D and 3D solid and the shell families: one text file per curve
// definition, named by the listing's base name, "." and two capital letters
// (AA..AY, BA..BY, ...), that receives one line of two values at every
// output of the listing, and one file more with the total time and the two
// global damage indices. Every file is opened for appending, written and
// closed at each output; a curve's header block goes in at the first output
// of the run (NOUTC = 1) only, so a restarted run, whose counter comes back
// with the restart record, writes none.
#pragma once

#include <string>

#include "base/analysis.h"

namespace tavro {

// The writers, called by the listing of the family when NCURV > 0.
void OUTCU_V3D(Analysis& A);
void OUTCU_V2D(Analysis& A);
// The shells' writer: every curve but a temperature curve applies.
void OUTCU_SH(Analysis& A);
// The beams' writer: headers at the first output of the run and again at
// the first output of every dynamic interval (its input resets NOUTC).
void OUTCU_B3D(Analysis& A);

// Name of curve file c (1..NCURV + 1): the whole base name (CB without its
// ".mec.sal"; a CB of another form gives its first LBASE characters), ".", then "A" + (c - 1) div 25 and "A" + (c - 1) mod 25. Units 36..50
// for the first 15 files, then units of their own beyond every other file
// (units 51 onward belong to the beams' section-point files).
std::string curve_file_name(const Control& C, int c);
inline int curve_unit(int c) { return c <= 15 ? 35 + c : 3000 + c; }

}  // namespace tavro
