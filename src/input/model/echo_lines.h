// Echo lines of the model and load input: a label padded with dots to 41
// characters, the literal ".....:" and two blanks, then the value, the whole
// line opened by six blanks.
#pragma once

#include <string>

namespace tavro {

inline std::string row(const std::string& label, const std::string& value) {
  std::string l = label;
  if (l.size() < 41) l.append(41 - l.size(), '.');
  return "      " + l + ".....:  " + value;
}


}  // namespace tavro
