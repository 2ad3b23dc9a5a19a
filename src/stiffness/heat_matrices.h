// Matrices of the scalar-field (heat-conduction) elements: the convection
// matrix of an element face, and the heat capacity that takes the place of
// the damping. The conduction matrix itself is the type-30 branch of the 2D
// point matrices.
#pragma once

#include "base/analysis.h"
#include "core/array.h"

namespace tavro {

// Convection face c of element IELEM (row c of the interval's ICONVE: the
// element, then the face's nodes in input numbering): reloads the element,
// integrates the face as a line with the side rule of the element and the
// mixed property 57 as coefficient h, and adds N_i h N_k dA into ESTIF at
// the element nodes that are the face's nodes i, k. Type 7 faces carry
// 2 pi r in the 2D family. The shell member (which nothing calls) runs the
// same body with the shell element records and two coordinates per node.
void CONVEC(Analysis& A, Family f, int IELEM, int c);
inline void CONVEC_V2D(Analysis& A, int IELEM, int c) { CONVEC(A, Family::Solid2D, IELEM, c); }
inline void CONVEC_SH(Analysis& A, int IELEM, int c) { CONVEC(A, Family::Shell, IELEM, c); }

// EDAMP(j, i) := C EMASA(j, i) and EMASA(j, i) := 0 for i, j = 1..NNODE (one
// freedom per node), C the mixed property 58 of composite MATNO(1). The 2D
// member also sets NCOMP := NUCOM(MATNE).
void TERMECD_V2D(Analysis& A);
void TERMECD_V3D(Analysis& A);
inline void TERMECD_SH(Analysis& A) { TERMECD_V2D(A); }

}  // namespace tavro
