// Mass per unit length of every beam cross-section (DENSITY): the 6 x 6
// matrix of the rigid-section motion u = u0 + theta x (0, y - CGY, z - CGZ),
// summed over the cells with the mixture density of each cell's material.
// Indices 1-3 translate, 4-6 rotate, each along x (the member), y, z.
#pragma once

#include "base/analysis.h"

namespace tavro {

// Allocates MDENSY (NSECC, 6, 6) and fills it; needs the section centres
// (GEOCGME) and the materials.
void DENSITY(Analysis& A);

// DENSV(MATNO(1)) of every element but type 10: the mass per unit length of
// its section, the sum over cells and components of area * fraction *
// density (type 30: per unit volume, the one cell's fraction * density). A
// type-30 element whose section has other than one cell stops, after its
// four lines on the listing and the console. Formed at set-up, so that the
// first interval's gravity finds it.
void section_masses(Analysis& A);

// The stop of a type-30 element (IELEM, NTYPE) on section s of other than
// one cell: four lines on the listing, then the beam family's stop routine
// with the element, its nodes and the section named.
[[noreturn]] void single_cell_stop(Analysis& A, int s);

}  // namespace tavro
