// Rotation increment, curvature increment and tangent operator of the
// large-rotation beam at an integration point.
//
// theta is the rotation vector of the iteration's correction at the point
// (interpolated from the nodal corrections), theta' its derivative by arc
// length. The rotation field R(s) = exp(S(theta(s))) has the spatial
// curvature increment beta = axial(R' R^T) = T(theta) theta', T the tangent
// operator of beam_rotations.h.
#pragma once

#include "kinematics/beam_rotations.h"

namespace tavro {

// Through the half-angle vector b = tan(t/2) theta/t and its derivative b'
// (b = 0, b' = theta'/2 at t = 0), c = 2/(1 + |b|^2):
//   INCROT = I + c (S(b) + S(b)^2)         = exp(S(THEGP)),
//   BETA   = c (b' + b x b')               = T(THEGP) DTHGP,
//   INCGAM = c (S(b') + S(b)S(b') - S(b')S(b)) = S(BETA).
// Not defined at an odd multiple of half a turn (tan(t/2) unbounded): the
// corrections of one iteration stay far below that.
void THETAB(const Vec3& THEGP, const Vec3& DTHGP, Mat3& INCROT, Vec3& BETA, Mat3& INCGAM);

// MODE 1: B := T(ROTAC) A. MODE 2: A := T(ROTAC)^-1 B. At ROTAC = 0 the
// operator is the identity (the output is a copy of the input). Other modes:
// nothing.
void INC_COMP(Vec3& A, Vec3& B, const Vec3& ROTAC, int MODE);

}  // namespace tavro
