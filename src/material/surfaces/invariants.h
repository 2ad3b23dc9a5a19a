// Stress invariants, Lode angle and yield value of the yield criteria.
//
// Criterion codes: 1 Tresca, 2 Von Mises, 3 Mohr-Coulomb with unequal
// tensile and compressive strength (R = property 20), 4 Drucker-Prager,
// 5 the four-parameter surface (R, alpha = property 23, gamma = property 24).
// The yield value F is an equivalent stress compared with the threshold.
#pragma once

#include <array>

#include "material/surfaces/surface_set.h"

namespace tavro {

// What the invariant routine returns for one stress. YIELD, SIGMX, DFDCT
// and DFDFI are left as they come in for a criterion code outside 1 to 5
// (SIGMX is written by criterion 5 only).
struct PointInvariants {
  // A constructor of its own (not an aggregate): a call record holding one
  // then stores its members one by one instead of clearing itself whole
  // before it is filled.
  PointInvariants() {}
  double SMEAN = 0, VARJ2 = 0, VARJ3 = 0, STEFF = 0, THETA = 0;
  double SIGMX = 0, YIELD = 0, DFDCT = 0, DFDFI = 0;
  std::array<double, 6> DEVIA{};  // deviator, tensor shears
  // Four-parameter surface: the side of the compressive meridian that the
  // yield value and the normals take (kTensionSide, kCompressionSide); 0
  // lets the stress itself decide. A return fixes it at its trial stress, so
  // that its passes work on one smooth piece of the surface.
  int SIDE = 0;
};
constexpr int kTensionSide = 1, kCompressionSide = -1;

// The side of the four-parameter surface's compressive meridian sigma_max = 0
// (uniaxial and equibiaxial compression), where its coefficient changes from
// gamma to beta. The meridian itself belongs to the compression side, and a
// sigma_max up to 1e-8 of the stress level sqrt(3 J2) + |sigma_m| counts as
// on it: round-off cannot move a compressed state to the tension side, and
// the normal there is that of the compression side.
int four_parameter_side(const PointInvariants& I);
// The coefficient of the largest principal stress: beta on the tension side,
// gamma on the compression side; the side is I.SIDE when set, else
// four_parameter_side.
double four_parameter_k(const PointInvariants& I, double beta, double gamma);

// Invariants and yield value of SIGMA for criterion NCRIT of the set's
// material, friction angle FRICA (radians). STRAP shifts the deviator by
// (2/3) HKINE STRAP under law code 3; FGRAD is read only under finite
// strain with KSTRM 3 and element types up to 5 (the metric C = F^T F).
// Block: DEVIA cleared over NSTRM, six components for element type 6;
// 2D: four components, J3 = (D1 D2 - D3^2) D4.
void yield_invariants(Analysis& A, const SurfaceSet& S, int NCRIT, CVec SIGMA, CVec STRAP,
                      CMat FGRAD, double FRICA, double HKINE, PointInvariants& I);

// The block's routine: criterion FLXCRIT(LAW), HKINE = property 32.
void PLINVA(Analysis& A, CVec SIGMA, CVec STRAP, CMat FGRAD, double FRICA, PointInvariants& I);
// The 2D routine: criterion NCRIT(NUMAT), HKINE given.
void PLINVA_V2D(Analysis& A, CVec SIGMA, double FRICA, PointInvariants& I, double HKINE,
                CVec STRAP, CMat FGRAD);

// A := B^T C for 3 x 3 matrices (leading dimension 3).
void PROMATT_V2D(Mat A, CMat B, CMat C, int M, int N, int K);

}  // namespace tavro
