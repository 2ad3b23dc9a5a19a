// A data file in a temporary folder on unit 1 and the listing on unit 2, with
// the problem sizes of a small model and the first allocation done, as the
// model input finds them.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "../base/text_lines.h"
#include "base/analysis.h"
#include "core/fixed.h"
#include "core/stop.h"
#include "setup/database_layout.h"
#include "setup/first_allocation.h"
#include "stop_of.h"
#include "test_support.h"

namespace tavro::test {

struct ModelFile {
  TempDir dir;
  Analysis A;
  std::FILE* console = std::tmpfile();

  // `word`: type word; the family, MNODE, MDOFN and NTENS follow from it.
  ModelFile(const std::string& word, const std::string& data, int npoin = 4, int nelem = 1,
            int nmats = 1, int nmatc = 1, int mcomp = 3, int nfase = 1) {
    write_file(dir.file("m.dts"), data);
    A.U.set_workdir(dir.path().string());
    A.U.set_console(console);
    A.U.set_console_terminal(true);
    A.U.open(1, dir.file("m.dts"));
    A.U.open(2, dir.file("m.mec.sal"));
    Control& C = A.C;
    C.WORDS.allocate(3);
    C.WORDS(1) = pad(word, 64);
    C.WORDS(2) = pad("START1", 64);
    if (word == "MEC3D" || word == "ACOP3D") {
      C.family = Family::Solid3D, C.MNODE = word == "MEC3D" ? 8 : 20, C.MDOFN = 3, C.NTENS = 6;
    } else if (word == "SHELL") {
      C.family = Family::Shell, C.MNODE = 6, C.MDOFN = 6, C.NTENS = 0;
    } else {
      C.family = Family::Solid2D, C.MNODE = 8, C.MDOFN = 3, C.NTENS = 4;
    }
    C.NPOIN = npoin, C.NELEM = nelem, C.NMATS = nmats, C.NMATC = nmatc, C.MCOMP = mcomp;
    C.NFASE = nfase;
  }
  ~ModelFile() {
    A.U.set_console(stdout);
    std::fclose(console);
  }
  // Layout step and first allocation (what the model input does first).
  void allocate() {
    OTABR01(A, A.C.family);
    ALOKA(A, A.C.family);
  }
  void restart() { A.C.WORDS(2) = pad("START2", 64); }
  std::string listing() {
    A.U.flush_all();
    return read_file(dir.file("m.mec.sal"));
  }
  std::vector<std::string> listing_lines() { return lines_of(listing()); }
  std::string console_text() { return test::console_text(console); }
  // The next line of the data file, "<end>" after the last.
  std::string next_line() {
    std::string l;
    return A.U.read(1, l) ? l : "<end>";
  }
};

}  // namespace tavro::test
