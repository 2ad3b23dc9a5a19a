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
// LOCGLOB, columns the local axes): n = Λ N, m = Λ M with M = (T, M-YY,
// -M-ZZ), M-ZZ being conjugate to the curvature -t3.th'. With x' the axis
// derivative of the current positions (rows 1..3 of ELDIS, one column per
// node) and ~ the cross-product matrix, the node pair (a, b) receives
//   rotation-translation   N_a N'_b ~n
//   translation-rotation  -N'_a N_b ~n
//   rotation-rotation     -N'_a N_b ~m + N_a N_b (n x'^T - (n . x') I)
// times DVOLU (not symmetric). SHAPEN and CARTD row 1 are the point's.
void KMATRI_B3D(Analysis& A, CMat BMATX, CVec STRSG, double DVOLU, CMat D, CMat ELDIS, int IGAUL);

// The nodal values of the loaded element for its beam routines (the work
// arrays of A.SK, sized at their first use): ELCOD the reference
// coordinates, plane 1 of ELDIS the total displacements and rotations (under
// large rotations the translations replaced by the current positions), and
// under large rotations DEINC the rotation corrections ASDIS of the
// iteration; with `rates`, plane 2 the velocities and, under large
// rotations, INPDE the translation corrections and plane 3 the rotational
// accelerations. Everything else is zero.
void beam_nodal_values(Analysis& A, bool rates);

// Element IELEM (KMODE 1 for a solve, 2 for the matrices of the dynamic
// forces): loads its record, integrates along the axis with the element's
// Gauss points (type 30: every point weighs 1), the section stiffness and
// viscosity of its section (MATNO(1)), the B matrix of small or large
// rotations, and stores the record back with CLENG, the element length,
// measured at the first iteration of the first increment of an interval
// while IFIRST is 1 (1 for type 30). Under small rotations the freedoms
// released by the interval are condensed out of ESTIF and EDAMP
// (beam_hinges.h). ESTIF and EDAMP start from zero; in a
// dynamic interval with IMASS 0 the mass, Rayleigh damping and, for KMODE 1,
// the effective stiffness follow (the dynamic steps of S).
void RIGIB3D(Analysis& A, int IELEM, int KMODE, const ElementServices& S = {});

}  // namespace tavro
