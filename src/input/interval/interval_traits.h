// What the interval input and the input checks do differently per family:
// one table row per family, read by the family-neutral routines.
#pragma once

#include <array>

#include "base/control.h"

namespace tavro::interval {

// The items of the increment card after IDOFA.
enum class CardTail { IfemvFlags, ExportSwitchesFlags, Ifemv };

struct IntervalTraits {
  Family family;

  // --- Size check of an element card
  std::array<int, 8> element_types;  // accepted element type codes
  int element_type_count;
  int max_nnode;  // largest node count of an element card
  int max_ngaus;  // largest integration order of an element card

  // --- Element-card check
  bool triangle_rule;        // 3- and 6-node elements need a triangle rule
  int triangle_exempt_type;  // element type the triangle rule leaves alone
  bool coord_by_direction;   // COORD(direction, node) instead of (node, direction)

  // --- Control copy at the start of the family main
  int mdofn;           // largest number of freedoms per node
  bool takes_nfase;    // ICONT word 26
  bool takes_ifreq;    // ICONT word 28
  bool forces_icoup;   // ICOUP := 1 at once
  bool zeroes_timers;  // first running total and input timer := 0

  // --- Boundary conditions of a load interval
  Family input_stop;           // family of the input-error stop of the count card
  const char* fixity_titles;   // column-title line of the fixity echo
  int echo_node_width;         // node field after one blank
  int echo_code_width;         // code field after five blanks
  int echo_values_gap;         // blanks before the first value
  int echo_values_per_line;
  bool values_per_mdofn;       // a fixity card carries MDOFN values, else NDOFN
  bool carries_reactions;      // reactions of nodes restrained again carry over
  bool recreates_nofix;        // the input re-creates the working list NOFIX
  bool free_code_element;      // a free-code card ends with an element number
  bool frequency_copy;         // first interval copied to the frequency export
  bool console_line;           // console line after the input of a large mesh
  int fixity_type_threshold;   // element type from which an empty list is no fault

  // --- Thermal boundary data and check
  bool thermal_cards;          // restraint and face cards follow the counts
  bool thermal_check_lines;    // the thermal check writes its diagnostic lines
  bool mixture_sets_ncomp;     // NCOMP := NUCOM(MATNE) before the face's mixture value

  // --- Increment control card
  CardTail card_tail;
  bool field_units;    // element types from 6 on echo to units 29 and 31
  bool tangent_note;   // note on the tangent of the implicit laws

  // --- Output-curve definitions
  bool fixed_column_axes;  // one A8,5I5 record per axis (beams)
  Family curve_stop;       // family of the stop routine of the curve reader

  // --- Restart refusal: the diagnostic of a head without nodes
  const char* no_points_message;
};

const IntervalTraits& traits(Family f);

// True when `ntype` is one of the family's element types.
bool known_element_type(const IntervalTraits& t, int ntype);

// A whole number held as a real, truncated toward zero into an integer
// (values beyond the integer range saturate).
int truncated(double v);

}  // namespace tavro::interval
