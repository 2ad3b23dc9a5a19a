// Fatigue reduction of strength: from the cycles applied so far, the stress
// level of a point and the stress ratio of the cycles, a factor FATFAC in
// (0, 1] by which the laws divide their equivalent stress. The S-N (Woehler)
// curve gives the cycles to failure at a stress level, with an endurance
// limit that depends on the ratio. One body serves the general block
// (history in GeneralBlock::FATPT, control in FATDAT) and the 2D family
// (history in FamilyConstitutive::fatigue, control in the run's fields).
#pragma once

#include "base/analysis.h"

namespace tavro {

// Cycles to failure at stress level S for strength STRNG and stress ratio R:
// 10^(7 (ln(S/STRNG) / ln e)^(1/m)), m = 4 * 2^(2R), e = R/3.3 + 1/1.26 the
// endurance ratio. A level at or above the strength fails in one cycle.
double cycles_to_failure(double STRNG, double S, double R);

// The general block's curve, with R the point's ratio in use (FATPT(1)).
void WOHLERCM(const Analysis& A, double STRNG, double S, double& NF);
// The 2D curve: level FC.FATSA, ratio FC.fatigue.FATRA.
double WOHLER(const Analysis& A, double STRNG);

// The fatigue step of a point. SIGTH the current threshold, YIELD the
// equivalent stress (on the history road returned as its absolute value),
// STRNG the uniaxial strength, SMEAN the mean stress. The callers run it
// only when the fatigue switch is on. The block version returns the factor
// in FATFAC, the 2D version sets FC.FATFAC (and FC.FATSA).
void STRFAT(Analysis& A, double SIGTH, double& YIELD, double STRNG, double SMEAN, double& FATFAC);
void STRFAT_V2D(Analysis& A, double SIGTH, double& YIELD, double STRNG, double SMEAN);

// The fatigue switch of the road: the block's copy FATDAT(1), the 2D TCYCL.
bool fatigue_on(const Analysis& A, bool is2d);

// The strength factor by which a law or the yield package divides its
// equivalent stress: 1, lowered by the fatigue step when the switch is on;
// in 2D then replaced by the temperature step (strength property KPROP, the
// point located by XI, ETA as the caller orders them) when property 66 asks
// for it in a coupled run. The 2D factor is also left in FC.FATFAC, which
// starts from 1 at every call so that no point inherits another's value.
double strength_factor(Analysis& A, bool is2d, double SIGTH, double& YIELD, double STRNG,
                       double SMEAN, int KPROP, double XI, double ETA);

}  // namespace tavro
