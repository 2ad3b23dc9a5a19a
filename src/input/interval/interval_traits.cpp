/*
 * Holds one constant row of settings for each analysis family and hands out the matching row by
 * reference. A routine such as INCREM fetches its row at the start and passes it to its helpers,
 * which branch on fields such as card_tail or tangent_note rather than on the family. Two helpers
 * work beside the table: one tests an element type code against a row, the other turns a number
 * read as a real into an integer, as read_pairs does with node numbers. The rows are const, so no
 * call order matters and nothing has to be reset between load intervals.
 */
#include "input/interval/interval_traits.h"

#include <climits>

#include "core/stop.h"

namespace tavro::interval {

namespace {

// Six codes stand in an eight-place array; the rest is filled with zeros, which element_type_count
// keeps out of the search. A field left out of a row compiles and becomes false, zero or null, so
// a new struct member needs a value in all four rows. With IfemvFlags the increment card has 15
// named items, and its flags start at value 16.
const IntervalTraits kSolid2D{
    .family = Family::Solid2D,
    .element_types = {1, 2, 3, 4, 5, 6},
    .element_type_count = 6,
    .max_nnode = 8,
    .max_ngaus = 3,
    .triangle_rule = true,
    .triangle_exempt_type = 1,
    .coord_by_direction = false,
    .mdofn = 3,
    .takes_nfase = true,
    .takes_ifreq = false,
    .forces_icoup = true,
    .zeroes_timers = true,
    .input_stop = Family::Solid2D,
    .fixity_titles = "       NODE      CODE        FIXED VALUES",
    .echo_node_width = 9,
    .echo_code_width = 5,
    .echo_values_gap = 5,
    .echo_values_per_line = 5,
    .values_per_mdofn = false,
    .carries_reactions = true,
    .recreates_nofix = true,
    .free_code_element = false,
    .frequency_copy = false,
    .console_line = false,
    .fixity_type_threshold = 6,
    .thermal_cards = false,
    .thermal_check_lines = false,
    .mixture_sets_ncomp = false,
    .card_tail = CardTail::IfemvFlags,
    .field_units = true,
    .tangent_note = true,
    .fixed_column_axes = false,
    .curve_stop = Family::Solid2D,
    .no_points_message = "*** DIAGNOSTICO DE CHKCON_V2D, NUMERO DE PUNTOS MENOR O IGUAL 0",
};

// ExportSwitchesFlags puts IEXPO at value 15 and IPOST3D at 16 to 19, so the flags start at value
// 20. With field_units false, INCREM leaves LUSAL and LULOG as it finds them.
const IntervalTraits kSolid3D{
    .family = Family::Solid3D,
    .element_types = {6, 20, 21},
    .element_type_count = 3,
    .max_nnode = 21,
    .max_ngaus = 2,
    .triangle_rule = true,
    .triangle_exempt_type = 2,
    .coord_by_direction = true,
    .mdofn = 3,
    .takes_nfase = true,
    .takes_ifreq = true,
    .forces_icoup = false,
    .zeroes_timers = false,
    .input_stop = Family::Solid3D,
    .fixity_titles = "      NODE      CODE              FIXED VALUES",
    .echo_node_width = 9,
    .echo_code_width = 6,
    .echo_values_gap = 5,
    .echo_values_per_line = 5,
    .values_per_mdofn = false,
    .carries_reactions = true,
    .recreates_nofix = false,
    .free_code_element = false,
    .frequency_copy = true,
    .console_line = false,
    .fixity_type_threshold = 10,
    .thermal_cards = true,
    .thermal_check_lines = true,
    .mixture_sets_ncomp = false,
    .card_tail = CardTail::ExportSwitchesFlags,
    .field_units = false,
    .tangent_note = false,
    .fixed_column_axes = false,
    .curve_stop = Family::Solid3D,
    .no_points_message = "*** DIAGNOSTICO DE CHKCON, NUMERO DE PUNTOS MENOR O IGUAL 0",
};

// Input and curve stops go through the Solid2D family here, not through Shell. The eight codes
// fill element_types, so a ninth needs a larger array. Since field_units is true, types 6, 7 and 8
// echo to units 29 and 31, the lower ones to 2 and 26.
const IntervalTraits kShell{
    .family = Family::Shell,
    .element_types = {1, 2, 3, 4, 5, 6, 7, 8},
    .element_type_count = 8,
    .max_nnode = 8,
    .max_ngaus = 3,
    .triangle_rule = true,
    .triangle_exempt_type = 1,
    .coord_by_direction = false,
    .mdofn = 6,
    .takes_nfase = true,
    .takes_ifreq = false,
    .forces_icoup = true,
    .zeroes_timers = true,
    .input_stop = Family::Solid2D,
    .fixity_titles = " NODE      CODE        FIXED VALUES",
    .echo_node_width = 7,
    .echo_code_width = 10,
    .echo_values_gap = 6,
    .echo_values_per_line = 6,
    .values_per_mdofn = false,
    .carries_reactions = true,
    .recreates_nofix = true,
    .free_code_element = false,
    .frequency_copy = false,
    .console_line = true,
    .fixity_type_threshold = 6,
    .thermal_cards = false,
    .thermal_check_lines = false,
    .mixture_sets_ncomp = false,
    .card_tail = CardTail::ExportSwitchesFlags,
    .field_units = true,
    .tangent_note = true,
    .fixed_column_axes = false,
    .curve_stop = Family::Solid2D,
    .no_points_message = "*** DIAGNOSTICO DE CHKCON_V2D, NUMERO DE PUNTOS MENOR O IGUAL 0",
};

// Ifemv ends the card at value 15 with no internal-variable flags, so check_output_switches skips
// the IIFLAG range test.
const IntervalTraits kBeam3D{
    .family = Family::Beam3D,
    .element_types = {1, 2, 10, 30},
    .element_type_count = 4,
    .max_nnode = 6,
    .max_ngaus = 2,
    .triangle_rule = false,
    .triangle_exempt_type = 0,
    .coord_by_direction = false,
    .mdofn = 6,
    .takes_nfase = false,
    .takes_ifreq = false,
    .forces_icoup = true,
    .zeroes_timers = true,
    .input_stop = Family::Beam3D,
    .fixity_titles = " NODE            CODE                FIXED VALUES",
    .echo_node_width = 4,
    .echo_code_width = 12,
    .echo_values_gap = 5,
    .echo_values_per_line = 6,
    .values_per_mdofn = true,
    .carries_reactions = false,
    .recreates_nofix = true,
    .free_code_element = true,
    .frequency_copy = false,
    .console_line = false,
    .fixity_type_threshold = 30,
    .thermal_cards = true,
    .thermal_check_lines = true,
    .mixture_sets_ncomp = true,
    .card_tail = CardTail::Ifemv,
    .field_units = false,
    .tangent_note = true,
    .fixed_column_axes = true,
    .curve_stop = Family::Beam3D,
    .no_points_message = "*** DIAGNOSTICO DE CHKCON_V2D, NUMERO DE PUNTOS MENOR O IGUAL 0",
};

}  // namespace

const IntervalTraits& traits(Family f) {
  switch (f) {
    case Family::Solid2D: return kSolid2D;
    case Family::Solid3D: return kSolid3D;
    case Family::Shell: return kShell;
    case Family::Beam3D: return kBeam3D;
    default: break;
  }
  // Reached by a Family value outside the four cases; fatal must not return, as there is no row to
  // give back.
  fatal("INTERVAL INPUT CALLED WITHOUT AN ANALYSIS FAMILY");
}

bool known_element_type(const IntervalTraits& t, int ntype) {
  // Bounded by the count, not the array size: otherwise type 0 would match the zero filling of a
  // short list.
  for (int i = 0; i < t.element_type_count; ++i)
    if (t.element_types[i] == ntype) return true;
  return false;
}

int truncated(double v) {
  // Both limits are tested before the cast, because converting an out-of-range real to int is
  // undefined in C++. A node number typed as 1.0E12 becomes INT_MAX, which read_pairs then hands
  // to check_number with NPOIN.
  if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
  // The cast drops the fraction: 7.9 gives 7 and -7.9 gives -7.
  return static_cast<int>(v);
}

}  // namespace tavro::interval
