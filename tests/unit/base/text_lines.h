// Helpers of the tests that read listings and console output line by line.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace tavro::test {

inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n') out.push_back(text.substr(start, i - start)), start = i + 1;
  return out;
}

// The last n lines of `text`.
inline std::vector<std::string> tail(const std::string& text, std::size_t n) {
  const auto l = lines_of(text);
  return std::vector<std::string>(l.end() - static_cast<long>(std::min(n, l.size())), l.end());
}

// Everything written so far to a console redirected into a temporary file.
inline std::string console_text(std::FILE* f) {
  std::fflush(f);
  std::rewind(f);
  std::string s;
  for (int c; (c = std::fgetc(f)) != EOF;) s.push_back(static_cast<char>(c));
  return s;
}

// The error block as the listing shows it: the routine text (here already
// laid out with its " -->" and blanks) and the line of the two numbers.
inline std::vector<std::string> error_block(const std::string& text_line,
                                            const std::string& numbers_line) {
  return {"",
          "",
          "     * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * ",
          "",
          "                         AN ERROR HAS BEEN DETECTED :",
          "",
          text_line,
          numbers_line};
}

}  // namespace tavro::test
