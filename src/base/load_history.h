// Load-history tables of dynamic load intervals (time steps and accelerogram
// points, 5000 rows each) and the element types kept by the coupled-field pass.
#pragma once

#include "core/array.h"

namespace tavro {

constexpr int kHistoryRows = 5000;

struct LoadHistory {
  Array2<double> FLEC{"FLEC"};      // (5000, 3) load factor, thermal factor, output mark
  Array1<double> FACTD{"FACTD"};    // (5000) working copy of FACTDM
  Array1<double> FACTDM{"FACTDM"};  // (5000) load-factor increment per step
  Array1<double> FACTDT{"FACTDT"};  // (5000) thermal load-factor increment per step
  Array1<double> TC{"TC"};          // (5000) accelerogram times
  Array2<double> ACC{"ACC"};        // (5000, 2) accelerogram as read and scaled
  Array1<double> FAU{"FAU"};        // (5000) resampling work
  Array2<double> ACL{"ACL"};        // (5000, 2) accelerogram in use
  double DTACL = 0.0;               // time step ACL was resampled to (0: not resampled)
  double DTREC = 0.0;               // time step of the interval's dynamic record
  Array1<double> IPRTYP{"IPRTYP"};  // (NELEM) element types kept by the coupled-field pass
};

}  // namespace tavro
