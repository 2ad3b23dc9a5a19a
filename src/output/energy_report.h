// Energy balance report after a converged increment of the 2D and 3D solid
// families: deformation power (internal forces times velocities), kinetic
// power (velocities times mass times accelerations), Rayleigh damping power
// (velocities times damping times velocities, counted once per component of
// the element's composite whose law is not the Kelvin law 7) and input
// power (element loads times velocities); the input and damping energies
// are integrated over time with the trapezoidal rule from the powers of the
// previous report. STFOR and TOFOR are overwritten.
//
// At rest (every velocity and acceleration zero, as in a static interval)
// the kinetic and damping powers are exactly +0.0 and, when every element
// has the same counts (type, nodes, freedoms, integration rule), only the
// last element's stiffness, mass and damping are formed: the pass over the
// others would store their records back unchanged, so the work arrays,
// buffers and control words end as after the whole pass, and the point
// counter KGAUS advances by the element count times the last element's
// points. Under finite strain in the first iteration of an interval, where
// the element measure CLENG is taken anew, the whole pass is run. At rest a
// non-finite mass or damping entry gives no power (the whole pass would
// stop on the floating-point trap of infinity times zero).
//
// Names of the report and the fields that hold them: PDEFO EN.POTDEF, PKINE
// EN.POTCIN, PDISI C.POTDI, PINTR C.POTIN, EINTR C.ENEIN, EDISI
// C.ENEDI.
#pragma once

#include <functional>

#include "base/analysis.h"

namespace tavro {

// The element stiffness of the family (RIGIV3D, RIGI_V2D): loads element
// IELEM and forms its tangent stiffness in ESTIF, without Newmark terms.
using ElementStiffness = std::function<void(Analysis& A, int IELEM)>;

void MENERG(Analysis& A, Family f, const ElementStiffness& stiffness);
inline void MENERG_V3D(Analysis& A, const ElementStiffness& RIGIV3D) {
  MENERG(A, Family::Solid3D, RIGIV3D);
}
inline void MENERG_V2D(Analysis& A, const ElementStiffness& RIGI_V2D) {
  MENERG(A, Family::Solid2D, RIGI_V2D);
}
inline void MENERG_SH(Analysis& A, const ElementStiffness& RIGI_SH) {
  MENERG(A, Family::Shell, RIGI_SH);
}

}  // namespace tavro
