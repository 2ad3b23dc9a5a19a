// Stop routines, time stamps and run summary.
//
// A routine that meets a fatal condition puts its text into ERRMSG and calls
// its family's stop routine with two numbers; the stop routine writes the
// error block and the run summary to the listing, closes the run's files and
// throws RunStop (reported). The process then ends with status 1.
#pragma once

#include <string>

#include "base/analysis.h"

namespace tavro {

// Error block on unit 2: two empty lines, a row of "* ", the heading, the
// text right-aligned in 70 columns and the two numbers in E12.4.
void write_error_block(Analysis& A, const std::string& text, double v1, double v2);

// Head-input stop: error block with CPARA, closes units 1, 2, 8 and 16; no summary.
[[noreturn]] void RUNEND(Analysis& A, double v1, double v2, const std::string& CPARA);
// Head-input check stop: writes MENSA, then RUNEND.
[[noreturn]] void CHECK4(Analysis& A, double v1, double v2, const std::string& MENSA,
                         const std::string& CPARA);

// Family stop routines (the same behaviour; the 3D solid and beam members
// also close the beam section files).
[[noreturn]] void RUNEND_FAMILY(Analysis& A, Family f, double v1, double v2);
[[noreturn]] inline void RUNEND_V2D(Analysis& A, double v1, double v2) { RUNEND_FAMILY(A, Family::Solid2D, v1, v2); }
[[noreturn]] inline void RUNEND_V3D(Analysis& A, double v1, double v2) { RUNEND_FAMILY(A, Family::Solid3D, v1, v2); }
[[noreturn]] inline void RUNEND_SH(Analysis& A, double v1, double v2) { RUNEND_FAMILY(A, Family::Shell, v1, v2); }
[[noreturn]] inline void RUNEND_B3D(Analysis& A, double v1, double v2) { RUNEND_FAMILY(A, Family::Beam3D, v1, v2); }
// ERRMSG := text (64 characters), then the stop routine of family `f`.
[[noreturn]] void runend(Analysis& A, Family f, const std::string& text, double v1, double v2);
// The same through the stop routine of the family now running (A.C.family).
[[noreturn]] void runend(Analysis& A, const std::string& text, double v1, double v2);

// Plain stop: ends the run at once, with no listing message and no summary
// (after a console or listing line the caller wrote itself).
[[noreturn]] void plain_stop(Analysis& A);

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
// stop routine of the family now running, or RUNEND before a family runs;
// writes nothing while the listing is not open. Returns the exit status.
int report_stop(Analysis& A, const struct RunStop& stop);

}  // namespace tavro
