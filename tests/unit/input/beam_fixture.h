// A beam model in a temporary folder: the cross-section file on unit 10, its
// report on unit 11, the listing on unit 2 and, when given, the data file on
// unit 1; simple materials with a modulus (Poisson ratio 0) and a fraction of 1 each, and
// composites of one component each unless set otherwise.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "../base/text_lines.h"
#include "base/analysis.h"
#include "base/files.h"
#include "core/fixed.h"
#include "stop_of.h"
#include "test_support.h"

namespace tavro::test {

struct BeamFiles {
  TempDir dir;
  Analysis A;
  std::FILE* console = std::tmpfile();

  // `moduli`: property 1 of simple materials 1.., composite k = material k.
  BeamFiles(const std::string& sections, std::vector<double> moduli = {1.0},
            const std::string& data = "") {
    write_file(dir.file("b.sec"), sections);
    write_file(dir.file("b.dts"), data);
    A.U.set_workdir(dir.path().string());
    A.U.set_console(console);
    A.U.set_console_terminal(true);
    A.U.open(kUnitData, dir.file("b.dts"));
    A.U.open(kUnitListing, dir.file("b.mec.sal"));
    A.U.open(kUnitSections, dir.file("b.sec"));
    A.U.open(kUnitSectionReport, dir.file("b.mec.sec"));
    Control& C = A.C;
    C.family = Family::Beam3D;
    C.WORDS.allocate(3);
    C.WORDS(1) = pad("VIGAS3D", 64);
    C.MNODE = 3, C.MDOFN = 6, C.NTENS = 6;
    const int n = static_cast<int>(moduli.size());
    C.NMATS = C.NMATC = n;
    ModelArrays& M = A.M;
    M.PROPS.allocate(n, 100);
    M.NTINT.allocate(n);
    M.NUCOM.allocate(n);
    M.LCPRO.allocate(n, 10, n);
    for (int k = 1; k <= n; ++k) {
      // Isotropic, Poisson ratio 0: the shear moduli derive to E / 2.
      M.PROPS(k, 1) = M.PROPS(k, 37) = M.PROPS(k, 40) = moduli[k - 1];
      M.PROPS(k, 35) = 1.0;
      M.NUCOM(k) = 1;
      M.LCPRO(k, 1, 1) = k;
    }
  }
  ~BeamFiles() {
    A.U.set_console(stdout);
    std::fclose(console);
  }
  std::string file(const char* name) {
    A.U.flush_all();
    return read_file(dir.file(name));
  }
  std::string report() { return file("b.mec.sec"); }
  std::string listing() { return file("b.mec.sal"); }
  std::vector<std::string> report_lines() { return lines_of(report()); }
};

// The first line of `lines` that holds `text`, "" when none does.
inline std::string line_with(const std::vector<std::string>& lines, const std::string& text) {
  for (const std::string& l : lines)
    if (l.find(text) != std::string::npos) return l;
  return "";
}

}  // namespace tavro::test
