// Secant-stiffness export of the 3D solids for a frequency analysis run
// outside this program. Unformatted records (4-byte length markers), files
// in the working directory, appended run after run:
//   "Csec.txt" (unit 136): NREC, IELEM, KEY, ILOAD, INCR (4-byte integers),
//              the point's 6 x 6 secant matrix row by row (36 doubles);
//   "Strsg.txt" (unit 139, LARGE = 1): IELEM, KEY, ILOAD, INCR, the six
//              committed stresses;
//   "Co.txt" (unit 137): IMAT, the composite's 36 elastic values, its
//              density; the same line as text on unit 38 ("fort.38",
//              (I2,1X,36F15.3,1X,F8.3): asterisks where a value does not fit).
// KEY = 100 I + 10 J + K of Gauss point (I, J, K). NREC counts the exported
// steps: it advances when a record comes from a later load interval or a
// larger increment number than any before; a restarted run ("START2")
// rebuilds it from "Csec.txt", and a record there of another length stops
// the run.
#pragma once

#include "base/analysis.h"
#include "numeric/dense_ref.h"

namespace tavro {

// Secant matrix of the committed point (I, J, K) of element IELEM of the
// composite MATNE: every layer's matrix (classical mixing of the components'
// elastic matrices reduced by their damage, read from their current point
// records where each law keeps it (none: undamaged); serial-parallel layers by the serial-parallel mix CCOMP_SP)
// turned to the element axes and summed by layer fraction. An "NT" layer has
// no secant matrix: it adds nothing (noted once in the listing).
void CALCSEC_V3D(Analysis& A, int IELEM, int I, int J, int K, Mat CSEC);

// Some component of the committed point (I, J, K) is damaged: the point
// has a secant matrix to export.
bool point_damaged(Analysis& A, int IELEM, int I, int J, int K);

// Layer ILAYC of type "P": secant DMANX and viscous AUX2 (component matrices
// times the Kelvin viscosity, property 50 of law 7) in the layer's axes; the
// fraction-weighted densities are added to RHO.
void MODCSEC_V3D(Analysis& A, Mat DMANX, Mat AUX2, double& RHO, int IELEM, int I, int J, int K);
// Layer of type "SP" (component 1 the matrix, 2 the fibre): the same through
// the serial-parallel mix CCOMP_SP; RHO is set.
void CLAY_SP3DSEC(Analysis& A, Mat DMANX, Mat CVISCO, double& RHO, int IELEM, int I, int J, int K);

// The record writers.
void EXCSEC(Analysis& A, int IELEM, int I, int J, int K, CMat CSEC);
void EXGRANDEF(Analysis& A, int IELEM, int I, int J, int K, CVec STRSG);
void EXCO(Analysis& A, int IMAT, CVec VDMANX, double DENS);

}  // namespace tavro
