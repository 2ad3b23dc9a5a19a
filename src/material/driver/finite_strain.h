// Push-forward and pull-back with the deformation gradient on the finite-
// strain paths of the constitutive roads. Each road uses the transformation
// set it names: the 3D family's (strain decomposition of the general block,
// MODULI_V3D), the general block's own (law dispatch, elastic tangent; its
// component count and element type) and the 2D family's.
//
// Vector kinds: 1 pushes a stress forward, 2 pulls a stress back, 3 pushes a
// strain forward, 4 pulls a strain back. Matrix kinds: 1 pushes a tangent
// forward, 2 pulls it back. The vector or matrix is replaced in place.
#pragma once

#include "base/analysis.h"
#include "numeric/dense_ref.h"

namespace tavro {

enum class TransportSet { Solid3D, Block, Plane2D };

void transport(Analysis& A, TransportSet set, Vec v, CMat F, int kind);
void transport(Analysis& A, TransportSet set, Mat D, CMat F, int kind);

// The finite-strain paths: LARGE not 0, KSTRM 2 and the element type within
// the solid range of the road (3 to 6 in the general block and the 3D
// family, 3 to 5 in 2D).
inline bool block_finite_strain(const GeneralBlock& B) {
  return B.LARGE != 0 && B.KSTRM == 2 && B.NTYPE >= 3 && B.NTYPE <= 6;
}
inline bool finite_strain_3d(const Control& C) {
  return C.LARGE != 0 && C.KSTRM == 2 && C.NTYPE >= 3 && C.NTYPE <= 6;
}
inline bool finite_strain_2d(const Control& C) {
  return C.LARGE != 0 && C.KSTRM == 2 && C.NTYPE >= 3 && C.NTYPE <= 5;
}

// The elastic stress of a strain decomposition, formed by `form` (STRES from
// DMANX and STRAT). On the finite-strain path the strain is pushed forward
// first (both matrices too when KTMOD is 1); afterwards the strain, the
// thermal strain and the stress are pulled back, and both matrices pulled
// back whatever KTMOD is.
// Inlined into its callers: the small-strain road is then the form alone.
template <typename Form>
[[gnu::always_inline]] inline void decomposed_stress(Analysis& A, TransportSet set, bool finite,
                                                     int KTMOD, Vec STRAT, Vec STRANT, Vec STRES,
                                                     Mat DMANX, Mat DMATX, CMat F, Form&& form) {
  if (finite) {
    transport(A, set, STRAT, F, 3);
    if (KTMOD == 1) {
      transport(A, set, DMANX, F, 1);
      transport(A, set, DMATX, F, 1);
    }
  }
  form();
  if (finite) {
    transport(A, set, STRAT, F, 4);
    transport(A, set, STRANT, F, 4);
    transport(A, set, STRES, F, 2);
    transport(A, set, DMANX, F, 2);
    transport(A, set, DMATX, F, 2);
  }
}

}  // namespace tavro
