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

}  // namespace tavro
