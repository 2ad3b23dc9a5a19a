// An analysis in a temporary folder with its console captured, for tests
// that check what a solver writes or how it stops.
#pragma once

#include <cstdio>
#include <string>

#include "base/analysis.h"
#include "test_support.h"

namespace tavro::test {

struct SolverRun {
  TempDir dir;
  Analysis A;
  std::FILE* console = std::tmpfile();

  explicit SolverRun(Family f = Family::Solid2D) {
    A.U.set_workdir(dir.path().string());
    A.U.set_console(console);
    A.U.set_console_terminal(true);
    A.C.family = f;
    A.C.LUSAL = 2;
    A.C.LULOG = 8;
  }
  ~SolverRun() {
    A.U.close_all();
    std::fclose(console);
  }
  std::string console_text() {
    A.U.flush_all();
    std::string s;
    std::rewind(console);
    for (int c; (c = std::fgetc(console)) != EOF;) s.push_back(static_cast<char>(c));
    return s;
  }
  // Text of a unit written without being opened ("fort.N").
  std::string unit_text(int unit) {
    A.U.flush_all();
    return read_file(dir.file("fort." + std::to_string(unit)));
  }
};

}  // namespace tavro::test
