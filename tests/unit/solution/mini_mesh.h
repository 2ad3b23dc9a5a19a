// A small mesh held in memory for the solution-control tests: nodes with
// their own numbers of degrees of freedom, elements with their node lists,
// type, degrees of freedom per node and load vectors, and the element and
// node routines of a family over them (records keep the current node
// numbers; a node's global degrees of freedom run consecutively in node
// order). The analysis writes into a temporary folder; the console is
// captured.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "base/analysis.h"
#include "solvers/element_routines.h"
#include "test_support.h"

namespace tavro::test {

struct MiniElement {
  std::vector<int> nodes;
  int ntype = 1;
  int ndofn = 1;
  std::vector<double> tload, eload, rload;  // NEVAB each (ELOAD and RLOAD column 1)
};

inline MiniElement element(std::vector<int> nodes, int ndofn = 1, int ntype = 1) {
  MiniElement e;
  e.nodes = std::move(nodes);
  e.ndofn = ndofn;
  e.ntype = ntype;
  return e;
}

struct MiniMesh {
  TempDir dir;
  Analysis A;
  std::FILE* console = std::tmpfile();
  std::vector<int> nglib;  // 1-based degrees of freedom per node
  std::vector<MiniElement> elements;
  int loads = 0, stores = 0, last_loaded = 0;
  ElementRoutines R;

  MiniMesh(Family f, std::vector<int> node_dofs, std::vector<MiniElement> els)
      : nglib(std::move(node_dofs)), elements(std::move(els)) {
    nglib.insert(nglib.begin(), 0);
    A.U.set_workdir(dir.path().string());
    A.U.set_console(console);
    A.U.set_console_terminal(true);
    Control& C = A.C;
    C.family = f;
    C.LUSAL = 2;
    C.LULOG = 8;
    C.NPOIN = static_cast<int>(nglib.size()) - 1;
    C.NELEM = static_cast<int>(elements.size());
    C.NTOTV = 0;
    for (int n = 1; n <= C.NPOIN; ++n) C.NTOTV += nglib[n];
    C.MNODE = C.MDOFN = 1;
    for (auto& e : elements) {
      C.MNODE = std::max(C.MNODE, static_cast<int>(e.nodes.size()));
      C.MDOFN = std::max(C.MDOFN, e.ndofn);
      const std::size_t nevab = e.nodes.size() * e.ndofn;
      e.tload.resize(nevab, 0.0);
      e.eload.resize(nevab, 0.0);
      e.rload.resize(nevab, 0.0);
    }
    C.MEVAB = C.MNODE * C.MDOFN;
    const int nt = std::max(C.NTOTV, 1);
    DofArrays& G = A.G;
    G.IFFIX.allocate(nt, 2);
    for (auto* v : {&G.FIXEM, &G.FIXED, &G.FIXWO, &G.ASDIS, &G.STFOR, &G.TOFOR}) v->allocate(nt);
    G.IPERM.allocate(nt);
    for (auto* m : {&G.DDISP, &G.TDISP, &G.DISPM}) m->allocate(nt, 3);
    A.E.LNODS.allocate(C.MNODE);
    A.E.TLOAD.allocate(C.MEVAB);
    A.E.ELOAD.allocate(C.MEVAB, 3);
    A.E.RLOAD.allocate(C.MEVAB, 3);
    A.M.LPNTN.allocate(std::max(C.NPOIN, 1));
    A.M.LPNINV.allocate(std::max(C.NPOIN, 1));
    for (int n = 1; n <= C.NPOIN; ++n) A.M.LPNTN(n) = A.M.LPNINV(n) = n;
    C.RATMN = 1.0e30;

    R.load_element = [this](Analysis& B, int ie) { load(B, ie); };
    R.store_element = [this](Analysis& B, int ie) { store(B, ie); };
    R.load_node = [this](Analysis& B, int n) {
      const int m = std::abs(n);
      B.C.NGLIB = nglib.at(m);
      B.C.IPOSN = 0;
      for (int k = 1; k <= m; ++k) B.C.IPOSN += nglib[k];
    };
  }
  ~MiniMesh() {
    A.U.close_all();
    std::fclose(console);
  }

  void load(Analysis& B, int ie) {
    const MiniElement& e = elements.at(ie - 1);
    Control& C = B.C;
    C.NNODE = static_cast<int>(e.nodes.size());
    C.NDOFN = e.ndofn;
    C.NEVAB = C.NNODE * C.NDOFN;
    C.NTYPE = e.ntype;
    for (int i = 1; i <= C.NNODE; ++i) B.E.LNODS(i) = e.nodes[i - 1];
    for (int k = 1; k <= C.NEVAB; ++k) {
      B.E.TLOAD(k) = e.tload[k - 1];
      B.E.ELOAD(k, 1) = e.eload[k - 1];
      B.E.RLOAD(k, 1) = e.rload[k - 1];
    }
    ++loads;
    last_loaded = ie;
  }
  void store(Analysis& B, int ie) {
    MiniElement& e = elements.at(ie - 1);
    for (std::size_t k = 1; k <= e.tload.size(); ++k) {
      e.tload[k - 1] = B.E.TLOAD(k);
      e.eload[k - 1] = B.E.ELOAD(k, 1);
      e.rload[k - 1] = B.E.RLOAD(k, 1);
    }
    ++stores;
  }

  // Fixity codes of column 1 of IFFIX, by global degree of freedom.
  void fix(std::initializer_list<int> codes) {
    int d = 0;
    for (int c : codes) A.G.IFFIX(++d, 1) = c;
  }

  std::string unit_text(int unit) {
    A.U.flush_all();
    return read_file(dir.file("fort." + std::to_string(unit)));
  }
  std::string console_text() {
    A.U.flush_all();
    std::fflush(console);
    std::rewind(console);
    std::string s;
    for (int c; (c = std::fgetc(console)) != EOF;) s.push_back(static_cast<char>(c));
    return s;
  }
};

}  // namespace tavro::test
