// Flow vectors: the gradient of a yield function or plastic potential with
// respect to the stress, with doubled shear components. The vector is
// C1 grad(3 sm) + C2 grad(sqrt J2) + C3 grad(J3), with corner forms of the
// coefficients within one degree of the Tresca, Mohr-Coulomb and
// four-parameter corners.
#pragma once

#include "material/surfaces/invariants.h"

namespace tavro {

// The shape data of one surface: the yield surface takes properties 20, 23,
// 24, 25 and the friction angle; the potential 26, 27, 28, 29 and the
// dilatancy angle.
struct SurfaceShape {
  double ANGLE = 0, R = 0, ALPHA = 0, GAMMA = 0, DELTA = 0;
  int code = 0;
};

// The yield surface's and the potential's shapes of the set's material.
SurfaceShape yield_shape(const SurfaceSet& S, double FRICA);
SurfaceShape potential_shape(const SurfaceSet& S, double DILAT);

// AVECT := the flow vector of the surface at the invariants I (S.nvec
// components), ANORM := its squared length before the normalisation of law
// code 3 (which scales it to sqrt(2/3 AVECT.AVECT) = 1). At sqrt(J2) = 0
// nothing is written. Code 2 and 7 are Von Mises; code 6 gives +-1 in
// component 1 (sign of D1 when |D1| > |D2|, else of D2; +1 when both are
// zero); any other code gives zeros. The 2D set replaces the vector under
// finite strain with KSTRM 3 by the Von Mises gradient in the metric F^T F.
void flow_vector(const SurfaceSet& S, const SurfaceShape& sh, const PointInvariants& I,
                 CMat FGRAD, Vec AVECT, double& ANORM);

// The block's routine (FATFAC is the point's fatigue factor, read with FATSW).
void PLYIEL(Analysis& A, double ANGLE, const PointInvariants& I, double FATFAC, double R,
            double ALPHA, double GAMMA, double DELTA, int NCRIT, Vec AVECT, double& ANORM);
// The 2D routine.
void PLYIEL_V2D(Analysis& A, Vec AVECT, double ANGLE, int NCRIT, double R, double ALPHA,
                double GAMMA, double DELTA, const PointInvariants& I, double& ANORM, CMat FGRAD);

}  // namespace tavro
