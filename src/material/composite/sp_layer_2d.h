// The serial-parallel composite of the 2D family. Every layer has a matrix
// (component 1) and a fibre (component 2); in the layer's fibre axes the
// first component (along the fibre) is parallel and the others (22, 12, 33)
// serial. Vectors have NTENS = 4 components, matrices are 4 x 4 by columns.
#pragma once

#include "base/analysis.h"
#include "numeric/dense_ref.h"

namespace tavro {

// Elastic matrices of layer ILAYR of composite MATNE (element axes): DLAY
// the serial-parallel mixing of the components' matrices in the fibre axes,
// CVISCO the same with each fraction times the time constant of a law-7
// component (zero when none), CCOMPT the fraction sum of the conduction
// matrices, DENS the fraction sum of the densities. FIBUCK(.., 6) takes the
// fibre's axial stiffness; NUMAT is left at the fibre.
void CLAY_SP2D(Analysis& A, int ILAYR, Mat DLAY, Mat CVISCO, Mat CCOMPT, double& DENS);

// Layer ILAYC of the point in process: fractions, converged component
// strains (element axes), the curved-fibre pair (FC.CRVPAIR), the component
// matrices in fibre axes (the converged tangent's NSTRE block when KRESL > 1
// and the tangent flag is 0.0, else elastic), the rotation (FC.SPROT, from
// the fibre's record) and LOCSTRAT, the point strain GLOBSTRAT in fibre
// axes. A curved fibre of a layer with a fibre radius (micro-buckling) has
// its wave moved by the strain since the commit (PREV_CUBEF), its CFIB(1, 1)
// reduced, its current record given the new shape and the induced matrix
// stresses added to the pair.
void LAYPAR_SP2D(Analysis& A, PointRecords2D& P, double& km, double& kf, Vec MSTRA0, Vec FSTRA0,
                 Mat CMAT, Mat CFIB, CVec GLOBSTRAT, Vec LOCSTRAT);

// Predicted matrix strain MSTRAT (fibre axes) for the layer strain
// NEWSTRAT (fibre axes); MSTRA0 and FSTRA0 are in element axes.
void STRAPRED_SP2D(Analysis& A, CVec NEWSTRAT, CVec MSTRA0, CVec FSTRA0, Vec MSTRAT, CMat CMAT,
                   CMat CFIB, double km, double kf, CMat ROT);

// Balance test: the component stresses (element axes) turned into fibre
// axes, MFSTRE their difference; balanced when the serial part's norm e is
// within t = 0.001 X, X the smaller serial stress level (from the serial
// blocks times the serial strain when one is zero, raised to 1.0E-7 of the
// larger fibre-direction stress when below 1.0E-8 of it).
void CONVER_SP2D(int& ICONV, CVec STRAIN, CMat CMAT, CVec MSTRSG, CMat CFIB, CVec FSTRSG,
                 Vec MFSTRE, CMat ROT, double& ERROR, double& TOLER);

// Row NSTR1 and column NTENS of a plane-stress tangent from the elastic
// matrix of the record slot.
void FILLCTAN(Analysis& A, PointRecords2D& P, Mat CTAN, int slot);

// The component matrices (fibre axes) at the components' current states:
// a numerical tangent when KRESL > 1 and the tangent flag is 0.0 (its
// NSTRE block stored in the current record), else the elastic matrix, the
// fibre's axial entry reduced by its stored stiffness reduction.
struct PointData2D {
  double DVOLU;
  CVec VSTRAT, VSTRAN;
  CMat FGRAD;
  double XIGP, ETAGP;
};
void CTAN_SP2D(Analysis& A, PointRecords2D& P, Mat CMAT, Vec MSTRAT, CVec MSTRA0, Vec MSTRSG,
               Mat CFIB, Vec FSTRAT, CVec FSTRA0, Vec FSTRSG, CMat ROT, const PointData2D& D);

// Adds the balanced layer into the composite's current record (slot 0):
// variables by PVLAY times the component fractions, the tangent flag as a
// product (0.0 for a curved fibre under the buckling model), and PVLAY times
// the layer tangent CCOMP_SP(CMAT, CFIB) turned into the element axes.
void AZEDB2_SP2D(Analysis& A, PointRecords2D& P, double km, CMat CMAT, double kf, CMat CFIB,
                 CMat ROT);

// Stress of a point of a serial-parallel composite, layer by layer: the
// balance of matrix and fibre in at most 299 passes, the layer stress (its
// fibre-direction entry mixed, the serial ones the matrix's) added by PVLAY.
// A layer that does not balance stops the run with "NO CONVERGENCE REACHED
// IN SP RoM", the element and the layer. S20 and S19 receive the mixed
// indicators of the component laws.
void SP_MNGER_V2D(Analysis& A, PointRecords2D& P, Vec STRSG, Vec STRAP, Vec STRAT, CVec STRAN,
                  double& S20, double& S19, CMat DMANXI, double DVOLU, CVec VSTRAT, CVec VSTRAN,
                  CMat FGRAD, double XI1, double XI2);

}  // namespace tavro
