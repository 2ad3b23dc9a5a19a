// File names and the standard files of a run.
#pragma once

#include <array>
#include <string>

#include "base/analysis.h"

namespace tavro {

// Suffix table CAP: index k (1..11) names the file of entry k of CRA.
const std::array<std::string, 11>& CAP();

// Program units of the standard files.
enum StandardUnit : int {
  kUnitData = 1, kUnitListing = 2, kUnitMesh = 3, kUnitResults = 4, kUnitArc = 6,
  kUnitRestart = 7, kUnitLog = 8, kUnitSections = 10, kUnitSectionReport = 11,
  kUnitDynamics = 16, kUnitFrequency = 161
};

// FILEDEF: the value of "FOR005" cut to 60 characters (empty when not set).
std::string FILEDEF();

// Length of the base name: the position of the last "." of the file part
// (after the last "/") minus 1; a file part without "." is taken whole.
int base_name_length(const std::string& cprob);

// The 20 file names: entry k (1..11) is the base name and CAP(k); 12..20 empty.
std::array<std::string, 20> build_file_names(const std::string& cprob);

// Position of the first "." in the file part of the listing name minus 1
// (record word 14):
// the length used for the curve-file names.
int curve_name_length(const std::string& listing_name);

// Opens the standard units of a run as at start-up: 1 data, 3 mesh (rewritten),
// 4 results (appended), 6 arc-length pairs, 2 listing and 8 log (appended).
// The first form takes the names from the control area's CRA.
void open_standard_files(Analysis& A, bool with_arc_file);
void open_standard_files(Units& U, const std::array<std::string, 20>& cra, bool with_arc_file);

// Console banner (CARTEL) and listing/log banner (PRESENT).
void CARTEL(Analysis& A);
void PRESENT(Analysis& A);

}  // namespace tavro
