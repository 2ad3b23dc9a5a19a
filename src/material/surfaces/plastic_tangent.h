// Elasto-plastic tangent of a point on its yield surface,
//   D - ABETA (D b) (D a)^T,  a = VECTF, b = VECTG, ABETA = 1/(A + b.D a),
// non-symmetric unless the flow is associated, with the large-strain
// correction where the strain options ask for it, mapped into the
// material's own space (DMATP, row by row).
#pragma once

#include "material/surfaces/surface_set.h"

namespace tavro {

// Large-strain correction: DMATLARGE(i, j) = d T_j / d e_i of
// T = -(S E + E S), S = lambda tr(E) I + 2 G E, from the isotropic
// constants of the material (properties 1, 2, 36, 37); six components in
// the block, four in 2D. Not symmetric.
void large_strain_term(const SurfaceSet& S, CVec DE, Mat DMATLARGE);
void PLRIGIL(Analysis& A, CMat DMATX, CVec DE, Mat DMATLARGE);
void PLRIGIL_V2D(Analysis& A, CMat DMATX, Mat DMATLARGE, CVec DE);

// The tangent into DMATP (block element types 3 to 6, 2D 3 to 5; other
// types leave DMATP alone); flag through the elastic tangent routine.
// ivars: slots 2 and 3 (the angles) for the associated-flow test. F0 and
// STRESS feed the 2D metric option (KSTRM 3). DPLAS receives the plastic
// part (rows and columns 1 to NSTRE in 2D); an empty DPLAS (no storage)
// asks for the tangent only.
struct TangentCall {
  CVec STRAT, STRAP;
  CMat FGRAD;
  CMat DMATX;
  CMat AEMX, AEMXI, ASMT, ASMTI;
  double ABETA;
  CVec VECTF, VECTG, DVECT;
  CVec ivars;
  double F0 = 0;
  CVec STRESS;
};
void plastic_tangent(Analysis& A, const SurfaceSet& S, const TangentCall& t, Vec DMATP, Mat DPLAS,
                     double& flag);
// The block's tangent on the set its law holds (PLRIGI forms the set anew).
void block_tangent(Analysis& A, const SurfaceSet& S, const TangentCall& t, Vec DMATP, double& flag);
void PLRIGI(Analysis& A, const TangentCall& t, Vec DMATP, double& flag);
void PLRIGI_V2D(Analysis& A, const TangentCall& t, Vec DMATP, Mat DPLAS);

}  // namespace tavro
