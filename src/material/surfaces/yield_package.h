// The yield-and-flow package: for the stress of one point, the yield value,
// the flow vectors of the yield surface (VECTF) and of the potential
// (VECTG), the hardening update and the products DVECT = D VECTF and
// ABETA = 1 / (A + VECTG . DVECT) that the plastic correction needs.
//
// The full package (MODAUX, MODAUX_V2D) serves the plasticity laws; the
// reduced one (MODAUX_R, MODAUX_R_V2D) forms the yield value and the flow
// vectors only and leaves the point state alone.
#pragma once

#include "material/surfaces/invariants.h"

namespace tavro {

// What a law hands to the package and receives from it. ivars: the point's
// internal variables (slots 1-5 and 12 written by the full package).
struct YieldCall {
  CVec SIGMA;
  CVec STRAP;
  CMat FGRAD;
  double DVOLU = 0, DETF = 1;
  CMat DMATX;
  CMat ASMT, AEMX;  // stress and strain mappings of the potential normal
  // Whether ASMT and AEMX are identities, found by the first call that maps
  // a normal and kept for the later calls of the same law (-1: not tested).
  int asmt_identity = -1, aemx_identity = -1;
  // Whether the package takes its lean Von Mises road, found by the first
  // call and kept for the later calls of the same law (-1: not tested).
  int lean = -1;
  CMat GMAT3;       // 2D: transformation of a code-6 potential normal (3 x 3)
  int KFLUX = 2;    // 2: form the flow vectors in this call
  int IFLAG = 1;    // 1: first call of a stress update; 2: later passes
  CVec DP;          // plastic strain increment of the pass
  Vec VECTF, VECTG, DVECT;
  Vec ivars;
  double CAPA0 = 0;       // slot 1 at the entry of the law
  bool implicit = false;  // implicit return: every call restarts the variable from CAPA0
  // false: the call leaves DVECT and ABETA alone (a law's trial check, which
  // forms them itself when the trial state turns out plastic).
  bool products = true;
  double HKINE = 0;  // 2D kinematic modulus (property 32)
  // 2D: the point's two local coordinates for the temperature step, in the
  // order it takes them (the second coordinate first; see package_call).
  double XI = 0, ETA = 0;
  // Results
  double ABETA = 0, YIELD = 0;
  PointInvariants I{};
};

// One body for both sets.
void yield_package(Analysis& A, const SurfaceSet& S, YieldCall& y);
void yield_package_reduced(Analysis& A, const SurfaceSet& S, YieldCall& y);
// The products DVECT and ABETA of the package's last call (with the slots
// it wrote): what a call with `products` false left out.
void yield_products(const SurfaceSet& S, YieldCall& y);

inline void MODAUX(Analysis& A, YieldCall& y) { yield_package(A, block_set(A), y); }
inline void MODAUX_V2D(Analysis& A, YieldCall& y) { yield_package(A, set_2d(A), y); }
inline void MODAUX_R(Analysis& A, YieldCall& y) { yield_package_reduced(A, block_set(A), y); }
inline void MODAUX_R_V2D(Analysis& A, YieldCall& y) { yield_package_reduced(A, set_2d(A), y); }

// Strength factor of the 2D temperature step at the point (local
// coordinates XI, ETA) for strength property KPROP. The 2D family keeps no
// temperature table of its materials, so the strength does not change with
// temperature: the factor is 1.
double MATTEMP1_V2D(Analysis& A, double XI, double ETA, int KPROP);

}  // namespace tavro
