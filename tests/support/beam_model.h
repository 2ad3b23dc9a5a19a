// A small 3D beam model for the unit tests: N two-node members in a row from
// the origin along the unit direction `axis`, their section 1 of one cell,
// node records of six freedoms in node order, every point's triad given
// (columns the local axes), the element records stored, the listing open.
#pragma once

#include <array>
#include <cstdio>
#include <string>

#include "base/analysis.h"
#include "material/elastic/beam_elastic.h"
#include "numeric/block_helpers.h"
#include "setup/band_arrays.h"
#include "setup/beam_database.h"
#include "setup/first_allocation.h"
#include "test_support.h"

namespace tavro::test {

using Triad = std::array<std::array<double, 3>, 3>;  // [global component][local axis]

inline Triad identity_triad() { return {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}; }

// A beam model as the beam input finds it: the head sizes of a type word,
// the section counts, the layout and the first allocation, identity node
// numbering; the listing open so that a stop writes its error block.
struct BeamModel {
  TempDir dir;
  Analysis A;
  std::FILE* console = std::tmpfile();

  BeamModel(const char* word, int npoin, int nelem, int nsecc = 1, int mtrap = 2, int large = 0,
            int nmats = 2) {
    A.U.set_workdir(dir.path().string());
    A.U.set_console(console);
    A.U.set_console_terminal(true);
    A.U.open(2, dir.file("b.mec.sal"));
    Control& C = A.C;
    C.family = Family::Beam3D;
    C.WORDS.allocate(3);
    C.WORDS(1) = word;
    C.MNODE = std::string(word) == "SUBPROG" ? 6 : 3;
    C.MDOFN = 6;
    C.NTENS = 6;
    C.NPOIN = npoin, C.NELEM = nelem, C.NMATS = nmats, C.NMATC = nsecc;
    C.NSECC = nsecc, C.MTRAP = mtrap, C.LARGE = large;
    OTABR_B3D(A);
    ALOKA_B3D(A);
    for (int i = 1; i <= npoin; ++i) A.M.LPNTN(i) = A.M.LPNINV(i) = i;
  }
  BeamModel(const BeamModel&) = delete;
  BeamModel& operator=(const BeamModel&) = delete;
  ~BeamModel() {
    A.U.set_console(stdout);
    std::fclose(console);
  }
  std::string listing() {
    A.U.close(2);
    return read_file(dir.file("b.mec.sal"));
  }
};

// N members in a row, the arrays of the equations, node and element records.
struct BeamRow : BeamModel {
  BeamRow(int nelem, double length, const Triad& triad = identity_triad(), int ntype = 1, int ngaus = 1,
          int large = 0, int nmats = 1, int mtrap = 1)
      : BeamModel("VIGAS3D", nelem + 1, nelem, 1, mtrap, large, nmats) {
    Control& C = A.C;
    C.NTOTV = 6 * C.NPOIN;
    ALOKA2_B3D(A);
    C.NOUTP.allocate(4);
    for (int i = 1; i <= C.NPOIN; ++i) {
      for (int k = 1; k <= 3; ++k) A.M.COORD(i, k) = (i - 1) * length / nelem * triad[k - 1][0];
      C.NGLIB = 6, C.IPOSN = 6 * i;
      BASE6I_B3D(A, i);
    }
    for (int e = 1; e <= nelem; ++e) {
      A.E.LNODS.fill(0);
      A.E.LNODS(1) = e, A.E.LNODS(2) = e + 1;
      A.E.MATNO(1) = 1;
      A.E.VAREL(2) = ntype, A.E.VAREL(3) = 2, A.E.VAREL(4) = ngaus, A.E.VAREL(5) = 1;
      A.E.TLOAD.fill(0), A.E.ELOAD.fill(0), A.E.RLOAD.fill(0);
      BASE5I_B3D(A, e);
      for (int p = 1; p <= 2; ++p)
        for (int i = 1; i <= 3; ++i)
          for (int j = 1; j <= 3; ++j)
            for (int s = 1; s <= 3; ++s) A.BM.LOCGLOB(e, p, i, j, s) = triad[i - 1][j - 1];
    }
    BASE5O_B3D(A, 1);
  }
  // Section 1 of composite 1 (one component, material 1 of law NTINT 0),
  // its section record holding the section stiffness diag(D).
  void section_stiffness(const std::array<double, 6>& D) {
    A.M.NUCOM.allocate(1);
    A.M.NUCOM(1) = 1;
    A.M.LCPRO.allocate(1, 1, 1);
    A.M.LCPRO(1, 1, 1) = 1;
    A.M.NTINT.allocate(1);
    std::array<double, 36> d{};
    for (int i = 0; i < 6; ++i) d[static_cast<std::size_t>(7 * i)] = D[static_cast<std::size_t>(i)];
    COMPON_B3D(vector_at(A.BM.VB4, section_slots(A.BM.L).VDMANX, kPacked6), Mat(d, 6, 6), 2, 6);
    int slot = 0;
    BASE4_B3D(A, 1, 0, slot, 1);
  }
};

}  // namespace tavro::test
