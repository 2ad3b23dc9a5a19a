// Plastic internal-variable update: the hardening variable CAPAP (slot 1)
// grows by HCAPA . DP, the threshold (slot 4) and its slope come from the
// material's hardening curve, the friction and dilatancy angles (slots 2,
// 3) may evolve, and the hardening parameter A (slot 5) is formed.
//
// Dissipation road (block hardening types 1, 2, 4; 2D 1, 2): CAPAP is the
// dissipated work over the specific fracture energies, weighted by the
// tension and compression parts of the principal stresses. Strain road
// (every other type): CAPAP is an equivalent plastic strain.
#pragma once

#include "material/surfaces/invariants.h"

namespace tavro {

// Tension and compression parts of the principal stresses.
struct StressWeights {
  double SABS = 0, SPOS = 0, SNEG = 0, RT = 0.5, RC = 0.5;
};
// Sums over the principal stresses (block: three from PRINSI; 2D: the two
// in-plane values). A stress whose principal values are all zero weighs
// tension and compression alike, RT = RC = 1/2.
StressWeights stress_weights(Analysis& A, const SurfaceSet& S, CVec SIGMA);

// --- Capacities (increment of the normalised dissipation)
// Characteristic length of the capacity routines: for element types 1 and 2
// DVOLU in the code-1 routines (Volume, Volume2D), CLENG in the others
// (Leng); for solids and shells the crack-band length of the element
// (SurfaceSet::band_length), FRACL when the element gives one.
enum class CapacityLength { Volume, Leng, Volume2D };
double capacity_length(Analysis& A, const SurfaceSet& S, CapacityLength kind, double DVOLU,
                       double DETF);
// gt = P13 / CHLEN, gc = P19 / CHLEN; stops when CHLEN reaches 2 gc E / S0^2.
void capacity_energies(Analysis& A, const SurfaceSet& S, CapacityLength kind, double CHLEN,
                       double& gt, double& gc);

void PLCAPA(Analysis& A, const SurfaceSet& S, CVec SIGMA, CVec DP, double DVOLU, double DETF,
            const StressWeights& W, int IFLAG, double& GFT, double& GFC, double& CAPAP, Vec HCAPA,
            double& DCAPA);
// Code 4: weights scaled by the yield value. Returns the point's own
// normalised energies in GFT, GFC for the curves.
void PLCAPA_B(Analysis& A, const SurfaceSet& S, CVec SIGMA, CVec DP, double YIELD, double DETF,
              const StressWeights& W, int IFLAG, double& CAPAP, Vec HCAPA, double& DCAPA,
              double& GFT, double& GFC);
void PLCAPA_E(Analysis& A, const SurfaceSet& S, double YIELD, double DETF, double S11,
              const StressWeights& W, double& GFT, double& GFC, double& DCAPA, double& HFAC);

// --- Increments of the strain roads
// CAPAP += max(0, sum SIGMA(i)/YIELD/S11 DP(i)); nothing at YIELD = 0.
void PLEPSI(const SurfaceSet& S, CVec SIGMA, CVec DP, double YIELD, double S11, double& CAPAP,
            Vec HCAPA, double& DCAPA);
// Type 2: the same with the factor HFAC, added only when IFLAG = 2.
void PLEPSI_E(const SurfaceSet& S, CVec SIGMA, CVec DP, double YIELD, double HFAC, double S11,
              int IFLAG, double& CAPAP, Vec HCAPA, double& DCAPA);

// --- Angles and the hardening parameter
// Mobilised friction angle from the peak property 6 (reached at k = 0.8).
void PLANFI(const SurfaceSet& S, double CAPAP, double& FRICA, double& DFIDK);
// Dilatancy angle from the friction angle (properties 5, 6).
void PLANSI(const SurfaceSet& S, double FRICA, double DFIDK, double& DILAT, double& DPSDK);
// AHARD := -(DFDFI DFIDK + DFDCT HMOD), times HCAPA . VECTG when that is not 0.
void PLHARD(const SurfaceSet& S, double DFDCT, double DFDFI, double DFIDK, CVec VECTG, double HMOD,
            CVec HCAPA, double& AHARD);

// The update of one package call. ivars: the point's slots; I: the
// invariants of SIGMA (DFDCT, DFDFI rewritten on the roads that fix them).
struct PlasticUpdate {
  CVec SIGMA, DP, VECTG;
  double YIELD, DVOLU, DETF;
  int IFLAG;
  double CAPA0;  // slot 1 at the entry of the law
  // An implicit return hands the whole plastic strain of the call to every
  // call: the hardening variable then restarts from CAPA0 each time, so that
  // it ends at its entry value plus the increment of the call, on every road.
  bool implicit = false;
};
void PLVARI(Analysis& A, const SurfaceSet& S, const PlasticUpdate& u, Vec ivars,
            PointInvariants& I);

}  // namespace tavro
