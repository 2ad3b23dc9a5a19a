// Element mass matrices held for the whole of a dynamic load interval
// (IMASS = 1 in 2D, every shell dynamic interval): formed once at its first
// increment, or after a restart, and used wherever the element routines
// would otherwise form them.
#pragma once

#include "core/array.h"

namespace tavro {

struct HeldMatrices {
  Array3<double> HMASA{"HMASA"};  // (MEVAB, MEVAB, NELEM) mass matrix of each element
  int interval = 0;               // load interval the matrices were formed for (0: none)
  int element = 0;                // element whose matrix was handed over last (0: none)
};

}  // namespace tavro
