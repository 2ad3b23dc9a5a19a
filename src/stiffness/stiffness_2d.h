// Element matrices of the 2D family (plane stress 3, plane strain 4,
// axisymmetric 5): the stiffness ESTIF (B^T D B plus, under large
// displacements, the geometric part of the stored point stresses), the
// viscous damping EDAMP and, through the dynamics, the mass, Rayleigh
// damping and effective stiffness. Each point contributes the constitutive
// matrix stored for it; no material law is called.
#pragma once

#include "base/analysis.h"
#include "numeric/dense_ref.h"
#include "stiffness/element_services.h"

namespace tavro {

// Element IELEM: loads its record, integrates over its points (I, J) and
// stores the record back with CLENG, which the first iteration of the first
// increment of a load interval (while IFIRST = 1) recomputes as the area
// (the volume of revolution of an axisymmetric element), before the
// plane-stress thickness THICK (property 3, mixed over the composite;
// 0 means unit thickness) scales the volume element. An axisymmetric
// point's volume element carries 2 pi r, with 2 pi held in single precision.
// Element types other than 3, 4 and 5 write "UNKNOWN ELEMENT, SUBROUTINE :
// RIGI" to the console and stop the run at their first point. KMODE as in
// RIGIV3D. Under finite strain (LARGE not 0) the gradient is taken from the
// current node positions. Convection faces (ICONVE, NCONV) are read for the
// scalar-field types only.
void RIGI_V2D(Analysis& A, int IELEM, int KMODE, const ElementServices& S = {});

// Every element in turn through RIGI_V2D (mode 1), its record stored again
// after it (the loop of the global mass step). IELEM is the loop variable;
// KGAUS and KGAUT start from 0.
void RIGI1_V2D(Analysis& A, const ElementServices& S = {});

// Matrices of point (I, J) of element IELEM, all 4 x 4 (CTHER 2 x 2): the
// elastic DMATX, viscous CVISC and symmetric DMANT of the element's
// composite MATNE, with DMATX replaced by the point's stored matrix when the
// stiffness is formed anew after the first iteration of the run and the
// point's tangent flag (internal variable 9, truncated) is 0 or the strain
// is finite, for types below 6. THICK := the mixed property 3. For the
// scalar-field types (30 and above) the point's conduction and thermal
// coefficients replace DMANT and CTHER under the same conditions; CTHER is
// zero otherwise.
void CGLOB2D(Analysis& A, Mat DMATX, Mat CVISC, Mat DMANT, Mat CTHER, double& THICK, int IELEM,
             int I, int J);

// 2 pi as the axisymmetric volume element carries it (single precision).
inline constexpr double kTwoPiSingle = static_cast<double>(6.2831853071795865f);

}  // namespace tavro
