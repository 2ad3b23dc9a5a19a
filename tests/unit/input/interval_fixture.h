// A run of the interval-input tests: the standard files in a temporary
// folder, the data file holding the given text, the console in a temporary
// file, and helpers to read the listing line by line.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "base/analysis.h"
#include "base/files.h"
#include "core/fixed.h"
#include "core/stop.h"
#include "test_support.h"
#include "../base/text_lines.h"

namespace tavro::test {

struct IntervalRun {
  TempDir dir;
  Analysis A;
  std::FILE* console = std::tmpfile();

  explicit IntervalRun(const std::string& data = "", Family f = Family::Solid3D) {
    A.U.set_workdir(dir.path().string());
    A.U.set_console(console);
    const auto cra = build_file_names(dir.file("p.dts"));
    for (int k = 1; k <= 20; ++k) A.C.CRA(k) = cra[k - 1];
    write_file(dir.file("p.dts"), data);
    open_standard_files(A, false);
    A.C.family = f;
  }
  ~IntervalRun() {
    A.U.set_console(stdout);
    std::fclose(console);
  }
  std::string file(const std::string& name) {
    A.U.flush_all();
    return read_file(dir.file(name));
  }
  std::vector<std::string> listing() { return lines_of(file("p.mec.sal")); }
  std::string console_text() {
    std::fflush(console);
    std::rewind(console);
    std::string s;
    for (int c; (c = std::fgetc(console)) != EOF;) s.push_back(static_cast<char>(c));
    return s;
  }
  // The listing lines up to (not including) the error block of a stop.
  std::vector<std::string> listing_before_stop() {
    auto l = listing();
    for (std::size_t i = 0; i < l.size(); ++i)
      if (l[i].find("AN ERROR HAS BEEN DETECTED :") != std::string::npos)
        return std::vector<std::string>(l.begin(), l.begin() + static_cast<long>(i) - 4);
    return l;
  }
};

// Runs `step`, which must stop the run through a stop routine; returns the
// error text of the stop.
template <typename F>
std::string stop_text(F&& step) {
  try {
    step();
  } catch (const RunStop& s) {
    return s.reported ? s.message : "UNREPORTED: " + s.message;
  }
  return "NO STOP";
}

}  // namespace tavro::test
