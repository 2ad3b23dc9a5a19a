// Degree-of-freedom arrays (created once NTOTV is known) and the band matrix
// with its right-hand side (created anew at the first increment of every
// load interval when a band solver is chosen).
#pragma once

#include "core/array.h"

namespace tavro {

struct DofArrays {
  Array2<int> IFFIX{"IFFIX"};     // (NTOTV, 2); shell (NTOTV, 6): column 1 = 1 restrained
  Array1<double> FIXEM{"FIXEM"};  // (NTOTV) prescribed values of the increment
  Array1<int> IPERM{"IPERM"};     // (NTOTV) equation number, 0 restrained
  Array1<double> FIXED{"FIXED"};  // (NTOTV) prescribed values of the solve
  Array1<double> FIXWO{"FIXWO"};  // (NTOTV) the same for the arc-length solve
  Array1<double> ASDIS{"ASDIS"};  // (NTOTV) correction of the iteration
  Array2<double> DDISP{"DDISP"};  // (NTOTV, 3) increment: displacement, velocity, acceleration
  Array2<double> TDISP{"TDISP"};  // (NTOTV, 3) totals
  Array2<double> TDISPM{"TDISPM"};  // (NTOTV, 3) copy of TDISP at the last converged increment
  Array2<double> DISPM{"DISPM"};    // (NTOTV, 3) arc-length solution
  Array1<double> STFOR{"STFOR"};    // (NTOTV) internal forces
  Array1<double> TOFOR{"TOFOR"};    // (NTOTV) external forces
  Array2<int> IFFIXT{"IFFIXT"};     // (NTOTV, 2) thermal fixity codes
  Array1<int> FIXEMT{"FIXEMT"};     // (NTOTV) prescribed temperatures, as integers
  Array2<double> TDISPT{"TDISPT"};  // (NPOIN, 3) nodal temperatures

  // Band matrix: coefficient (a, b) in row IPERM(a), column NBAND+IPERM(b)-IPERM(a).
  Array2<double> STIFFG{"STIFFG"};  // (NTOTV, MBAND); shell (NEQ, MBAND)
  Array1<double> ELOADG{"ELOADG"};  // (NTOTV); shell (NEQ)
};

}  // namespace tavro
