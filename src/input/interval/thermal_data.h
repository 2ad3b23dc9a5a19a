// Thermal boundary data of a load interval: thermal restraints with their
// prescribed temperatures and the convection/radiation faces.
#pragma once

#include "base/analysis.h"

namespace tavro {

// The steps of other subsystems that the face input of the 3D solid and beam
// families runs; the family main hands them in (NODEG1_V3D, PROCOM_V,
// INTEGR3D and SFR1D for 3D solids; NODEG1_B3D, PROCOM_B3D, INTE_B3D and
// the line functions for beams).
struct FaceServices {
  // Loads element e, sets NNODB and gives the face node and point counts.
  void (*face)(Analysis& A, int e, int& NNODF, int& NGAUF);
  // Mixture value of property `prop` over the composite MATNE.
  void (*mixture)(Analysis& A, double& value, int prop);
  // Gauss rule of n points of the kind NINTE into POSGP, WEIGP.
  void (*rule)(Analysis& A, int n);
  // Line shape functions SHAPEN and derivatives DERIV(1, .) of NNODE nodes at s.
  void (*line_shape)(Analysis& A, double s);
};

// First load interval: column 2 of `codes` (IFFIXM, IFFIXT) and of every
// element's RLOAD set equal to column 1.
void first_interval_copies(Analysis& A, Family f, Array2<int>& codes);

// INPU2T_V2D, INPU2T_SH (the two counts only), INPU2T_V3D, INPU2T_B3D (with
// the restraint and face cards). Reads NTFIX, makes every element's node
// numbers positive, clears IFFIXT column 1 and FIXEMT, reads the restraints
// into NOFIXT (sized for the larger of NVFIX and NTFIX), FIXEMT and IFFIXT,
// carries the thermal codes and the element loads over from the previous
// interval (clearing TLOAD where a restraint was released or a load changed,
// unless KBCON is set), checks the list (CHECKT), reads NCONV, allocates
// ICONVE (NCONV rows, 5 columns) and reads the faces. A face element number
// outside 1..NELEM, or face node numbers outside 1..NPOIN, stop through the
// thermal check's report as fault 23. `faces` serves the 3D solid and beam
// members when NCONV is positive.
void INPU2T(Analysis& A, Family f, const FaceServices* faces = nullptr);
inline void INPU2T_V2D(Analysis& A) { INPU2T(A, Family::Solid2D); }
inline void INPU2T_SH(Analysis& A) { INPU2T(A, Family::Shell); }
inline void INPU2T_V3D(Analysis& A, const FaceServices& faces) { INPU2T(A, Family::Solid3D, &faces); }
inline void INPU2T_B3D(Analysis& A, const FaceServices& faces) { INPU2T(A, Family::Beam3D, &faces); }

}  // namespace tavro
