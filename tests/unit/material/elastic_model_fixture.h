// Small models for the elastic-data tests: two elements laid out and
// allocated as the model input does it, then the materials and composites
// written straight into the model arrays.
#pragma once

#include <vector>

#include "base/analysis.h"
#include "elastic_fixture.h"
#include "database_records.h"
#include "setup/band_arrays.h"
#include "setup/database_layout.h"
#include "setup/element_records.h"
#include "setup/first_allocation.h"
#include "setup/node_records.h"
#include "setup/point_records.h"
#include "setup/point_store.h"

namespace tavro::test {

struct ModelSizes {
  Family family;
  int MNODE, MDOFN, NTENS;
  int npoin, nelem, nmats, nmatc, mcomp;
};

// Layout step and first allocation.
inline void lay_out_model(Analysis& A, const ModelSizes& s) {
  Control& C = A.C;
  C.family = s.family;
  C.MNODE = s.MNODE;
  C.MDOFN = s.MDOFN;
  C.NTENS = s.NTENS;
  C.NPOIN = s.npoin;
  C.NELEM = s.nelem;
  C.NMATS = s.nmats;
  C.NMATC = s.nmatc;
  C.MCOMP = s.mcomp;
  C.NFASE = 1;
  OTABR01(A, s.family);
  ALOKA(A, s.family);
  for (int i = 1; i <= s.npoin; ++i) A.M.LPNTN(i) = A.M.LPNINV(i) = i;
}

// The rest of the model input before the point store: node records and the
// degree-of-freedom arrays.
inline void finish_input(Analysis& A) {
  store_node_records(A, element_loader(A.C.family), BASE6I);
  ALOKA2(A, A.C.family, 1);
}

// The internal-variable record of a point slot in a state.
inline std::vector<double> point_variables(Analysis& A, int e, int i1, int i2, int i3, int slot,
                                           int state) {
  const Family f = A.C.family;
  point_transfer(A, f, PointRecord::Variables, e, i1, i2, i3, slot, state, 2);
  const Array1<double>& w = point_arrays(A, f, PointRecord::Variables).work;
  return std::vector<double>(w.storage().begin(), w.storage().end());
}

// Element record fields the point-store layout reads: nodes (first_node
// onwards), MATNO(1), NTYPE, NNODE, NGAUS (and NGAUSF in the 3D family).
inline void put_consecutive_element(Analysis& A, int e, int composite, int ntype, int nnode, int ngaus,
                        int first_node = 1) {
  std::vector<int> nodes(static_cast<std::size_t>(nnode));
  for (int k = 1; k <= nnode; ++k) nodes[static_cast<std::size_t>(k - 1)] = first_node + k - 1;
  put_element(A, e, composite, ntype, ngaus, nodes);
  if (A.M.NGAUSF.allocated()) A.M.NGAUSF(e) = ngaus;
}

// Simple material m from a property row, law code and density.
inline void put_material(Analysis& A, int m, const PropertyRow& P, int law, double density) {
  for (int k = 1; k <= 100; ++k) A.M.PROPS(m, k) = P(k);
  A.M.PROPS(m, 4) = density;
  A.M.NTINT(m) = law;
}

}  // namespace tavro::test
