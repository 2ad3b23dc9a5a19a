// The element work arrays of the stiffness routines kept in the Analysis.
#pragma once

#include "base/analysis.h"
#include "setup/element_records.h"
#include "setup/node_records.h"
#include "stiffness/element_services.h"

namespace tavro {

// ELDIS of extents (dofs, nodes, 2), created at the first call with these
// extents, zeroed at every call.
Array3<double>& nodal_values(Analysis& A, int dofs, int nodes);

// TEMNOD with at least `nodes` entries, zeroed.
Array1<double>& nodal_temperatures(Analysis& A, int nodes);

// CONVK of at least (n, n), zeroed.
Array2<double>& convection_work(Analysis& A, int n);

// Nodes of the element loaded, n = 1..NNODE, node p = |LNODS(n)| (its record
// loaded by `load_node`): ELCOD(1..dims, n) := the reference coordinates of
// p (COORD by input number LPNINV(p)); ELDIS(k, n, 1) := the total value of
// its freedom k (column 1 of TDISP), the current position ELCOD + TDISP for
// k <= dims under finite strain; TEMNOD(n), when given, the value of its
// last freedom.
void gather_nodes(Analysis& A, NodeOp load_node, int dims, Array3<double>& ELDIS,
                  Array1<double>* TEMNOD);

// M(1..n, 1..n) := 0, the rest of M left as it is.
void clear_block(Array2<double>& M, int n);

// Start of an element's integration: EDAMP, then ESTIF (1..NEVAB) := 0,
// IGAUS := 0; in the first iteration of the first increment of a load
// interval while IFIRST = 1, CLENG := 0 and the result is true (the points
// then measure the element into CLENG). A caller that writes the whole of
// ESTIF's block itself passes clear_stiffness false.
bool start_integration(Analysis& A, bool clear_stiffness = true);

// The all-elements stiffness loop (RIGI1_*): KGAUS, KGAUT := 0; every
// element in turn (IELEM the loop variable) through `element` in mode 1,
// its span charged to the stiffness timer, its record stored again after
// it by `store`.
using ElementStiffness = void (*)(Analysis&, int IELEM, int KMODE, const ElementServices&);
void each_element_stiffness(Analysis& A, ElementStiffness element, ElementLoad store,
                            const ElementServices& S);

}  // namespace tavro
