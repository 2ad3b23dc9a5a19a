// Stop routines, time stamps and run summary.
//
// A routine that meets a fatal condition puts its text into ERRMSG and calls
// its family's stop routine with two numbers; the stop routine writes the
// error block and the run summary to the listing, tells the stop on one
// console line, closes the run's files and throws RunStop (reported). The
// process then ends with status 1. No routine ends the run on its own.
#pragma once

#include <string>
#include <string_view>

#include "base/analysis.h"

namespace tavro {

// Error block on unit 2: two empty lines, a row of "* ", the heading, the
// text right-aligned in 70 columns and the two numbers in E12.4.
void write_error_block(Analysis& A, const std::string& text, double v1, double v2);

// The console line of a stop: "tavro: ", the error text without its
// surrounding blanks and, after " -- ", the note (what the stop names: the
// diagnostic line, the card's value, the element and its nodes, the
// material), when there is one.
std::string stop_line(std::string_view text, std::string_view note = {});
// Writes stop_line on the console, a line of its own after the current one.
void tell_stop(Analysis& A, std::string_view text, std::string_view note = {});

// Head-input stop: error block with CPARA, the console line (CPARA and the
// note), closes units 1, 2, 8 and 16; no summary.
[[noreturn]] void RUNEND(Analysis& A, double v1, double v2, const std::string& CPARA,
                         std::string_view note = {});
// Head-input check stop: writes MENSA, then RUNEND (MENSA is the note).
[[noreturn]] void CHECK4(Analysis& A, double v1, double v2, const std::string& MENSA,
                         const std::string& CPARA);
// The same naming the card of the values checked and its line (`named`): on
// a listing line " --> " before MENSA and after MENSA on the console line.
[[noreturn]] void CHECK4(Analysis& A, double v1, double v2, const std::string& MENSA,
                         const std::string& CPARA, std::string_view named);

// Family stop routines (the same behaviour; the 3D solid and beam members
// also close the beam section files): error block with ERRMSG, summary,
// the console line (ERRMSG and the note), files closed.
[[noreturn]] void RUNEND_FAMILY(Analysis& A, Family f, double v1, double v2, std::string_view note = {});
[[noreturn]] inline void RUNEND_V2D(Analysis& A, double v1, double v2) { RUNEND_FAMILY(A, Family::Solid2D, v1, v2); }
[[noreturn]] inline void RUNEND_V3D(Analysis& A, double v1, double v2) { RUNEND_FAMILY(A, Family::Solid3D, v1, v2); }
[[noreturn]] inline void RUNEND_SH(Analysis& A, double v1, double v2) { RUNEND_FAMILY(A, Family::Shell, v1, v2); }
[[noreturn]] inline void RUNEND_B3D(Analysis& A, double v1, double v2) { RUNEND_FAMILY(A, Family::Beam3D, v1, v2); }
// ERRMSG := text (64 characters), then the stop routine of family `f`.
[[noreturn]] void runend(Analysis& A, Family f, const std::string& text, double v1, double v2);
// The same through the stop routine of the family now running (A.C.family).
[[noreturn]] void runend(Analysis& A, const std::string& text, double v1, double v2);
// A stop that names what to mend: the listing line " --> " and `note`
// above the error block, and the note on the console line.
[[noreturn]] void runend_naming(Analysis& A, Family f, const std::string& text, const std::string& note,
                                double v1, double v2);
[[noreturn]] void runend_naming(Analysis& A, const std::string& text, const std::string& note, double v1,
                                double v2);

// What a stop names: the current element (IELEM) and its nodes by their
// numbers on the data file, repeated ones named again ("ELEMENTO 7: NODOS 13
// 14 17 16 13 14 17 16; REPETIDOS 13 14 17 16"); a material; a composite
// and its layer.
std::string element_note(const Analysis& A);
// The same for the element `number` whose record is loaded.
std::string element_note(const Analysis& A, int number);
// Whether a node stands more than once among the current element's nodes.
bool element_repeats_a_node(const Analysis& A);
std::string material_note(int m);
std::string layer_note(int c, int l);
// The material point in process: "ELEMENTO e, PUNTO g, MATERIAL m" from
// IELEM, IGAUS and NUMAT of the control area.
std::string point_note(const Analysis& A);
// A stop of a material law at the point in process: ERRMSG as the caller
// set it, the point named above the block and on the console line.
[[noreturn]] void runend_at_point(Analysis& A, Family f, double v1, double v2);

// A value in a note: exponent form with `digits` decimals, no blanks.
std::string note_value(double v, int digits = 4);

void SUMMAR(Analysis& A);
// The summary part of SUMMAR for a given elapsed time (the stop-card frame,
// the time table on units 8 and 31, the end-of-analysis line).
void write_summary(Analysis& A, double total);

// The closing line of a normal run, on the console and in the listing: the
// end of the analysis, the elapsed seconds and the increments the run made.
std::string run_end_line(double elapsed, int increments);
void write_run_end(Analysis& A);

// Time stamps and the console progress line (modes 3, 4, 5; any other mode
// only resets LUSAL and LULOG).
void MAKINA(Analysis& A, int mode);
// The lines MAKINA writes, from the clock readings: the start stamp (mode 3),
// the time stamp (mode 4) and the console progress line (mode 5, with its
// "+" line control).
std::string start_stamp_line(double t0);
std::string time_stamp_line(double t0, double t1);
std::string progress_line(double elapsed, int INCR, int ITER, double RATIO, double REMAX);
double TIMUSE(Analysis& A);
void CPUTIM(Analysis& A, double t_start, double t_end);
// CPUTIM and the span charged to a category timer of the summary.
void charge(Analysis& A, TimeCat cat, double t_start, double t_end);

// File service: first step (run counters and units) in every mode, then
// 2 close units 1, 2, 8 (and 16 in a dynamic interval), 3 open the beam
// section files, 4 close them, 5 open the dynamics file.
void INICIAL(Analysis& A, int mode);

// Writes an unreported stop (a read error, a subscript fault) through the
// stop routine of the family now running, or RUNEND before a family runs,
// its detail line named on the console too; while the listing is not open
// only the console line is written. Returns the exit status.
int report_stop(Analysis& A, const struct RunStop& stop);

}  // namespace tavro
