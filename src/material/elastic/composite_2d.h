// Elastic data of the 2D family: one record per composite material and one
// per component of each of its layers, in VBAS4, formed in the plane form of
// the current element type (no temperature dependence).
#pragma once

#include "base/analysis.h"
#include "numeric/dense_ref.h"

namespace tavro {

// Matrices of layer ILAYR of the composite MATNE of a serial-parallel
// composite: stiffness DLAY, viscous matrix CVISCO, conduction CCOMPT
// (4 x 4, element axes) and density.
using LayerMatrices2D = void (*)(Analysis& A, int ILAYR, Mat DLAY, Mat CVISCO, Mat CCOMPT,
                                 double& DENS);

// Component ICOMP of layer ILAYR of the composite MATNE: sets NUMAT to its
// material, returns its stiffness D, inverse DI and conduction matrix T in
// the element's axes (4 x 4) and its rotation R (3 x 3), and stores its
// record at its slot (LOCMA, by component index).
void MODPS_V2D(Analysis& A, int ILAYR, int ICOMP, Mat D, Mat DI, Mat T, Mat R);

// Composite MATNE, layer ILAYR, NCOMP components sharing the strain: adds
// the fraction-weighted component matrices into DMANX, CVISC (time constant
// of the law-7 components) and DMANT, the densities times property 3 into
// DENS, and inverts DMANX into DMANXI.
void MODCO_V2D(Analysis& A, int ILAYR, Mat DMANX, Mat CVISC, Mat DMANXI, Mat DMANT, double& DENS);

// Serial-parallel composite MATNE: the layers formed by `layer` and added by
// their volume fractions; DMANXI the inverse of the sum.
void MODCO_SP2D(Analysis& A, LayerMatrices2D layer, Mat DMANX, Mat CVISC, Mat DMANXI, Mat DMANT,
                double& DENS);

// Rebuilds every composite and component record of VBAS4 and DENSV.
void CALCIN_V2D(Analysis& A);

}  // namespace tavro
