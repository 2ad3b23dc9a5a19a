// Program entry: floating-point mode, file names, banners, the head of the
// data file and the dispatch to the family main.
#pragma once

#include <string>

namespace tavro {

struct Analysis;

// Runs one analysis; returns the exit status (0 normal end, 1 after a stop).
int MAIN__();
// The analysis of one Analysis object (its files opened from `cprob`).
int run_analysis(Analysis& A, const std::string& cprob);

}  // namespace tavro
