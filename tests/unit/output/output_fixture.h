// Small solid models for the output tests, built in-process: element and
// node records written through the set-up steps, one composite of one
// simple material (or of several components), the point stores, and the
// listing, mesh and results files on units 2, 3 and 4 in a temporary folder.
#pragma once

#include <array>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "base/analysis.h"
#include "database_records.h"
#include "input/model/gid_sets.h"
#include "setup/band_arrays.h"
#include "setup/database_layout.h"
#include "setup/element_records.h"
#include "setup/first_allocation.h"
#include "setup/load_history.h"
#include "setup/node_records.h"
#include "setup/point_records.h"
#include "setup/point_store.h"
#include "test_support.h"

namespace tavro::test {

// Corners of the unit cube in the node order of the 8-node hexahedron (the
// first two columns: the unit square of the 4-node quadrilateral).
inline constexpr double kUnitCube[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                           {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};

struct OutputModel {
  TempDir dir;
  Analysis A;
  std::FILE* console = nullptr;
  Family family;
  int nd;  // coordinate directions and freedoms per node

  // nmats simple materials; one composite with one layer of `components`
  // components (materials 1..components); construction step 1 active, the
  // others (up to nfase) inactive.
  OutputModel(Family f, const char* word, int npoin, int nelem, int nmats = 1, int components = 1,
              int nfase = 1)
      : family(f), nd(f == Family::Solid3D ? 3 : 2) {
    A.U.set_workdir(dir.path().string());
    A.U.open(2, dir.file("case.mec.sal"));
    A.U.open(3, dir.file("case.post.msh"));
    A.U.open(4, dir.file("case.post.res"), Position::Append);
    A.U.open(8, dir.file("case.mec.log"));
    console = std::fopen(dir.file("console.txt").c_str(), "w");
    A.U.set_console(console);
    A.U.set_console_terminal(true);
    Control& C = A.C;
    C.family = f;
    C.WORDS(1) = word;
    C.MNODE = 8;
    C.MDOFN = 3;
    C.NTENS = f == Family::Solid3D ? 6 : 4;
    C.NPOIN = npoin;
    C.NELEM = nelem;
    C.NMATS = nmats;
    C.NMATC = 1;
    C.MCOMP = std::max(components, 1);
    C.NFASE = nfase;
    C.CB = dir.file("case.mec.sal");
    C.LBASE = static_cast<int>(dir.file("case").size());
    OTABR01(A, f);
    ALOKA(A, f);
    ModelArrays& M = A.M;
    for (int i = 1; i <= npoin; ++i) M.LPNTN(i) = M.LPNINV(i) = i;
    M.NULAY(1) = 1;
    M.NUCOM(1) = components;
    M.PVLAY(1, 1) = 1.0;
    for (int k = 1; k <= components; ++k) {
      M.LCPRO(1, 1, k) = k;
      M.PARTV(1, 1, k) = 1.0 / components;
    }
    if (f == Family::Solid3D) {
      M.NUCOMF(1, 1) = components;
      M.TYLAY(1, 1) = "P";
    } else {
      M.TYCOM(1) = "P";
    }
    M.ACTIV(1) = 1;
    for (int e = 1; e <= nelem; ++e) M.FELEM(e) = 1;
    ALLOCAUNO(A);
    C.ILOAD = C.INCR = C.ITER = 1;
    C.ICOUP = 1;
    C.IFIELD = 1;
  }
  ~OutputModel() {
    A.U.close_all();
    if (console) std::fclose(console);
  }

  // Element record: nodes, composite 1, type, Gauss order, Gauss-Legendre rule.
  void element(int e, int ntype, int ngaus, std::initializer_list<int> nodes,
               std::array<double, 3> angles = {0, 0, 0}) {
    const RecordLayout& L = A.L;
    CompactStore& V = A.DB.VBAS5;
    put_element(A, e, 1, ntype, ngaus, nodes);
    V.set(e, L.LERLOAD + 5, 1);
    if (family == Family::Solid3D) {
      A.M.NGAUSF(e) = ngaus;
      for (int i = 1; i <= 3; ++i) V.set(e, L.LERLOADT + i, angles[static_cast<std::size_t>(i - 1)]);
    }
  }

  // After the element records: point stores, node records, freedom arrays,
  // and (2D) the graphic codes of every element card.
  void finish() {
    Control& C = A.C;
    if (family == Family::Solid3D) {
      A.M.ELECOMT(1) = C.NELEM;
      for (int e = 1; e <= C.NELEM; ++e) A.M.ELECOM(1, e) = e;
      OTABR02_V3D(A);
    } else {
      OTABR02_V2D(A);
      for (C.IELEM = 1; C.IELEM <= C.NELEM; ++C.IELEM) {
        BASE5O_V2D(A, C.IELEM);
        GEOMESH(A, 1);
      }
    }
    put_nodes(A, nd);
    ALOKA2(A, family, 1);
    for (int e = 1; e <= C.NELEM; ++e) BASE5O(A, family, e);  // the last element stays loaded
  }

  // Coordinates of node n (values beyond the family's directions are ignored).
  void coord(int n, const double (&x)[3]) { coord(n, {x[0], x[1], x[2]}); }
  void coord(int n, std::initializer_list<double> x) {
    int d = 0;
    for (double v : x) {
      if (++d > nd) break;
      if (family == Family::Solid3D)
        A.M.COORD(d, n) = v;
      else
        A.M.COORD(n, d) = v;
    }
  }

  // Writes `values` at word `first` onward of a point record (state 1 and 2).
  void point_values(PointRecord which, int e, int i1, int i2, int i3, int slot, int first,
                    std::initializer_list<double> values) {
    for (int state = 1; state <= 2; ++state) {
      point_transfer(A, family, which, e, i1, i2, i3, slot, state, 2);
      Array1<double>& w = point_arrays(A, family, which).work;
      int k = first;
      for (double v : values) w(k++) = v;
      point_transfer(A, family, which, e, i1, i2, i3, slot, state, 1);
    }
  }

  std::string text(const std::string& name) {
    A.U.flush_all();
    return read_file(dir.file(name));
  }
};

// Lines of a text.
inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::string line;
  for (char c : text) {
    if (c == '\n') {
      out.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) out.push_back(line);
  return out;
}

}  // namespace tavro::test
