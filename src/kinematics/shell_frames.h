// Local frames of the flat shell triangles: the rotation matrix of every
// element and the drilling weight of every node (COOPNODES, LOCROTMAT),
// kept in the local-axes store VBAS3_SH, and the turn of the current
// element's coordinates (SWCOORD) and nodal displacements (SWDISPL) into the
// element's axes.
//
// R (3 x 3): row 1 the local x axis, row 2 the local y axis, row 3 the unit
// normal, in global components; a global vector g has local components R g.
// VBAS3_SH holds R of element e row by row in words 9(e-1)+1..9e, then the
// drilling weight of node p in word 9 NELEM + p, falling smoothly with the
// largest angle between the normals of the elements at the node (opposite
// normals count as parallel; drilling_weight).
#pragma once

#include "base/analysis.h"
#include "numeric/dense_ref.h"

namespace tavro {

// R (9 values row by row) of a triangle with corners GC(k, 1..3), k = 1..3,
// and element-card angles EANG: the identity when the three angles are 0;
// otherwise the normal N = (P2 - P1) x (P3 - P1) / |...|, the local x axis
// the unit vector of the global XZ plane normal to N ((1, 0, 0) when
// N1 = 0) and y = N x x. The geometric branch needs a non-zero normal.
void LOCROTMAT(CMat GC, CVec EANG, Vec R);

// Frames of every element and node drilling weights into VBAS3_SH (cleared first).
// BAS5_NODES(k, e): node k (1..3) of element e as stored (the sign is only a
// frontal mark); BAS5_EANGLES(1..3, e): its card angles. Any number of
// elements may meet at a node. Refused through the shell stop routine:
// a degenerate triangle (zero area), and an element whose card angles are
// all 0 while it does not lie parallel to the XY plane (its frame would be
// the global one and the element analysed as its projection).
void COOPNODES(Analysis& A, const Array2<double>& BAS5_NODES, const Array2<double>& BAS5_EANGLES);

// Weight of the drilling stiffness at a node whose element normals make at
// most the angle of sine `fold`, in units of the section's bending
// stiffness: 1e-4 + (1e-2 - 1e-4) / (1 + (fold / 1e-2)^2), smooth in the
// angle (no coplanarity switch), 1e-2 at a flat node.
double drilling_weight(double fold);

// The same from the element records (their first three node entries and
// their card angles), once after the model input.
void COOPNODES(Analysis& A);

// ELCODLO(:, n) := R ELCOD(:, n) for n = 1..MNODE (ELCODLO cleared first),
// then node 1 moved to the origin for n = 1..NNODE. Loads the element's R
// into VB3_SH(4..12).
void SWCOORD(Analysis& A, int IELEM);

// ELDVECLO(1..6, n) := diag(R, R) ELDVEC(1..6, n) for the three nodes;
// columns 4..6 of ELDVECLO cleared. Translations and rotations turn alike.
void SWDISPL(Analysis& A, int IELEM, CMat ELDVEC, Mat ELDVECLO);

}  // namespace tavro
