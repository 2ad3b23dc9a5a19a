// Section matrices of a beam element's cross-section for its stiffness and
// damping (CGLOB1D_B3D for type 1, KLOCDISIP for types 2 and 30: the same
// computation) and the viscous damping of one point (DMATRI_B3D).
#pragma once

#include "base/analysis.h"
#include "kinematics/beam_bmatrix.h"
#include "numeric/dense_ref.h"

namespace tavro {

// DMANX (section stiffness), DMANB (averaged material matrix) and CVISC
// (section viscosity), each NTENS x NTENS and symmetric, unpacked from the
// section record of section ISECT (BASE4 cell 0, component 0). Every point
// of an element, and every element of a section, gets the same matrices.
void CGLOB1D_B3D(Analysis& A, Mat DMANX, Mat DMANB, Mat CVISC);
inline void KLOCDISIP(Analysis& A, Mat DMANX, Mat DMANB, Mat CVISC) {
  CGLOB1D_B3D(A, DMANX, DMANB, CVISC);
}

// EDAMP += DVOLU B^T CVISC B over NEVAB x NEVAB (products over NTENS rows,
// the sum over NSTRE), BMATX (NTENS, MDOFN * MNODE). Small rotations only:
// with LARGE not 0 nothing is added.
void DMATRI_B3D(Analysis& A, CMat BMATX, double DVOLU, CMat CVISC);

}  // namespace tavro
