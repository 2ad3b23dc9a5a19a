// Push-forward and pull-back of Voigt stress and strain vectors and of
// tangent matrices with the deformation gradient F(i, j) = dx_i/dX_j.
//
// Voigt order 11, 22, 12, 33, 13, 23; stress vectors hold tensor entries,
// strain vectors engineering shears (entries 3, 5, 6), tangents hold the
// tensor components with no factor 2. No kind applies det F: kind 1 of a
// stress gives the Kirchhoff stress.
//
// Vector kinds:  1 stress push-forward  tau = F S F^T
//                2 stress pull-back     S = F^-1 tau F^-T
//                3 strain push-forward  e = F^-T E F^-1
//                4 strain pull-back     E = F^T e F
// Tangent kinds: 1 push-forward (F, F, F, F), 2 pull-back (F^-1 four times),
//                3 (F^-T, F^-T, F, F) and 4 its inverse (F^T, F^T, F^-1, F^-1),
//                5 (F, F, F^-T, F^-T) and 6 its inverse (F^-1, F^-1, F^T, F^T).
//
// Family fronts: the 2D and shell members work on 4 components and treat
// only entry 3 as an engineering shear; the 3D solid and beam members
// transform the first NSTR1 components (or rows and columns) of NTENS-long
// arrays and treat entries 5 and 6 as shears too when NTYPE is 6. The
// general material block's members take its own component count and element
// type. A singular F stops the run with the inversion diagnostic; a kind
// outside the table stops it through the same stop routine.
#pragma once

#include <array>

#include "base/analysis.h"
#include "numeric/dense_ref.h"

namespace tavro {

// A 3 x 3 factor, [i-1][j-1] = entry (i, j).
using Mat3 = std::array<std::array<double, 3>, 3>;

// Vector kernel: SVE(1..n) := Voigt vector of F1 . T . F2, T the symmetric
// tensor of SVE (tensor shears). Columns 3 and 5, 6 count both positions of
// their off-diagonal pair.
void P_FB_2(Vec SVE, const Mat3& F1, const Mat3& F2, int n);

// Tangent kernel: SVE(1..n, 1..n) := A1 . SVE . A2^T, A1 the transformation
// matrix of the pair (F1, F2) and A2 that of (F3, F4); rows and columns
// beyond n are not touched.
void P_FB_4(Mat SVE, const Mat3& F1, const Mat3& F2, const Mat3& F3, const Mat3& F4, int n);

// Family fronts (PFB_STR_V2D, _V3D, _SH, _B3D; PFB_C_V2D, _V3D, _SH, _B3D).
// F^-1 comes from the family's inverse: Gauss-Jordan elimination in the
// plane families, cofactors in the 3D solid and beam families.
void PFB_STR(Analysis& A, Family f, Vec SVE, CMat F, int KPFB);
void PFB_C(Analysis& A, Family f, Mat C, CMat F, int KPFB);

// General material block fronts: NTENS_M components, NTYPE_M element type,
// F^-1 by the block's inverse (stops through ENDSERROR).
void PFB_STR(Analysis& A, Vec SVE, CMat F, int KPFB, int NTENS_M, int NTYPE_M);
void PFB_C(Analysis& A, Mat C, CMat F, int KPFB, int NTENS_M);

}  // namespace tavro
