// Local triads of the beam elements (LOCVERT and its helpers) and their
// Euler angles (GEULER).
//
// At each integration point the local x axis is the element's tangent; the
// local y axis is horizontal (its Z component the cosine of pi/2, which is
// 6.123e-17, not 0) and z = x cross y points upward. An element parallel to
// the global Z axis takes global X as its reference instead. The vertical
// test compares the signed coordinates of the element's own nodes, so a
// member and its mirror image through the Z axis get the same kind of triad.
#pragma once

#include <array>

#include "base/analysis.h"
#include "kinematics/beam_rotations.h"

namespace tavro {

// Columns: local x, y, z (AXES[j][k] = component k of axis j).
using Triad = std::array<Vec3, 3>;

// Shape functions along an element of NNODE nodes (2, else 3) at S.
void LOCFR1D(int NNODE, double S, Vec3& SHAPE, Vec3& DERIV);
// VN = VT / |VT|.
void LOCNORM(const Vec3& VT, Vec3& VN);
// The triad of tangent VT: MODE 1 with global Z as reference, 2 with global
// X; ANG the angle of y above the reference plane. A degenerate tangent
// stops the run with IELEM and MODE.
void LOCAMVI(Analysis& A, const Vec3& VT, double ANG, int MODE, Triad& AXES);

// The reference triad of the loaded element (LNODS, NNODE of 2 or 3) at
// the natural coordinate S: x along the tangent there, by the rule above.
// A tangent of zero stops with IELEM and IG.
Triad reference_axes(Analysis& A, double S, int IG);

// LOCGLOB of every element and integration point (three equal copies) and
// the listing block of each. IOPT is 1. An element of other than 2 or 3
// nodes stops after the console message; an element of zero length stops
// with its number.
void LOCVERT(Analysis& A, int IOPT);

// IMODE 1: RTRIAD := the triad of element IELEM at point IG, copy N, as the
// matrix whose rows are the axes (column by column), EANG := its z-x-z
// angles in radians. IMODE 0: RTRIAD := the rotation of EANG in degrees.
void GEULER(Analysis& A, int IG, std::array<double, 9>& RTRIAD, std::array<double, 3>& EANG,
            int IMODE, int N);

}  // namespace tavro
