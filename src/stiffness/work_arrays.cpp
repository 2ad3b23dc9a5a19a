#include "stiffness/work_arrays.h"

#include <algorithm>
#include <cstdlib>

#include "base/stops.h"
#include "setup/family_traits.h"

namespace tavro {

Array3<double>& nodal_values(Analysis& A, int dofs, int nodes) {
  Array3<double>& ELDIS = A.SK.ELDIS;
  if (ELDIS.extent(1) != dofs || ELDIS.extent(2) != nodes || ELDIS.extent(3) != 2)
    ELDIS.allocate(dofs, nodes, 2);
  ELDIS.fill(0.0);
  return ELDIS;
}

Array1<double>& nodal_temperatures(Analysis& A, int nodes) {
  Array1<double>& TEMNOD = A.SK.TEMNOD;
  if (TEMNOD.extent() < nodes) TEMNOD.allocate(nodes);
  TEMNOD.fill(0.0);
  return TEMNOD;
}

Array2<double>& convection_work(Analysis& A, int n) {
  Array2<double>& CONVK = A.SK.CONVK;
  if (CONVK.extent(1) < n || CONVK.extent(2) < n) CONVK.allocate(n, n);
  CONVK.fill(0.0);
  return CONVK;
}

void gather_nodes(Analysis& A, NodeOp load_node, int dims, Array3<double>& ELDIS,
                  Array1<double>* TEMNOD) {
  Control& C = A.C;
  ElementWork& E = A.E;
  const ModelArrays& M = A.M;
  const bool by_direction = setup::setup_traits(C.family).coord_by_direction;
  for (int n = 1; n <= C.NNODE; ++n) {
    const int p = std::abs(E.LNODS(n));
    load_node(A, p);
    const int input = M.LPNINV(p);
    for (int d = 1; d <= dims; ++d) E.ELCOD(d, n) = by_direction ? M.COORD(d, input) : M.COORD(input, d);
    for (int k = 1; k <= C.NDOFN; ++k) {
      const double total = A.G.TDISP(C.IPOSN - C.NGLIB + k, 1);
      if (TEMNOD) (*TEMNOD)(n) = total;
      ELDIS(k, n, 1) = C.LARGE != 0 && k <= dims ? E.ELCOD(k, n) + total : total;
    }
  }
}

void clear_block(Array2<double>& M, int n) {
  if (n < 1) return;
  // Extent checked at the far corner, then the columns cleared on the storage.
  (void)M(n, n);
  const long ld = M.extent(1);
  double* m = &M(1, 1);
  for (long j = 0; j < n; ++j) std::fill_n(m + j * ld, n, 0.0);
}

bool start_integration(Analysis& A, bool clear_stiffness) {
  Control& C = A.C;
  ElementWork& E = A.E;
  clear_block(E.EDAMP, C.NEVAB);
  if (clear_stiffness) clear_block(E.ESTIF, C.NEVAB);
  C.IGAUS = 0;
  const bool measure = C.INCR == 1 && C.ITER == 1 && C.IFIRST == 1;
  if (measure) C.CLENG = 0.0;
  return measure;
}

void each_element_stiffness(Analysis& A, ElementStiffness element, ElementLoad store,
                            const ElementServices& S) {
  Control& C = A.C;
  C.KGAUS = 0;
  C.KGAUT = 0;
  const int nelem = C.NELEM;
  for (C.IELEM = 1; C.IELEM <= nelem; ++C.IELEM) {
    const double t1 = TIMUSE(A);
    element(A, C.IELEM, 1, S);
    const double t2 = TIMUSE(A);
    charge(A, TimeCat::StiffnessMatrix, t1, t2);
    store(A, C.IELEM);
  }
}

}  // namespace tavro
