// Element stiffness of the flat layered-shell triangle (RIGI_SH, KMATRI_SH):
// constant-strain membrane plus discrete-Kirchhoff plate, formed in the
// element's plane with the section matrices of its composite (membrane A,
// bending D, coupling B of the elastic set-up), turned to global axes, plus
// a drilling stiffness E A t n n^T on the rotations of every node where all
// elements share one plane (the flat element has none of its own).
#pragma once

#include "base/analysis.h"
#include "numeric/dense_ref.h"
#include "stiffness/element_services.h"

namespace tavro {

// Element IELEM: loads its record, turns its coordinates into its plane,
// integrates its one point (measure half the Jacobian, the area) and stores
// the record back with CLENG, the element area, re-measured in the first
// iteration of the first increment of a load interval (IFIRST = 1). EDAMP
// is cleared. KMODE and S are not read (no mass or damping here).
void RIGI_SH(Analysis& A, int IELEM, int KMODE, const ElementServices& S = {});

// ESTIF (cleared whole) := the element matrix of the point in global axes,
// R^T (DVOLU B^T D B) R with the 6 x 6 section matrix [A B; B D], plus the
// drilling blocks of the coplanar nodes (VBAS3_SH flags).
void KMATRI_SH(Analysis& A, int IELEM, double DVOLU, CMat BMATX);

// Every element through RIGI_SH in mode 1, its record stored again after
// it; KGAUS and KGAUT start from 0.
void RIGI1_SH(Analysis& A, const ElementServices& S = {});

}  // namespace tavro
