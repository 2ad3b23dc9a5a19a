// Meshes for the renumbering tests: element records stored through the
// loader's layout, node records with running positions, the listing on a
// temporary file.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "setup/element_records.h"
#include "setup/node_records.h"
#include "setup_fixture.h"
#include "test_support.h"

namespace tavro::test {

using Elements = std::vector<std::vector<int>>;

struct Mesh {
  TempDir dir;
  Analysis A;
  Elements elements;
  std::FILE* console = std::tmpfile();

  // `ntype` 2 (two-node bar) in 2D, 6 in 3D, 7 in shells for chains; a
  // quadrilateral 3 for blocks.
  Mesh(const TypeWord& t, int npoin, Elements els, int ntype) : elements(std::move(els)) {
    A.U.set_workdir(dir.path().string());
    A.U.set_console(console);
    A.U.set_console_terminal(true);
    A.U.open(2, dir.file("p.mec.sal"));
    int mnode = t.MNODE;
    for (const auto& e : elements) mnode = std::max<int>(mnode, static_cast<int>(e.size()));
    TypeWord tw = t;
    tw.MNODE = mnode;
    lay_out(A, tw, npoin, static_cast<int>(elements.size()));
    for (std::size_t e = 0; e < elements.size(); ++e) {
      put_element(A, static_cast<int>(e) + 1, 1, ntype, 0, elements[e]);
    }
    store_node_records(A, element_loader(t.family), BASE6I);
  }
  ~Mesh() {
    A.U.close_all();
    A.U.set_console(stdout);
    std::fclose(console);
  }
  std::string listing() {
    A.U.flush_all();
    return read_file(dir.file("p.mec.sal"));
  }
  // Largest difference of the numbers LPNTN gives two nodes of one element.
  int band() const {
    int b = 0;
    for (const auto& e : elements)
      for (int a : e)
        for (int c : e)
          if (a != 0 && c != 0) b = std::max(b, std::abs(A.M.LPNTN(a) - A.M.LPNTN(c)));
    return b;
  }
  std::vector<int> lpntn() const { return table(A.M.LPNTN); }
  std::vector<int> lpninv() const { return table(A.M.LPNINV); }
  static std::vector<int> table(const Array1<int>& a) {
    return std::vector<int>(a.storage().begin(), a.storage().end());
  }
};

// A chain of two-node elements through the nodes in the given order.
inline Elements chain(const std::vector<int>& nodes) {
  Elements e;
  for (std::size_t i = 0; i + 1 < nodes.size(); ++i) e.push_back({nodes[i], nodes[i + 1]});
  return e;
}

// An nx x ny block of 4-node quadrilaterals whose grid node (i, j) carries
// the number number(i, j), i = 0..nx, j = 0..ny.
template <typename Number>
Elements block(int nx, int ny, Number&& number) {
  Elements e;
  for (int i = 0; i < nx; ++i)
    for (int j = 0; j < ny; ++j)
      e.push_back({number(i, j), number(i + 1, j), number(i + 1, j + 1), number(i, j + 1)});
  return e;
}

}  // namespace tavro::test
