// The first steps of the shell internal-force pass: the generalized strains
// and elastic generalized stresses of every point (SHELLSTRESS) and the
// shear forces from the smoothed bending moments (SMOOTHBEND), kept in the
// current-state section record of the point (BAS1_SH slot 0, state 2):
// words 1..6 the forces Nxx, Nyy, Nxy and moments Mxx, Myy, Mxy, 7..8 the
// shear forces Qx, Qy, 9..14 the strains exx, eyy, gxy and curvatures
// kxx, kyy, kxy, all in the element's axes.
#pragma once

#include "base/analysis.h"
#include "numeric/dense_ref.h"

namespace tavro {

// Per element and point: the total displacements (TDISP) turned into the
// element's axes, GSTRA = B u and GSTRE = [A C; C D] GSTRA; the section
// record cleared, then GSTRE and GSTRA stored into it.
void SHELLSTRESS(Analysis& A);

// SMOBEND(P, 1..3) := the bending moments (words 4..6) of the elements
// around node P averaged with their areas as weights (every element at the
// node, in element order; an element's moments are the weighted mean of
// its points'); then per element the moment field interpolated
// linearly from its nodes gives Qx = dMxx/dx + dMxy/dy and Qy = dMxy/dx +
// dMyy/dy (words 7, 8 of each point's section record). A node of no element
// keeps zero moments.
void SMOOTHBEND(Analysis& A);

// Nodal internal forces of the generalized stresses GSTRE(1..6) of the
// current element IELEM (element axes, per unit length): f = sum over the
// points of weight x Jacobian x B^T GSTRE in the element's axes, turned to
// global components by diag(R, ..)^T and added to ELOAD column 3 (MODE 2)
// or columns 1 and 2 (MODE 1); any other MODE adds nothing. POINT n > 0
// takes the n-th point of the rule alone (GSTRE being its own stresses), 0
// every point. Loads the element record; the caller stores it.
void ELOAD_SH(Analysis& A, CVec GSTRE, int MODE, int POINT = 0);

}  // namespace tavro
