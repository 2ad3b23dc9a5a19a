// What the interval input and the input checks do differently per family:
// one table row per family, read by the family-neutral routines.
#pragma once

#include <array>

#include "base/control.h"

namespace tavro::interval {

struct IntervalTraits {
  Family family;

  // --- Size check of an element card
  std::array<int, 8> element_types;  // accepted element type codes
  int element_type_count;
  int max_nnode;  // largest node count of an element card
  int max_ngaus;  // largest integration order of an element card

  // --- Control copy at the start of the family main
  int mdofn;           // largest number of freedoms per node
  bool takes_nfase;    // ICONT word 26
  bool takes_ifreq;    // ICONT word 28
  bool forces_icoup;   // ICOUP := 1 at once
  bool zeroes_timers;  // first running total and input timer := 0

  // --- Restart refusal: the diagnostic of a head without nodes
  const char* no_points_message;
};

const IntervalTraits& traits(Family f);

// True when `ntype` is one of the family's element types.
bool known_element_type(const IntervalTraits& t, int ntype);

}  // namespace tavro::interval
