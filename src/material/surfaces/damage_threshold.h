// Damage threshold of the damage law with hardening and softening curves:
// the dissipated energy of a damage increment, measured against the
// fracture energies over the characteristic length, consumes a normalised
// capacity kappa in [0, 1]; a tension and a compression curve evaluated at
// kappa, mixed by the tension and compression shares of the principal
// stresses, give the threshold r.
//
// General block: DAVARI -> DECAPA, DAEQUI -> DACURV -> DAEQF1 / DAEQF2.
// 2D family: DAVARI_V2D -> DECAPA_V2D, DAEQUI_V2D -> DACURV_V2D -> DAEQF1_V2D.
#pragma once

#include "base/analysis.h"
#include "material/surfaces/damage_measures.h"
#include "numeric/dense_ref.h"

namespace tavro {

// Specific fracture energies in tension and compression.
struct FractureEnergies {
  double GFT = 0, GFC = 0;
};

// --- General block (properties MATPROPS(k, LAW))

// Characteristic length of the block's point: DVOLU for element types 1, 2;
// else the crack band of the element: FRACL (ELVAR(1)) when not 0; else the
// cube root of the element volume CLENG DETF (3D solids), the square root
// of the element area (shells).
double damage_length(const Analysis& A, double DVOLU, double DETF);

// r (slot 4) and kappa for the stress SGTOT, equivalent stress F, elastic
// energy density PSI0 and damage increment DD of the pass.
void DAVARI(Analysis& A, CVec SGTOT, double DETF, double DVOLU, double F, double PSI0, double DD,
            double& KAPPA, double& R);
// Capacity update; stops when the length is not below 2 E gc / sigma_c^2.
void DECAPA(Analysis& A, double DVOLU, double DETF, double PSI0, double DD,
            const PrincipalShares& s, FractureEnergies& g, double& KAPPA, double& Z);
// Threshold r := sigma_t RT + sigma_c RC at kappa.
void DAEQUI(Analysis& A, const PrincipalShares& s, double KAPPA, double& R);
// Curve value SIG and slope S of curve ITYPE (1 linear, 2 exponential; any
// other type leaves SIG and S as they came).
void DACURV(Analysis& A, double KAPPA, double SIG0, double SIGLIM, int MODE, int ITYPE, double& SIG,
            double& S);
void DAEQF1(Analysis& A, double KAPPA, double SIG0, double SIGLIM, int MODE, double& SIG, double& S);
void DAEQF2(double KAPPA, double SIG0, double& SIG, double& S);

// --- 2D family (properties PROPS(NUMAT, k))

// Characteristic length of the 2D point: CLENG for element types 1, 2; else
// FRACL (VAREL(1)) when not 0; else (CLENG DETF)^(1/2).
double damage_length_2d(const Analysis& A);

// r (slot 4), kappa and H5 (slot 5, the threshold's hardening modulus
// -DFDCT H) for the in-plane principal stresses of SGTOT; V is the vector
// the hardening rule receives, DFDCT and DFDFI the yield value's
// sensitivities from the yield package.
void DAVARI_V2D(Analysis& A, double& H5, CVec SGTOT, double& KAPPA, double& R, CVec V, double DFDCT,
                double DFDFI, double F, double PSI0, double DD);
// Capacity update with the energies scaled by the tension and compression
// parts over |F|; stops through RUNEND_V2D on the length limit.
void DECAPA_V2D(Analysis& A, const PrincipalShares& s, double F, double PSI0, double DD,
                FractureEnergies& g, double& KAPPA, double& Z);
// Threshold R and its hardening modulus H; a curve value of 0 drops its term of H.
void DAEQUI_V2D(Analysis& A, const PrincipalShares& s, double KAPPA, double& R, double& H);
// The power curve sigma0 + X kappa^Q; X is the slope used (MODE 0: -sigma0).
void DACURV_V2D(Analysis& A, double KAPPA, double SIG0, double Q, double XIN, int MODE, double& SIG,
                double& X);
void DAEQF1_V2D(Analysis& A, double KAPPA, double SIG0, double Q, double XIN, int MODE, double& SIG,
                double& X);

}  // namespace tavro
