// Composite-material cards: the layered composites of the 3D solid and shell
// families (layer type word, fraction or thickness, Euler angles, component
// materials) and the composites of the 2D family (one mixed layer, or
// serial-parallel layers with their fibre micro-buckling data).
#pragma once

#include "base/analysis.h"

namespace tavro {

// NMATC groups of cards from the data file (unit 1), each into the row its
// composite number names: C1 the number and the layer count; per layer C2
// the type word, the fraction, three Euler angles; then C3 by type word:
// "P" a count and that many (material, fraction) pairs, "SP" two pairs and
// NTENS direction flags (none in the shell family, whose NTENS is 0), "NT"
// three pairs (slots 4 and 5 repeat the materials of 2 and 3). The shell
// family reads the fraction as the layer's thickness: THLAY keeps the total
// and the thicknesses, PVLAY the share of each layer, NUCOM := NMATS.
// Stops through the family's stop routine, the composite and layer named
// with the offending value, on a type word other than "P", "SP", "NT", a
// layer fraction (shell family: thickness) zero or negative, a component
// fraction negative, the component fractions of a layer or (but in the
// shell family) the layer fractions of a composite not summing to 1 within
// 1e-6.
void read_layered_composites(Analysis& A, Family f);

// The 2D family's NMATC groups: head card (number, kind, count); kind "SP"
// (its first two characters): count serial-parallel layers of two
// components, one card each with the layer fraction, two (material,
// fraction) pairs and five buckling values (slot 4 derived by AFF_MATRX and
// slot 5 by FRAC_LEN when read as 0 and the layer has buckling data); any
// other kind: one layer of fraction 1 whose card holds count pairs. The
// fractions are checked as in read_layered_composites.
void read_2d_composites(Analysis& A);

}  // namespace tavro
