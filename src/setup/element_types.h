// Counts of the current element's type (TYPEV2D, TYPEV3D, TYPE_SH,
// TYPE_B3D): degrees of freedom per node NDOFN, stress components NSTRE,
// constitutive-vector size NSTR1, integration points per direction NGAUL,
// NGAUE, NGAU3, and NEVAB = NDOFN * NNODE, from NTYPE, NNODE and NGAUS of the
// control area. A type code the family does not list keeps every count but
// NEVAB, which is then formed with the NDOFN of the element before.
#pragma once

#include "base/analysis.h"

namespace tavro {

void element_type(Control& C, Family f);

inline void TYPEV2D(Analysis& A) { element_type(A.C, Family::Solid2D); }
inline void TYPEV3D(Analysis& A) { element_type(A.C, Family::Solid3D); }
inline void TYPE_SH(Analysis& A) { element_type(A.C, Family::Shell); }
inline void TYPE_B3D(Analysis& A) { element_type(A.C, Family::Beam3D); }

}  // namespace tavro
