/*
 * Keeps one constant row of settings per analysis family and hands out a reference to the row
 * asked for. The rows have static storage, so the reference stays valid for the whole run. A
 * family without a row stops the run.
 */
#include "solution/solution_traits.h"

#include <climits>

#include "core/stop.h"

namespace tavro {

namespace {

constexpr const char* kWarning = "WARNING: TOTAL FORCES EQUAL            CERO :";

const SolutionTraits kSolid2D{
    .rule_routine = "ALGOR_V2D",
    .displacement_measure = true,
    .warn_second_field = false,
    .zero_force_warning = kWarning,
    .units = {5, 2, 8, 8, 24, -1, -1, 0, false},
    .console_progress = false,
    .listing_values_line = false,
    .band_type_limit = 6,
    .band_unit_above = 29,
    .band_element_width = 5,
    .band_lu_factor = 100,
    .band_constrained_suffix = "",
    .convection_type = 30,
};

// Here the second set names real units: type 19 lists on 2, type 20 on 29. The LU factor also
// differs: for MBAND = 50, 2 NBAND is compared with 50 here but with 5000 in the 2D row.
const SolutionTraits kSolid3D{
    .rule_routine = "ALGORV3D",
    .displacement_measure = true,
    .warn_second_field = true,
    .zero_force_warning = kWarning,
    .units = {20, 2, 26, 26, 2, 29, 31, 32, false},
    .console_progress = false,
    .listing_values_line = false,
    .band_type_limit = 20,
    .band_unit_above = -1,
    .band_element_width = 9,
    .band_lu_factor = 1,
    .band_constrained_suffix = "       ",
    .convection_type = 12,
};

// The limit INT_MAX keeps every smaller element type on the first set, so the -1, -1, 0 behind it
// do not come into play.
const SolutionTraits kShell{
    .rule_routine = "ALGOR_SH",
    .displacement_measure = true,
    .warn_second_field = false,
    .zero_force_warning = "WARNING: TOTAL FORCES EQUAL CERO :",
    .units = {INT_MAX, 2, 8, 8, 24, -1, -1, 0, false},
    .console_progress = true,
    .listing_values_line = false,
    .band_type_limit = 6,
    .band_unit_above = 29,
    .band_element_width = 5,
    .band_lu_factor = 100,
    .band_constrained_suffix = "",
    .convection_type = 30,
};

// The one row whose log unit depends on LARGE: 26 for 0, 27 for 1, unchanged for other values.
const SolutionTraits kBeam3D{
    .rule_routine = "ALGOR_B3D",
    .displacement_measure = false,
    .warn_second_field = true,
    .zero_force_warning = kWarning,
    .units = {40, 2, 26, 27, 8, -1, -1, 0, true},
    .console_progress = false,
    .listing_values_line = true,
    .band_type_limit = 30,
    .band_unit_above = -1,
    .band_element_width = 5,
    .band_lu_factor = 1,
    .band_constrained_suffix = "       ",
    .convection_type = 0,
};

}  // namespace

const SolutionTraits& solution_traits(Family f) {
  switch (f) {
    case Family::Solid2D: return kSolid2D;
    case Family::Solid3D: return kSolid3D;
    case Family::Shell: return kShell;
    case Family::Beam3D: return kBeam3D;
    default: fatal("SOLUTION CONTROL WITHOUT AN ANALYSIS FAMILY");
  }
}

}  // namespace tavro
