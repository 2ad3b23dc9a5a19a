// A one-element fixture for the kinematics tests: an Analysis whose listing
// and console go to files in a temporary folder, with the current-element
// work arrays of a family allocated (and named here for short).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "base/analysis.h"
#include "core/array.h"
#include "test_support.h"

namespace tavro::test {

struct KinFixture {
  TempDir dir;
  Analysis A;
  std::FILE* console = nullptr;
  Array1<double>& SHAPEN;
  Array2<double>&DERIV, &CARTD, &ELCOD;
  Array1<int>& LNODS;
  Array2<double> GPCOD{"GPCOD"};  // the element loop's table of point coordinates

  // nd: rows of DERIV, CARTD and ELCOD (3 in the 3D solid family, else 2).
  explicit KinFixture(int nd = 2, int mnode = 9, Family f = Family::Solid2D)
      : SHAPEN(A.E.SHAPEN), DERIV(A.E.DERIV), CARTD(A.E.CARTD), ELCOD(A.E.ELCOD), LNODS(A.E.LNODS) {
    A.U.set_workdir(dir.path().string());
    A.U.open(1, dir.file("case.dts"));
    A.U.open(2, dir.file("case.mec.sal"));
    A.U.open(8, dir.file("case.mec.log"));
    console = std::tmpfile();
    A.U.set_console(console);
    A.U.set_console_terminal(true);
    A.C.family = f;
    A.C.MNODE = mnode;
    A.C.IGAUS = 1;
    SHAPEN.allocate(mnode);
    DERIV.allocate(nd, mnode);
    CARTD.allocate(nd, mnode);
    ELCOD.allocate(nd, mnode);
    GPCOD.allocate(nd, 36);
    A.E.ELCODLO.allocate(3, mnode);
    LNODS.allocate(mnode);
    for (int k = 1; k <= mnode; ++k) LNODS(k) = k;
  }
  ~KinFixture() {
    A.U.close_all();
    if (console) std::fclose(console);
  }

  void set_nodes(const std::vector<std::vector<double>>& xyz) {
    A.C.NNODE = static_cast<int>(xyz.size());
    for (std::size_t k = 0; k < xyz.size(); ++k)
      for (std::size_t j = 0; j < xyz[k].size(); ++j)
        ELCOD(static_cast<int>(j + 1), static_cast<int>(k + 1)) = xyz[k][j];
  }

  std::string listing() {
    A.U.flush_all();
    return read_file(dir.file("case.mec.sal"));
  }
  std::string console_text() {
    A.U.flush_all();
    std::fflush(console);
    std::rewind(console);
    std::string s;
    char buf[512];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, console)) > 0) s.append(buf, n);
    return s;
  }
};

}  // namespace tavro::test
