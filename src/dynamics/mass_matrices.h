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
// axisymmetric factor; the mass per unit area comes from the layers of the
// composite (property 3 is not read): sum rho_l t_l on the three
// translations, the rotary inertia sum rho_l (t_l z_l^2 + t_l^3 / 12) on
// the three rotations of every node.
void MASMAT_SH(Analysis& A, int IELEM);
// 3D: only element type 6 receives mass (any other type gets a zero
// matrix); EMASA is cleared whole.
void MASMATV3D(Analysis& A, int IELEM);
// The mass routine of a family (the beams' MASMATB3D).
void MASMAT(Analysis& A, Family f, int IELEM);

// All-elements forms: KGAUS := 0, then every element's mass into the one
// EMASA, which keeps the last element's matrix. The 2D form (IMASS = 1) and
// the shell form (every dynamic interval) also hold every element's matrix,
// formed by the family's own body, for the current load interval
// (HeldMatrices).
void MASMAT1_V2D(Analysis& A);
void MASMAT1V3D(Analysis& A);
void MASMAT1_SH(Analysis& A);

// The family takes its element masses from the held matrices: the shells
// always, the 2D family with IMASS = 1.
bool holds_mass(const Analysis& A, Family f);

// EMASA of element IELEM from the held matrices, the element loaded as the
// mass routine loads it; matrices not held for the interval are a fault of
// the caller and stop the run.
void held_mass(Analysis& A, Family f, int IELEM);
inline void held_mass(Analysis& A, int IELEM) { held_mass(A, Family::Solid2D, IELEM); }

// The element mass of the dynamic steps: held where holds_mass says so,
// formed otherwise (3D elements always form theirs).
void element_mass(Analysis& A, Family f, int IELEM);

// EDAMP += RAYLA * EMASA + RAYLB * ESTIF over the element's NEVAB x NEVAB
// block (the same in every family).
void DAMPM(Analysis& A);
inline void DAMPM_V2D(Analysis& A) { DAMPM(A); }
inline void DAMPM_V3D(Analysis& A) { DAMPM(A); }
inline void DAMPM_SH(Analysis& A) { DAMPM(A); }
inline void DAMPM_B3D(Analysis& A) { DAMPM(A); }

// The Rayleigh damping of the held road (DAMPM1_V2D, DAMPM1_SH): EDAMP +=
// RAYLA * (held mass of the element handed over last) + RAYLB * ESTIF over
// the NEVAB x NEVAB block, whatever EMASA holds; without held matrices for
// the interval the run stops.
void DAMPM1(Analysis& A);
inline void DAMPM1_V2D(Analysis& A) { DAMPM1(A); }
inline void DAMPM1_SH(Analysis& A) { DAMPM1(A); }

}  // namespace tavro
