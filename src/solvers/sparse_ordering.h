// Fill-reducing ordering of the sparse system computed on the graph of its
// nodes rather than of its equations: a node's free equations couple with
// the same equations, so ordering the nodes (about a third as many
// vertices) and numbering each node's equations together loses nothing.
#pragma once

#include <vector>

#include "core/array.h"
#include "solvers/sparse_pattern.h"

namespace tavro {

// Blocks of equations (the free equations of one node) and their adjacency.
// Block b holds the equations eqs[eq_first[b] .. eq_first[b + 1]) and is
// adjacent to the blocks adj[adj_first[b] .. adj_first[b + 1]) (0-based,
// itself excluded, each once).
struct EquationBlocks {
  std::vector<int> eq_first{0}, eqs;
  std::vector<int> adj_first{0}, adj;
  int blocks() const { return static_cast<int>(eq_first.size()) - 1; }
  bool operator==(const EquationBlocks&) const = default;
};

// The blocks of the nodes with free equations (IPERM over `dofs`), adjacent
// where their nodes share a patch of NEIG_NODES; nodes without free
// equations are left out (they are not in the system).
EquationBlocks node_equation_blocks(int NPOIN, const NodeDofs& dofs, const Array2<int>& NEIG_NODES,
                                    const Array1<int>& IPERM);

// Nested-dissection order of the n equations: position (1..n) of every
// equation in the elimination order, a block's equations consecutive, in
// the order the block lists them. Equations in no block come last,
// ascending. The same blocks always give the same order. An equation
// outside 1..n, or in two blocks, stops the run.
// `nd` is the ordering library's entry to call (METIS_NodeND's form), by
// default the process's own: a copy of the library loaded apart has its
// own random state, so that threads each with a copy can order at once.
using NodeNDCall = int (*)(int*, int*, int*, int*, int*, int*, int*);
std::vector<int> nested_dissection_order(int n, const EquationBlocks& g, NodeNDCall nd = nullptr);

}  // namespace tavro
