/*
 * Holds one constant table row per element family and hands out the row that matches a family
 * code. The allocation code in ALOKA takes a row by reference and branches on its flags and sizes,
 * so a family's differences are set here rather than in separate routines. The rows are never
 * modified and live for the whole run, so callers may keep the reference. Initializers must follow
 * the member order of SetupTraits, and a member left out would silently become zero or false.
 */
#include "setup/family_traits.h"

#include "core/stop.h"

namespace tavro::setup {

namespace {

// Of the 2D type codes listed in element_types.cpp, only 30 reaches thermal_type_from; codes 1 to
// 5 stay below it.
const SetupTraits kSolid2D{
    .family = Family::Solid2D,
    .mband_preset = 600,
    .matno_words = 2,
    .record_euler = false,
    .stress_sizes_3d = false,
    .stress_sizes_fixed = false,
    .store_nodes_to_nnode = false,
    .thermal_type_from = 6,
    .thermal_word = "ACOP2D",
    .dims = 2,
    .deriv_rows = 2,
    .shape_fixed = 0,
    .thermal_tload = true,
    .thermal_copies = true,
    .coord_by_direction = false,
    .node_dof_table = true,
    .shell_tables = false,
    .solid_tables = false,
    .layer_tables = false,
    .fibre_tables = true,
    .material_key_extra = 0,
    .spdflag_width = 0,
    .beam_tables = false,
    .iffix_columns = 2,
    .band_rows_neq = false,
    .band_factor = 1,
    .band_margin = 0,
};

// The band is widened here: a measured value of 300 gives MBAND = 2 * 300 + 5 = 605. With
// spdflag_width 0, SPDFLAG takes its third extent from NTENS.
const SetupTraits kSolid3D{
    .family = Family::Solid3D,
    .mband_preset = 2427,
    .matno_words = 3,
    .record_euler = true,
    .stress_sizes_3d = true,
    .stress_sizes_fixed = false,
    .store_nodes_to_nnode = true,
    .thermal_type_from = 0,
    .thermal_word = nullptr,
    .dims = 3,
    .deriv_rows = 3,
    .shape_fixed = 0,
    .thermal_tload = false,
    .thermal_copies = false,
    .coord_by_direction = true,
    .node_dof_table = false,
    .shell_tables = false,
    .solid_tables = true,
    .layer_tables = true,
    .fibre_tables = false,
    .material_key_extra = 2,
    .spdflag_width = 0,
    .beam_tables = false,
    .iffix_columns = 2,
    .band_rows_neq = false,
    .band_factor = 2,
    .band_margin = 5,
};

// shape_fixed makes SHAPEN 6 long and CARTD 2 by 6 whatever MNODE is, while DERIV stays 2 by
// MNODE.
const SetupTraits kShell{
    .family = Family::Shell,
    .mband_preset = 4000,
    .matno_words = 2,
    .record_euler = true,
    .stress_sizes_3d = false,
    .stress_sizes_fixed = true,
    .store_nodes_to_nnode = false,
    .thermal_type_from = 0,
    .thermal_word = nullptr,
    .dims = 3,
    .deriv_rows = 2,
    .shape_fixed = 6,
    .thermal_tload = true,
    .thermal_copies = false,
    .coord_by_direction = false,
    .node_dof_table = true,
    .shell_tables = true,
    .solid_tables = false,
    .layer_tables = true,
    .fibre_tables = true,
    .material_key_extra = 2,
    .spdflag_width = 6,
    .beam_tables = false,
    .iffix_columns = 6,
    .band_rows_neq = true,
    .band_factor = 1,
    .band_margin = 100,
};

// fibre_tables is false, yet TYCOM is still allocated: beam_tables takes its own branch in ALOKA,
// which returns before the layer and fibre tables.
const SetupTraits kBeam3D{
    .family = Family::Beam3D,
    .mband_preset = 500,
    .matno_words = 3,
    .record_euler = false,
    .stress_sizes_3d = false,
    .stress_sizes_fixed = false,
    .store_nodes_to_nnode = false,
    .thermal_type_from = 0,
    .thermal_word = nullptr,
    .dims = 3,
    .deriv_rows = 2,
    .shape_fixed = 0,
    .thermal_tload = false,
    .thermal_copies = false,
    .coord_by_direction = false,
    .node_dof_table = false,
    .shell_tables = false,
    .solid_tables = false,
    .layer_tables = false,
    .fibre_tables = false,
    .material_key_extra = 0,
    .spdflag_width = 0,
    .beam_tables = true,
    .iffix_columns = 2,
    .band_rows_neq = false,
    .band_factor = 1,
    .band_margin = 0,
};

}  // namespace

const SetupTraits& setup_traits(Family f) {
  switch (f) {
    case Family::Solid2D: return kSolid2D;
    case Family::Solid3D: return kSolid3D;
    case Family::Shell: return kShell;
    case Family::Beam3D: return kBeam3D;
    // Leaves the switch for the fatal stop, so a new family needs its own case as well as a row.
    default: break;
  }
  // No return follows, so this relies on fatal not coming back.
  fatal("MODEL SET-UP CALLED FOR A FAMILY WITHOUT ELEMENT DATABASE");
}

}  // namespace tavro::setup
