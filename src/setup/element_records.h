// Element records of the 2D, 3D-solid and shell families (BASE5I_*, store;
// BASE5O_*, load): one column of VBAS5 per element, moved through the work
// vector VB5 between the store and the current-element variables.
//
// A record keeps the node numbers of the input: the store writes
// sign(n) * LPNINV(|n|), the load hands out sign(v) * LPNTN(|v|), so after a
// renumbering every element loop sees the new numbers. The sign (the
// frontal solver's last-element mark) survives both ways.
//
// Loads live in the mechanical words (TLOAD, ELOAD columns 1-3, RLOAD
// columns 1-2; column 3 of RLOAD loads as zero), except for 2D elements of
// type code 6 and above (the coupled field), which keep theirs in the
// thermal words (three RLOAD columns); those words are packed only under the
// problem word "ACOP2D". The 3D-solid and shell families keep every
// element's loads in the mechanical words, coupled problems included. The
// store stages the loads it packs in TLOADM, ELOADM, RLOADM (thermal:
// TLOADT, ELOADT, RLOADT).
#pragma once

#include "base/analysis.h"

namespace tavro {

// The beam family's records are its own (BASE5I_B3D, BASE5O_B3D); these two
// hand them on.
// Store the current element as record IEL. Words the family does not pack
// keep the values the record held (the 3D node slots after NNODE, the 2D
// mechanical words of a coupled-field element, the thermal words outside
// "ACOP2D").
void BASE5I(Analysis& A, Family f, int IEL);
// Load record IEL into the current element, then set the counts of its type
// and its integration rule (the family's type routine, then its rule routine
// with NGAUL). Neither operation reads or sets IELEM.
void BASE5O(Analysis& A, Family f, int IEL);

inline void BASE5I_V2D(Analysis& A, int IEL) { BASE5I(A, Family::Solid2D, IEL); }
inline void BASE5I_V3D(Analysis& A, int IEL) { BASE5I(A, Family::Solid3D, IEL); }
inline void BASE5I_SH(Analysis& A, int IEL) { BASE5I(A, Family::Shell, IEL); }
inline void BASE5O_V2D(Analysis& A, int IEL) { BASE5O(A, Family::Solid2D, IEL); }
inline void BASE5O_V3D(Analysis& A, int IEL) { BASE5O(A, Family::Solid3D, IEL); }
inline void BASE5O_SH(Analysis& A, int IEL) { BASE5O(A, Family::Shell, IEL); }

// The changes of the passes that load every element, change it and store
// it back.
enum class RecordEdit {
  PositiveNodes,       // node numbers 1..NNODE made positive
  FirstIntervalLoads,  // RLOAD column 2 := column 1, rows 1..NEVAB
  ClearFrontMark,      // NDFRO := 0
  ClearReferenceLoads  // RLOAD column 1 := 0, every row
};

// The change itself, on the current element.
void edit_current_element(Analysis& A, RecordEdit edit);

// Applies `edit` to every element (C.IELEM = 1..NELEM, left at NELEM + 1)
// with the effect of BASE5O, the change, BASE5I on each: the same records,
// the same current element and counts afterwards. A record whose whole
// round trip would give back every word but the changed ones has just those
// words rewritten (the type and rule routines still run for it, so what
// they leave behind is the same); the others, and the last element, make
// the whole round trip.
void edit_element_records(Analysis& A, Family f, RecordEdit edit);

// An element loader of some family (BASE5O_V2D, ..., or the beam family's),
// for the family-neutral routines that walk the elements.
using ElementLoad = void (*)(Analysis& A, int IEL);

// The element loader of a family with element records here.
ElementLoad element_loader(Family f);

}  // namespace tavro
