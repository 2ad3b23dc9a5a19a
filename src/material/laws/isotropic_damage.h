// Isotropic damage with strain softening (law 4): one damage variable d
// scales the whole effective stress; d grows while an equivalent stress tau
// passes its largest value so far r, along a linear or exponential softening
// law regularised by the fracture energy over a characteristic length.
//
// Point state: slot 4 (1 - d) tau, 6 d, 7 dissipated energy per unit volume,
// 8 r, 9 the tangent flag, 12 the strength factor times slot 4.
//
// DEGRAA is the general material block's law (3D solids, shell layers),
// DEGRAA_V2D the 2D family's; one body serves both. Both are callable by
// the laws that build on this one (combined and visco-damage laws).
#pragma once

#include <initializer_list>

#include "material/laws/law_call.h"

namespace tavro {

void DEGRAA(Analysis& A, LawCall& L);
void DEGRAA_V2D(Analysis& A, LawCall& L);

// One damage zone of the 2D law: its characteristic length, damage d and
// threshold r (in/out), and how it differs from law 4's own zone.
struct DamageZone {
  double lc = 0;
  // The stop of a length at or beyond the limit; nullptr: the road's own.
  const char* length_text = nullptr;
  bool strict = false;           // loading only when tau > r (law 4: r <= tau)
  // An exponent of the exponential law that would harden stops on loading
  // with its own text (law 4 stops at once with the length text).
  bool energy_stop = false;
  bool at_least_zero = false;  // an equivalent stress below 0 counts as 0
  double d = 0, r = 0;
  // Out: the equivalent stress (over the strength factor), the strength
  // factor, whether the zone loaded and, when it did, the energy density
  // that weighs its damage increment: 1/2 STRAT . S of the governing state S
  // averaged over the damaging part of the step (step_energy).
  double tau = 0, strength = 1, W = 0;
  bool loaded = false;
};

// The zone evaluated for the candidate stress states (the largest
// equivalent stress governs; a tie goes to the later state): loading,
// softening and the tangent into L.DMATP (the flag cleared when the
// numerical tangent is asked for), as law 4 in 2D does for its one zone.
void damage_zone_2d(Analysis& A, LawCall& L, std::initializer_list<CVec> candidates, DamageZone& z);

}  // namespace tavro
