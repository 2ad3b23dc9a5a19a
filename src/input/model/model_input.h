// Model input of the 2D and 3D solid families (INPUV2D, INPUV3D): element
// cards, node degree-of-freedom records, composite cards, coordinates and
// materials, echoed to the listing unless the restart word is "START2".
#pragma once

#include <cstdint>

#include "base/analysis.h"
#include "core/cards.h"

namespace tavro {

// The 3D solid family ("MEC3D", "ACOP3D"), from the first element card to
// the closing card of the materials, in this order: OTABR01_V3D, ALOKA_V3D,
// the identity numbering LPNTN = LPNINV; per element card TYPEV3D,
// INTEGR3D(NGAUL), BASE5I_V3D(KELEM), CHECK1_V3D, CHECK_RULE; the node
// records (NGLIB1_V3D, BASE6I_V3D) and NTOTV; ALOKA2_V3D(1); the composite
// cards; OTABR02_V3D; the coordinates; CONSTITUTIVAS. Writes the model part
// of the frequency export (unit 161) when IFREQ is 1.
void INPUV3D(Analysis& A);

// The 2D family ("MEC2D", "ACOP2D", "VIGAS2D"), the same order with the 2D
// routines and the 2D composite cards; the materials (read_materials) and
// the closing card end it.
void INPUV2D(Analysis& A);

// The shell family ("SHELL"): OTABR01_SH, ALOKA_SH, the identity
// numbering; per element card (with its three angles) TYPE_SH, INTE_SH,
// BASE5I_SH, CHECK1_SH, then GEOMESH(1); the node records and NTOTV,
// ALOKA2_SH(1); the layered composites (layer thicknesses into THLAY, NUCOM
// = NMATS); OTABR02_SH; the coordinates (NPOIN+1, 3); the materials and the
// closing card. Two console lines per block. Refused with a diagnostic
// through the shell stop routine: an element other than the 3-node, 1-point
// triangle of type 7, an "NT" layer, a material or layer with a second
// (tilt) angle, a material whose plane-stress factor is singular, a zero
// mapping factor. The caller runs CHECK2_SH and INPCU_SH after it.
void INPU_SH(Analysis& A);

// The model the head announces must fit the rest of the data file before
// anything is sized from it: every element, node and material group is at
// least one card, every card starts on a line of its own, and a composite
// cannot hold more layers than there are cards. A head that asks for more
// stops the run through the family's CHECK4 with the cards it needs and the
// lines left. Every family's model input calls it first.
void check_model_fits_file(Analysis& A, Family f);

// The bound under every count the file sizes something from: `need` cards
// cannot stand in the `lines` left of their file. When they do not fit, the
// run stops through the family's CHECK4 with `diagnostic`, the cards needed
// and the lines left; given the `card` of the count and its line `at`,
// both are named.
void check_cards_fit(Analysis& A, Family f, double need, std::int64_t lines, const char* diagnostic);
void check_cards_fit(Analysis& A, Family f, double need, std::int64_t lines, const char* diagnostic,
                     std::string_view card, const CardLine& at);

}  // namespace tavro
