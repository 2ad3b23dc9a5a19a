// Current-element work arrays: the one element being processed, unpacked
// from its record. Sized by per-element maxima (MNODE, MDOFN, MEVAB) only.
// Extents per family (2D / 3D / shell):
//   MATNO 2/3/2; EAEULER -/3/3; POSGP, WEIGP the largest integration order
//   (RecordLayout::max_gauss); ELCOD 2/3/3 x MNODE; ELCODLO shell 3 x MNODE;
//   SHAPEN MNODE/MNODE/6; DERIV 2/3/2 x MNODE; CARTD 2xMNODE/3xMNODE/2x6;
//   TLOADT 2D and shell; ELOADT, RLOADT 2D only.
#pragma once

#include "core/array.h"

namespace tavro {

struct ElementWork {
  // --- Element description
  Array1<int> LNODS{"LNODS"};        // (MNODE) node numbers, current numbering
  Array1<int> MATNO{"MATNO"};        // (2 or 3) MATNO(1) = composite material
  Array1<double> VAREL{"VAREL"};     // (5) FRACL, NTYPE, NNODE, NGAUS, NINTE
  Array1<double> EAEULER{"EAEULER"};  // (3) Euler angles (3D, shell)

  // --- Integration rule of the element
  Array1<double> POSGP{"POSGP"};
  Array1<double> WEIGP{"WEIGP"};

  // --- Element matrices and vectors (MEVAB)
  Array2<double> ESTIF{"ESTIF"};  // (MEVAB, MEVAB)
  Array2<double> EMASA{"EMASA"};
  Array2<double> EDAMP{"EDAMP"};
  Array1<double> TLOAD{"TLOAD"};  // (MEVAB)
  Array2<double> ELOAD{"ELOAD"};  // (MEVAB, 3)
  Array2<double> RLOAD{"RLOAD"};  // (MEVAB, 3)
  Array2<double> EDISP{"EDISP"};  // (MEVAB, 3) displacement, velocity, acceleration

  // --- Staging copies for the element record (mechanical M, thermal T)
  Array1<double> TLOADM{"TLOADM"};
  Array2<double> ELOADM{"ELOADM"};
  Array2<double> RLOADM{"RLOADM"};
  Array1<double> TLOADT{"TLOADT"};
  Array2<double> ELOADT{"ELOADT"};
  Array2<double> RLOADT{"RLOADT"};

  // --- Geometry and shape functions of the current element and point
  Array2<double> ELCOD{"ELCOD"};      // (coordinate, node)
  Array2<double> ELCODLO{"ELCODLO"};  // shell: in the element's local axes
  Array1<double> SHAPEN{"SHAPEN"};
  Array2<double> DERIV{"DERIV"};  // (direction, node) local derivatives
  Array2<double> CARTD{"CARTD"};  // (direction, node) Cartesian derivatives

  // --- Input buffer: prescribed values of one boundary card (MDOFN)
  Array1<double> PRESC{"PRESC"};
};

}  // namespace tavro
