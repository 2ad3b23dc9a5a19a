// The NT layer of the general material block. Component 1 works in parallel
// with a fibre (2) - matrix (3) pair; a share n of the pair (the shear-lag
// parameter) works in parallel, the rest in series, carried by the record
// columns 4 (fibre, "NT") and 5 (matrix, "IZ"), which must carry equal
// stresses. Everything is in the layer's axes.
#pragma once

#include "base/analysis.h"
#include "material/driver/block_entry.h"
#include "numeric/dense_ref.h"

namespace tavro {

// Shear-lag parameter of the current layer for the matrix damage d:
// n = acosh(cosh(beta h) / 3) (1 - d) / (beta h), from MATPROPS of the fibre
// IDMATS(2, ILAY) and the matrix IDMATS(3, ILAY); LAW is left at the matrix.
// Data without a real value stop the run through the block's stop.
double CALNPAR(Analysis& A, double d);

// Converged strains, matrices and their inverses of the serial pair (columns
// 4 and 5) in the layer axes; LAW is left at IDMATS(3, ILAY).
void LAYPAR_NT3D(Analysis& A, Mat CNT, Mat CNTI, Mat CIZ, Mat CIZI, Vec STRAT0NT, Vec STRAT0IZ,
                 const Array3<double>& VB1, const Array3<double>& VB2, const Array2<double>& VB4,
                 int N);

// Writes the layer's current record: variables mixed k1 c1 + n (k2 c2 + k3
// c3) + (1 - n)(k2 c4 + k3 c5), the tangent flag the product of the five,
// and the tangent k1 T1 + n (k2 T2 + k3 T3) + (1 - n)(k2 + k3) Cs with Cs the
// series stiffness of CNT and CIZ, turned into the element axes.
void AZEDB2_NT3D(Analysis& A, const double (&FRAC)[3], CMat CIZ, CMat CNT, Array3<double>& VB2,
                 double NPAR, int N);

// One NT layer of one point: components 1 to 3 at the layer strain, then
// the series balance of columns 4 and 5 in at most 160 passes. The layer
// stress is k1 s1 + n (k2 s2 + k3 s3) + (1 - n)(k2 + k3) s4, the plastic
// stress k1 t1. A pair that does not balance sets KNTCON to 2 and leaves
// the parallel part in the outputs.
void NT_MNGER_V3D(Analysis& A, LayerCall& L);

}  // namespace tavro
