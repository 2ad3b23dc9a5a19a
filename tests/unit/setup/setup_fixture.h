// Small models for the set-up tests: problem sizes by type word, and element
// and node records written straight into the stores through the layout words.
#pragma once

#include <initializer_list>
#include <string>

#include "base/analysis.h"
#include "database_records.h"
#include "setup/band_arrays.h"
#include "setup/database_layout.h"
#include "setup/first_allocation.h"

namespace tavro::test {

struct TypeWord {
  const char* word;
  Family family;
  int MNODE, MDOFN, NTENS;
};

// MNODE by type word, MDOFN and NTENS by family (the shell main leaves NTENS 0).
inline constexpr TypeWord kMEC2D{"MEC2D", Family::Solid2D, 8, 3, 4};
inline constexpr TypeWord kACOP2D{"ACOP2D", Family::Solid2D, 8, 3, 4};
inline constexpr TypeWord kVIGAS2D{"VIGAS2D", Family::Solid2D, 3, 3, 4};
inline constexpr TypeWord kMEC3D{"MEC3D", Family::Solid3D, 8, 3, 6};
inline constexpr TypeWord kACOP3D{"ACOP3D", Family::Solid3D, 20, 3, 6};
inline constexpr TypeWord kSHELL{"SHELL", Family::Shell, 6, 6, 0};

inline void set_sizes(Analysis& A, const TypeWord& t, int npoin, int nelem, int nmats = 1,
                      int nmatc = 1, int mcomp = 1, int nfase = 1) {
  A.C.family = t.family;
  A.C.WORDS(1) = t.word;
  A.C.MNODE = t.MNODE;
  A.C.MDOFN = t.MDOFN;
  A.C.NTENS = t.NTENS;
  A.C.NPOIN = npoin;
  A.C.NELEM = nelem;
  A.C.NMATS = nmats;
  A.C.NMATC = nmatc;
  A.C.MCOMP = mcomp;
  A.C.NFASE = nfase;
}

// Layout step and first allocation, as the model input runs them.
inline void lay_out(Analysis& A, const TypeWord& t, int npoin, int nelem, int nmats = 1,
                    int nmatc = 1, int mcomp = 1) {
  set_sizes(A, t, npoin, nelem, nmats, nmatc, mcomp);
  OTABR01(A, t.family);
  ALOKA(A, t.family);
  for (int i = 1; i <= npoin; ++i) A.M.LPNTN(i) = A.M.LPNINV(i) = i;
}

}  // namespace tavro::test
