// The element database of the 2D, 3D-solid and shell families: element and
// node records, integration-point records in two states (1 converged,
// 2 current), constitutive-matrix records, shell local axes and layer
// tensors, each store with its one-record work vector. Field positions are
// the words of RecordLayout.
//
// A family uses its own point stores (BAS1_V2D in 2D, BAS1_V3D and BAS1_SH
// in 3D and shell), compact stores of NP records each (POS_12 numbers
// them) that keep only the words in use; VBAS4 and VB4 serve 2D (one row per
// composite slot) and shell (one column per material).
#pragma once

#include "core/array.h"
#include "core/compact_store.h"

namespace tavro {

struct Database {
  // --- Element and node records
  Array1<double> VB5{"VB5"};      // (LBAS5) one element record
  CompactStore VBAS5{"VBAS5"};    // NELEM records of LBAS5 words, record e = element e
  Array1<double> VB6{"VB6"};      // (LBAS6) one node record
  Array2<double> VBAS6{"VBAS6"};  // (LBAS6, NPOIN) column n = node n

  // --- Shell local axes: 9 words per element, then one word per node
  Array1<double> VBAS3_SH{"VBAS3_SH"};  // (9*NELEM + NPOIN)
  Array1<double> VB3_SH{"VB3_SH"};      // (12) node words 1..3, rotation 4..12

  // --- Record numbers of the point store
  // 2D:    POS_12(element, I1, I2, 1, slot+1, state)
  // 3D:    POS_12(state, slot+1, I3, I2, I1, element)
  // shell: POS_12(state, slot+1, 1, I2, I1, element)
  ArrayN<int, 6> POS_12{"POS_12"};
  Array2<int> POS_4{"POS_4"};  // 2D: (NMATC, smax+1) row of VBAS4 of a composite slot

  // --- Point records, 2D
  CompactStore BAS1_V2D{"BAS1_V2D"};  // NP records of LBAS1 words
  Array1<double> VB1_V2D{"VB1_V2D"};    // (LBAS1)
  CompactStore BAS2_V2D{"BAS2_V2D"};  // NP records of LBAS2 words
  Array1<double> VB2_V2D{"VB2_V2D"};    // (LBAS2)

  // --- Point records, 3D solids
  CompactStore BAS1_V3D{"BAS1_V3D"};  // NP records of LBAS1 words
  Array1<double> VB1_V3D{"VB1_V3D"};
  CompactStore BAS2_V3D{"BAS2_V3D"};  // NP records of LBAS2 words
  Array1<double> VB2_V3D{"VB2_V3D"};

  // --- Point records, shells
  CompactStore BAS1_SH{"BAS1_SH"};  // NP records of 65 words
  Array1<double> VB1_SH{"VB1_SH"};    // (65)
  CompactStore BAS2_SH{"BAS2_SH"};  // NP records of 53 words
  Array1<double> VB2_SH{"VB2_SH"};    // (53)

  // --- Constitutive-matrix records
  Array2<double> VBAS4{"VBAS4"};        // 2D (N4, LBAS4); shell (LBAS4, NMATS+NMATC)
  Array1<double> VB4{"VB4"};            // (LBAS4)
  Array2<double> BAS4_V3D{"BAS4_V3D"};  // (LBAS4, NMATS+NMATC)
  Array1<double> VB4_V3D{"VB4_V3D"};    // (LBAS4)

  // --- Shell layer tensors: layer l of element e in column POINTVBAS7(e)+l
  Array1<int> POINTVBAS7{"POINTVBAS7"};  // (NELEM)
  Array2<double> VBAS7{"VBAS7"};         // (36, total layers)
};

}  // namespace tavro
