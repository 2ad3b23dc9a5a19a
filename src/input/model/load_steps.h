// Element-store steps shared by the load-interval inputs: the reset and echo
// of the reference loads, the element position of a loaded node, the
// positions of the nodes of a loaded side or face, the self-weight steps and
// the side or face rule.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/analysis.h"
#include "core/cards.h"

namespace tavro {

// RLOAD(:, 1) := 0 in every element record, elements in number order.
void reset_reference_loads(Analysis& A, Family f);

// The heading and, per element in number order, the reference loads
// RLOAD(1..NEVAB, 1).
void echo_reference_loads(Analysis& A, Family f);

// First holder of every renumbered node (index 1..NPOIN): the
// lowest-numbered element that holds it and its first position there (0 and
// 0 when none), in one sweep over the element records.
struct Holder {
  int element = 0, position = 0;
};
std::vector<Holder> first_holders(Analysis& A, Family f);

// Lists of loaded nodes (point loads, heat inputs): pairs of a node card
// (data-file number, NPLOD) and a value card, until the pair of node NPOIN.
// `values` reads the value card for the renumbered node n (its node record
// loaded); `apply(k)` adds them to the current element, whose position k
// holds the node: the lowest-numbered element that holds it, at its first
// position. A node that no element holds adds nothing.
void read_node_list(Analysis& A, Family f, const std::string& card,
                    const std::function<void(LineSource&, int)>& values,
                    const std::function<void(int)>& apply);

// Positions in the current element of the nodes NOPRS(1..n) of a loaded side
// or face (data-file numbers): the first position of each node. A node the
// element does not hold stops the run with a diagnostic naming the element,
// the node and the line `at` of the node card.
std::vector<int> side_positions(Analysis& A, int element, const std::vector<int>& NOPRS, const CardLine& at);

// The self-weight steps card (a count, then the construction steps) and the
// echo line "Fases Cargadas: " with the steps; returns SWFAS, 1 for every
// listed step (NFASE entries).
Array1<int> read_weight_steps(Analysis& A, LineSource& src);

// The self-weight checks of the current element: a zero mixture density
// stops through the stop routine of the family now running with
// `density_text`, the element, its nodes and its composite named; so does an
// element whose construction step is inactive in the interval (" ERROR: FASE
// NO ACTIVA CON PESO ", the step named).
void check_weight_element(Analysis& A, double density, const std::string& density_text);

// Values written in fields, `per_line` to a line, continuing on further
// lines with `indent` blanks.
void write_fields(Analysis& A, const std::string& lead, const std::vector<std::string>& fields,
                  std::size_t per_line, int indent);

}  // namespace tavro
