// Convergence test (CONVER_V2D, CONVER_V3D, CONVER_SH, CONVER2_B3D), the last
// solution step of every iteration, after the internal forces:
//   1. the reactions routine moves the out-of-balance forces of the
//      restrained degrees of freedom into the element loads;
//   2. internal (STFOR, column 1 of ELOAD) and external (TOFOR, TLOAD) forces
//      are assembled, and every element's ELOAD(., 1) becomes its
//      out-of-balance vector TLOAD - ELOAD(., 1), the next right-hand side;
//   3. RATIO = 100 |TOFOR - STFOR| / |TOFOR| in percent, REMAX the largest
//      residual; when |TOFOR| <= TOLER (not in beams) the correction is
//      measured instead: 100 |ASDIS| / |TDISP(., 1)|, REMAX the largest
//      |ASDIS|. With no applied force (|TOFOR| <= 1.0E-12, a warning on the
//      listing) every family measures the residual against the forces at
//      play, the norm of all elements' ELOAD(., 1) before they are summed,
//      or against the force scale of the last converged iteration
//      (FCONV) when that is larger; a denominator up to 1.0E-12 gives
//      RATIO = 1.0E-12. A static model that carried forces at the last
//      convergence and now carries none, its displacements at least the
//      converged ones (UCONV), has broken through: carrying nothing is its
//      equilibrium, accepted by that ratio, and its converged iteration
//      writes one warning line (kNoForceText) to the listing and the
//      console;
//   4. NCHEK = 0 converged, 1 not, 999 not and the ratio grew since the
//      previous call (from the second iteration); RATMN and ITBST keep the
//      best iteration of the increment; a converged call keeps the larger
//      of |TOFOR| and the forces at play in FCONV, |TDISP(., 1)| in UCONV
//      (per field pass);
//   5. the iteration record goes to the log (NOUTP(4) = 1) and, at
//      convergence, to the listing with the increment line; at the
//      iteration limit MITER without convergence the run stops with
//      " >>>>  DETENIDO en CONVER POR FALTA DE CONVERGENCIA ".
// With NOUTP(4) = 1 every iteration also writes its values (ITER, NCHEK,
// RATIO, REMAX) as one unformatted record to unit 14, rewound at
// convergence, so that the stop replays the records of the failed increment
// on the listing.
#pragma once

#include <functional>
#include <string>

#include "base/analysis.h"
#include "solvers/element_routines.h"

namespace tavro {

// The reactions routine of the family (REACT_V2D, REACT_V3D, REACT_SH,
// REACT_B3D): out-of-balance forces of the restrained degrees of freedom
// into FIXED, then the update with mode 2.
using ReactionsRoutine = std::function<void(Analysis&)>;

// Routines used: load_element, store_element, load_node.
void CONVER(Analysis& A, Family f, const ElementRoutines& R, const ReactionsRoutine& REACT);

inline void CONVER_V2D(Analysis& A, const ElementRoutines& R, const ReactionsRoutine& REACT) {
  CONVER(A, Family::Solid2D, R, REACT);
}
inline void CONVER_V3D(Analysis& A, const ElementRoutines& R, const ReactionsRoutine& REACT) {
  CONVER(A, Family::Solid3D, R, REACT);
}
inline void CONVER_SH(Analysis& A, const ElementRoutines& R, const ReactionsRoutine& REACT) {
  CONVER(A, Family::Shell, R, REACT);
}
inline void CONVER2_B3D(Analysis& A, const ElementRoutines& R, const ReactionsRoutine& REACT) {
  CONVER(A, Family::Beam3D, R, REACT);
}

// The three lines of the iteration record.
void write_iteration_record(Analysis& A, int unit, int ITER, int NCHEK, double RATIO, double REMAX);

inline constexpr int kIterationRecordUnit = 14;
inline constexpr const char* kNoConvergenceText = " >>>>  DETENIDO en CONVER POR FALTA DE CONVERGENCIA ";
inline constexpr const char* kNoForceText = "WARNING: THE MODEL CARRIES NO FORCE; ITS EQUILIBRIUM IS ACCEPTED";

}  // namespace tavro
