// Boundary data of the current load interval and the output-curve tables.
//
// The interval arrays (names ending in M, and the thermal, free-code and
// reaction lists) are re-created by the boundary input of every load
// interval; the working lists (NOFIX) are restored from them at the start of
// every increment. The per-degree-of-freedom working arrays (IFFIX, FIXEM,
// TDISP, IFFIXT, FIXEMT) live in DofArrays.
#pragma once

#include <string>

#include "core/array.h"

namespace tavro {

struct IntervalData {
  // --- Mechanical supports of the interval
  Array1<int> NOFIXM{"NOFIXM"};      // (NVFIX) restrained nodes, input numbering, card order
  Array1<int> NOFIX{"NOFIX"};        // (NVFIX) working copy of NOFIXM
  Array2<int> IFFIXM{"IFFIXM"};      // (NTOTV, 2) 1 restrained; column 2 the previous codes
  Array1<double> FIXEMM{"FIXEMM"};   // (NTOTV) prescribed value of each listed freedom
  Array2<double> TREACM{"TREACM"};   // (NVFIX, MDOFN) reactions of the interval
  Array2<double> TREACT{"TREACT"};   // (NVFIX, MDOFN) working reactions

  // --- Free codes of the interval
  Array1<double> NOINT{"NOINT"};  // (NNOINT) nodes of the free-code cards, held as reals
  Array1<int> IFLIB{"IFLIB"};     // (NTOTV) 1 for a freedom named by a free-code card
  Array1<int> LIBEL{"LIBEL"};     // (NELEM) beams: 1 for an element named by a free-code card

  // --- Thermal supports and convection faces
  Array1<int> NOFIXT{"NOFIXT"};  // (max(NVFIX, NTFIX)) thermally restrained nodes, as read
  Array2<int> ICONVE{"ICONVE"};  // (faces, 5) element, then the face nodes as read

  // --- Output curves
  Array2<std::string> CURVA{"CURVA"};  // (NCURV+1, 3) name, abscissa and ordinate strings
  Array2<int> KDATS{"KDATS"};          // (NCURV, 10) items: 1-5 abscissa, 6-10 ordinate
};

}  // namespace tavro
