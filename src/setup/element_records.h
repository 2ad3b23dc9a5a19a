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

#include <functional>
#include <vector>

#include "base/analysis.h"

namespace tavro {

namespace setup {
struct SetupTraits;
}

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

// BASE5I for an element loaded from record IEL by BASE5O, of which nothing
// but CLENG has changed since, with VB5 still holding the loaded words: where
// the round trip gives back every other word as loaded, only the CLENG word
// is written (when it changed); else the whole store. The store's records
// are the same either way; the staging copies of the loads (read only by
// the store itself) are left as they were.
void store_element_length(Analysis& A, Family f, int IEL);

inline void BASE5I_V2D(Analysis& A, int IEL) { BASE5I(A, Family::Solid2D, IEL); }
inline void BASE5I_V3D(Analysis& A, int IEL) { BASE5I(A, Family::Solid3D, IEL); }
inline void BASE5I_SH(Analysis& A, int IEL) { BASE5I(A, Family::Shell, IEL); }
inline void BASE5O_V2D(Analysis& A, int IEL) { BASE5O(A, Family::Solid2D, IEL); }
inline void BASE5O_V3D(Analysis& A, int IEL) { BASE5O(A, Family::Solid3D, IEL); }
inline void BASE5O_SH(Analysis& A, int IEL) { BASE5O(A, Family::Shell, IEL); }

// The changes of the passes that load every element, change it and store
// it back.
enum class RecordEdit {
  PositiveNodes,        // node numbers 1..NNODE made positive
  FirstIntervalLoads,   // RLOAD column 2 := column 1, rows 1..NEVAB
  ClearFrontMark,       // NDFRO := 0
  ClearReferenceLoads,  // RLOAD column 1 := 0, every row
  ClearLoads,           // CLENG := 0; TLOAD, ELOAD, RLOAD := 0
  ClearLeadingLoads,    // CLENG := 0; rows 1..NEVAB of TLOAD, ELOAD, RLOAD := 0
  Read,                 // no change, for RecordEditor alone: the record is
                        // only looked at (nothing is stored, not even the last)
  Loads                 // no change of its own: the pass changes rows
                        // 1..NEVAB of the load columns itself (RecordEditor:
                        // through get_loads/put_loads; NEVAB <= MEVAB)
};

// The change itself, on the current element.
void edit_current_element(Analysis& A, RecordEdit edit);

// One change on record after record with the effect of BASE5O, the change,
// BASE5I on each: the same records, and the same current element and counts
// once the last element has made the whole round trip. A record whose
// round trip would give back every word but the changed ones has just those
// words rewritten; the type and rule routines still run for it as the load
// would run them (the counts and rule lists they leave depend on the
// elements before), so the counts of the element are set.
class RecordEditor {
 public:
  RecordEditor(Analysis& A, Family f, RecordEdit edit);
  // Record `e` changed through its words, with NTYPE, NNODE, NGAUS, NINTE
  // and the type's counts and rule set; false when it must make the whole
  // round trip instead (then nothing has changed).
  bool words(int e);
  // words(e) for any record but the last, which always makes the whole
  // round trip (it leaves the current element and counts as a load does).
  bool words_unless_last(int e) { return e < A_.C.NELEM && words(e); }
  // MATNO(1) and node k (1..MNODE, as the load hands it out) of the record
  // last taken by words().
  int material() const { return material_; }
  int node(int k) const { return nodes_.at(static_cast<std::size_t>(k - 1)); }
  // Rows 1..NEVAB of load column `col` of the record last taken by words()
  // (0: TLOAD, 1-3: ELOAD's columns, 4-5: RLOAD's first two), to or from
  // NEVAB contiguous values.
  void get_loads(int col, double* to) const;
  // The nodes of the record last taken by words() into LNODS(1..NNODE), and
  // with `forces` also rows 1..NEVAB of ELOAD's column 1 and of TLOAD, as
  // its load would put them.
  void take_nodes(ElementWork& E, bool forces) const;
  void put_loads(int col, const double* from);
  // Load columns col..col + cols - 1 whole (MEVAB rows each, one after the
  // other) of that record; one store for several columns gives the record
  // its new words at once.
  void get_load_columns(int col, int cols, double* to) const;
  void put_load_columns(int col, int cols, const double* from);

 private:
  Analysis& A_;
  Family f_;
  RecordEdit edit_;
  const setup::SetupTraits* traits_ = nullptr;  // null: whole round trips only
  std::vector<double> head_, loads_;
  std::vector<int> nodes_;
  double tail_[6] = {};
  int material_ = 0;
  int record_ = 0;
};

// Applies `edit` to every element (C.IELEM = 1..NELEM, left at NELEM + 1),
// through the words where that is exact; the last element always makes the
// whole round trip.
void edit_element_records(Analysis& A, Family f, RecordEdit edit);

// An element loader of some family (BASE5O_V2D, ..., or the beam family's),
// for the family-neutral routines that walk the elements.
using ElementLoad = void (*)(Analysis& A, int IEL);

// The element loader of a family with element records here.
ElementLoad element_loader(Family f);

// `load` and `store` are the element load and store of family `f` itself
// (so a RecordEditor of `f` may stand in for them).
bool family_record_routines(Family f, const std::function<void(Analysis&, int)>& load,
                            const std::function<void(Analysis&, int)>& store);

}  // namespace tavro
