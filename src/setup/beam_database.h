// Element database of the 3D beam family: the layout step OTABR_B3D and the
// record moves of its six stores (state in BeamData, base/beam_data.h).
//
// Every move checks the upper ends of its keys and stops through RUNEND_B3D
// with its own numbered message; a key below its range ends in the
// subscript check.
#pragma once

#include "base/analysis.h"

namespace tavro {

// Layout words, stores and work vectors (all zero), the frontal and GMRES
// work arrays, MEVAB, MBAND := 500, NSTR1 := 6. Needs NPOIN, NELEM, NMATS,
// MNODE, MDOFN, NTENS, NSECC and MTRAP.
void OTABR_B3D(Analysis& A);

// Point record (IELEM, IG, slot ISLOT) in state ISTATE; IFLAG 1 stores VB1,
// any other value loads it.
void BASE1_B3D(Analysis& A, int IELEM, int IG, int ISLOT, int ISTATE, int IFLAG);
// Cell records: internal variables (VB2) and strains and stresses (VB3).
void BASE2_B3D(Analysis& A, int IELEM, int IG, int ICELL, int ISLOT, int ISTATE, int IFLAG);
void BASE3_B3D(Analysis& A, int IELEM, int IG, int ICELL, int ISLOT, int ISTATE, int IFLAG);
// Section-matrix record (ISECT, ICELL, ISLOT); cell 0 is the section, whose
// slot is always 0: ISLOT is set to 0 for it.
void BASE4_B3D(Analysis& A, int ISECT, int ICELL, int& ISLOT, int IFLAG);

// Element record n: store the current element (loads staged in TLOADM,
// ELOADM, RLOADM) / load it, then TYPE_B3D and INTE_B3D(NGAUL). Node
// numbers are kept in the input numbering, as in the other families.
void BASE5I_B3D(Analysis& A, int n);
void BASE5O_B3D(Analysis& A, int n);
// Node record n: NGLIB and IPOSN. The load takes |n|.
void BASE6I_B3D(Analysis& A, int n);
void BASE6O_B3D(Analysis& A, int n);

}  // namespace tavro
