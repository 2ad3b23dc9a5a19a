// Element matrices of the 3D beam family: the stiffness ESTIF (section
// stiffness B^T D B along the axis plus, under large rotations, the
// geometric part of the point's section forces), the viscous damping EDAMP
// and, in dynamic intervals, the mass and effective terms. The section
// matrices come from the section record formed before the analysis; no
// section law is called on this road.
#pragma once

#include "base/analysis.h"
#include "numeric/dense_ref.h"
#include "stiffness/element_services.h"

namespace tavro {

// One section point of the loaded element: ESTIF += DVOLU B^T D B over the
// NSTRE rows of B and, with LARGE not 0 and NTYPE 1, the geometric
// stiffness of the section forces STRSG (N, M-YY, M-ZZ, T, V-Y, V-Z) of the
// point. The local force (N, V-Y, V-Z) and moment (T, M-YY, M-ZZ) are
// turned to global components with the point's current triad Λ (copy 2 of
// LOCGLOB, columns the local axes): n = Λ N, m = Λ M. With x' the axis
// derivative of the current positions (rows 1..3 of ELDIS, one column per
// node) and ~ the cross-product matrix, the node pair (a, b) receives
//   rotation-translation   N_a N'_b ~n
//   translation-rotation  -N'_a N_b ~n
//   rotation-rotation     -N'_a N_b ~m + N_a N_b (n x'^T - (n . x') I)
// times DVOLU (not symmetric). SHAPEN and CARTD row 1 are the point's.
void KMATRI_B3D(Analysis& A, CMat BMATX, CVec STRSG, double DVOLU, CMat D, CMat ELDIS, int IGAUL);

}  // namespace tavro
