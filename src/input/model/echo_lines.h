// Echo lines of the model and load input: a label padded with dots to 41
// characters, the literal ".....:" and two blanks, then the value, the whole
// line opened by six blanks; the writing of a block of lines; and the
// restart test that turns the echo off.
#pragma once

#include <string>
#include <vector>

#include "base/analysis.h"
#include "core/fixed.h"

namespace tavro {

inline std::string row(const std::string& label, const std::string& value) {
  std::string l = label;
  if (l.size() < 41) l.append(41 - l.size(), '.');
  return "      " + l + ".....:  " + value;
}

// The lines in order on `unit`.
inline void write_lines(Analysis& A, int unit, const std::vector<std::string>& lines) {
  for (const std::string& l : lines) A.U.write(unit, l);
}

// A run that resumes from the restart record ("START2") reads the model
// without echoing it.
inline bool restarting(const Analysis& A) { return text_equal(A.C.WORDS(2), "START2"); }

}  // namespace tavro
