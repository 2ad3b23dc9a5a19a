// Geometry and mechanical loads of a shell load interval: the area of every
// triangle into its record (VAREL(1)), the signed projected areas of one
// triangle, and the readers of gravity, edge and face loads, which add
// lumped shares of each resultant to the element load vectors (column 1 of
// RLOAD; entry 6(p-1)+k for node position p, k = 1..3 forces, 4..6 moments).
#pragma once

#include "base/analysis.h"
#include "core/cards.h"

namespace tavro {

// VAREL(1) of every element record := the area of its triangle, half the
// Jacobian determinant of its corners in the element's plane (a triangle of
// zero or negative area stops the run in JACOB2D_SH).
void EVALELEMENTAREA(Analysis& A);

// Signed areas of the projections of element IELEM's triangle onto the
// planes x = 0 (AX, the x component of (P2 - P1) x (P3 - P1) / 2), y = 0 (AY,
// minus its y component) and z = 0 (AZ, its z component). Overwrites ELCOD.
void EVALPROYECTEDAREA(Analysis& A, int IELEM, double& AX, double& AY, double& AZ);

// Gravity: the card of the three angles (degrees) and the constant G, then
// the weighted construction steps; direction -(sin t sin p, sin t cos p,
// cos t); each node of an element of a listed step gets a third of its
// weight G area sum over layers (thickness x sum of fraction x density).
void GRAVITYLOADONNODES(Analysis& A, LineSource& src);

// Edge loads: a count, then per edge two node numbers and six values per
// unit length (global forces and moments); each end node receives half of
// the resultant over the straight segment, in its first element.
void EDGELOADONELEMENTS(Analysis& A, LineSource& src);

// Face loads: a count, then per entry the element, an axis code and a
// projection code, and three values per unit area. Axis 0: global values
// times the area (projection 0) or each times its signed projected area
// (projection 1); axis 1: values in the element's axes, turned to global
// components by R^T and times the area; other codes add nothing. Each node
// of the element receives a third.
void FACELOADONELEMENTS(Analysis& A, LineSource& src);

}  // namespace tavro
