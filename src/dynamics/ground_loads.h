// Inertial loads of a ground acceleration (FMASIC_V2D, FMASIC_SH, FMASICV3D,
// FMASIC_B3D): at step
// INCR of a dynamic interval with IACEL = 1 the step's change of the two
// accelerogram components (ACL(1, k) at the first step, ACL(INCR, k) -
// ACL(INCR - 1, k) up to step KINTP + 1, then 0) times the row sums of every
// element's mass matrix, into RLOAD column 1: component 1 on the first
// freedom of every node, component 2 on the second, nothing on the others.
// Every element is loaded, active or not; the increment input then scales
// the loads by DFACT.
#pragma once

#include "base/analysis.h"

namespace tavro {

void FMASIC(Analysis& A, Family f);
inline void FMASIC_V2D(Analysis& A) { FMASIC(A, Family::Solid2D); }
inline void FMASICV3D(Analysis& A) { FMASIC(A, Family::Solid3D); }
inline void FMASIC_B3D(Analysis& A) { FMASIC(A, Family::Beam3D); }
inline void FMASIC_SH(Analysis& A) { FMASIC(A, Family::Shell); }

}  // namespace tavro
