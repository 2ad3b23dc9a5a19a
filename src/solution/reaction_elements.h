// The list of the elements the reaction passes visit (A.RX): made by the
// reactions routine in its sweep over every element, used by it and by the
// search for each reaction's first holder while it is current.
//
// The list depends on the restrained degrees of freedom (they change from
// interval to interval) and on the mesh: the element records' nodes, the
// renumbering and the node records (set before the first iteration, by the
// model input or a restart). It is current while the restrained degrees of
// freedom are those it was made for and the stamp of the counts (NELEM,
// NPOIN, NTOTV, MNODE), of LPNTN and of the node records is the same, so a
// new interval, a renumbering or a resumed run makes it anew; no iteration
// changes the nodes of an element record.
#pragma once

#include "base/analysis.h"

namespace tavro {

// The list when it is current, else null. The passes visit every element
// when there is none or its elements are not uniform.
const ReactionElements* reaction_elements(const Analysis& A);

// Makes the list in a sweep over every element in order; the list is not
// current until `finish`.
class ReactionElementsSweep {
 public:
  explicit ReactionElementsSweep(Analysis& A);
  // Element e, its counts set by its load: `holds` when a degree of freedom
  // of one of its nodes is restrained.
  void element(int e, bool holds);
  // Element e (the one in process) holds degree of freedom d at `position`
  // of its vectors; the first such call for d is kept.
  void held(int e, int d, int position);
  void finish();

 private:
  Analysis& A_;
  std::vector<int> elements_, holder_, place_;
  bool uniform_ = true;
  int seen_ = 0;
  int type_[4] = {};
};

}  // namespace tavro
