// Increment control card: read (or kept) at the start of every load
// increment, echoed, and applied to the load factor, the element loads and
// the prescribed values of the first iteration.
#pragma once

#include "base/analysis.h"
#include "core/cards.h"

namespace tavro {

// The family's inertial loads of a step with ground acceleration
// (FMASIC_V2D, FMASICV3D, FMASIC_SH, FMASIC_B3D), handed in by the family main.
using InertialLoads = void (*)(Analysis& A);

// INCREM_V2D, INCREMV3D, INCREM_SH, INCREM_B3D. Returns 1 when the data file
// ends where the first card of the last load interval belongs (a file
// without the cards of its last interval: the main ends the analysis after
// the set-up), else prepares the increment and returns 0. The file ending
// elsewhere at a card stops the run: between cards, before the interval's
// INCRL increments are done, with the interval, the increments made and
// INCRL named (what was made is written and saved: the run resumes once
// the cards are there); inside a card, with its first item missing named.
// A card cut after its named items, among its internal-variable flags, is
// read as if "/" closed it. Further:
//  - a new card is read when NINCS is used up (0) in the first field pass, at
//    every increment of a static interval and the first of a dynamic one;
//    the card's count NINCS runs on across load intervals;
//  - finite strain with KRESL 1 stops; arc-length variants 5 and 6 read
//    NODAR node pairs from the ".arc" file (unit 6) into NPM (at most 500);
//  - TTIME advances by DTIME and, under cyclic loading (TCYCL not 0), CYCLE
//    by the cycle law (skipped while TTIME is 0);
//  - a dynamic interval (at most 5000 steps) takes DFACT from FACTD(INCR),
//    switches the arc length off and, with ground acceleration, calls
//    `inertial_loads`;
//  - FACTO advances; the header, the card (and the pairs) and the notes are
//    echoed to LUSAL and, when NOUTP(4) = 1, to LULOG;
//  - every element's ELOAD and TLOAD grow by DFACT x RLOAD (plus RLOAD
//    column 3 at the first increment of the run), DDISP column 1 is cleared
//    and FIXED := DFACT x FIXEM.
int INCREM(Analysis& A, Family f, InertialLoads inertial_loads);
inline int INCREM_V2D(Analysis& A, InertialLoads fmasic) { return INCREM(A, Family::Solid2D, fmasic); }
inline int INCREMV3D(Analysis& A, InertialLoads fmasic) { return INCREM(A, Family::Solid3D, fmasic); }
inline int INCREM_SH(Analysis& A, InertialLoads fmasic) { return INCREM(A, Family::Shell, fmasic); }
inline int INCREM_B3D(Analysis& A, InertialLoads fmasic) { return INCREM(A, Family::Beam3D, fmasic); }

// The dynamic record just read: a negative time step, or Newmark
// parameters outside 0 < BETNW <= 1/2, 0 <= GAMNW <= 1 in a second-order
// problem, stop the run. The record's time step is kept for the increment
// card, whose DTIME must be the same. The stop names the record's line `at`.
void check_dynamic_record(Analysis& A, Family f, const CardLine& at);

// Increment INCR of the interval passes the size card's NINCM: the run
// stops, the interval and both counts named (every increment before it has
// been written and saved: the run can resume with a larger NINCM).
void check_increment_limit(Analysis& A, Family f);
// The end of a static interval run from its first increment while the
// increment card still has repetitions left: the cards ask for more
// increments than the interval's NINCL; the run stops the same way.
void check_cards_within_interval(Analysis& A, Family f);

}  // namespace tavro
