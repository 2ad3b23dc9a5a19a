// Element mass matrices of the 2D, 3D solid and shell families (MASMAT_V2D,
// MASMATV3D, MASMAT_SH) and the Rayleigh damping of an element (DAMPM_*).
//
// A mass routine loads element IELEM, integrates density times shape-function
// products with the element's own rule and leaves the matrix in EMASA, rows
// and columns node by node ((node - 1) * NDOFN + DOF): the consistent matrix
// when IMCON is 1, else the row-sum lumped one. Only equal degrees of freedom
// of two nodes are coupled. Density and thickness are the rule-of-mixtures
// properties 4 and 3 of the element's composite. It sets MATNE, MATNO2,
// IGAUS and advances KGAUS by one per integration point.
#pragma once

#include "base/analysis.h"

namespace tavro {

// 2D: thickness factor when property 3 is not 0, and 2*pi*r (2*pi rounded
// to single precision) for the axisymmetric type 5; sets NCOMP. Entries
// outside the element's leading block are left as they were.
void MASMAT_V2D(Analysis& A, int IELEM);
// Shell: the 2D body with three coordinates per node turned into the
// element's plane (SWCOORD), the shell triangle's functions and no
// axisymmetric factor; each of the six freedoms of a node, rotations
// included, receives the same entries (a translational mass on rotations,
// used by dynamic intervals only).
void MASMAT_SH(Analysis& A, int IELEM);
// 3D: only element type 6 receives mass (any other type gets a zero
// matrix); EMASA is cleared whole.
void MASMATV3D(Analysis& A, int IELEM);
// The mass routine of a family (the beams' MASMATB3D).
void MASMAT(Analysis& A, Family f, int IELEM);

// All-elements forms: KGAUS := 0, then every element's mass into the one
// EMASA, which keeps the last element's matrix. The 2D form (IMASS = 1)
// also holds every element's matrix, formed by the reference rule, for the
// current load interval (HeldMatrices).
void MASMAT1_V2D(Analysis& A);
void MASMAT1V3D(Analysis& A);
// Shell: the shell body for every element, NCOMP set, in the element planes.
void MASMAT1_SH(Analysis& A);

// EMASA of element IELEM from the held matrices, the element loaded as the
// mass routine loads it; matrices not held for the interval are a fault of
// the caller and stop the run.
void held_mass(Analysis& A, int IELEM);

// The element mass of the dynamic steps: held in 2D with IMASS = 1, formed
// otherwise (IMASS is a 2D and shell option: 3D elements always form theirs).
void element_mass(Analysis& A, Family f, int IELEM);

// EDAMP += RAYLA * EMASA + RAYLB * ESTIF over the element's NEVAB x NEVAB
// block (the same in every family).
void DAMPM(Analysis& A);
inline void DAMPM_V2D(Analysis& A) { DAMPM(A); }
inline void DAMPM_V3D(Analysis& A) { DAMPM(A); }
inline void DAMPM_SH(Analysis& A) { DAMPM(A); }
inline void DAMPM_B3D(Analysis& A) { DAMPM(A); }

}  // namespace tavro
