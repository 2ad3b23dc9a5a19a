// The serial-parallel ("SP") layer of the general material block: strain
// predictor, balance tests, layer parameters, tangent storage and the layer
// manager. Component 1 of the layer is the matrix, component 2 the fibre;
// everything is in the layer's axes. Vectors have N Voigt components,
// matrices are N x N by columns.
#pragma once

#include "base/analysis.h"
#include "material/composite/sp_mixing.h"
#include "material/driver/block_entry.h"
#include "numeric/dense_ref.h"

namespace tavro {

// Predicted total strain MSTRAT of the matrix for the layer strain NEWSTRAT,
// from the converged component strains: the layer's converged strain rebuilt
// (parallel part the matrix's, serial part mixed), and its increment split by
// the linearised serial balance (VOLF Cm_ss + VOLM Cf_ss) dm = Cf_ss ds +
// VOLF (Cf_sp - Cm_sp) dp.
void STRAPRED_SP3D(Analysis& A, CVec NEWSTRAT, CVec MSTRA0, CVec FSTRA0, Vec MSTRAT, CMat CMAT,
                   CMat CFIB, double VOLM, double VOLF, const SpSelectors& S);

// Balance test of an SP layer: DSTRSG := MSTRSG - FSTRSG (all components);
// converged (1) when the serial part of it is within 1.0E-4 times the smaller
// serial stress level (floor 1.0E-9; from the serial blocks times the serial
// strain when a level is exactly zero).
void CONVER_SP3D(int& ICONV, CVec NEWSTRAT, CMat CMAT, CVec MSTRSG, CMat CFIB, CVec FSTRSG,
                 Vec DSTRSG, const SpSelectors& S);

// The same over all components for the serial pair of an NT layer:
// DSTRSG := SIGIZ - SIGNT, floor 1.0E-10, full matrices times the strain.
void CONVER_NT3D(int& ICONV, CVec NEWSTRAT, CMat CIZ, CVec SIGIZ, CMat CNT, CVec SIGNT,
                 Vec DSTRSG, int N);

// Fractions, converged strains and matrices of matrix and fibre, turned from
// their material axes into the layer axes. A matrix is the component's
// converged tangent when KRESL > 1 and its tangent flag is 0.0, else its
// elastic matrix. LAW is left at the fibre's material.
void LAYPAR_SP3D(Analysis& A, double& VOLM, double& VOLF, Vec MSTRA0, Vec FSTRA0, Mat CMAT,
                 Mat CFIB, const Array3<double>& VB1, const Array3<double>& VB2,
                 const Array2<double>& VB4, int N);

// Writes the layer's current internal-variable record (its column after the
// components): variables mixed by fraction, the tangent flag the product of
// the components', and the layer tangent CCOMP_SP3D(CMAT, CFIB) turned into
// the element axes, row by row.
void AZEDB2_SP3D(Analysis& A, double VOLM, CMat CMAT, double VOLF, CMat CFIB, Array3<double>& VB2,
                 const SpSelectors& S, int N);

// One SP layer of one point: the balance of matrix and fibre in at most 160
// passes; on balance the layer stress and plastic stress are the fraction
// mixes of the components' and AZEDB2_SP3D stores the layer record. A layer
// that does not balance sets KSPCON to 2 and returns zeros.
void SP_MNGER_V3D(Analysis& A, LayerCall& L);

}  // namespace tavro
