// Entry of the general material block for one integration point and one
// composite layer, the parallel ("P") layer manager, and the elastic stress
// of a simple-material 3D point.
#pragma once

#include "base/analysis.h"
#include "material/driver/block_component.h"
#include "material/driver/finite_strain.h"
#include "numeric/dense_ref.h"

namespace tavro {

// The arguments of the block's entry for one layer. The records hold the
// layer's components in columns 1..NC and the layer's own slot in NC + 1
// (NC = NUMATS(ILAY)); state 1 is the converged state, 2 the current one.
struct LayerCall {
  Array3<double>& VB1_V3DL;  // (L1, 2, NC + 1) point-result records
  Array3<double>& VB2_V3DL;  // (L2, 2, NC + 1) internal-variable records
  Array2<double>& VB4_V3DL;  // (L4, NC + 1) constitutive records
  CVec STRAN;   // strain increment since the converged state, layer axes
  CVec STRAT;   // total strain, layer axes
  CVec VSTRAN;  // companion vectors of the rate-type law
  CVec VSTRAT;
  CMat FGRAD;   // deformation gradient (finite-strain path only)
  double DVOLU;
  double DETF;
  double ETAGP, XIGP;
  int N;
  double &GTOT1, &GTOT2, &GTOT3;  // run accumulators
  Vec SMSTR;      // out: stress of the layer
  Vec SMSTP;      // out: plastic stress of the layer
  double& SIND1;  // out: indicator of the layer
};

// Hands the layer ILAY to the manager of its type ("P", "SP" or "NT",
// blank-padded comparison); any other type gets no response and leaves the
// outputs as they were.
void CONSTITUTIVEMAIN(Analysis& A, LayerCall& L);

// The component step of record column c of the layer for the total strain
// STRAT and increment STRAN (layer axes), with the layer's pass-through data;
// SG, SP, AP and IND1 receive the results.
ComponentCall layer_component(LayerCall& L, int c, Vec SG, Vec SP, Vec AP, CVec STRAT,
                              CVec STRAN, double& IND1);

// Classical mixing: every component takes the layer strain; stress, plastic
// stress, indicator, internal variables and tangent of the layer are the
// volume-fraction sums of the components' (tangents turned into the layer
// axes, the sum then into the element axes), kept in the layer slot NC + 1.
void P_MNGER_V3D(Analysis& A, LayerCall& L);

// A part's internal variables mixed into their sum over n words:
// sum := sum + weight * part, but for word 9 (the tangent flag), which
// takes the product sum * part.
void mix_variables(double* sum, const double* part, double weight, long n);

// Elastic stress STRSG := DMATX STRAN over n components (CALTEN). When
// `finite`, formed in the current configuration of the transformation set:
// STRAN pushed forward first (DMATX too when KTMOD is 1), both left so, and
// STRSG pulled back.
void elastic_point_stress(Analysis& A, TransportSet set, bool finite, Vec STRSG, Vec STRAN,
                          Mat DMATX, CMat FGRAD, int n);

// Stress of a simple-material 3D point, STRSG = DMATX STRAN (N = NTENS),
// formed in the current configuration on the finite-strain path; STRAN and
// DMATX are then left pushed forward.
void MODULI_V3D(Analysis& A, Vec STRSG, Vec STRAN, Mat DMATX, CMat FGRAD);

// Does nothing; nothing calls it.
inline void CONSTMOD() {}

}  // namespace tavro
