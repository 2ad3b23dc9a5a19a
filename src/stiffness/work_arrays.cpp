/*
 * Lends out the scratch arrays used to form element matrices, fills them from the nodes and drives
 * the loop over the elements. The arrays live in the Analysis and are handed out by reference, so
 * their contents last only until the next request for the same array clears them. Loaders and
 * element routines come in as function pointers and pass their results through the shared control
 * and work records.
 */
#include "stiffness/work_arrays.h"

#include <algorithm>
#include <cstdlib>

#include "base/stops.h"
#include "setup/family_traits.h"

namespace tavro {

Array3<double>& nodal_values(Analysis& A, int dofs, int nodes) {
  Array3<double>& ELDIS = A.SK.ELDIS;
  // The extents must match exactly, because gather_nodes steps from node to node by extent(1).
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
  // Reallocation sets both extents to n: a 4 x 10 array asked for n = 6 becomes 6 x 6.
  if (CONVK.extent(1) < n || CONVK.extent(2) < n) CONVK.allocate(n, n);
  CONVK.fill(0.0);
  return CONVK;
}

void gather_nodes(Analysis& A, NodeOp load_node, int dims, Array3<double>& ELDIS,
                  Array1<double>* TEMNOD) {
  Control& C = A.C;
  ElementWork& E = A.E;
  const ModelArrays& M = A.M;
  const int nnode = C.NNODE, ndofn = C.NDOFN;
  if (nnode < 1) return;
  const bool by_direction = setup::setup_traits(C.family).coord_by_direction;
  // The element's arrays checked at their far corners, then written on the
  // storage; each node's runs of COORD and TDISP checked at both ends.
  const int* lnods = (void(E.LNODS(nnode)), &E.LNODS(1));
  // At least 1, so that the corner checks below have a valid index when dims or NDOFN is 0.
  const int cd = std::max(dims, 1), kd = std::max(ndofn, 1);
  double* elcod = (void(E.ELCOD(cd, nnode)), &E.ELCOD(1, 1));
  double* eldis = (void(ELDIS(kd, nnode, 1)), &ELDIS(1, 1, 1));
  const long ldc = E.ELCOD.extent(1), ldd = ELDIS.extent(1);
  const long coord_step = by_direction ? 1 : M.COORD.extent(1);
  const bool large = C.LARGE != 0;
  for (int n = 1; n <= nnode; ++n) {
    const int p = std::abs(lnods[n - 1]);
    load_node(A, p);
    const int input = M.LPNINV(p);
    double* x = elcod + (n - 1) * ldc;
    if (dims >= 1) {
      const double* from = by_direction ? (void(M.COORD(dims, input)), &M.COORD(1, input))
                                        : (void(M.COORD(input, dims)), &M.COORD(input, 1));
      for (int d = 0; d < dims; ++d) x[d] = from[d * coord_step];
    }
    if (ndofn < 1) continue;
    // Read after load_node, since IPOSN belongs to the loaded node: IPOSN = 18 with NGLIB = 6
    // gives q = 12, so its freedoms start at 13.
    const int q = C.IPOSN - C.NGLIB;
    const double* total = (void(A.G.TDISP(q + ndofn, 1)), &A.G.TDISP(q + 1, 1));
    double* u = eldis + (n - 1) * ldd;
    for (int k = 0; k < ndofn; ++k) {
      // Overwritten at each k, so the last freedom's value remains.
      if (TEMNOD) (*TEMNOD)(n) = total[k];
      u[k] = large && k < dims ? x[k] + total[k] : total[k];
    }
  }
}

void clear_block(Array2<double>& M, int n) {
  if (n < 1) return;
  // Extent checked at the far corner, then the columns cleared on the storage.
  (void)M(n, n);
  // Columns lie a full extent apart, not n, when the block is smaller than M.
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
  // The counter is the shared control field itself, so element and store must leave it unchanged.
  for (C.IELEM = 1; C.IELEM <= nelem; ++C.IELEM) {
    const double t1 = TIMUSE(A);
    element(A, C.IELEM, 1, S);
    const double t2 = TIMUSE(A);
    charge(A, TimeCat::StiffnessMatrix, t1, t2);
    store(A, C.IELEM);
  }
}

}  // namespace tavro
