// A run of the interval-input tests: the standard files in a temporary
// folder, the data file holding the given text, the console in a temporary
// file, and helpers to read the listing line by line.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../base/text_lines.h"
#include "base/analysis.h"
#include "base/files.h"
#include "core/fixed.h"
#include "core/stop.h"
#include "setup/band_arrays.h"
#include "setup/database_layout.h"
#include "setup/element_records.h"
#include "setup/first_allocation.h"
#include "setup/load_history.h"
#include "setup/node_records.h"
#include "test_support.h"

namespace tavro::test {

struct IntervalRun {
  TempDir dir;
  Analysis A;
  std::FILE* console = std::tmpfile();

  explicit IntervalRun(const std::string& data = "", Family f = Family::Solid3D) {
    A.U.set_workdir(dir.path().string());
    A.U.set_console(console);
    A.U.set_console_terminal(true);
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
  // The line of the two numbers of a stop's error block.
  std::string stop_numbers() {
    const auto l = listing();
    for (std::size_t i = 0; i + 3 < l.size(); ++i)
      if (l[i].find("AN ERROR HAS BEEN DETECTED :") != std::string::npos) return l[i + 3];
    return "NO ERROR BLOCK";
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

// One element card of a test mesh.
struct Elem {
  int ntype;
  std::vector<int> nodes;
  int material = 1;
  int ngaus = 2;
  int ninte = 1;
};

// Sizes of a family as its main sets them: largest nodes per element,
// freedoms per node and stress components.
struct FamilySizes {
  Family family;
  int MNODE, MDOFN, NTENS;
};
inline constexpr FamilySizes kSolid2D{Family::Solid2D, 8, 3, 4};
inline constexpr FamilySizes kSolid3D{Family::Solid3D, 8, 3, 6};
inline constexpr FamilySizes kShell{Family::Shell, 6, 6, 0};

// Lays out the element and node stores as the model input does, stores the
// elements through the record routines and the node records with their
// running positions, then creates the freedom arrays and the step tables.
inline void build_mesh(Analysis& A, const FamilySizes& s, int npoin, const std::vector<Elem>& elems,
                       int nmatc = 1) {
  Control& C = A.C;
  C.family = s.family;
  C.MNODE = s.MNODE, C.MDOFN = s.MDOFN, C.NTENS = s.NTENS;
  C.NPOIN = npoin;
  C.NELEM = static_cast<int>(elems.size());
  C.NMATS = 1, C.NMATC = nmatc, C.MCOMP = 1, C.NFASE = 1;
  OTABR01(A, s.family);
  ALOKA(A, s.family);
  for (int i = 1; i <= npoin; ++i) A.M.LPNTN(i) = A.M.LPNINV(i) = i;
  int e = 0;
  for (const Elem& el : elems) {
    ++e;
    C.NTYPE = el.ntype, C.NNODE = static_cast<int>(el.nodes.size());
    C.NGAUS = el.ngaus, C.NINTE = el.ninte, C.NDFRO = 0;
    A.E.VAREL(1) = 0, A.E.VAREL(2) = el.ntype, A.E.VAREL(3) = C.NNODE;
    A.E.VAREL(4) = el.ngaus, A.E.VAREL(5) = el.ninte;
    A.E.LNODS.fill(0);
    for (int k = 1; k <= C.NNODE; ++k) A.E.LNODS(k) = el.nodes[static_cast<std::size_t>(k - 1)];
    A.E.MATNO.fill(0);
    A.E.MATNO(1) = el.material;
    BASE5I(A, s.family, e);
  }
  store_node_records(A, element_loader(s.family), BASE6I);
  ALOKA2(A, s.family, 1);
  ALLOCAUNO(A);
  // Every element in construction step 1, switched on.
  if (A.M.FELEM.extent() > 0) {
    for (int k = 1; k <= C.NELEM; ++k) A.M.FELEM(k) = 1;
    A.M.ACTIV(1) = 1;
  }
}

// Runs `step`, which must stop the run through a stop routine; returns the
// error text of the stop. Every stop ends the process with status 1.
template <typename F>
std::string stop_text(F&& step) {
  try {
    step();
  } catch (const RunStop& s) {
    EXPECT_EQ(s.status, 1);
    return s.reported ? s.message : "UNREPORTED: " + s.message;
  }
  return "NO STOP";
}

}  // namespace tavro::test
