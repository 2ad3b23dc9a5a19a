// What model set-up does differently in the 2D, 3D-solid and shell families:
// one table row per family, read by the family-neutral set-up routines.
#pragma once

#include "base/control.h"

namespace tavro::setup {

struct SetupTraits {
  Family family;
  // Element-database layout
  int mband_preset;        // band columns until the first measurement
  int matno_words;         // MATNO entries (and words in the element record)
  bool record_euler;       // element record ends with three Euler angles
  bool stress_sizes_3d;    // sets NSYMM3, NSQUA3 instead of NSYMM, NSQUA
  bool stress_sizes_fixed; // NSYMM, NSQUA are 6 and 9 whatever NTENS holds
  // Element records
  bool store_nodes_to_nnode;  // the store packs node slots 1..NNODE only (else MNODE)
  int thermal_type_from;      // type codes from this one keep their loads in the
                              // thermal words (0: never)
  const char* thermal_word;   // problem word under which the thermal words are packed
  // Current-element work arrays
  int dims;                // coordinate directions (COORD, ELCOD)
  int deriv_rows;          // rows of DERIV and CARTD
  int shape_fixed;         // SHAPEN and CARTD sized by this constant, 0 = MNODE
  bool thermal_tload;      // TLOADT
  bool thermal_copies;     // ELOADT, RLOADT
  // Global model arrays
  bool coord_by_direction;  // COORD(direction, node) instead of (node, direction)
  bool node_dof_table;      // NGLIBER belongs to the first allocation
  bool shell_tables;        // VBAS3_SH, VB3_SH, SMOBEND, SMOSHEAR, ELCODLO, THLAY, ZHLAY
  bool solid_tables;        // NGAUSF, ELECOMT, ELECOM, FER, temperature tables
  bool layer_tables;        // NUCOMF, TYLAY, LAEULER, SPDFLAG, MAEULER
  bool fibre_tables;        // TYCOM, FIBUCK
  int material_key_extra;   // added to NMATS in the third extent of LCPRO, LOCMA
  int spdflag_width;        // third extent of SPDFLAG, 0 = NTENS
  bool beam_tables;         // beam composites (LCPRO (NMATC, 10, NMATS), TYCOM; no
                            // layers, slots or construction steps) and the local
                            // triads with the large-rotation arrays
  // Degree-of-freedom and band arrays
  int iffix_columns;
  bool band_rows_neq;  // STIFFG, ELOADG have NEQ rows instead of NTOTV
  int band_factor;     // MBAND = band_factor * measured + band_margin
  int band_margin;
};

// The row of a family. The beam family's row serves its first and second
// allocation; its stores and records are its own (setup/beam_database.h).
const SetupTraits& setup_traits(Family f);

}  // namespace tavro::setup
