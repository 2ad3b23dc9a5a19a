// Update of displacements, velocities and accelerations (UPDAT_V2D,
// UPDAT_V3D, UPDAT_SH, UPDAT_B3D), chosen by the mode word:
//
// Mode 1, after the solve (and the arc-length step) of an iteration: the
// correction ASDIS is added to DDISP(., 1) and TDISP(., 1), restrained and
// free degrees of freedom alike; in a dynamic interval the velocities and
// accelerations follow (Newmark with INERT = 1, else the rate of the
// displacement increment). Beams with large rotations (LARGE = 1) compose
// the rotations instead (RLG_UPDAT); with LARGE neither 0 nor 1 a beam
// update changes nothing.
//
// Any other mode, from the reactions routine after it has put the
// out-of-balance force of every restrained degree of freedom into FIXED:
// the forces are added to the reactions of the interval, one row per
// restrained node in input order, and each is moved into TLOAD of the first
// element (in element order, first node of its node order) that holds the
// degree of freedom, so that the assembled residual there becomes zero. With
// convection restraints (NCFIX > 0) and element types from the family's
// threshold on, the forces at free degrees of freedom are moved too.
#pragma once

#include <functional>

#include "base/analysis.h"
#include "base/newmark_constants.h"
#include "core/array.h"
#include "solvers/element_routines.h"

namespace tavro {

// The reaction arrays of the load interval and its count of convection and
// radiation restraints (kept by the boundary-condition input).
struct ReactionArrays {
  Array2<double>& TREACM;  // (restrained nodes, MDOFN) reactions
  Array2<double>& TREACT;  // 3D solids: reactions of element types from 20 on
  int NCFIX;
};

// The large-rotation update of the beam family (RLG_UPDAT).
using LargeRotationUpdate = std::function<void(Analysis&)>;

// Routines used in mode 2: load_element, store_element, load_node.
// `RLG_UPDAT` is called by beams with LARGE = 1 in mode 1 only.
void UPDAT(Analysis& A, Family f, const ElementRoutines& R, int mode, const ReactionArrays& rx,
           const LargeRotationUpdate& RLG_UPDAT = {});

inline void UPDAT_V2D(Analysis& A, const ElementRoutines& R, int mode, const ReactionArrays& rx) {
  UPDAT(A, Family::Solid2D, R, mode, rx);
}
inline void UPDAT_V3D(Analysis& A, const ElementRoutines& R, int mode, const ReactionArrays& rx) {
  UPDAT(A, Family::Solid3D, R, mode, rx);
}
inline void UPDAT_SH(Analysis& A, const ElementRoutines& R, int mode, const ReactionArrays& rx) {
  UPDAT(A, Family::Shell, R, mode, rx);
}
inline void UPDAT_B3D(Analysis& A, const ElementRoutines& R, int mode, const ReactionArrays& rx,
                      const LargeRotationUpdate& RLG_UPDAT) {
  UPDAT(A, Family::Beam3D, R, mode, rx, RLG_UPDAT);
}

// Mode 1 with plain addition (every family but large-rotation beams): the
// whole update of an iteration. A dynamic interval with DTIME = 0 stops the
// run with " >>>> REVISAR INCREMENTO DE TIEMPO DTIME=0.0 " before anything
// changes.
void update_displacements(Analysis& A);
inline void SML_UPDAT(Analysis& A) { update_displacements(A); }
// The velocity and acceleration of freedom d after its correction ASDIS(d)
// in a dynamic interval, with the constants ANMK0, ANMK1 of the step:
// Newmark (INERT = 1; predictor at ITER 1, linear corrector after) or the
// rate of the displacement increment. DDISP(d, 2..3) receive the changes.
void update_rates(Analysis& A, int d);

// Mode 2.
void update_reactions(Analysis& A, Family f, const ElementRoutines& R, const ReactionArrays& rx);

}  // namespace tavro
