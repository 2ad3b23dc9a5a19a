// The material record and the material cards of the 2D, 3D solid and shell
// families: the cards of every simple material, the derived values and
// checks, and the listing echo. CONSTITUTIVAS is the 3D solid family's
// material section with its closing card.
#pragma once

#include <string>

#include "base/analysis.h"

namespace tavro {

struct CardLine;

// Reads the NMATS material card groups of family `f` from the data file
// (unit 1), each into the row its material number names, derives and checks
// the values and, unless the restart word is "START2", echoes each material
// to the listing (the 3D solid family writes a header first). A modulus
// (property 1 or 37) zero or negative stops the run through the family's
// stop routine with the material number and 0, the material and its moduli
// named; so does a zero stress-mapping factor, a temperature table of one
// point or of more than 20 points (their property and its line named) and,
// in the shell family, which reads no tables, a table point count
// (property 65, 66 or 67) other than 0.
void read_materials(Analysis& A, Family f);

// A material's stop through the stop routine of family `f`: `text` in the
// error block with the material m and the property k, both named with the
// property's value on the listing line above it and on the console; with
// `at`, a check of the value just read, also the line of its card.
[[noreturn]] void material_stop(Analysis& A, Family f, const std::string& text, int m, int k);
[[noreturn]] void material_stop(Analysis& A, Family f, const std::string& text, int m, int k, const CardLine& at);

// The 3D solid family's material section: read_materials, the closing card,
// then the integration rule of the element last read (INTEGR3D with NGAUL).
void CONSTITUTIVAS(Analysis& A);

// The closing card of a model section: one text item, not used.
void read_closing_card(Analysis& A);

}  // namespace tavro
